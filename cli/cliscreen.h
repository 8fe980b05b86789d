// The screen of tavix-cli: the file list from the arguments, the option boxes
// from the options, the progress log echoed to standard output line by line
// as each line is completed (not with --quiet) and its ERROR lines also on
// standard error, message boxes on standard error.
#ifndef TAVIX_CLI_CLISCREEN_H_
#define TAVIX_CLI_CLISCREEN_H_

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "base/screen.h"

namespace tavix {

// How questions (OK / Cancel) are answered.
enum class Answer { kAsk, kYes, kNo };

class CliScreen final : public Screen {
 public:
  // The boxes start as the window's do: lists 1-3, Forms, Write Numbers,
  // List Others and Sort By Alpha ticked, everything else unticked.
  CliScreen(std::ostream& out, std::ostream& err);

  // Setup by the command before the run.
  std::vector<std::string> files;
  std::array<bool, 16> boxes{};
  bool quiet = false;
  Answer answer = Answer::kAsk;
  bool wait = false;  // a busy folder is waited for (--wait)
  TextEncoding encoding = TextEncoding::kAuto;  // --encoding
  bool utf8output = false;                      // --output-encoding utf-8
  int64_t memory = -1;                          // --memory; -1 for the default
  std::string resultslabel;

  void setbox(Box box, bool on) { boxes[static_cast<std::size_t>(box)] = on; }

  // Writes the last progress line if it was not written yet; call at the end.
  void finish();
  // How many inputs the run left out of the file list (not found, or the
  // results file itself); its ERROR lines name them.
  int skippedinputs() const { return skipped_; }
  // Whether every write to standard output succeeded so far.
  bool outputgood() const { return static_cast<bool>(out_); }

  int filelinecount() const override { return static_cast<int>(files.size()); }
  std::string fileline(int i) const override { return files[static_cast<std::size_t>(i)]; }
  void deletefileline(int i) override {
    files.erase(files.begin() + i);
    ++skipped_;
  }
  bool checked(Box box) const override { return boxes[static_cast<std::size_t>(box)]; }
  TextEncoding textencoding() const override { return encoding; }
  bool utf8results() const override { return utf8output; }
  int64_t memorybudget() const override { return memory; }
  void setresultslabel(const std::string& text) override { resultslabel = text; }
  int progresslinecount() const override { return static_cast<int>(progress_.size()); }
  std::string progressline(int i) const override { return progress_[static_cast<std::size_t>(i)]; }
  void replaceprogressline(int i, const std::string& text) override;
  int appendprogressline(const std::string& text) override;
  bool message(const std::string& text) override;
  bool confirm(const std::string& text) override;
  // With wait: says on standard error that it waits (text after the
  // program's name) and returns true.
  bool waitforfolder(const std::string& text) override;

 private:
  void echo(const std::string& line);

  std::ostream& out_;
  std::ostream& err_;
  std::vector<std::string> progress_;
  std::size_t echoed_ = 0;  // progress lines written to out_ so far
  int skipped_ = 0;
};

}  // namespace tavix

#endif  // TAVIX_CLI_CLISCREEN_H_
