/*
 * Carries the run's posts and questions to the window's thread through one queue under mutex_. The
 * first call into an empty queue schedules takecalls on the window's thread, which empties the
 * queue in order, and ask sleeps on answered_ until takecalls stores the answer. Once work
 * returns, the thread queues a last call, so ended comes after every change posted before it.
 */
#include "runthread.h"

#include <QMetaObject>
#include <QThread>
#include <utility>

RunThread::RunThread(std::function<void()> work, QObject* parent)
    : QObject(parent),
      thread_(QThread::create([this, work = std::move(work)] {
        work();
        queue(Call{{}, {}, true});
      })) {
  thread_->setObjectName(QStringLiteral("Run"));
}

RunThread::~RunThread() {
  thread_->wait();
  delete thread_;
}

void RunThread::start() { thread_->start(); }

bool RunThread::isrunthread() const { return QThread::currentThread() == thread_; }

void RunThread::post(std::function<void()> change) {
  queue(Call{std::move(change), {}, false});
}

bool RunThread::ask(std::function<bool()> question) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Cleared before the question is queued, so the wait below cannot take the answer of an earlier
  // question.
  haveanswer_ = false;
  // Only a call into an empty queue schedules takecalls: with calls waiting, one is already
  // scheduled or running and will reach this call.
  const bool wake = calls_.empty();
  calls_.push_back(Call{{}, std::move(question), false});
  lock.unlock();
  if (wake) QMetaObject::invokeMethod(this, &RunThread::takecalls, Qt::QueuedConnection);
  lock.lock();
  answered_.wait(lock, [this] { return haveanswer_; });
  return answer_;
}

void RunThread::queue(Call call) {
  bool wake = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    wake = calls_.empty();
    calls_.push_back(std::move(call));
  }
  if (wake) QMetaObject::invokeMethod(this, &RunThread::takecalls, Qt::QueuedConnection);
}

void RunThread::takecalls() {
  // One call at a time: a question runs an event loop of its own, in which
  // this may run again for the calls behind it.
  for (;;) {
    Call call;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (calls_.empty()) return;
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    if (call.last) {
      emit ended();
      return;
    }
    if (call.change) {
      call.change();
      continue;
    }
    const bool answer = call.question();
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      answer_ = answer;
      haveanswer_ = true;
    }
    answered_.notify_one();
  }
}
