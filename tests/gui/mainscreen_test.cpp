// The main window: start state, the option boxes and their rules, the number
// of base lists, the file list, the progress log, the menu commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/paths.h"
#include "helpwindow.h"
#include "messagebar.h"
#include "support/tempdir.h"
#include "testwindow.h"

namespace tavix {
namespace {

using Lines = std::vector<std::string>;

class MainScreenTest : public ::testing::Test {
 protected:
  TempDir dir;  // the program directory: constructed before the window
  TestWindow window;
};

// --- Start state ---

TEST_F(MainScreenTest, StartsWithEveryBoxInItsStartState) {
  struct Row {
    const char* name;
    const char* caption;
    bool on;
    bool enabled;
  };
  const Row rows[] = {
      {"Basewrd1_on", "Basewrd1 On", true, true},
      {"Basewrd2_on", "Basewrd2 On", true, true},
      {"Basewrd3_on", "Basewrd3 On", true, true},
      {"Forms", "Forms", true, true},
      {"Writenumbers", "Write Numbers", true, true},
      {"others", "List Others", true, true},
      {"sortbyalpha", "Sort By Alpha", true, true},
      {"sortbyfreq", "Sort by Freq", false, true},
      {"sortbyrange", "Sort by Range", false, true},
      {"BatchFiles", "BatchFiles", false, true},
      {"UseStopList", "Use Stop List", false, true},
      {"Udate_Basewords", "Update BaseWords", false, true},
      {"Zero_base", "Zero BaseWords", false, false},
      {"Mark_Texts", "Mark Texts", false, true},
      {"Overwrite", "Overwrite Marked Texts", false, true},
      {"Ignore_Angle", "Ignore '<>'", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QCheckBox* b = window.box(row.name);
    EXPECT_EQ(b->text(), QString::fromUtf8(row.caption));
    EXPECT_EQ(b->isChecked(), row.on);
    EXPECT_EQ(b->isEnabled(), row.enabled);
  }
  EXPECT_EQ(window.runstate().settings.numlists, 3);
  EXPECT_EQ(window.runstate().settings.progdir, currentdirectory());
  EXPECT_EQ(window.edit("BaseWrdNum")->text(), "3");
  EXPECT_EQ(window.edit("BaseWrdNum")->maxLength(), 2);
  EXPECT_EQ(window.filelinecount(), 0);
  EXPECT_EQ(window.progresslinecount(), 0);
  EXPECT_TRUE(window.label("Label4")->text().isEmpty());
}

TEST_F(MainScreenTest, ShowsItsCaptionsTitleAndVersion) {
  const std::pair<const char*, const char*> labels[] = {
      {"Label1", "Files to process"},
      {"Label6", "Progress"},
      {"Label2", "File to save results in"},
      {"Label5", "Number of Baseword Files"},
      {"StatusBar1", "Version 1.32H"},
  };
  for (const auto& [name, caption] : labels) EXPECT_EQ(window.label(name)->text(), caption);
  EXPECT_EQ(window.findChild<QPushButton*>("Process_files")->text(), "Process Files");
  EXPECT_EQ(window.windowTitle(), "Tavix");
  EXPECT_TRUE(window.statusBar()->isAncestorOf(window.label("StatusBar1")));
  // At least 736 x 438, centred on the screen.
  EXPECT_GE(window.width(), 736);
  EXPECT_GE(window.height(), 438);
  const QRect area = window.screen()->availableGeometry();
  EXPECT_LE((window.geometry().center() - area.center()).manhattanLength(), 2);
}

TEST_F(MainScreenTest, MenuHasItsItemsWithAccessKeys) {
  const QMenu* file = window.findChild<QMenu*>("File1");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title(), "&File");
  QStringList items;
  for (const QAction* a : file->actions()) {
    if (a->isSeparator()) continue;
    items << a->objectName() + "=" + a->text() + " " + a->shortcut().toString();
  }
  EXPECT_EQ(items, QStringList({"Open1=&Open Ctrl+O", "Save1=&Save Ctrl+S",
                                "Export1=E&xport... Ctrl+E", "WorkFolder1=&Work Folder... ", "ClearLog1=Clear &Log ",
                                "MakeNewBaseList1=Move/Copy &Basewords... ",
                                "MakeHeadWordList1=Make &Head Word List... ",
                                "RestoreLists1=&Restore Lists... ", "Exit1=&Exit Ctrl+Q"}));
  // Edit and Run, then Help, which stands in the menu bar itself.
  const QList<QAction*> top = window.menuBar()->actions();
  ASSERT_EQ(top.size(), 4);
  EXPECT_EQ(top[0]->menu(), file);
  EXPECT_EQ(top[1]->menu(), window.findChild<QMenu*>("Edit1"));
  EXPECT_EQ(top[2]->menu(), window.findChild<QMenu*>("Run1"));
  EXPECT_EQ(top[1]->text(), "&Edit");
  EXPECT_EQ(top[2]->text(), "&Run");
  EXPECT_EQ(top[3]->objectName(), "Help1");
  EXPECT_EQ(top[3]->text(), "&Help");
  EXPECT_EQ(top[3]->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(top[3]->menu(), nullptr);
  EXPECT_EQ(window.findChild<QAction*>("PasteText1")->shortcut(),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
  // The Run menu names the keys the button and Cancel hold.
  EXPECT_EQ(window.findChild<QAction*>("ProcessFiles1")->text(), "&Process Files\tCtrl+R");
  EXPECT_EQ(window.findChild<QAction*>("CancelRun1")->text(), "&Cancel the Run\tEsc");
  EXPECT_FALSE(window.findChild<QAction*>("CancelRun1")->isEnabled());
  EXPECT_EQ(window.findChild<QPushButton*>("Process_files")->shortcut(),
            QKeySequence(Qt::CTRL | Qt::Key_R));
}

// Every option box the core asks for is the control of that name.
TEST_F(MainScreenTest, ChecksEachBoxByItsOwnControl) {
  const std::pair<Box, const char*> boxes[] = {
      {Box::Basewrd1_on, "Basewrd1_on"},   {Box::Basewrd2_on, "Basewrd2_on"},
      {Box::Basewrd3_on, "Basewrd3_on"},   {Box::Forms, "Forms"},
      {Box::Writenumbers, "Writenumbers"}, {Box::others, "others"},
      {Box::sortbyalpha, "sortbyalpha"},   {Box::sortbyfreq, "sortbyfreq"},
      {Box::sortbyrange, "sortbyrange"},   {Box::BatchFiles, "BatchFiles"},
      {Box::UseStopList, "UseStopList"},   {Box::Udate_Basewords, "Udate_Basewords"},
      {Box::Zero_base, "Zero_base"},       {Box::Mark_Texts, "Mark_Texts"},
      {Box::Overwrite, "Overwrite"},       {Box::Ignore_Angle, "Ignore_Angle"},
  };
  for (const auto& [box, name] : boxes) {
    SCOPED_TRACE(name);
    QCheckBox* control = window.box(name);
    const bool before = control->isChecked();
    EXPECT_EQ(window.checked(box), before);
    control->setChecked(!before);  // no handler: only the state is asked for
    EXPECT_EQ(window.checked(box), !before);
    control->setChecked(before);
  }
}

// The encoding controls start at auto and unticked, and the core reads them.
TEST_F(MainScreenTest, EncodingControls) {
  auto* encoding = window.findChild<QComboBox*>("Text_encoding");
  QCheckBox* utf8 = window.box("Utf8_results");
  ASSERT_NE(encoding, nullptr);
  ASSERT_NE(utf8, nullptr);
  EXPECT_EQ(utf8->text(), "Write results as UTF-8");
  EXPECT_FALSE(utf8->isChecked());
  EXPECT_EQ(encoding->currentText(), "auto");
  const std::pair<int, tavix::TextEncoding> items[] = {
      {0, tavix::TextEncoding::kAuto},
      {1, tavix::TextEncoding::kWindows1252},
      {2, tavix::TextEncoding::kUtf8},
  };
  for (const auto& [index, value] : items) {
    encoding->setCurrentIndex(index);
    EXPECT_EQ(window.textencoding(), value) << index;
  }
  EXPECT_EQ(encoding->itemText(1), "Windows-1252");
  EXPECT_EQ(encoding->itemText(2), "UTF-8");
  EXPECT_FALSE(window.utf8results());
  utf8->setChecked(true);
  EXPECT_TRUE(window.utf8results());
  tavix::RunSettings settings;
  tavix::copyboxes(window, settings);
  EXPECT_EQ(settings.textencoding, tavix::TextEncoding::kUtf8);
  EXPECT_TRUE(settings.utf8results);
}

// --- The sort boxes ---

// The state of the three sort boxes: for each, "on"/"off" and "+"/"-" for
// enabled/disabled, in the order alpha, freq, range.
std::string sortstate(const TestWindow& w) {
  std::string s;
  for (const char* name : {"sortbyalpha", "sortbyfreq", "sortbyrange"}) {
    const QCheckBox* b = w.box(name);
    if (!s.empty()) s += ' ';
    s += b->isChecked() ? "on" : "off";
    s += b->isEnabled() ? "+" : "-";
  }
  return s;
}

// Clicks in turn: "a", "f", "r" the sort boxes, "b" BatchFiles, "g" the
// window's background, "l" the label "Files to process".
void clickall(TestWindow& w, const std::string& clicks) {
  for (char c : clicks) {
    switch (c) {
      case 'a': w.box("sortbyalpha")->click(); break;
      case 'f': w.box("sortbyfreq")->click(); break;
      case 'r': w.box("sortbyrange")->click(); break;
      case 'b': w.box("BatchFiles")->click(); break;
      case 'l': QTest::mouseClick(w.label("Label1"), Qt::LeftButton); break;
      case 'g': {
        // A point of the background outside every control.
        QWidget* background = w.centralWidget();
        QPoint free(-1, -1);
        for (int y = background->height() - 1; y >= 0 && free.x() < 0; y -= 3) {
          for (int x = background->width() - 1; x >= 0; x -= 3) {
            if (background->childAt(x, y) == nullptr) {
              free = QPoint(x, y);
              break;
            }
          }
        }
        ASSERT_GE(free.x(), 0);
        QTest::mouseClick(background, Qt::LeftButton, {}, free);
        break;
      }
    }
  }
}

TEST_F(MainScreenTest, SortBoxesExcludeEachOther) {
  struct Case {
    const char* clicks;
    const char* state;  // alpha freq range
  };
  const Case cases[] = {
      {"", "on+ off+ off+"},     // the rules do not run at start
      {"f", "off- on+ off-"},    // freq on: the other two off and greyed
      {"ff", "off+ off+ off+"},  // freq off again: both enabled, still off
      {"r", "off- off- on+"},
      {"rr", "off+ off+ off+"},
      {"a", "off+ off+ off+"},  // alpha off: none is on
      {"aa", "on+ off- off-"},  // alpha on again greys the other two
      {"afr", "off- on+ off-"},  // a greyed box ignores its click
      // BatchFiles runs the alpha rule: alpha is off, so freq and range are
      // enabled; no check mark moves and alpha stays greyed.
      {"fb", "off- on+ off+"},
      {"fbr", "off- off- on+"},  // range on turns freq off and greys it
      {"fbrb", "off- off+ on+"},
      {"fbg", "off- on+ off-"},   // the background runs the freq rule
      {"fbl", "off- on+ off+"},   // a label is not the background
      // The background makes the boxes agree with the one that is on: range
      // on greys the other two, and a greyed alpha ignores its click.
      {"rbg", "off- off- on+"},
      {"rbga", "off- off- on+"},
      {"g", "on+ off- off-"},     // alpha on greys freq and range
      {"aag", "on+ off- off-"},   // and does not enable range again
      {"ag", "off+ off+ off+"},   // none on: all three enabled
      {"b", "on+ off- off-"},     // alpha on: BatchFiles greys freq and range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks);
    TestWindow w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    clickall(w, c.clicks);
    EXPECT_EQ(sortstate(w), c.state);
    int on = 0;
    for (const char* name : {"sortbyalpha", "sortbyfreq", "sortbyrange"}) {
      on += w.box(name)->isChecked() ? 1 : 0;
    }
    EXPECT_LE(on, 1);
  }
}

TEST_F(MainScreenTest, BatchFilesTogglesItselfAndKeepsTheSortMarks) {
  clickall(window, "fb");
  EXPECT_TRUE(window.box("BatchFiles")->isChecked());
  EXPECT_TRUE(window.checked(Box::BatchFiles));
  clickall(window, "b");
  EXPECT_FALSE(window.box("BatchFiles")->isChecked());
  EXPECT_EQ(sortstate(window), "off- on+ off+");
}

// --- Update and Zero BaseWords ---

TEST_F(MainScreenTest, ZeroBaseWordsFollowsUpdateBaseWords) {
  QCheckBox* update = window.box("Udate_Basewords");
  QCheckBox* zero = window.box("Zero_base");
  zero->click();  // disabled: nothing happens
  EXPECT_FALSE(zero->isChecked());
  update->click();
  EXPECT_TRUE(zero->isEnabled());
  EXPECT_FALSE(zero->isChecked());
  zero->click();
  EXPECT_TRUE(zero->isChecked());
  update->click();  // off: Zero goes off and grey
  EXPECT_FALSE(zero->isChecked());
  EXPECT_FALSE(zero->isEnabled());
  update->click();  // on again: enabled, still off
  EXPECT_TRUE(zero->isEnabled());
  EXPECT_FALSE(zero->isChecked());
}

// --- Number of base lists ---

TEST_F(MainScreenTest, NumberOfBaseListsFollowsTheBox) {
  QLineEdit* number = window.edit("BaseWrdNum");
  struct Step {
    const char* keys;  // typed; "<" is Backspace, "#" clears the box at once
    const char* text;  // the box afterwards
    std::vector<int> numlists;  // numlists after each change of the text
  };
  // Only what can still be a number from 0 to 64 is taken as it is typed;
  // every other key leaves the box as it was.
  const Step steps[] = {
      {"#", "", {3}},                  // empty: unchanged, no message
      {"12", "12", {1, 12}},           // typed one digit at a time
      {"#", "", {12}},                 // deleting the text keeps 12
      {"0", "0", {0}},                 // no base list at all
      {"<x", "", {0}},                 // a letter is not taken
      {" 5", "5", {5}},                // nor a blank
      {"#64", "64", {5, 6, 64}},       // the highest list number
      {"<5", "6", {6}},                // 65 is not taken: 6 stays
      {"<<1x", "1", {6, 1}},           // a digit then a letter
      {"7 ", "17", {17}},              // a digit then a blank
      {"3", "17", {}},                 // at most two characters: no change
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    std::vector<int> seen;
    QMetaObject::Connection watch = QObject::connect(number, &QLineEdit::textChanged, [&] {
      seen.push_back(window.runstate().settings.numlists);
    });
    for (const char* k = step.keys; *k != '\0'; ++k) {
      if (*k == '#') {
        number->clear();
      } else if (*k == '<') {
        QTest::keyClick(number, Qt::Key_Backspace);
      } else {
        QTest::keyClicks(number, QString(QLatin1Char(*k)));
      }
    }
    QObject::disconnect(watch);
    EXPECT_EQ(number->text(), step.text);
    EXPECT_EQ(seen, step.numlists);
  }
  EXPECT_TRUE(window.errors.empty());
}

// --- The file list ---

TEST_F(MainScreenTest, OpenAppendsTheChosenFilesInTheOrderChosen) {
  window.chosen = {{"/t/a.txt", "/t/c.txt", "/t/b.txt"}, {"/t/e.txt", "/t/d.txt"}, {}};
  window.findChild<QAction*>("Open1")->trigger();
  EXPECT_EQ(window.filelines(), Lines({"/t/a.txt", "/t/c.txt", "/t/b.txt"}));
  window.Open1Click();
  EXPECT_EQ(window.filelines(),
            Lines({"/t/a.txt", "/t/c.txt", "/t/b.txt", "/t/e.txt", "/t/d.txt"}));
  window.Open1Click();  // cancelled: nothing changes
  EXPECT_EQ(window.filelinecount(), 5);
  ASSERT_EQ(window.dialogs.size(), 3u);
  EXPECT_EQ(window.dialogs[0], TestWindow::FileDialog::kOpen);
}

TEST_F(MainScreenTest, OpenAppendsBelowTypedLinesAndKeepsRepeats) {
  struct Case {
    const char* text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {"/t/a.txt", "/t/a.txt"}},
      {"x.txt", {"x.txt", "/t/a.txt", "/t/a.txt"}},
      {"x.txt\n", {"x.txt", "/t/a.txt", "/t/a.txt"}},
      {"x.txt\n\n", {"x.txt", "", "/t/a.txt", "/t/a.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    window.setfiletext(QString::fromUtf8(c.text));
    window.chosen = {{"/t/a.txt"}, {"/t/a.txt"}};
    window.Open1Click();
    window.Open1Click();
    EXPECT_EQ(window.filelines(), c.lines);
  }
}

TEST_F(MainScreenTest, FileListLinesCountWithoutTheTrailingEmptyLine) {
  struct Case {
    const char* text;
    Lines lines;
    int remove;          // the line to delete
    Lines after;
    const char* aftertext;
  };
  const Case cases[] = {
      {"", {}, 0, {}, ""},
      {"a", {"a"}, 0, {}, ""},
      {"a\n", {"a"}, 0, {}, ""},
      {"a\nb\nc", {"a", "b", "c"}, 1, {"a", "c"}, "a\nc"},
      {"a\nb\nc", {"a", "b", "c"}, 2, {"a", "b"}, "a\nb"},
      {"a\nb\n", {"a", "b"}, 1, {"a"}, "a\n"},
      {"a\n\nb", {"a", "", "b"}, 1, {"a", "b"}, "a\nb"},
      {"a\n\n", {"a", ""}, 1, {"a"}, "a\n"},
      {" a b \n", {" a b "}, 0, {}, ""},  // names are taken as typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    window.setfiletext(QString::fromUtf8(c.text));
    EXPECT_EQ(window.filelines(), c.lines);
    window.deletefileline(c.remove);
    EXPECT_EQ(window.filelines(), c.after);
    EXPECT_EQ(window.textbox("ListFiles")->toPlainText(), QString::fromUtf8(c.aftertext));
  }
}

TEST_F(MainScreenTest, FileNamesReachTheCoreAsLocalBytes) {
  window.setfiletext(QString::fromUtf8("M\xC3\xBCller.txt\n\xE2\x82\xAC.txt"));
  EXPECT_EQ(window.filelines(), Lines({"M\xC3\xBCller.txt", "\xE2\x82\xAC.txt"}));
}

// Drops on the file list add lines below the others, wherever the pointer
// is: files as they are, a folder as its texts (as Open shows them), dragged
// text a line for each line; a link elsewhere or a folder without texts is
// refused in the message bar. Nothing goes into a line as text.
TEST_F(MainScreenTest, DropsAddLinesAndNeverCorruptOne) {
  std::filesystem::create_directories(dir.path() + "texts");
  std::filesystem::create_directories(dir.path() + "empty");
  dir.write("texts/b.txt", "b\n");
  dir.write("texts/a.TXT", "a\n");
  dir.write("texts/c.dos", "c\n");
  dir.write("texts/notes.odt", "x");
  dir.write("empty/readme.md", "x");
  const QString texts = QString::fromStdString(dir.path() + "texts");
  const QString empty = QString::fromStdString(dir.path() + "empty");
  struct Case {
    const char* what;
    std::function<void(QMimeData&)> fill;
    Lines added;
    const char* refused;  // named in the message bar, nullptr: nothing refused
  };
  const Case cases[] = {
      {"files",
       [](QMimeData& d) {
         d.setUrls({QUrl::fromLocalFile("/t/a.txt"), QUrl::fromLocalFile("/t/c d.txt")});
       },
       {"/t/a.txt", "/t/c d.txt"},
       nullptr},
      {"a folder",
       [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(texts)}); },
       {dir.path() + "texts/a.TXT", dir.path() + "texts/b.txt", dir.path() + "texts/c.dos"},
       nullptr},
      {"a link and a file",
       [](QMimeData& d) {
         d.setUrls({QUrl("https://example.org/b.txt"), QUrl::fromLocalFile("/t/e.txt")});
         d.setText("https://example.org/b.txt");
       },
       {"/t/e.txt"},
       "https://example.org/b.txt"},
      {"a folder without texts",
       [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(empty)}); },
       {},
       "empty"},
      {"text", [](QMimeData& d) { d.setText("/t/f.txt\n/t/g.txt\n"); }, {"/t/f.txt", "/t/g.txt"},
       nullptr},
  };
  auto* bar = window.findChild<TMessageBar*>("MessageBar");
  QPlainTextEdit* list = window.textbox("ListFiles");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window.setfiletext("/home/user/texts/alice.txt\ntyped.txt");
    QMimeData data;
    c.fill(data);
    // The pointer in the middle of the first line.
    QTextCursor middle(list->document());
    middle.setPosition(8);
    const QPoint at = list->cursorRect(middle).center();
    QWidget* target = list->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    Lines expected = {"/home/user/texts/alice.txt", "typed.txt"};
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(window.filelines(), expected);
    if (c.refused != nullptr) {
      EXPECT_EQ(bar->kind(), TMessageBar::Kind::kWarning);
      EXPECT_NE(bar->text().indexOf(QLatin1String(c.refused)), -1) << bar->text().toStdString();
    }
  }
}

