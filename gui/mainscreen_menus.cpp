// The menu and its commands: Open's siblings Save and Work Folder, the list
// tools, Help and Exit, with the file and folder dialogs they show.
#include <QAction>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <exception>
#include <memory>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>
#include <string>
#include <vector>

#include "base/fileerror.h"
#include "base/paths.h"
#include "base/textutil.h"
#include "base/workfolder.h"
#include "displaytext.h"
#include "exportresults.h"
#include "headworddialog.h"
#include "helpwindow.h"
#include "mainscreen.h"
#include "movecopydialog.h"
#include "export/export.h"
#include "restoredialog.h"
#include "runthread.h"
#include "savefile.h"
#include "base/fileops.h"
#include "resultsview.h"
#include "run/choices.h"
#include "windowcontrols.h"
#include "workstart.h"

using namespace tavixgui;

void Tmain_screen::createmenu() {
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* File1 = menuBar()->addMenu(tr("&File"));
  File1->setObjectName(QStringLiteral("File1"));
  // Each item gets its control name as objectName and the window as parent. The Run items only
  // show their keys after a tab in the caption and set no shortcut, since the buttons hold those
  // keys.
  auto item = [this](QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setParent(this);
    return a;
  };
  Open1 = item(File1, "Open1", tr("&Open"));
  Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  Save1 = item(File1, "Save1", tr("&Save"));
  Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Export1 = item(File1, "Export1", tr("E&xport..."));
  Export1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  Export1->setEnabled(false);  // until a run leaves results
  WorkFolder1 = item(File1, "WorkFolder1", tr("&Work Folder..."));
  ClearLog1 = item(File1, "ClearLog1", tr("Clear &Log"));
  MakeNewBaseList1 = item(File1, "MakeNewBaseList1", tr("Move/Copy &Basewords..."));
  MakeHeadWordList1 = item(File1, "MakeHeadWordList1", tr("Make &Head Word List..."));
  RestoreLists1 = item(File1, "RestoreLists1", tr("&Restore Lists..."));
  File1->addSeparator();
  Exit1 = item(File1, "Exit1", tr("&Exit"));
  Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Edit: text from the clipboard as a file to process.
  QMenu* Edit1 = menuBar()->addMenu(tr("&Edit"));
  Edit1->setObjectName(QStringLiteral("Edit1"));
  PasteText1 = item(Edit1, "PasteText1", tr("&Paste Text"));
  PasteText1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  // Run: the button's commands, with the button's keys (which the button
  // holds, so the menu only names them).
  QMenu* Run1 = menuBar()->addMenu(tr("&Run"));
  Run1->setObjectName(QStringLiteral("Run1"));
  ProcessFiles1 = item(Run1, "ProcessFiles1",
                       tr("&Process Files") + QLatin1Char('\t') +
                           QKeySequence(Qt::CTRL | Qt::Key_R).toString(QKeySequence::NativeText));
  CancelRun1 = item(Run1, "CancelRun1",
                    tr("&Cancel the Run") + QLatin1Char('\t') +
                        QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText));
  CancelRun1->setEnabled(false);
  // Help is an action on the menu bar itself, not a menu.
  Help1 = menuBar()->addAction(tr("&Help"));
  Help1->setObjectName(QStringLiteral("Help1"));
  Help1->setParent(this);
  Help1->setShortcut(QKeySequence(Qt::Key_F1));
}

void Tmain_screen::Save1Click() {
  const QStringList names = askfiles(FileDialog::kSave);
  // A cancelled dialog changes nothing. The first chosen name goes to the core in its name form,
  // and an error of the core reaches the error handler through runcommand.
  if (names.isEmpty()) return;
  const std::string chosen = tavix::localname(names.front());
  runcommand([this, &chosen] { tavix::chooseresultsfile(rs_, chosen); });
}

void Tmain_screen::WorkFolder1Click() {
  // The dialog starts in the current work folder; cancelling it leaves the folder as it is.
  const QString folder = choosefolder(tavix::displayfolder(rs_.settings.progdir));
  if (!folder.isEmpty()) changeworkfolder(folder);
}

void Tmain_screen::ClearLog1Click() {
  // The stored lines, the log's lastline and shownlines_ are reset together, so the core's record
  // of the log and the box agree on an empty log.
  progresslines_.clear();
  rs_.log.lastline = 0;
  Progress->clear();
  shownlines_ = 0;
}

void Tmain_screen::RestoreLists1Click() {
  TRestoreLists dialog(rs_, this);
  dialog.exec();
}

