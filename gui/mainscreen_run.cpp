// The run: Process Files on a thread of its own, Cancel, the progress bar,
// the window's controls during the run and its results afterwards.
#include <QAction>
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
#include <QIcon>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "base/filenames.h"
#include "base/fileops.h"
#include "base/limits.h"
#include "base/textutil.h"
#include "displaytext.h"
#include "mainscreen.h"
#include "resultsview.h"
#include "run/rundriver.h"
#include "runthread.h"

void Tmain_screen::Process_filesClick() {
  if (run_ != nullptr) return;
  // An emptied box would run with the number typed last.
  if (BaseWrdNum->text().isEmpty()) {
    askuser(tr("Number of Baseword Files is empty. Type the number of base lists to use "
               "(0 to %1).")
                .arg(tavix::kMaxLists),
            false);
    BaseWrdNum->setFocus();
    return;
  }
  // The figures asked for are checked before the run.
  runfigures_ = tavix::FigureOptions{};
  if (!tavix::parsethresholds(tavix::localname(Thresholds->text().trimmed()),
                              runfigures_.thresholds)) {
    askuser(tr("Coverage thresholds must be numbers above 0 and at most 100, separated by "
               "commas, such as 95,98."),
            false);
    Thresholds->setFocus();
    return;
  }
  runknown_ = tavix::localname(Known_words->text().trimmed());
  if (!runknown_.empty() && !tavix::readablefile(runknown_)) {
    askuser(tr("The list of known words %1 is not a file Tavix can read.")
                .arg(Known_words->text().trimmed()),
            false);
    Known_words->setFocus();
    return;
  }
  // The run reads the list and the boxes as they are at the click.
  runfiles_.clear();
  for (int i = 0; i < filelinecount(); ++i) runfiles_.push_back(fileline(i));
  for (std::size_t b = 0; b < boxes_.size(); ++b) runboxes_[b] = boxes_[b]->isChecked();
  runencoding_ = textencoding();
  runutf8results_ = Utf8_results->isChecked();
  Pages->setTabIcon(0, QIcon());
  Pages->setTabToolTip(0, QString());
  // The separator is the window's own: the core never reads back a line
  // before the first one of its run, and the results file does not get it.
  const int firstline = appendprogressline(tavix::localname(
      tr("---------- Run of %1 ----------")
          .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))));
  rs_.control.cancel = false;
  rs_.control.progress = [this](const tavix::RunProgress& progress) { reportprogress(progress); };
  // The bar moves within a file in hundredths of it: the window hears of a
  // step only when it changes.
  rs_.control.fileprogress = [this, shown = -1](int64_t done, int64_t size) mutable {
    const int step = static_cast<int>(std::min<int64_t>(done, size) * kBarSteps / size);
    if (step == shown) return;
    shown = step;
    towindow([this, step] { showfileprogress(step); });
  };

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
  rs_.control.fileprogress = nullptr;
  setrunning(false);
  // A run that failed or was cancelled leaves its log in front.
  showresults(failure != nullptr);
  reportrunproblems(firstline);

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
  CancelRun1->setEnabled(false);
  RunLabel->setText(tr("Cancelling the run..."));
}

void Tmain_screen::reportprogress(const tavix::RunProgress& progress) {
  towindow([this, progress] { showrunprogress(progress); });
}

void Tmain_screen::showresults(bool failed) {
  // A run that could not start, or ended without a report (cancelled or
  // failed), wrote no results: the view keeps those of the run before, whose
  // results file it left as it was.
  if (rs_.reports.empty() && (failed || rs_.cannotrun) && ResultsView->reportcount() > 0) {
    Export1->setEnabled(true);
    return;
  }
  // The known words, read as the run read its texts, with its classes.
  if (!runknown_.empty() && !rs_.reports.empty()) {
    try {
      runfigures_.known =
          tavix::readknownwords(runknown_, rs_.chartable, rs_.settings.textencoding);
    } catch (const std::exception& error) {
      telluser(TMessageBar::Kind::kError,
               tr("The figures count no known words: %1").arg(tavix::displaytext(error.what())));
    }
  }
  ResultsView->setreports(std::move(rs_.reports), runfigures_);
  rs_.reports.clear();
  Export1->setEnabled(ResultsView->reportcount() > 0);
  if (failed || ResultsView->reportcount() == 0) return;
  Pages->setCurrentWidget(ResultsView);
  // The first results get a window large enough for the table, the chart
  // and a page of text, as far as the screen allows; later, or with a size
  // of the last session, the user's size stands.
  if (!keepsize_ && !isMaximized() && !isFullScreen()) {
    keepsize_ = true;
    fitonscreen(size().expandedTo(QSize(1100, 720)));
  }
  // A low window gives the results the room of the options, which open
  // again under their header.
  if (height() < kFoldHeight) foldoptions(true);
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
  for (QWidget* w : {static_cast<QWidget*>(Thresholds), static_cast<QWidget*>(Known_words),
                     static_cast<QWidget*>(Known_words_browse)}) {
    w->setEnabled(!running);
  }
  Utf8_results->setEnabled(!running);
  // Help stays, and Exit, which asks as closing the window does.
  for (QAction* a : {Open1, Save1, WorkFolder1, ClearLog1, MakeNewBaseList1, MakeHeadWordList1,
                     RestoreLists1, PasteText1, ProcessFiles1}) {
    a->setEnabled(!running);
  }
  Paste_text->setEnabled(!running);
  CancelRun1->setEnabled(running);
  if (running) {
    Export1->setEnabled(false);  // showresults enables it again
    RunBar->setRange(0, 0);  // busy until the run reports
    RunLabel->setText(tr("Checking the files..."));
    Cancel_run->setEnabled(true);
  }
  WorkFolderPanel->setVisible(!running);
  RunLabel->setVisible(running);
  RunBar->setVisible(running);
  Cancel_run->setVisible(running);
}