// --- Keyboard ---

TEST_F(MainScreenTest, TabLeavesTheTextBoxes) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (const char* name : {"ListFiles", "Progress"}) {
    SCOPED_TRACE(name);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
      QPlainTextEdit* box = window.textbox(name);
      box->setFocus();
      ASSERT_TRUE(box->hasFocus());
      QTest::keyClick(box, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      EXPECT_FALSE(box->hasFocus()) << key;
      EXPECT_TRUE(box->toPlainText().isEmpty());
    }
  }
}

// Tab goes through the row of Process Files as it stands, then to the boxes.
TEST_F(MainScreenTest, TabFollowsTheRowOfProcessFiles) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QWidget* at = window.edit("BaseWrdNum");
  at->setFocus();
  QStringList order;
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(order, QStringList({"Text_encoding", "Utf8_results", "Basewrd1_on"}));
}

TEST_F(MainScreenTest, ShortcutsRunTheirCommands) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(window.dialogs, std::vector<TestWindow::FileDialog>(
                                {TestWindow::FileDialog::kOpen, TestWindow::FileDialog::kSave}));
  // Process Files with an empty list.
  QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
  QTRY_COMPARE(window.asked.size(), std::size_t{1});
  EXPECT_EQ(window.asked[0], "No files selected for processing, cannot run");
  QTest::keyClick(&window, Qt::Key_F1);
  auto* viewer = window.findChild<THelpWindow*>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  viewer->close();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window.isVisible());
}

