// Building the window, the log and the message boxes; the file list, the
// option boxes, the run and the menu commands have files of their own
// (mainscreen_*.cpp).
#include "mainscreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QSignalBlocker>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <functional>
#include <utility>

#include "base/textutil.h"
#include "displaytext.h"
#include "helpwindow.h"
#include "resultsview.h"
#include "run/rundriver.h"
#include "runthread.h"
#include "store/nodestore.h"
#include "windowcontrols.h"

using tavix::Box;
using namespace tavixgui;

void Tmain_screen::runcommand(const std::function<void()>& command) {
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
  // At first as wide as the command row and the option boxes need side by
  // side, when the screen has the room (a narrower window stacks them).
  // The option area as tall as it needs until the window is shown (and then
  // as the window's height allows, see resizeEvent).
  OptionScroll->setMinimumHeight(OptionScroll->widget()->sizeHint().height() +
                                 2 * OptionScroll->frameWidth());
  if (!keepsize_) {
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    const int wide = OptionScroll->widget()->sizeHint().width() + margins.left() +
                     margins.right() + 2 * OptionScroll->frameWidth();
    size.setWidth(std::max(size.width(), wide));
  }
  // The least size stays within 720x480 (an 800x600 screen with a panel
  // and a title bar): below the height the options need, their area
  // scrolls.
  const QSize whole = minimumSizeHint();
  if (const int over = whole.height() - kLeastHeight; over > 0) {
    OptionScroll->setMinimumHeight(std::max(0, OptionScroll->minimumHeight() - over));
    centralWidget()->layout()->activate();
    layout()->activate();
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
    if (run_ == nullptr) sortboxesagree();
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
  ListFiles = textbox(
      new FileListBox(central, [this](const DroppedFiles& dropped) { takefiles(dropped); }),
      "ListFiles");
  Paste_text = new QPushButton(tr("Paste Text"), central);
  Paste_text->setObjectName(QStringLiteral("Paste_text"));
  Paste_text->setToolTip(tr("Save the text on the clipboard as a file and add it to the files "
                            "to process (%1)")
                             .arg(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)
                                      .toString(QKeySequence::NativeText)));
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
  // A long results name must not widen the window: its end, the file's own
  // name, is shown; the tool tip shows it whole.
  Label4 = new LeftElidedLabel(central);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Label5 = label("Label5", tr("Number of Baseword Files"));
  BaseWrdNum = new QLineEdit(QStringLiteral("3"), central);
  BaseWrdNum->setObjectName(QStringLiteral("BaseWrdNum"));
  BaseWrdNum->setMaxLength(2);
  BaseWrdNum->setValidator(new ListCountValidator(BaseWrdNum));
  BaseWrdNum->setFixedWidth(BaseWrdNum->fontMetrics().horizontalAdvance(QStringLiteral("000")) +
                            12);
  // Made here, so that Tab reaches them in the order they stand in.
  Text_encoding_label = label("Text_encoding_label", tr("Te&xt encoding"));
  Text_encoding = new QComboBox(central);
  Text_encoding->setObjectName(QStringLiteral("Text_encoding"));
  Text_encoding->addItems({tr("auto"), tr("Windows-1252"), tr("UTF-8")});
  Text_encoding->setCurrentIndex(0);
  Text_encoding_label->setBuddy(Text_encoding);
  Utf8_results = box("Utf8_results", tr("Write results as UTF-8"), false);
  Thresholds_label = label("Thresholds_label", tr("Coverage threshol&ds (%)"));
  Thresholds = new QLineEdit(QStringLiteral("95,98"), central);
  Thresholds->setObjectName(QStringLiteral("Thresholds"));
  Thresholds->setToolTip(tr("The coverage the figures look for, in per cent, such as 95,98"));
  Thresholds->setMaximumWidth(Thresholds->fontMetrics().horizontalAdvance(QStringLiteral("90,95,98,99.5")) + 16);
  Thresholds_label->setBuddy(Thresholds);
  Known_words_label = label("Known_words_label", tr("Kno&wn words"));
  Known_words = new QLineEdit(central);
  Known_words->setObjectName(QStringLiteral("Known_words"));
  Known_words->setPlaceholderText(tr("none"));
  Known_words->setClearButtonEnabled(true);
  Known_words->setToolTip(tr("A file of words the learners know besides the lists (names, "
                             "words of the course); they count as covered in the figures"));
  Known_words_label->setBuddy(Known_words);
  Known_words_browse = new QPushButton(tr("Choose..."), central);
  Known_words_browse->setObjectName(QStringLiteral("Known_words_browse"));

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

  // Each box has an access key (Alt and a letter or digit), named in its tool
  // tip; the captions stay as they are.
  const std::pair<QAbstractButton*, char> accesskeys[] = {
      {Basewrd1_on, '1'},
      {Basewrd2_on, '2'},
      {Basewrd3_on, '3'},
      {Forms, 'M'},
      {Writenumbers, 'N'},
      {others, 'O'},
      {sortbyalpha, 'A'},
      {sortbyfreq, 'Q'},
      {sortbyrange, 'G'},
      {BatchFiles, 'B'},
      {UseStopList, 'S'},
      {Udate_Basewords, 'U'},
      {Zero_base, 'Z'},
      {Mark_Texts, 'K'},
      {Overwrite, 'V'},
      {Ignore_Angle, 'I'},
      {Utf8_results, '8'},
  };
  for (const auto& [button, key] : accesskeys) {
    button->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(key)));
    button->setToolTip(button->shortcut().toString(QKeySequence::NativeText));
  }

  MessageBar = new TMessageBar(central);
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
  RunBar->setFormat(tr("%1 of %2 files").arg(0).arg(0));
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