void Tmain_screen::Export1Click() {
  const QStringList names = askfiles(FileDialog::kExport);
  if (names.isEmpty()) return;
  const std::string name = tavix::localname(names.front());
  // When the export would replace files, replacequestion gives a question and Cancel ends the
  // export. With an empty question it goes on without asking.
  if (const QString question = tavix::replacequestion(tavix::exportfiles(name));
      !question.isEmpty() && !askuser(question, true)) {
    return;
  }
  // On a thread of its own: the texts are read again for the contexts, and
  // a workbook of a large run takes seconds. The window goes on; what would
  // change the reports waits (see setexporting).
  std::vector<std::string> written;
  std::exception_ptr failure;
  // The worker writes into written and failure by reference; both outlive it because the window
  // waits in the local loop for the thread's ended signal. The reports are reached by pointer,
  // while the options and the beyond choice are copied when the worker is made.
  auto work = std::make_unique<RunThread>(
      [&, reports = &ResultsView->reports(), options = ResultsView->options(),
       beyond = ResultsView->beyondchoice()] {
        try {
          written = tavix::exportreports(*reports, options, beyond, name);
        } catch (...) {
          // Any exception is kept, to be rethrown on the window's thread.
          failure = std::current_exception();
        }
      },
      this);
  QEventLoop loop;
  // Connected before start, so the ended signal cannot come before the loop listens.
  connect(work.get(), &RunThread::ended, &loop, &QEventLoop::quit);
  setexporting(true);
  RunLabel->setText(tr("Exporting to %1...").arg(names.front()));
  work->start();
  // Events keep being handled here, so the window stays usable while the export runs.
  loop.exec();
  work.reset();
  setexporting(false);
  // Rethrown inside runcommand, so an export failure reaches the same error handler as the other
  // commands.
  if (failure) runcommand([&failure] { std::rethrow_exception(failure); });
  if (!written.empty()) {
    // The message offers the folder of the first file written.
    telluser(TMessageBar::Kind::kPositive, tavix::exportedtext(written),
             QFileInfo(tavix::displaytext(tavix::absolutename(written.front()))).absolutePath());
  }
}

void Tmain_screen::MakeNewBaseList1Click() {
  // The log's length before the dialog lets reporttool look only at the lines the tool added.
  const int before = progresslinecount();
  TFormCopyHeadwords dialog(rs_, this);
  dialog.exec();
  reporttool(tr("Move/Copy Basewords"), before);
}

void Tmain_screen::MakeHeadWordList1Click() {
  const int before = progresslinecount();
  TMakeHeadWord dialog(rs_, this);
  dialog.exec();
  reporttool(tr("Make Head Word List"), before);
}

// Every nonempty line added since before is scanned, and any ERROR line wins: after "ERROR no
// list" and then "wrote X", the bar tells an error. With no nonempty line the tool counts as
// cancelled. Otherwise its last line is shown, with the work folder offered.
void Tmain_screen::reporttool(const QString& tool, int before) {
  // The tool logs what it wrote as its last line, or why it wrote nothing
  // under ERROR.
  QStringList errors;
  QString last;
  for (int i = before; i < progresslinecount(); ++i) {
    const QString line = tavix::displaytext(progressline(i)).trimmed();
    if (line.isEmpty()) continue;
    if (line.startsWith(QLatin1String("ERROR"))) errors << line;
    last = line;
  }
  if (!errors.isEmpty()) {
    telluser(TMessageBar::Kind::kError,
             tr("%1 wrote nothing:\n%2").arg(tool, errors.join(QLatin1Char('\n'))));
  } else if (last.isEmpty()) {
    telluser(TMessageBar::Kind::kInformation, tr("%1: cancelled, nothing was written").arg(tool));
  } else {
    telluser(TMessageBar::Kind::kPositive, QStringLiteral("%1: %2").arg(tool, last),
             tavix::displayfolder(rs_.settings.progdir));
  }
}

void Tmain_screen::telluser(TMessageBar::Kind kind, const QString& text, const QString& folder) {
  MessageBar->showmessage(kind, text, folder);
}

// close() runs closeEvent, which during a run asks whether to cancel it.
void Tmain_screen::Exit1Click() { close(); }

void Tmain_screen::Help1Click() {
  helpfile_ = QStringLiteral("tavix.hlp");
  // helpwindow_ is a QPointer, so it is null again once that window is destroyed and a new one is
  // made. Otherwise the open window is reused and brought to the front.
  if (helpwindow_ == nullptr) helpwindow_ = new THelpWindow(this);
  // Sized to the guide and placed on the screen before it is shown.
  helpwindow_->showtopic(helpfile_, QStringLiteral("TApplication_HelpJump"));
  helpwindow_->show();
  helpwindow_->raise();
  helpwindow_->activateWindow();
}

