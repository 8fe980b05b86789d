// The window's own kinds of control, and what the parts of the window share:
// the background that takes a click, the file list that takes dropped files,
// the check of Number of Baseword Files, and the keys of the settings.
#ifndef TAVIX_GUI_WINDOWCONTROLS_H_
#define TAVIX_GUI_WINDOWCONTROLS_H_

#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStringList>
#include <QValidator>
#include <QWidget>
#include <cstddef>
#include <functional>

#include "base/screen.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMouseEvent;
class QPaintEvent;

namespace tavixgui {

// The window's own background: a left click on it, outside every control,
// runs the given command.
class Background final : public QWidget {
 public:
  Background(QWidget* parent, std::function<void()> onclick)
      : QWidget(parent), onclick_(std::move(onclick)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onclick_;
};

// What a drop or a paste of files on the file list brings: the local files
// to add, in their order (a folder stands for its texts, as Open would show
// them: its *.txt and *.dos files, by name), and what is refused (links to
// other places, folders without texts), each named as given.
struct DroppedFiles {
  QStringList files;
  QStringList refused;
};
[[nodiscard]] DroppedFiles droppedfiles(const QMimeData* source);

// The "Files to process" box: files dropped on it from a file manager, or
// pasted as files, are handed to takefiles, which adds them as lines below
// the others; nothing dropped is ever put into a line as text (dropped text
// goes the same way, a line for each of its lines). Typing and pasting text
// stay as in any text box.
class FileListBox final : public QPlainTextEdit {
 public:
  FileListBox(QWidget* parent, std::function<void(const DroppedFiles&)> takefiles)
      : QPlainTextEdit(parent), takefiles_(std::move(takefiles)) {}

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  std::function<void(const DroppedFiles&)> takefiles_;
};

// "Number of Baseword Files" takes a whole number from 0 to 64 and nothing
// else as it is typed; the box may be empty meanwhile.
class ListCountValidator final : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override;
};

// A one-line label that shows the end of a text too long for it (the name of
// a file rather than the start of its folder), with "..." before it; text()
// stays the whole text.
class LeftElidedLabel final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

constexpr std::size_t boxindex(tavix::Box box) { return static_cast<std::size_t>(box); }

// What the window keeps in its settings, besides the work folder.
inline constexpr char kSizeKey[] = "Window/Size";
// The folders of the Open, Save and Stop List dialogs, by FileDialog.
inline constexpr const char* kDialogFolderKeys[] = {"Dialogs/Open", "Dialogs/Save",
                                                    "Dialogs/StopList", "Dialogs/Export",
                                                    "Dialogs/KnownWords"};

}  // namespace tavixgui

#endif  // TAVIX_GUI_WINDOWCONTROLS_H_
