/*
 * A test double of the main window. Each dialog and message-box hook records its call in the
 * public vectors and answers from the front of a queue, so a test fills the queues, drives the
 * window and then reads the records. Controls are looked up by object name. holdrun pauses a run's
 * thread once, runs an action on the window's thread and then lets the run go on.
 */
#include "testwindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QThread>
#include <future>
#include <memory>
#include <stdexcept>

namespace tavix {

namespace {

template <typename T>
T* findcontrol(const QObject* window, const char* name) {
  T* control = window->findChild<T*>(QLatin1String(name));
  // A wrong name or type throws a logic_error naming the control, so the test fails clearly
  // instead of using a null pointer.
  if (control == nullptr) throw std::logic_error(std::string("no control ") + name);
  return control;
}

}  // namespace

QCheckBox* TestWindow::box(const char* name) const { return findcontrol<QCheckBox>(this, name); }
QLabel* TestWindow::label(const char* name) const { return findcontrol<QLabel>(this, name); }
QLineEdit* TestWindow::edit(const char* name) const { return findcontrol<QLineEdit>(this, name); }
QPlainTextEdit* TestWindow::textbox(const char* name) const {
  return findcontrol<QPlainTextEdit>(this, name);
}

std::vector<std::string> TestWindow::filelines() const {
  std::vector<std::string> lines;
  // Built from fileline for indexes 0 to filelinecount() - 1, not from the widget's raw text.
  for (int i = 0; i < filelinecount(); ++i) lines.push_back(fileline(i));
  return lines;
}

void TestWindow::setfiletext(const QString& text) { textbox("ListFiles")->setPlainText(text); }

QStringList TestWindow::choosefiles(FileDialog which, const QString& folder) {
  dialogs.push_back(which);
  dialogfolders.push_back(folder);
  // The dialog and its start folder are recorded before the queue is checked, so cancelled dialogs
  // still show up in dialogs and dialogfolders.
  if (chosen.empty()) return {};
  QStringList names = chosen.front();
  chosen.pop_front();
  return names;
}

QString TestWindow::choosefolder(const QString& folder) {
  dialogfolders.push_back(folder);
  if (chosenfolders.empty()) return {};
  QString name = chosenfolders.front();
  chosenfolders.pop_front();
  return name;
}

bool TestWindow::askuser(const QString& text, bool withcancel, const QString& okcaption,
                         const QString& cancelcaption) {
  // A call from another thread is only flagged, in an atomic, and the test checks the flag
  // afterwards.
  if (QThread::currentThread() != thread()) offthread = true;
  asked.push_back(text);
  buttons.push_back({okcaption, cancelcaption});
  // With realboxes set, a real box gives the answer and the answers queue is left untouched,
  // though the text and captions are still recorded.
  if (realboxes) return Tmain_screen::askuser(text, withcancel, okcaption, cancelcaption);
  if (answers.empty()) return true;
  const bool answer = answers.front();
  answers.pop_front();
  return answer;
}

void TestWindow::showerror(const QString& text) { errors.push_back(text); }

void TestWindow::fatalstop(const QString& text) { fatal.push_back(text); }

void TestWindow::reportprogress(const RunProgress& progress) {
  Tmain_screen::reportprogress(progress);
  if (onprogress) onprogress(progress);
}

void holdrun(TestWindow& window, std::function<bool(const RunProgress&)> when,
             std::function<void()> act) {
  // Shared so the flag lives as long as the hook; it limits the hold to the first report that
  // matches.
  auto held = std::make_shared<bool>(false);
  window.onprogress = [&window, held, when = std::move(when),
                       act = std::move(act)](const RunProgress& progress) {
    if (*held || !when(progress)) return;
    *held = true;
    std::promise<void> done;
    // The queued call runs act in the window's event loop, so that thread must be processing
    // events while the run's thread waits.
    QMetaObject::invokeMethod(
        &window,
        [&act, &done] {
          act();
          done.set_value();
        },
        Qt::QueuedConnection);
    // act and done are captured by reference; this frame stays alive because the wait lasts until
    // set_value has run.
    done.get_future().wait();
  };
}

}  // namespace tavix
