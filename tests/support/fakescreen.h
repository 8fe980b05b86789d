// An in-memory Screen for tests: records the log, the message boxes and the
// questions, and answers questions from a queue (OK when it is empty unless
// defaultanswer says otherwise).
#ifndef TAVIX_TESTS_SUPPORT_FAKESCREEN_H_
#define TAVIX_TESTS_SUPPORT_FAKESCREEN_H_

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/screen.h"

namespace tavix {

class FakeScreen final : public Screen {
 public:
  FakeScreen();

  std::vector<std::string> files;
  std::array<bool, 16> boxes{};
  std::string label;
  std::vector<std::string> progress;
  std::vector<std::string> messages;   // texts of OK boxes
  std::vector<std::string> questions;  // texts of OK/Cancel boxes
  std::deque<bool> answers;            // answers to the next questions
  bool defaultanswer = true;
  std::function<void()> onconfirm;  // runs when a question is asked, before the answer
  bool waitforbusy = false;         // the answer to waitforfolder
  std::atomic<int> waited{0};       // how often waitforfolder was asked (from any thread)
  std::string waittext;             // the text it was asked with last

  void setbox(Box b, bool on) { boxes[static_cast<std::size_t>(b)] = on; }

  int filelinecount() const override { return static_cast<int>(files.size()); }
  std::string fileline(int i) const override { return files.at(static_cast<std::size_t>(i)); }
  void deletefileline(int i) override { files.erase(files.begin() + i); }
  bool checked(Box b) const override { return boxes[static_cast<std::size_t>(b)]; }
  void setresultslabel(const std::string& text) override { label = text; }
  int progresslinecount() const override { return static_cast<int>(progress.size()); }
  std::string progressline(int i) const override { return progress.at(static_cast<std::size_t>(i)); }
  void replaceprogressline(int i, const std::string& text) override {
    progress.at(static_cast<std::size_t>(i)) = text;
  }
  int appendprogressline(const std::string& text) override {
    progress.push_back(text);
    return static_cast<int>(progress.size()) - 1;
  }
  bool message(const std::string& text) override {
    messages.push_back(text);
    return true;
  }
  bool waitforfolder(const std::string& text) override {
    waittext = text;
    ++waited;
    return waitforbusy;
  }
  bool confirm(const std::string& text) override {
    questions.push_back(text);
    if (onconfirm) onconfirm();
    if (answers.empty()) return defaultanswer;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace tavix

#endif  // TAVIX_TESTS_SUPPORT_FAKESCREEN_H_
