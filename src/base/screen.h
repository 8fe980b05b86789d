// The screen interface: everything the core asks of the window. The Qt window
// and tavix-cli implement it; tests use an in-memory double.
#ifndef TAVIX_BASE_SCREEN_H_
#define TAVIX_BASE_SCREEN_H_

#include <string>

#include "base/textcodec.h"

namespace tavix {

// The option boxes of the main window, by control name.
enum class Box {
  Basewrd1_on,
  Basewrd2_on,
  Basewrd3_on,
  Forms,
  Writenumbers,
  others,
  sortbyalpha,
  sortbyfreq,
  sortbyrange,
  BatchFiles,
  UseStopList,
  Udate_Basewords,
  Zero_base,
  Mark_Texts,
  Overwrite,
  Ignore_Angle,
};

class Screen {
 public:
  virtual ~Screen() = default;

  // The "Files to process" list (ListFiles): lines counted from 0. A trailing
  // empty line of the box is not a line of the list.
  virtual int filelinecount() const = 0;
  virtual std::string fileline(int i) const = 0;
  virtual void deletefileline(int i) = 0;

  // The checked state of an option box.
  virtual bool checked(Box box) const = 0;

  // The "Text encoding" drop-down: how the texts and lists are read.
  virtual TextEncoding textencoding() const { return TextEncoding::kAuto; }
  // The box "Write results as UTF-8".
  virtual bool utf8results() const { return false; }
  // The memory setting: bytes of word records past the first 179,999 kept in
  // memory (RunSettings::memory); -1 for the default.
  virtual int64_t memorybudget() const { return -1; }

  // The label under "File to save results in" (Label4).
  virtual void setresultslabel(const std::string& text) = 0;

  // The Progress box: lines counted from 0.
  virtual int progresslinecount() const = 0;
  virtual std::string progressline(int i) const = 0;
  virtual void replaceprogressline(int i, const std::string& text) = 0;
  // Appends a line and returns its index.
  virtual int appendprogressline(const std::string& text) = 0;

  // A message box with the single button OK (question icon). Returns true
  // when OK was pressed, false when the box was closed without it.
  virtual bool message(const std::string& text) = 0;
  // A question with the buttons OK and Cancel. Returns true for OK; Cancel
  // and closing the box both give false.
  virtual bool confirm(const std::string& text) = 0;

  // Another command holds the folder (see folderlock.h): whether to wait
  // for it to finish (the front end has then told the user, with text,
  // that it waits) instead of stopping at once. Stops unless overridden.
  virtual bool waitforfolder(const std::string& text) {
    static_cast<void>(text);
    return false;
  }
};

}  // namespace tavix

#endif  // TAVIX_BASE_SCREEN_H_