void Tmain_screen::setexporting(bool exporting) {
  exporting_ = exporting;
  Process_files->setEnabled(!exporting);
  for (QAction* a : {Export1, ProcessFiles1, WorkFolder1, Open1, Save1}) a->setEnabled(!exporting);
  if (exporting) RunBar->setRange(0, 0);  // busy
  WorkFolderPanel->setVisible(!exporting);
  RunLabel->setVisible(exporting);
  RunBar->setVisible(exporting);
  RunBar->setFormat(QString());
  if (!exporting) {
    RunBar->setRange(0, 1);
    Export1->setEnabled(ResultsView->reportcount() > 0);
  }
}

void Tmain_screen::showrunprogress(const tavix::RunProgress& progress) {
  if (run_ == nullptr || !Cancel_run->isEnabled()) return;  // over, or being cancelled
  const int files = std::clamp(progress.filestotal, 1, std::numeric_limits<int>::max() / kBarSteps);
  const int done = std::min(progress.filesdone, files);
  RunBar->setRange(0, files * kBarSteps);
  RunBar->setValue(done * kBarSteps);
  // The bar moves on within a file (showfileprogress): it counts the file
  // being read, with the share of the run done.
  RunBar->setFormat(progress.file.empty() || done == files
                        ? tr("%1 of %2 files").arg(done).arg(files)
                        : tr("File %1 of %2, %p%").arg(done + 1).arg(files));
  if (progress.file.empty()) {
    RunLabel->setText(tr("Writing the results..."));
  } else {
    const QString file = tavix::displaytext(progress.file);
    RunLabel->setText(tr("Reading %1").arg(file));
    RunLabel->setToolTip(file);
  }
}

void Tmain_screen::showfileprogress(int step) {
  if (run_ == nullptr || !Cancel_run->isEnabled() || RunBar->maximum() == 0) return;
  RunBar->setValue(std::min(RunBar->value() / kBarSteps * kBarSteps + step, RunBar->maximum()));
}

namespace {

// Numbers in ascending order as ranges: "4-29", "2, 5-7".
QString numberranges(const std::vector<int>& numbers) {
  QStringList parts;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    parts << (j == i ? QString::number(numbers[i])
                     : QStringLiteral("%1-%2").arg(numbers[i]).arg(numbers[j]));
    i = j + 1;
  }
  return parts.join(QStringLiteral(", "));
}

}  // namespace

void Tmain_screen::reportrunproblems(int firstline) {
  int first = -1;
  int count = 0;
  for (int i = firstline; i < progresslinecount(); ++i) {
    if (progressline(i).rfind("ERROR", 0) != 0) continue;
    if (first < 0) first = i;
    ++count;
  }
  if (first >= 0) {
    // The first ERROR line at the top of the log; the page's tab shows that
    // the log holds errors while the Results view is in front.
    QTextCursor at(Progress->document()->findBlockByNumber(first));
    Progress->setTextCursor(at);
    QScrollBar* bar = Progress->verticalScrollBar();
    bar->setValue(std::min(bar->maximum(), first));
    Pages->setTabIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
    Pages->setTabToolTip(0, tr("The last run logged %n error(s)", nullptr, count));
  }
  if (!rs_.listproblems.empty()) {
    // The lists missing from the work folder by their numbers, in ranges
    // (however many there are, the box stays small); the others, which are
    // there but cannot be read, each with its reason.
    const std::string& folder = rs_.settings.progdir;
    std::vector<int> missing;
    QStringList lines;
    for (const std::string& p : rs_.listproblems) {
      bool found = false;
      for (int n = 1; n <= tavix::kMaxLists && !found; ++n) {
        if (p == folder + tavix::listfilename(n) + " not found, cannot run") {
          missing.push_back(n);
          found = true;
        }
      }
      if (!found) lines << tavix::displaytext(p);
    }
    if (!missing.empty()) {
      lines.prepend(missing.size() == 1
                        ? tr("List %1 is missing in %2").arg(missing.front()).arg(
                              tavix::displayfolder(folder))
                        : tr("Lists %1 are missing in %2")
                              .arg(numberranges(missing), tavix::displayfolder(folder)));
    }
    rs_.listproblems.clear();
    Pages->setCurrentIndex(0);
    askuser(tr("Tavix cannot run: a base list is missing or cannot be read.\n\n%1\n\nPut the "
               "lists into the work folder, or lower Number of Baseword Files.")
                .arg(lines.join(QLatin1Char('\n'))),
            false);
  }
}
