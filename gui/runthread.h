// A run of Process Files on a thread of its own, so that the window stays
// alive while it lasts. The core stays single-threaded: from start() until
// ended() the run state belongs to the run's thread and the window leaves it
// alone. What the run has to show or ask goes through this object, in the
// order the run makes its calls:
//   - post(): a change of the window (a log line, the results label, the
//     progress bar), queued for the window's thread; the run goes on;
//   - ask(): a message box or a question, shown on the window's thread while
//     the run waits for the answer.
// Everything the run hands over passes a mutex, so the window sees it whole.
#ifndef TAVIX_GUI_RUNTHREAD_H_
#define TAVIX_GUI_RUNTHREAD_H_

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class QThread;

class RunThread final : public QObject {
  Q_OBJECT

 public:
  // work is the run; it must not throw. parent: the window, on whose thread
  // this object lives.
  RunThread(std::function<void()> work, QObject* parent);
  // Waits for the thread when it was started; it must have ended.
  ~RunThread() override;
  RunThread(const RunThread&) = delete;
  RunThread& operator=(const RunThread&) = delete;

  // Starts the run. Window's thread.
  void start();
  // Whether the caller is the run's thread.
  [[nodiscard]] bool isrunthread() const;

  // Run's thread: queues change for the window's thread.
  void post(std::function<void()> change);
  // Run's thread: runs question on the window's thread and returns its
  // answer once it is there.
  bool ask(std::function<bool()> question);

 signals:
  // The run is over and every change it posted is made. Window's thread;
  // the run state is the window's again.
  void ended();

 private:
  struct Call {
    std::function<void()> change;    // a posted change
    std::function<bool()> question;  // or a question (change empty)
    bool last = false;               // or the end of the run
  };

  // Window's thread: makes the changes and asks the questions queued.
  void takecalls();
  // Run's thread: queues call and wakes the window's thread for it.
  void queue(Call call);

  QThread* thread_;
  std::mutex mutex_;
  std::condition_variable answered_;
  std::deque<Call> calls_;     // guarded by mutex_
  bool haveanswer_ = false;    // guarded by mutex_
  bool answer_ = false;        // guarded by mutex_
};

#endif  // TAVIX_GUI_RUNTHREAD_H_
