#include "mainscreen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <utility>

#include "base/fileerror.h"
#include "base/paths.h"
#include "base/workfolder.h"
#include "base/textutil.h"
#include "displaytext.h"
#include "headworddialog.h"
#include "helpwindow.h"
#include "movecopydialog.h"
#include "restoredialog.h"
#include "resultsview.h"
#include "run/choices.h"
#include "run/rundriver.h"
#include "runthread.h"
#include "scan/stoplist.h"
#include "store/nodestore.h"
#include "workstart.h"

using tavix::Box;

namespace {

// The window's own background: a left click on it, outside every control,
// runs the given command.
class Background final : public QWidget {
 public:
  Background(QWidget* parent, std::function<void()> onclick)
      : QWidget(parent), onclick_(std::move(onclick)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
      onclick_();
    }
    QWidget::mousePressEvent(event);
  }

 private:
  std::function<void()> onclick_;
};

// The "Files to process" box: files dropped on it from a file manager, or
// pasted as files, are added as lines below the others, as Open adds them, in
// the order given (folders are left out); text is taken as text.
class FileListBox final : public QPlainTextEdit {
 public:
  FileListBox(QWidget* parent, std::function<void(const QStringList&)> addfiles)
      : QPlainTextEdit(parent), addfiles_(std::move(addfiles)) {}

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override {
    return !localfiles(source).isEmpty() || QPlainTextEdit::canInsertFromMimeData(source);
  }
  void insertFromMimeData(const QMimeData* source) override {
    const QStringList files = localfiles(source);
    if (files.isEmpty()) {
      QPlainTextEdit::insertFromMimeData(source);
    } else {
      addfiles_(files);
    }
  }

 private:
  // The local files among the URLs of source, in their order.
  static QStringList localfiles(const QMimeData* source) {
    QStringList files;
    if (!source->hasUrls()) return files;
    for (const QUrl& url : source->urls()) {
      if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isDir()) files << url.toLocalFile();
    }
    return files;
  }

  std::function<void(const QStringList&)> addfiles_;
};

// "Number of Baseword Files" takes a whole number from 0 to 64 and nothing
// else as it is typed; the box may be empty meanwhile.
class ListCountValidator final : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& /*pos*/) const override {
    if (input.isEmpty()) return Intermediate;
    for (const QChar c : input) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
    }
    return input.size() <= 2 && input.toInt() <= tavix::kMaxLists ? Acceptable : Invalid;
  }
};

constexpr std::size_t boxindex(Box box) { return static_cast<std::size_t>(box); }

// What the window keeps in its settings, besides the work folder.
constexpr char kSizeKey[] = "Window/Size";
// The folders of the Open, Save and Stop List dialogs, by FileDialog.
constexpr const char* kDialogFolderKeys[] = {"Dialogs/Open", "Dialogs/Save", "Dialogs/StopList"};

}  // namespace

template <typename Command>
void Tmain_screen::runcommand(Command&& command) {
  try {
    command();
  } catch (const tavix::NodeFatalError& error) {
    fatalstop(tavix::displaytext(error.what()));
  } catch (const std::exception& error) {
    handleerror(error);
  } catch (...) {
    showerror(tr("The command ended with an unknown error."));
  }
}

Tmain_screen::Tmain_screen(QSettings* settings, QWidget* parent)
    : QMainWindow(parent), rs_(*this), settings_(settings) {
  createcontrols();
  createmenu();
  placecontrols();
  connectcontrols();
  setWindowTitle(tr("Tavix"));
  // 736 x 438 or the size of the last session, but what the controls need
  // in the fonts at hand and no more than the screen.
  QSize size(736, 438);
  if (settings_ != nullptr) {
    const QSize last = settings_->value(QLatin1String(kSizeKey)).toSize();
    if (last.isValid()) {
      size = last;
      keepsize_ = true;  // the user's own size stands when results come
    }
    for (std::size_t i = 0; i < dialogfolders_.size(); ++i) {
      dialogfolders_[i] = settings_->value(QLatin1String(kDialogFolderKeys[i])).toString();
    }
  }
  if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size());
  resize(size.expandedTo(minimumSizeHint()));
  centre();
  // Initialise: the program directory and the number of base lists.
  tavix::programstart(rs_);
  showworkfolder();
  // The Results view shows what each run collects.
  rs_.collectresults = true;
}