void Tmain_screen::placecontrols() {
  auto* outer = new QVBoxLayout(centralWidget());

  // The two text boxes with their captions, in the widths 305 : 393.
  auto* texts = new QGridLayout;
  auto* filecaption = new QHBoxLayout;
  filecaption->addWidget(Label1);
  filecaption->addStretch(1);
  filecaption->addWidget(Paste_text);
  texts->addLayout(filecaption, 0, 0);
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
  outer->addWidget(MessageBar);
  outer->addWidget(Pages, 1);

  // Process Files, the results file, the number of lists and the encodings.
  auto* results = new QVBoxLayout;
  results->setSpacing(0);
  results->addWidget(Label2);
  results->addWidget(Label4);
  CommandRun = new QHBoxLayout;
  CommandRun->addWidget(Process_files);
  CommandRun->addSpacing(8);
  CommandRun->addLayout(results, 1);
  CommandRun->addWidget(Label5);
  CommandRun->addWidget(BaseWrdNum);
  // The encodings: how texts are read, how the results are written. They
  // stand beside the rest, or under it in a narrow window (see resizeEvent).
  CommandEncodings = new QHBoxLayout;
  CommandEncodings->addWidget(Text_encoding_label);
  CommandEncodings->addWidget(Text_encoding);
  CommandEncodings->addSpacing(16);
  CommandEncodings->addWidget(Utf8_results);
  CommandEncodings->addStretch(1);
  CommandRow = new QBoxLayout(QBoxLayout::LeftToRight);
  CommandRow->addLayout(CommandRun, 1);
  CommandRow->addSpacing(16);
  CommandRow->addLayout(CommandEncodings);
  auto* command = CommandRow;

  // The option boxes in their columns.
  // Two groups of three columns, side by side or, in a narrow window, one
  // under the other (see resizeEvent).
  std::array<QGridLayout*, 2> groups{};
  for (QGridLayout*& g : groups) {
    g = new QGridLayout;
    g->setVerticalSpacing(0);
  }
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
      if (w != nullptr && w != Zero_base) groups[c / 3]->addWidget(w, r, c % 3);
    }
  }
  // "Zero BaseWords" sits a little to the right, under the box that enables it.
  auto* zero = new QHBoxLayout;
  zero->addSpacing(16);
  zero->addWidget(Zero_base);
  groups[1]->addLayout(zero, 1, 1);
  OptionRow = new QBoxLayout(QBoxLayout::LeftToRight);
  OptionRow->setSpacing(groups[0]->horizontalSpacing() >= 0 ? groups[0]->horizontalSpacing() : 6);
  OptionRow->addLayout(groups[0]);
  OptionRow->addLayout(groups[1]);
  OptionRow->addStretch(1);
  auto* options = OptionRow;
  // Below the pages the command row and the options scroll when the window
  // is too small for them (a small or scaled screen); a click on their
  // background counts as one on the window's.
  auto* area = new Background(nullptr, [this] {
    if (run_ == nullptr) sortboxesagree();
  });
  area->setObjectName(QStringLiteral("OptionArea"));
  auto* arealayout = new QVBoxLayout(area);
  arealayout->setContentsMargins(0, 0, 0, 0);
  arealayout->addLayout(command);
  arealayout->addLayout(options);
  // The figures of the results: thresholds and known words.
  auto* figures = new QHBoxLayout;
  figures->addWidget(Thresholds_label);
  figures->addWidget(Thresholds);
  figures->addSpacing(16);
  figures->addWidget(Known_words_label);
  figures->addWidget(Known_words, 1);
  figures->addWidget(Known_words_browse);
  arealayout->addLayout(figures);
  OptionScroll = new QScrollArea(centralWidget());
  OptionScroll->setObjectName(QStringLiteral("OptionScroll"));
  OptionScroll->setFrameShape(QFrame::NoFrame);
  OptionScroll->setWidgetResizable(true);
  OptionScroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  OptionScroll->setWidget(area);
  OptionScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  OptionScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The header that folds the option area away: on a small screen the
  // results get the room.
  Options_header = new QToolButton(centralWidget());
  Options_header->setObjectName(QStringLiteral("Options_header"));
  Options_header->setText(tr("O&ptions and Process Files"));
  Options_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Options_header->setAutoRaise(true);
  Options_header->setCheckable(true);
  Options_header->setChecked(true);
  Options_header->setArrowType(Qt::DownArrow);
  Options_header->setToolTip(tr("Shows or hides the options"));
  outer->addWidget(Options_header);
  outer->addWidget(OptionScroll);
}

