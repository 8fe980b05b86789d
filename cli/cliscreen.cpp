#include "cliscreen.h"

#include <unistd.h>

#include <iostream>

#include "base/textutil.h"
#include "commands.h"

namespace tavix {

CliScreen::CliScreen(std::ostream& out, std::ostream& err) : out_(out), err_(err) {
  for (Box b : {Box::Basewrd1_on, Box::Basewrd2_on, Box::Basewrd3_on, Box::Forms,
                Box::Writenumbers, Box::others, Box::sortbyalpha}) {
    setbox(b, true);
  }
}

void CliScreen::echo(const std::string& line) {
  if (!quiet) out_ << line << '\n' << std::flush;
  // What went wrong goes to standard error too, so that 2> catches it;
  // quiet hides the log, never that.
  if (line.rfind("ERROR", 0) == 0) err_ << line << '\n' << std::flush;
}

void CliScreen::finish() {
  while (echoed_ < progress_.size()) echo(progress_[echoed_++]);
}

void CliScreen::replaceprogressline(int i, const std::string& text) {
  progress_[static_cast<std::size_t>(i)] = text;
}

int CliScreen::appendprogressline(const std::string& text) {
  finish();  // every line before the new one is complete now
  progress_.push_back(text);
  return static_cast<int>(progress_.size()) - 1;
}

bool CliScreen::message(const std::string& text) {
  finish();  // the log lines before the box come first
  err_ << text << '\n' << std::flush;
  return true;
}

bool CliScreen::confirm(const std::string& text) {
  finish();
  err_ << text;
  switch (answer) {
    case Answer::kYes:
      err_ << " [y/N] y\n" << std::flush;
      return true;
    case Answer::kNo:
      err_ << " [y/N] n\n" << std::flush;
      return false;
    case Answer::kAsk:
      break;
  }
  if (!::isatty(STDIN_FILENO)) {
    err_ << " [y/N] n (no terminal)\n" << std::flush;
    return false;
  }
  err_ << " [y/N] " << std::flush;
  std::string reply;
  if (!std::getline(std::cin, reply)) return false;
  const std::string word = uppercased(trimcontrol(reply));
  return word == "Y" || word == "YES";
}

bool CliScreen::waitforfolder(const std::string& text) {
  if (!wait) return false;
  finish();
  err_ << kProgramName << ": " << text << '\n' << std::flush;
  return true;
}

}  // namespace tavix