// --- The progress log ---

TEST_F(MainScreenTest, ProgressLinesAreAddedAndReplacedInPlace) {
  EXPECT_EQ(window.appendprogressline(""), 0);  // an empty first line is a line too
  EXPECT_EQ(window.appendprogressline(" one"), 1);
  EXPECT_EQ(window.appendprogressline("ERROR two"), 2);
  window.replaceprogressline(1, " one 0001000");
  window.replaceprogressline(0, "zero");
  EXPECT_EQ(window.progresslinecount(), 3);
  EXPECT_EQ(window.progressline(1), " one 0001000");
  EXPECT_EQ(window.textbox("Progress")->toPlainText(), "zero\n one 0001000\nERROR two");
}

TEST_F(MainScreenTest, ProgressKeepsTheBytesAndShowsThemDecoded) {
  // A Windows-1252 word and a UTF-8 file name.
  window.appendprogressline(" CAF\xC9 \x80");
  window.appendprogressline(" /t/M\xC3\xBCller.txt not found");
  EXPECT_EQ(window.progressline(0), " CAF\xC9 \x80");
  EXPECT_EQ(window.progressline(1), " /t/M\xC3\xBCller.txt not found");
  EXPECT_EQ(window.textbox("Progress")->toPlainText(),
            QString::fromUtf8(" CAF\xC3\x89 \xE2\x82\xAC\n /t/M\xC3\xBCller.txt not found"));
}