void Tmain_screen::foldoptions(bool folded) {
  const QSignalBlocker block(Options_header);
  Options_header->setChecked(!folded);
  Options_header->setArrowType(folded ? Qt::RightArrow : Qt::DownArrow);
  OptionScroll->setVisible(!folded);
  // A hidden button takes no key: the menu item holds Ctrl+R meanwhile.
  const QKeySequence run(Qt::CTRL | Qt::Key_R);
  Process_files->setShortcut(folded ? QKeySequence() : run);
  ProcessFiles1->setShortcut(folded ? run : QKeySequence());
}

void Tmain_screen::connectcontrols() {
  connect(ResultsView, &TResultsView::told, this,
          [this](bool ok, const QString& text, const QString& folder) {
            telluser(ok ? TMessageBar::Kind::kPositive : TMessageBar::Kind::kError, text, folder);
          });
  connect(Options_header, &QToolButton::toggled, this, [this](bool open) { foldoptions(!open); });
  connect(Process_files, &QPushButton::clicked, this, &Tmain_screen::Process_filesClick);
  connect(Cancel_run, &QPushButton::clicked, this, &Tmain_screen::CancelClick);
  connect(BaseWrdNum, &QLineEdit::textChanged, this, &Tmain_screen::BaseWrdNumChange);
  // clicked comes from the user only; a box the handlers set runs its
  // handler through setbox.
  connect(sortbyalpha, &QCheckBox::clicked, this, &Tmain_screen::sortbyalphaClick);
  connect(sortbyfreq, &QCheckBox::clicked, this, &Tmain_screen::sortbyfreqClick);
  connect(sortbyrange, &QCheckBox::clicked, this, &Tmain_screen::sortbyrangeClick);
  connect(BatchFiles, &QCheckBox::clicked, this, &Tmain_screen::sortbyalphaClick);
  connect(Known_words_browse, &QPushButton::clicked, this, &Tmain_screen::Known_words_browseClick);
  connect(UseStopList, &QCheckBox::clicked, this, &Tmain_screen::UseStopListClick);
  connect(Udate_Basewords, &QCheckBox::clicked, this, &Tmain_screen::Udate_BasewordsClick);
  connect(Ignore_Angle, &QCheckBox::clicked, this, &Tmain_screen::Ignore_AngleClick);
  connect(Open1, &QAction::triggered, this, &Tmain_screen::Open1Click);
  connect(Save1, &QAction::triggered, this, &Tmain_screen::Save1Click);
  connect(WorkFolder1, &QAction::triggered, this, &Tmain_screen::WorkFolder1Click);
  connect(ClearLog1, &QAction::triggered, this, &Tmain_screen::ClearLog1Click);
  connect(RestoreLists1, &QAction::triggered, this, &Tmain_screen::RestoreLists1Click);
  connect(Export1, &QAction::triggered, this, &Tmain_screen::Export1Click);
  connect(MakeNewBaseList1, &QAction::triggered, this, &Tmain_screen::MakeNewBaseList1Click);
  connect(MakeHeadWordList1, &QAction::triggered, this, &Tmain_screen::MakeHeadWordList1Click);
  connect(Exit1, &QAction::triggered, this, &Tmain_screen::Exit1Click);
  connect(Help1, &QAction::triggered, this, &Tmain_screen::Help1Click);
  connect(PasteText1, &QAction::triggered, this, &Tmain_screen::PasteText1Click);
  connect(Paste_text, &QPushButton::clicked, this, &Tmain_screen::PasteText1Click);
  connect(ProcessFiles1, &QAction::triggered, this, &Tmain_screen::Process_filesClick);
  connect(CancelRun1, &QAction::triggered, this, &Tmain_screen::CancelClick);
}