Tmain_screen::~Tmain_screen() = default;

// --- Building the window ---

void Tmain_screen::createcontrols() {
  setObjectName(QStringLiteral("main_screen"));
  // During a run the sort boxes stay as they are.
  auto* central = new Background(this, [this] {
    if (run_ == nullptr) sortbyfreqClick();
  });
  central->setObjectName(QStringLiteral("Background"));
  setCentralWidget(central);

  auto label = [central](const char* name, const QString& caption) {
    auto* l = new QLabel(caption, central);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  auto textbox = [](QPlainTextEdit* t, const char* name) {
    t->setObjectName(QLatin1String(name));
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab and Shift+Tab move on to the next control.
    t->setTabChangesFocus(true);
    return t;
  };
  auto box = [central](const char* name, const QString& caption, bool on) {
    auto* b = new QCheckBox(caption, central);
    b->setObjectName(QLatin1String(name));
    b->setChecked(on);
    return b;
  };

  Label1 = label("Label1", tr("Files to process"));
  ListFiles = textbox(new FileListBox(central,
                                      [this](const QStringList& files) {
                                        for (const QString& f : files) appendfileline(f);
                                      }),
                      "ListFiles");
  Label6 = label("Label6", tr("Progress"));
  Progress = textbox(new QPlainTextEdit(central), "Progress");
  Progress->setReadOnly(true);
  Progress->setUndoRedoEnabled(false);

  Process_files = new QPushButton(tr("Process Files"), central);
  Process_files->setObjectName(QStringLiteral("Process_files"));
  Process_files->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  Process_files->setToolTip(tr("Process Files (%1)")
                                .arg(Process_files->shortcut().toString(QKeySequence::NativeText)));
  Label2 = label("Label2", tr("File to save results in"));
  Label4 = label("Label4", QString());
  // A long results name must not widen the window; the tool tip shows it whole.
  Label4->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Label4->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Label5 = label("Label5", tr("Number of Baseword Files"));
  BaseWrdNum = new QLineEdit(QStringLiteral("3"), central);
  BaseWrdNum->setObjectName(QStringLiteral("BaseWrdNum"));
  BaseWrdNum->setMaxLength(2);
  BaseWrdNum->setValidator(new ListCountValidator(BaseWrdNum));
  BaseWrdNum->setFixedWidth(BaseWrdNum->fontMetrics().horizontalAdvance(QStringLiteral("000")) +
                            12);
  // Made here, so that Tab reaches them in the order they stand in.
  Text_encoding_label = label("Text_encoding_label", tr("Text encoding"));
  Text_encoding = new QComboBox(central);
  Text_encoding->setObjectName(QStringLiteral("Text_encoding"));
  Text_encoding->addItems({tr("auto"), tr("Windows-1252"), tr("UTF-8")});
  Text_encoding->setCurrentIndex(0);
  Text_encoding_label->setBuddy(Text_encoding);
  Utf8_results = box("Utf8_results", tr("Write results as UTF-8"), false);

  Basewrd1_on = box("Basewrd1_on", tr("Basewrd1 On"), true);
  Basewrd2_on = box("Basewrd2_on", tr("Basewrd2 On"), true);
  Basewrd3_on = box("Basewrd3_on", tr("Basewrd3 On"), true);
  Forms = box("Forms", tr("Forms"), true);
  Writenumbers = box("Writenumbers", tr("Write Numbers"), true);
  others = box("others", tr("List Others"), true);
  sortbyalpha = box("sortbyalpha", tr("Sort By Alpha"), true);
  sortbyfreq = box("sortbyfreq", tr("Sort by Freq"), false);
  sortbyrange = box("sortbyrange", tr("Sort by Range"), false);
  BatchFiles = box("BatchFiles", tr("BatchFiles"), false);
  UseStopList = box("UseStopList", tr("Use Stop List"), false);
  Udate_Basewords = box("Udate_Basewords", tr("Update BaseWords"), false);
  Zero_base = box("Zero_base", tr("Zero BaseWords"), false);
  Zero_base->setEnabled(false);
  Mark_Texts = box("Mark_Texts", tr("Mark Texts"), false);
  Overwrite = box("Overwrite", tr("Overwrite Marked Texts"), false);
  Ignore_Angle = box("Ignore_Angle", tr("Ignore '<>'"), false);

  boxes_[boxindex(Box::Basewrd1_on)] = Basewrd1_on;
  boxes_[boxindex(Box::Basewrd2_on)] = Basewrd2_on;
  boxes_[boxindex(Box::Basewrd3_on)] = Basewrd3_on;
  boxes_[boxindex(Box::Forms)] = Forms;
  boxes_[boxindex(Box::Writenumbers)] = Writenumbers;
  boxes_[boxindex(Box::others)] = others;
  boxes_[boxindex(Box::sortbyalpha)] = sortbyalpha;
  boxes_[boxindex(Box::sortbyfreq)] = sortbyfreq;
  boxes_[boxindex(Box::sortbyrange)] = sortbyrange;
  boxes_[boxindex(Box::BatchFiles)] = BatchFiles;
  boxes_[boxindex(Box::UseStopList)] = UseStopList;
  boxes_[boxindex(Box::Udate_Basewords)] = Udate_Basewords;
  boxes_[boxindex(Box::Zero_base)] = Zero_base;
  boxes_[boxindex(Box::Mark_Texts)] = Mark_Texts;
  boxes_[boxindex(Box::Overwrite)] = Overwrite;
  boxes_[boxindex(Box::Ignore_Angle)] = Ignore_Angle;

  Pages = new QTabWidget(central);
  Pages->setObjectName(QStringLiteral("Pages"));
  ResultsView = new TResultsView(Pages);

  StatusBar1 = new QLabel(tr("Version 1.32H"), this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  WorkFolderPanel = new QLabel(this);
  WorkFolderPanel->setObjectName(QStringLiteral("WorkFolderPanel"));
  // A long folder name must not widen the window; the tool tip shows it whole.
  WorkFolderPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  WorkFolderPanel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  RunLabel = new QLabel(this);
  RunLabel->setObjectName(QStringLiteral("RunLabel"));
  RunLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  RunBar = new QProgressBar(this);
  RunBar->setObjectName(QStringLiteral("RunBar"));
  RunBar->setFormat(tr("%v of %m files"));
  RunBar->setMaximumWidth(RunBar->fontMetrics().horizontalAdvance(QStringLiteral("0000 of 0000 files")) * 2);
  Cancel_run = new QPushButton(tr("Cancel"), this);
  Cancel_run->setObjectName(QStringLiteral("Cancel_run"));
  Cancel_run->setShortcut(QKeySequence(Qt::Key_Escape));
  Cancel_run->setToolTip(tr("Stop the run (Esc)"));

  statusBar()->setSizeGripEnabled(true);
  statusBar()->addWidget(WorkFolderPanel, 1);
  statusBar()->addWidget(RunLabel, 1);
  statusBar()->addWidget(RunBar, 1);
  statusBar()->addWidget(Cancel_run);
  statusBar()->addPermanentWidget(StatusBar1);
  for (QWidget* w : {static_cast<QWidget*>(RunLabel), static_cast<QWidget*>(RunBar),
                     static_cast<QWidget*>(Cancel_run)}) {
    w->hide();
  }
}

void Tmain_screen::createmenu() {
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  QMenu* File1 = menuBar()->addMenu(tr("&File"));
  File1->setObjectName(QStringLiteral("File1"));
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
  WorkFolder1 = item(File1, "WorkFolder1", tr("&Work Folder..."));
  ClearLog1 = item(File1, "ClearLog1", tr("Clear &Log"));
  MakeNewBaseList1 = item(File1, "MakeNewBaseList1", tr("Move/Copy Basewords"));
  MakeHeadWordList1 = item(File1, "MakeHeadWordList1", tr("Make Head Word List"));
  RestoreLists1 = item(File1, "RestoreLists1", tr("&Restore Lists..."));
  File1->addSeparator();
  Exit1 = item(File1, "Exit1", tr("&Exit"));
  Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  Help1 = menuBar()->addAction(tr("&Help"));
  Help1->setObjectName(QStringLiteral("Help1"));
  Help1->setParent(this);
  Help1->setShortcut(QKeySequence(Qt::Key_F1));
}

void Tmain_screen::placecontrols() {
  auto* outer = new QVBoxLayout(centralWidget());

  // The two text boxes with their captions, in the widths 305 : 393.
  auto* texts = new QGridLayout;
  texts->addWidget(Label1, 0, 0);
  texts->addWidget(ListFiles, 1, 0);
  texts->addWidget(Label6, 0, 1);
  texts->addWidget(Progress, 1, 1);
  texts->setColumnStretch(0, 305);
  texts->setColumnStretch(1, 393);
  texts->setRowStretch(1, 1);
  auto* files = new QWidget(Pages);
  files->setObjectName(QStringLiteral("FilesPage"));
  files->setLayout(texts);
  Pages->addTab(files, tr("Files and Progress"));
  Pages->addTab(ResultsView, tr("Results"));
  outer->addWidget(Pages, 1);

  // Process Files, the results file, the number of lists and the encodings.
  auto* results = new QVBoxLayout;
  results->setSpacing(0);
  results->addWidget(Label2);
  results->addWidget(Label4);
  auto* command = new QHBoxLayout;
  command->addWidget(Process_files);
  command->addSpacing(8);
  command->addLayout(results, 1);
  command->addWidget(Label5);
  command->addWidget(BaseWrdNum);
  // The encodings: how texts are read, how the results are written.
  command->addSpacing(16);
  command->addWidget(Text_encoding_label);
  command->addWidget(Text_encoding);
  command->addSpacing(16);
  command->addWidget(Utf8_results);
  command->addStretch(1);
  outer->addLayout(command);

  // The option boxes in their columns.
  auto* options = new QGridLayout;
  options->setVerticalSpacing(0);
  const std::array<std::array<QWidget*, 3>, 6> columns = {{
      {Basewrd1_on, Basewrd2_on, Basewrd3_on},
      {Forms, Writenumbers, others},
      {sortbyalpha, sortbyfreq, sortbyrange},
      {BatchFiles, UseStopList, nullptr},
      {Udate_Basewords, Zero_base, nullptr},
      {Mark_Texts, Overwrite, Ignore_Angle},
  }};
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    for (int r = 0; r < 3; ++r) {
      QWidget* w = columns[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      if (w != nullptr) options->addWidget(w, r, c);
    }
  }
  // "Zero BaseWords" sits a little to the right, under the box that enables it.
  options->removeWidget(Zero_base);
  auto* zero = new QHBoxLayout;
  zero->addSpacing(16);
  zero->addWidget(Zero_base);
  options->addLayout(zero, 1, 4);
  options->setColumnStretch(6, 1);
  outer->addLayout(options);
}

void Tmain_screen::connectcontrols() {
  connect(Process_files, &QPushButton::clicked, this, &Tmain_screen::Process_filesClick);
  connect(Cancel_run, &QPushButton::clicked, this, &Tmain_screen::CancelClick);
  connect(BaseWrdNum, &QLineEdit::textChanged, this, &Tmain_screen::BaseWrdNumChange);
  // clicked comes from the user only; a box the handlers set runs its
  // handler through setbox.
  connect(sortbyalpha, &QCheckBox::clicked, this, &Tmain_screen::sortbyalphaClick);
  connect(sortbyfreq, &QCheckBox::clicked, this, &Tmain_screen::sortbyfreqClick);
  connect(sortbyrange, &QCheckBox::clicked, this, &Tmain_screen::sortbyrangeClick);
  connect(BatchFiles, &QCheckBox::clicked, this, &Tmain_screen::sortbyalphaClick);
  connect(UseStopList, &QCheckBox::clicked, this, &Tmain_screen::UseStopListClick);
  connect(Udate_Basewords, &QCheckBox::clicked, this, &Tmain_screen::Udate_BasewordsClick);
  connect(Ignore_Angle, &QCheckBox::clicked, this, &Tmain_screen::Ignore_AngleClick);
  connect(Open1, &QAction::triggered, this, &Tmain_screen::Open1Click);
  connect(Save1, &QAction::triggered, this, &Tmain_screen::Save1Click);
  connect(WorkFolder1, &QAction::triggered, this, &Tmain_screen::WorkFolder1Click);
  connect(ClearLog1, &QAction::triggered, this, &Tmain_screen::ClearLog1Click);
  connect(RestoreLists1, &QAction::triggered, this, &Tmain_screen::RestoreLists1Click);
  connect(MakeNewBaseList1, &QAction::triggered, this, &Tmain_screen::MakeNewBaseList1Click);
  connect(MakeHeadWordList1, &QAction::triggered, this, &Tmain_screen::MakeHeadWordList1Click);
  connect(Exit1, &QAction::triggered, this, &Tmain_screen::Exit1Click);
  connect(Help1, &QAction::triggered, this, &Tmain_screen::Help1Click);
}

void Tmain_screen::centre() {
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

// --- tavix::Screen ---

int Tmain_screen::filelinecount() const {
  if (onrunthread()) return static_cast<int>(runfiles_.size());
  const QTextDocument* doc = ListFiles->document();
  int count = doc->blockCount();
  if (doc->lastBlock().length() <= 1) --count;  // a trailing empty line is no line
  return count;
}

std::string Tmain_screen::fileline(int i) const {
  if (onrunthread()) return runfiles_.at(static_cast<std::size_t>(i));
  return tavix::localname(ListFiles->document()->findBlockByNumber(i).text());
}

void Tmain_screen::deletefileline(int i) {
  if (onrunthread()) runfiles_.erase(runfiles_.begin() + i);
  towindow([this, i] { removefileline(i); });
}

tavix::TextEncoding Tmain_screen::textencoding() const {
  if (onrunthread()) return runencoding_;
  return static_cast<tavix::TextEncoding>(Text_encoding->currentIndex());
}

bool Tmain_screen::utf8results() const {
  if (onrunthread()) return runutf8results_;
  return Utf8_results->isChecked();
}

bool Tmain_screen::checked(Box box) const {
  if (onrunthread()) return runboxes_[boxindex(box)];
  return boxes_[boxindex(box)]->isChecked();
}

void Tmain_screen::setresultslabel(const std::string& text) {
  towindow([this, shown = tavix::displaytext(text)] {
    Label4->setText(shown);
    Label4->setToolTip(shown);
  });
}

int Tmain_screen::progresslinecount() const { return static_cast<int>(progresslines_.size()); }

std::string Tmain_screen::progressline(int i) const {
  return progresslines_.at(static_cast<std::size_t>(i));
}

void Tmain_screen::replaceprogressline(int i, const std::string& text) {
  progresslines_.at(static_cast<std::size_t>(i)) = text;
  towindow([this, i, shown = tavix::displaytext(text)] { setprogressline(i, shown); });
}

int Tmain_screen::appendprogressline(const std::string& text) {
  progresslines_.push_back(text);
  towindow([this, shown = tavix::displaytext(text)] { addprogressline(shown); });
  return static_cast<int>(progresslines_.size()) - 1;
}

bool Tmain_screen::message(const std::string& text) {
  return askonwindow([this, shown = tavix::messagetext(text)] { return askuser(shown, false); });
}

bool Tmain_screen::confirm(const std::string& text) {
  return askonwindow([this, shown = tavix::messagetext(text)] { return askuser(shown, true); });
}

// --- Commands ---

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

void Tmain_screen::Open1Click() {
  const QStringList names = askfiles(FileDialog::kOpen);
  for (auto it = names.crbegin(); it != names.crend(); ++it) appendfileline(*it);
}

void Tmain_screen::Save1Click() {
  const QStringList names = askfiles(FileDialog::kSave);
  if (names.isEmpty()) return;
  const std::string chosen = tavix::localname(names.front());
  runcommand([this, &chosen] { tavix::chooseresultsfile(rs_, chosen); });
}

void Tmain_screen::WorkFolder1Click() {
  const QString folder = choosefolder(tavix::displayfolder(rs_.settings.progdir));
  if (!folder.isEmpty()) changeworkfolder(folder);
}

void Tmain_screen::ClearLog1Click() {
  progresslines_.clear();
  rs_.log.lastline = 0;
  Progress->clear();
  shownlines_ = 0;
}

void Tmain_screen::RestoreLists1Click() {
  TRestoreLists dialog(rs_, this);
  dialog.exec();
}

void Tmain_screen::MakeNewBaseList1Click() {
  TFormCopyHeadwords dialog(rs_, this);
  dialog.exec();
}

void Tmain_screen::MakeHeadWordList1Click() {
  TMakeHeadWord dialog(rs_, this);
  dialog.exec();
}

void Tmain_screen::Exit1Click() { close(); }

void Tmain_screen::Help1Click() {
  helpfile_ = QStringLiteral("tavix.hlp");
  if (helpwindow_ == nullptr) helpwindow_ = new THelpWindow(this);
  helpwindow_->show();
  helpwindow_->raise();
  helpwindow_->activateWindow();
  helpwindow_->showtopic(helpfile_, QStringLiteral("TApplication_HelpJump"));
}

void Tmain_screen::BaseWrdNumChange() {
  const QString text = BaseWrdNum->text();
  if (text.isEmpty() || text[0] < QLatin1Char('0') || text[0] > QLatin1Char('9')) return;
  int32_t value = 0;
  if (!tavix::parseint32(tavix::localname(text), value)) {
    showerror(tr("\"%1\" is not a valid integer value").arg(text));
    return;
  }
  // List codes stop at 64.
  if (value > tavix::kMaxLists) {
    showerror(tr("Number of Baseword Files must be 0 to %1").arg(tavix::kMaxLists));
    return;
  }
  rs_.settings.numlists = value;
}

void Tmain_screen::sortbyalphaClick() {
  if (sortbyalpha->isChecked()) {
    setbox(sortbyfreq, false);
    setbox(sortbyrange, false);
    sortbyfreq->setEnabled(false);
    sortbyrange->setEnabled(false);
  } else {
    sortbyfreq->setEnabled(true);
    sortbyrange->setEnabled(true);
  }
}

void Tmain_screen::sortbyfreqClick() {
  if (sortbyfreq->isChecked()) {
    setbox(sortbyalpha, false);
    setbox(sortbyrange, false);
    sortbyalpha->setEnabled(false);
    sortbyrange->setEnabled(false);
  } else {
    sortbyalpha->setEnabled(true);
    sortbyrange->setEnabled(true);
  }
}

void Tmain_screen::sortbyrangeClick() {
  if (sortbyrange->isChecked()) {
    setbox(sortbyalpha, false);
    setbox(sortbyfreq, false);
    sortbyalpha->setEnabled(false);
    sortbyfreq->setEnabled(false);
  } else {
    sortbyalpha->setEnabled(true);
    sortbyfreq->setEnabled(true);
  }
}

void Tmain_screen::Udate_BasewordsClick() {
  if (Udate_Basewords->isChecked()) {
    Zero_base->setEnabled(true);
  } else {
    setbox(Zero_base, false);
    Zero_base->setEnabled(false);
  }
}

void Tmain_screen::Ignore_AngleClick() {
  // Nothing to do: a run takes the state of the box when it starts.
}

void Tmain_screen::UseStopListClick() {
  if (!UseStopList->isChecked()) {
    tavix::discardstoplist(rs_.stoplist);
    return;
  }
  const QStringList names = askfiles(FileDialog::kStop);
  if (names.isEmpty()) {
    setbox(UseStopList, false);
    return;
  }
  const std::string name = tavix::localname(names.front());
  bool keep = true;
  // A file that cannot be read leaves the box on with an empty list.
  runcommand([this, &name, &keep] { keep = tavix::choosestoplist(rs_, name); });
  if (!keep) setbox(UseStopList, false);
}

// --- Dialogs and errors ---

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
  }
  QFileDialog dialog(this, caption, folder, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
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
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

bool Tmain_screen::askuser(const QString& text, bool withcancel) {
  QMessageBox box(withcancel ? QMessageBox::Question : QMessageBox::Warning,
                  withcancel ? tr("Confirm") : tr("Tavix"), text, QMessageBox::NoButton, this);
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  if (withcancel) box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(ok);
  // Enter and Escape press OK when it is the only button; closing the box
  // presses nothing.
  bool pressed = false;
  connect(ok, &QPushButton::clicked, &box, [&pressed] { pressed = true; });
  box.exec();
  return pressed;
}

void Tmain_screen::showerror(const QString& text) {
  QMessageBox::warning(this, tr("Tavix"), text);
}

void Tmain_screen::reportprogress(const tavix::RunProgress& progress) {
  towindow([this, progress] { showrunprogress(progress); });
}

void Tmain_screen::fatalstop(const QString& text) {
  std::fprintf(stderr, "tavix: %s\n", text.toLocal8Bit().constData());
  QMessageBox::critical(this, tr("Tavix"), text);
  QCoreApplication::exit(3);
}

void Tmain_screen::closeEvent(QCloseEvent* event) {
  if (run_ != nullptr) {
    event->ignore();
    if (!closeafterrun_ &&
        askuser(tr("Files are being processed. Cancel the run and close the window?"), true)) {
      closeafterrun_ = true;
      CancelClick();
    }
    return;
  }
  if (helpwindow_ != nullptr) helpwindow_->close();
  if (settings_ != nullptr) {
    settings_->setValue(QLatin1String(kSizeKey), isMaximized() || isFullScreen()
                                                     ? normalGeometry().size()
                                                     : size());
  }
  QMainWindow::closeEvent(event);
}

// --- Helpers ---

QStringList Tmain_screen::askfiles(FileDialog which) {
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
  const QString absolute = QFileInfo(folder).absoluteFilePath();
  if (const std::string reason = tavix::changedirectory(tavix::localname(folder));
      !reason.empty()) {
    showerror(tr("Cannot work in the folder %1: %2").arg(folder, tavix::displaytext(reason)));
    return;
  }
  rs_.settings.progdir = tavix::currentdirectory();
  showworkfolder();
  dialogfolders_.fill(QString());
  if (settings_ != nullptr) {
    settings_->setValue(QLatin1String(tavix::kWorkFolderKey), absolute);
    for (const char* key : kDialogFolderKeys) settings_->remove(QLatin1String(key));
  }
  offerstarterlists();
}

void Tmain_screen::offerstarterlists() {
  const std::string& folder = rs_.settings.progdir;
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

void Tmain_screen::handleerror(const std::exception& error) {
  showerror(tavix::displaytext(error.what()));
}

void Tmain_screen::setbox(QCheckBox* box, bool on) {
  if (box->isChecked() == on) return;
  box->setChecked(on);
  if (box == sortbyalpha || box == BatchFiles) {
    sortbyalphaClick();
  } else if (box == sortbyfreq) {
    sortbyfreqClick();
  } else if (box == sortbyrange) {
    sortbyrangeClick();
  } else if (box == UseStopList) {
    UseStopListClick();
  } else if (box == Udate_Basewords) {
    Udate_BasewordsClick();
  }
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

void Tmain_screen::addfiles(const QStringList& names) {
  for (const QString& name : names) appendfileline(name);
}

void Tmain_screen::appendfileline(const QString& name) {
  QTextCursor cursor(ListFiles->document());
  cursor.movePosition(QTextCursor::End);
  if (cursor.block().length() > 1) cursor.insertBlock();
  cursor.insertText(name);
}

void Tmain_screen::removefileline(int i) {
  const QTextBlock block = ListFiles->document()->findBlockByNumber(i);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  if (block.next().isValid()) {
    // The line and its line end.
    cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
  } else if (block.previous().isValid()) {
    // The last line and the line end before it.
    cursor.setPosition(block.position() - 1);
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
  } else {
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  }
  cursor.removeSelectedText();
}

void Tmain_screen::addprogressline(const QString& shown) {
  QTextCursor cursor(Progress->document());
  cursor.movePosition(QTextCursor::End);
  if (shownlines_ > 0) cursor.insertBlock();
  cursor.insertText(shown);
  ++shownlines_;
  QScrollBar* bar = Progress->verticalScrollBar();
  bar->setValue(bar->maximum());
}

void Tmain_screen::setprogressline(int i, const QString& shown) {
  QTextCursor cursor(Progress->document()->findBlockByNumber(i));
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(shown);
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
