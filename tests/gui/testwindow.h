// The main window with its dialogs replaced: file dialogs answer from a
// queue of chosen names, message boxes from a queue of answers, and the error
// handler records instead of showing a box. Controls are found by their
// control names.
#ifndef TAVIX_TESTS_GUI_TESTWINDOW_H_
#define TAVIX_TESTS_GUI_TESTWINDOW_H_

#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "mainscreen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tavix {

class TestWindow final : public Tmain_screen {
 public:
  using Tmain_screen::FileDialog;

  using Tmain_screen::Tmain_screen;

  std::deque<QStringList> chosen;       // next file dialogs' choices; empty = cancelled
  std::vector<FileDialog> dialogs;      // the file dialogs shown
  std::vector<QString> dialogfolders;   // the folders they started in
  std::deque<QString> chosenfolders;    // next folder dialogs' choices; empty = cancelled
  std::deque<bool> answers;             // next message boxes' answers (OK when empty)
  std::vector<QString> asked;           // texts of the message boxes shown
  std::vector<QStringList> buttons;     // their buttons' captions when named
  std::vector<QString> errors;          // texts the error handler showed
  std::vector<QString> fatal;           // texts of the fatal stop
  bool realboxes = false;               // show real message boxes instead
  std::atomic<bool> offthread{false};   // a message box was asked for off the window's thread
  // Runs on the run's thread at each progress report, after the window was
  // told; a test may hold the run there (holdrun).
  std::function<void(const RunProgress&)> onprogress;

  QCheckBox* box(const char* name) const;
  QLabel* label(const char* name) const;
  QLineEdit* edit(const char* name) const;
  QPlainTextEdit* textbox(const char* name) const;

  // The lines of ListFiles as the core reads them.
  std::vector<std::string> filelines() const;
  // Replaces the text of ListFiles.
  void setfiletext(const QString& text);

 protected:
  QStringList choosefiles(FileDialog which, const QString& folder) override;
  QString choosefolder(const QString& folder) override;
  bool askuser(const QString& text, bool withcancel, const QString& okcaption = QString(),
               const QString& cancelcaption = QString()) override;
  void showerror(const QString& text) override;
  void fatalstop(const QString& text) override;
  void reportprogress(const RunProgress& progress) override;
};

// Holds the next run of window at the first progress report for which when
// is true and runs act on the window's thread meanwhile; the run goes on
// once act has returned. So act sees the window during the run, at a point
// of the run known in advance.
void holdrun(TestWindow& window, std::function<bool(const RunProgress&)> when,
             std::function<void()> act);

}  // namespace tavix

#endif  // TAVIX_TESTS_GUI_TESTWINDOW_H_