void Tmain_screen::centre() {
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void Tmain_screen::fitonscreen(const QSize& wanted) {
  const QScreen* s = screen();
  if (s == nullptr || isMaximized() || isFullScreen()) return;
  const QRect area = s->availableGeometry();
  // The frame the window system puts around the window (none before it is
  // shown) counts too: the title bar must stay on the screen.
  const QRect inner = geometry();
  const QRect outer = frameGeometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  const QSize room = area.marginsRemoved(frame).size();
  const QSize size = wanted.boundedTo(room).expandedTo(minimumSize());
  QRect rect(QPoint(), size);
  rect.moveCenter(inner.center());
  rect.moveLeft(std::clamp(rect.left(), area.left() + frame.left(),
                           std::max(area.left() + frame.left(),
                                    area.right() + 1 - frame.right() - rect.width())));
  rect.moveTop(std::clamp(rect.top(), area.top() + frame.top(),
                          std::max(area.top() + frame.top(),
                                   area.bottom() + 1 - frame.bottom() - rect.height())));
  if (rect != inner) setGeometry(rect);
}

void Tmain_screen::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The encodings go under the rest of the command row when both do not
  // fit side by side.
  const int needed = CommandRun->minimumSize().width() + 16 +
                     CommandEncodings->sizeHint().width() + 2 * 12;
  CommandRow->setDirection(width() >= needed ? QBoxLayout::LeftToRight
                                             : QBoxLayout::TopToBottom);
  // So do the two groups of option boxes.
  int groups = 2 * 12;
  for (int i = 0; i < 2; ++i) groups += OptionRow->itemAt(i)->sizeHint().width();
  OptionRow->setDirection(width() >= groups + OptionRow->spacing() ? QBoxLayout::LeftToRight
                                                                    : QBoxLayout::TopToBottom);
  // The option area as tall as it needs while the pages keep their least
  // height; below that it scrolls.
  const int wanted = OptionScroll->widget()->sizeHint().height() + 2 * OptionScroll->frameWidth();
  // What the rest of the window needs at least: its least height without
  // the option area's.
  const int rest = minimumSizeHint().height() - OptionScroll->minimumHeight();
  OptionScroll->setMinimumHeight(std::clamp(height() - rest, 0, wanted));
  OptionScroll->setMaximumHeight(wanted);
}

void Tmain_screen::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Once the window system has framed the window: a start size or a size of
  // the last session that leaves part of it off the screen is made to fit.
  QTimer::singleShot(0, this, [this] { fitonscreen(size()); });
}

// --- tavix::Screen: the boxes, the log, the message boxes ---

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
  QString shown = tavix::messagetext(text);
  // The way round the limit, where the window has it.
  if (text.rfind("More than 64 files selected", 0) == 0) {
    shown += tr("\n\nTick BatchFiles to process them one at a time, each with a results file of "
                "its own.");
  }
  return askonwindow([this, shown] { return askuser(shown, false); });
}

bool Tmain_screen::confirm(const std::string& text) {
  return askonwindow([this, shown = tavix::messagetext(text)] { return askuser(shown, true); });
}

// --- Message boxes and errors ---

bool Tmain_screen::askuser(const QString& text, bool withcancel, const QString& okcaption,
                           const QString& cancelcaption) {
  QMessageBox box(withcancel ? QMessageBox::Question : QMessageBox::Warning,
                  withcancel ? tr("Confirm") : tr("Tavix"), text, QMessageBox::NoButton, this);
  QPushButton* ok = okcaption.isEmpty() ? box.addButton(QMessageBox::Ok)
                                        : box.addButton(okcaption, QMessageBox::AcceptRole);
  if (withcancel) {
    if (cancelcaption.isEmpty()) {
      box.addButton(QMessageBox::Cancel);
    } else {
      box.setEscapeButton(box.addButton(cancelcaption, QMessageBox::RejectRole));
    }
  }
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

void Tmain_screen::fatalstop(const QString& text) {
  std::fprintf(stderr, "tavix: %s\n", text.toLocal8Bit().constData());
  QMessageBox::critical(this, tr("Tavix"), text);
  QCoreApplication::exit(3);
}

void Tmain_screen::handleerror(const std::exception& error) {
  showerror(tavix::displaytext(error.what()));
}

void Tmain_screen::closeEvent(QCloseEvent* event) {
  if (exporting_) {
    // The export ends first: its files are whole or not there.
    event->ignore();
    return;
  }
  if (run_ != nullptr) {
    event->ignore();
    if (!closeafterrun_ &&
        askuser(tr("Files are being processed. Stop the run and close the window?"), true,
                tr("&Stop and Close"), tr("&Keep Running"))) {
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

// --- The log ---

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
