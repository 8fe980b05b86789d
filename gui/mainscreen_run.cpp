// The run: Process Files on a thread of its own, Cancel, the progress bar,
// the window's controls during the run and its results afterwards.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "base/textutil.h"
#include "displaytext.h"
#include "mainscreen.h"
#include "resultsview.h"
#include "run/rundriver.h"
#include "runthread.h"

void Tmain_screen::Process_filesClick() {
  if (run_ != nullptr) return;
  // The run reads the list and the boxes as they are at the click.
  runfiles_.clear();
  for (int i = 0; i < filelinecount(); ++i) runfiles_.push_back(fileline(i));
  for (std::size_t b = 0; b < boxes_.size(); ++b) runboxes_[b] = boxes_[b]->isChecked();
  runencoding_ = textencoding();
  runutf8results_ = Utf8_results->isChecked();
  // The separator is the window's own: the core never reads back a line
  // before the first one of its run, and the results file does not get it.
  appendprogressline(tavix::localname(
      tr("---------- Run of %1 ----------")
          .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))));
  rs_.control.cancel = false;
  rs_.control.progress = [this](const tavix::RunProgress& progress) { reportprogress(progress); };

  std::exception_ptr failure;
  bool ended = false;
  run_ = std::make_unique<RunThread>(
      [this, &failure] {
        try {
          tavix::Process_filesClick(rs_);
        } catch (...) {
          failure = std::current_exception();
        }
      },
      this);
  QEventLoop loop;
  connect(run_.get(), &RunThread::ended, &loop, [&ended, &loop] {
    ended = true;
    loop.quit();
  });
  setrunning(true);
  // The log of the run in front while it works.
  Pages->setCurrentIndex(Pages->indexOf(ListFiles->parentWidget()));
  run_->start();
  loop.exec();
  if (!ended) {
    // The event loops were told to end (the program is quitting): the run is
    // stopped first.
    rs_.control.cancel = true;
    while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  run_.reset();
  rs_.control.progress = nullptr;
  setrunning(false);
  // A run that failed or was cancelled leaves its log in front.
  showresults(failure != nullptr);

  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const tavix::RunCancelled&) {
      // The log says so.
    } catch (...) {
      runcommand([&failure] { std::rethrow_exception(failure); });
    }
  }
  if (closeafterrun_) {
    closeafterrun_ = false;
    close();
  }
}

void Tmain_screen::CancelClick() {
  if (run_ == nullptr) return;
  rs_.control.cancel = true;
  Cancel_run->setEnabled(false);
  RunLabel->setText(tr("Cancelling the run..."));
}

void Tmain_screen::reportprogress(const tavix::RunProgress& progress) {
  towindow([this, progress] { showrunprogress(progress); });
}

void Tmain_screen::showresults(bool failed) {
  ResultsView->setreports(std::move(rs_.reports));
  rs_.reports.clear();
  if (failed || ResultsView->reportcount() == 0) return;
  Pages->setCurrentWidget(ResultsView);
  // The first results get a window large enough for the table, the chart
  // and a page of text, as far as the screen allows; later, or with a size
  // of the last session, the user's size stands.
  if (keepsize_ || isMaximized() || isFullScreen()) return;
  keepsize_ = true;
  const QScreen* s = screen();
  if (s == nullptr) return;
  const QRect area = s->availableGeometry();
  const QSize wanted = size().expandedTo(QSize(1100, 720)).boundedTo(area.size());
  if (wanted == size()) return;
  QRect frame(QPoint(), wanted);
  frame.moveCenter(geometry().center());
  frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
  frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
  setGeometry(frame);
}

bool Tmain_screen::onrunthread() const { return run_ != nullptr && run_->isrunthread(); }

void Tmain_screen::towindow(std::function<void()> change) {
  if (onrunthread()) {
    run_->post(std::move(change));
  } else {
    change();
  }
}

bool Tmain_screen::askonwindow(const std::function<bool()>& question) {
  return onrunthread() ? run_->ask(question) : question();
}

void Tmain_screen::setrunning(bool running) {
  Process_files->setEnabled(!running);
  BaseWrdNum->setEnabled(!running);
  ListFiles->setReadOnly(running);
  for (std::size_t b = 0; b < boxes_.size(); ++b) {
    if (running) {
      enabledbefore_[b] = boxes_[b]->isEnabled();
      boxes_[b]->setEnabled(false);
    } else {
      boxes_[b]->setEnabled(enabledbefore_[b]);
    }
  }
  Text_encoding->setEnabled(!running);
  Utf8_results->setEnabled(!running);
  // Help stays, and Exit, which asks as closing the window does.
  for (QAction* a : {Open1, Save1, WorkFolder1, ClearLog1, MakeNewBaseList1, MakeHeadWordList1,
                     RestoreLists1}) {
    a->setEnabled(!running);
  }
  if (running) {
    RunBar->setRange(0, 0);  // busy until the run reports
    RunLabel->setText(tr("Checking the files..."));
    Cancel_run->setEnabled(true);
  }
  WorkFolderPanel->setVisible(!running);
  RunLabel->setVisible(running);
  RunBar->setVisible(running);
  Cancel_run->setVisible(running);
}

void Tmain_screen::showrunprogress(const tavix::RunProgress& progress) {
  if (run_ == nullptr || !Cancel_run->isEnabled()) return;  // over, or being cancelled
  RunBar->setRange(0, std::max(progress.filestotal, 1));
  RunBar->setValue(progress.filesdone);
  if (progress.file.empty()) {
    RunLabel->setText(tr("Writing the results..."));
  } else {
    const QString file = tavix::displaytext(progress.file);
    RunLabel->setText(tr("Reading %1").arg(file));
    RunLabel->setToolTip(file);
  }
}