// Export takes its name from chooseexportname. The other four use Qt's own dialog, not the
// platform's.
QStringList Tmain_screen::choosefiles(FileDialog which, const QString& folder) {
  QString caption;
  QString filter;
  switch (which) {
    case FileDialog::kOpen:
      caption = tr("Open");
      filter = tr("Text Files (*.txt);;Tavix Files (*.dos);;All files (*)");
      break;
    case FileDialog::kSave:
      caption = tr("Save");
      filter = tr("Results Files (*_tavix.txt);;All files (*)");
      break;
    case FileDialog::kStop:
      caption = tr("Stop List");
      filter = tr("Stop Files (*.txt);;All files (*)");
      break;
    case FileDialog::kKnown:
      caption = tr("Known Words");
      filter = tr("Word lists (*.txt);;All files (*)");
      break;
    case FileDialog::kExport: {
      const QString name = tavix::chooseexportname(this, folder);
      return name.isEmpty() ? QStringList() : QStringList{name};
    }
  }
  QFileDialog dialog(this, caption, folder, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Save names a file to write: its button says so; the core asks before
  // it overwrites one.
  dialog.setAcceptMode(which == FileDialog::kSave ? QFileDialog::AcceptSave
                                                  : QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // The results file and the stop list may be named before they exist;
  // the core says what it makes of a missing file.
  dialog.setFileMode(which == FileDialog::kOpen ? QFileDialog::ExistingFiles
                                                : QFileDialog::AnyFile);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString Tmain_screen::choosefolder(const QString& folder) {
  QFileDialog dialog(this, tr("Work Folder"), folder);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setSizeGripEnabled(true);
  // A dialog accepted without a selection counts as cancelled.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QStringList Tmain_screen::askfiles(FileDialog which) {
  // The enum's order indexes dialogfolders_, kOpen 0 to kKnown 4. A remembered folder that is
  // empty or no longer a directory gives way to the work folder. After a choice, the folder of the
  // first name is remembered, and it is stored in the settings when there are any.
  const auto index = static_cast<std::size_t>(which);
  QString folder = dialogfolders_[index];
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = tavix::displayfolder(rs_.settings.progdir);
  const QStringList names = choosefiles(which, folder);
  if (!names.isEmpty()) {
    dialogfolders_[index] = QFileInfo(names.front()).absolutePath();
    if (settings_ != nullptr) {
      settings_->setValue(QLatin1String(kDialogFolderKeys[index]), dialogfolders_[index]);
    }
  }
  return names;
}

void Tmain_screen::changeworkfolder(const QString& folder) {
  // The absolute name is taken before the directory changes, since a relative folder would
  // afterwards be resolved against the new current directory.
  const QString absolute = QFileInfo(folder).absoluteFilePath();
  if (const std::string reason = tavix::changedirectory(tavix::localname(folder));
      !reason.empty()) {
    showerror(tr("Cannot work in the folder %1: %2").arg(folder, tavix::displaytext(reason)));
    return;
  }
  // progdir is read back from the system rather than taken from folder, so it holds the form
  // currentdirectory gives.
  rs_.settings.progdir = tavix::currentdirectory();
  showworkfolder();
  // The remembered dialog folders lay under the old work folder. Clearing them, in memory and in
  // the settings, makes every dialog start in the new one.
  dialogfolders_.fill(QString());
  if (settings_ != nullptr) {
    settings_->setValue(QLatin1String(tavix::kWorkFolderKey), absolute);
    for (const char* key : kDialogFolderKeys) settings_->remove(QLatin1String(key));
  }
  offerstarterlists();
}

void Tmain_screen::offerstarterlists() {
  const std::string& folder = rs_.settings.progdir;
  // Nothing is offered without a starter folder, when the work folder already has base lists, or
  // when the starter folder has none.
  if (starterfolder_.empty() || tavix::holdsbaselists(folder) ||
      !tavix::holdsbaselists(starterfolder_)) {
    return;
  }
  if (!askuser(tr("The folder %1 holds no base lists.\nCopy the starter lists BASEWRD1.txt, "
                  "BASEWRD2.txt and BASEWRD3.txt into it?")
                   .arg(tavix::displayfolder(folder)),
               true)) {
    return;
  }
  std::vector<std::string> copied;
  try {
    tavix::copystarterlists(starterfolder_, folder, copied);
  } catch (const tavix::FileError& error) {
    showerror(tr("Couldn't copy the starter lists: %1").arg(tavix::displaytext(error.what())));
  }
}

void Tmain_screen::showworkfolder() {
  const QString folder = tavix::displayfolder(rs_.settings.progdir);
  WorkFolderPanel->setText(tr("Work folder: %1").arg(folder));
  WorkFolderPanel->setToolTip(folder);
}