TEST_F(MainScreenTest, ResultsLabelShowsTheName) {
  window.setresultslabel("/t/out_tavix.txt");
  EXPECT_EQ(window.label("Label4")->text(), "/t/out_tavix.txt");
}

// --- Message boxes ---

// Shows a real message box and acts on it once it is up. A message reports
// a problem (warning icon), a question asks (question icon).
bool answerbox(TestWindow& w, bool withcancel, const std::function<void(QMessageBox*)>& act) {
  w.realboxes = true;
  QTimer::singleShot(0, [&act, withcancel] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), withcancel ? QMessageBox::Question : QMessageBox::Warning);
    act(box);
  });
  return withcancel ? w.confirm("Go on?") : w.message("Done");
}

TEST_F(MainScreenTest, MessageBoxesTellWhetherOkWasPressed) {
  auto press = [](QMessageBox::StandardButton which) {
    return [which](QMessageBox* box) { box->button(which)->click(); };
  };
  auto key = [](Qt::Key k) { return [k](QMessageBox* box) { QTest::keyClick(box, k); }; };
  auto closebox = [](QMessageBox* box) { box->close(); };
  struct Case {
    const char* what;
    bool withcancel;
    std::function<void(QMessageBox*)> act;
    bool ok;
  };
  const Case cases[] = {
      {"message, OK", false, press(QMessageBox::Ok), true},
      {"message, Escape", false, key(Qt::Key_Escape), true},
      {"message, Enter", false, key(Qt::Key_Return), true},
      {"message, closed", false, closebox, false},
      {"question, OK", true, press(QMessageBox::Ok), true},
      {"question, Cancel", true, press(QMessageBox::Cancel), false},
      {"question, Escape", true, key(Qt::Key_Escape), false},
      {"question, closed", true, closebox, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(answerbox(window, c.withcancel, c.act), c.ok);
  }
}

// --- The stop list ---

TEST_F(MainScreenTest, StopListBoxCancelledGoesOff) {
  QCheckBox* stop = window.box("UseStopList");
  stop->click();  // the dialog is cancelled
  EXPECT_FALSE(stop->isChecked());
  EXPECT_FALSE(window.runstate().stoplist.loaded);
  ASSERT_EQ(window.dialogs.size(), 1u);
  EXPECT_EQ(window.dialogs[0], TestWindow::FileDialog::kStop);
}

TEST_F(MainScreenTest, StopListIsLoadedDroppedAndAskedForAgain) {
  dir.write("stop.txt", crlf({"the", "The ", "THE", "and"}));
  QCheckBox* stop = window.box("UseStopList");
  window.chosen = {{QString::fromStdString(dir.path() + "stop.txt")}};
  stop->click();
  EXPECT_TRUE(stop->isChecked());
  EXPECT_TRUE(window.checked(Box::UseStopList));
  EXPECT_EQ(window.runstate().stoplist.words, Lines({"AND", "THE", "THE "}));
  EXPECT_EQ(window.runstate().stoplist.name, dir.path() + "stop.txt");
  stop->click();  // off: the list goes
  EXPECT_FALSE(window.runstate().stoplist.loaded);
  EXPECT_TRUE(window.runstate().stoplist.words.empty());
  stop->click();  // on again: the file is asked for anew (cancelled here)
  EXPECT_EQ(window.dialogs.size(), 2u);
  EXPECT_FALSE(stop->isChecked());
  EXPECT_TRUE(window.asked.empty());
  EXPECT_TRUE(window.errors.empty());
}

TEST_F(MainScreenTest, MissingStopFileIsAnnounced) {
  const std::string missing = dir.path() + "none.txt";
  QCheckBox* stop = window.box("UseStopList");

  // The box closed without OK: the stop list box goes off.
  window.chosen = {{QString::fromStdString(missing)}};
  window.answers = {false};
  stop->click();
  ASSERT_EQ(window.asked.size(), 1u);
  EXPECT_EQ(window.asked[0], QString::fromStdString("File " + missing + " does not exist"));
  EXPECT_FALSE(stop->isChecked());
  EXPECT_FALSE(window.runstate().stoplist.loaded);
  EXPECT_TRUE(window.errors.empty());

  // OK: one box all the same, and the box goes off; no run starts with the
  // box on and no stop list.
  window.chosen = {{QString::fromStdString(missing)}};
  window.answers = {true};
  stop->click();
  EXPECT_EQ(window.asked.size(), 2u);
  EXPECT_TRUE(window.errors.empty());
  EXPECT_FALSE(stop->isChecked());
  EXPECT_FALSE(window.runstate().stoplist.loaded);

  // A stop list that is there but no file to read (a device, a folder): one
  // box, and the box off; the device is not read.
  const std::string device = dir.path() + "device.txt";
  ASSERT_EQ(::symlink("/dev/zero", device.c_str()), 0);
  ::mkdir((dir.path() + "folder.txt").c_str(), 0755);
  for (const std::string& name : {device, dir.path() + "folder.txt"}) {
    window.asked.clear();
    window.chosen = {{QString::fromStdString(name)}};
    stop->click();
    ASSERT_EQ(window.asked.size(), 1u);
    EXPECT_EQ(window.asked[0],
              QString::fromStdString("File " + name + " is not a file Tavix can read"));
    EXPECT_TRUE(window.errors.empty());
    EXPECT_FALSE(stop->isChecked());
  }
}

// --- Save, Help, Exit ---

TEST_F(MainScreenTest, SaveNamesTheResultsFile) {
  window.chosen = {{QString::fromStdString(dir.path() + "report")}};
  window.findChild<QAction*>("Save1")->trigger();
  const std::string name = dir.path() + "report_tavix.txt";
  EXPECT_EQ(window.runstate().resultsname, name);
  EXPECT_EQ(window.label("Label4")->text(), QString::fromStdString(name));
  ASSERT_EQ(window.dialogs.size(), 1u);
  EXPECT_EQ(window.dialogs[0], TestWindow::FileDialog::kSave);

  window.Save1Click();  // cancelled: nothing changes
  EXPECT_EQ(window.runstate().resultsname, name);

  // An existing file: Cancel keeps the name in force.
  dir.write("other_tavix.txt", "x");
  window.chosen = {{QString::fromStdString(dir.path() + "other.txt")}};
  window.answers = {false};
  window.Save1Click();
  ASSERT_EQ(window.asked.size(), 1u);
  EXPECT_EQ(window.asked[0],
            QString::fromStdString("File " + dir.path() + "other_tavix.txt exists. Overwrite?"));
  EXPECT_EQ(window.runstate().resultsname, name);
  EXPECT_EQ(window.label("Label4")->text(), QString::fromStdString(name));
}

TEST_F(MainScreenTest, HelpShowsTheTopicOfTheHelpFile) {
  // The help file in the current directory comes first.
  std::ifstream in(TAVIX_HELP_FILE, std::ios::binary);
  const std::string help((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(help.empty());
  dir.write("tavix.hlp", help);
  window.findChild<QAction*>("Help1")->trigger();
  auto* viewer = window.findChild<THelpWindow*>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->shownfile(), QString::fromStdString(dir.path() + "tavix.hlp"));
  EXPECT_TRUE(viewer->notice().isEmpty()) << viewer->notice().toStdString();
  EXPECT_FALSE(viewer->shownplaintext().isEmpty());

  // A help file without the topic: its start is shown with a notice.
  dir.write("tavix.hlp", "<html><body><p>Nothing here</p></body></html>");
  window.Help1Click();
  EXPECT_EQ(window.findChildren<THelpWindow*>().size(), 1);
  EXPECT_TRUE(viewer->notice().contains("TApplication_HelpJump"));
  EXPECT_TRUE(viewer->shownplaintext().contains("Nothing here"));
  viewer->close();
}

TEST_F(MainScreenTest, HelpFindsTheTopicHoweverTheFileMarksIt) {
  const char* const pages[] = {
      "<h1><a name=\"TApplication_HelpJump\">Tavix</a></h1><p>x</p>",
      "<a name=\"TApplication_HelpJump\"></a><h1>Tavix</h1><p>x</p>",
      "<a id=\"TApplication_HelpJump\"></a><h1>Tavix</h1><p>x</p>",
      "<h1 id=\"TApplication_HelpJump\">Tavix</h1><p>x</p>",
      "<p>a</p><div id=\"TApplication_HelpJump\"><p>Tavix</p></div>",
  };
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    dir.write("tavix.hlp", std::string("<html><body>") + page + "</body></html>");
    THelpWindow viewer;
    viewer.show();
    viewer.showtopic("tavix.hlp", "TApplication_HelpJump");
    EXPECT_TRUE(viewer.notice().isEmpty());
    EXPECT_TRUE(viewer.shownplaintext().contains("Tavix"));
  }
}

TEST_F(MainScreenTest, HelpWindowReportsAMissingHelpFile) {
  THelpWindow viewer;
  viewer.showtopic("no-such-help.hlp", "TApplication_HelpJump");
  EXPECT_TRUE(viewer.shownfile().isEmpty());
  EXPECT_TRUE(viewer.shownplaintext().contains("no-such-help.hlp"));
  EXPECT_TRUE(viewer.shownplaintext().contains("not available"));
}

TEST_F(MainScreenTest, ExitClosesTheWindow) {
  window.show();
  ASSERT_TRUE(window.isVisible());
  window.findChild<QAction*>("Exit1")->trigger();
  EXPECT_FALSE(window.isVisible());
}

// Set TAVIX_SCREENSHOT to a .png name to look at the window as it is drawn
// (with some lines in both text boxes and the sort by frequency chosen).
TEST_F(MainScreenTest, SavesAScreenshotWhenAsked) {
  const QString file = qEnvironmentVariable("TAVIX_SCREENSHOT");
  if (file.isEmpty()) GTEST_SKIP() << "TAVIX_SCREENSHOT not set";
  window.setfiletext("/home/user/texts/one.txt\n/home/user/texts/two.txt\n");
  window.appendprogressline("  Processing file: /home/user/texts/one.txt");
  window.appendprogressline("  Number of lines: 3");
  window.setresultslabel("/home/user/texts/results_tavix.txt");
  window.box("sortbyfreq")->click();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(200);
  EXPECT_TRUE(window.grab().save(file));
}

}  // namespace
}  // namespace tavix
