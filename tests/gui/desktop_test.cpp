// The window on the desktops people have: small and scaled screens, light and
// dark palettes, what it says after a command, pasted text, and runs that
// must not cost an earlier results file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/limits.h"
#include "listcolours.h"
#include "support/tempdir.h"
#include <QToolButton>

#include "messagebar.h"
#include "testwindow.h"

namespace tavix {
namespace {

const char* const kFixtures[] = {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt", "one.txt",
                                 "two.txt"};

void copyfixtures(const TempDir& dir) {
  for (const char* name : kFixtures) {
    std::filesystem::copy_file(std::string(TAVIX_FIXTURES_GUI) + "/" + name, dir.path() + name);
  }
}

// The controls a user works with: every option box, button, edit and combo
// box of the window (the Results view's among them).
std::vector<QWidget*> usercontrols(QWidget* window) {
  std::vector<QWidget*> controls;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->objectName().isEmpty()) continue;
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
        qobject_cast<QLineEdit*>(w)) {
      controls.push_back(w);
    }
  }
  return controls;
}

// --- Small screens ---

// On an 800x600 screen the window and every control of the Files page and
// the Results view lie inside the screen after a run, those below the pages
// once their area is scrolled to them.
TEST(Desktop, EveryControlIsOnASmallScreenAfterARun) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_LE(area.width(), 800) << "the offscreen screen is 800x600";
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  EXPECT_LE(window.minimumSizeHint().width(), 720);
  EXPECT_LE(window.minimumSizeHint().height(), 480);
  window.setfiletext("one.txt\ntwo.txt\n");
  window.chosen = {{"results"}};
  window.Save1Click();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.findChild<QPushButton*>("Process_files")->click();
  ASSERT_TRUE(window.errors.empty());
  auto* pages = window.findChild<QTabWidget*>("Pages");
  ASSERT_EQ(pages->currentIndex(), 1);  // the results in front
  EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().width() << "x"
                                                     << window.frameGeometry().height();
  // With results the window still fits 800x600 with a panel and a title bar.
  EXPECT_LE(window.minimumSizeHint().width(), 720);
  EXPECT_LE(window.minimumSizeHint().height(), 480);
  auto* scroll = window.findChild<QScrollArea*>("OptionScroll");
  ASSERT_NE(scroll, nullptr);
  // The options folded away under their header, which opens them again; the
  // results have the room meanwhile.
  auto* header = window.findChild<QToolButton*>("Options_header");
  ASSERT_NE(header, nullptr);
  EXPECT_FALSE(scroll->isVisible());
  EXPECT_TRUE(header->isVisible());
  EXPECT_GE(pages->height(), window.height() / 2);
  header->click();
  EXPECT_TRUE(scroll->isVisible());
  for (int page = 0; page < 2; ++page) {
    pages->setCurrentIndex(page);
    QTest::qWait(20);
    for (QWidget* w : usercontrols(&window)) {
      if (!w->isVisible()) continue;  // on another page
      SCOPED_TRACE(w->objectName().toStdString());
      if (scroll->widget()->isAncestorOf(w)) scroll->ensureWidgetVisible(w, 0, 0);
      const QRect shown(w->mapToGlobal(QPoint(0, 0)), w->size());
      EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width()
                                        << "x" << shown.height();
      if (scroll->widget()->isAncestorOf(w)) {
        const QRect viewport(scroll->viewport()->mapToGlobal(QPoint(0, 0)),
                             scroll->viewport()->size());
        EXPECT_TRUE(viewport.contains(shown));
      }
    }
  }
}

// --- Palettes ---

// WCAG contrast of two colours: (L1 + 0.05) / (L2 + 0.05) of their relative
// luminances.
double contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
           0.0722 * channel(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every list colour reads as text on the page of its palette, light and dark.
TEST(Desktop, ListColoursAreReadableOnTheirPalettesPage) {
  QPalette light = QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
  const QPalette dark = makedarkpalette();
  ASSERT_FALSE(darkpalette(light));
  ASSERT_TRUE(darkpalette(dark));
  for (const QPalette& palette : {light, dark}) {
    const bool isdark = darkpalette(palette);
    SCOPED_TRACE(isdark ? "dark" : "light");
    const QColor base = palette.color(QPalette::Base);
    for (int32_t code = 1; code < kCodeSlots; ++code) {
      SCOPED_TRACE(code);
      const QColor colour = listcolour(code, isdark);
      ASSERT_TRUE(colour.isValid());
      EXPECT_GE(contrast(colour, base), 4.5) << colour.name().toStdString();
    }
    // The palette's own text too, for the words of code 0.
    EXPECT_GE(contrast(palette.color(QPalette::Text), base), 4.5);
  }
  // Besides colour, the lists of a text differ in their underline.
  EXPECT_NE(listunderline(1), listunderline(2));
  EXPECT_NE(listunderline(2), listunderline(3));
  EXPECT_NE(listunderline(kOtherCode), listunderline(3));
  EXPECT_NE(listunderline(kOtherCode), listunderline(1));
}

// --- Feedback and lost work ---

// A run cancelled under the name of an earlier results file leaves that file
// as it was, byte for byte, and the log says nothing was written.
TEST(Desktop, ACancelledRunLeavesAnEarlierResultsFileAsItWas) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  window.setfiletext("one.txt\ntwo.txt\n");
  window.chosen = {{"results"}};
  window.Save1Click();
  window.findChild<QPushButton*>("Process_files")->click();
  const std::string complete = dir.read("results_tavix.txt");
  ASSERT_NE(complete.find("Total"), std::string::npos);
  holdrun(
      window, [](const RunProgress& p) { return p.filesdone == 1; },
      [&window] { window.CancelClick(); });
  window.findChild<QPushButton*>("Process_files")->click();
  EXPECT_EQ(dir.read("results_tavix.txt"), complete);
  const std::string last = window.progressline(window.progresslinecount() - 1);
  EXPECT_EQ(last, " Nothing was written: results_tavix.txt is as it was");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().rfind("results_tavix", 0) == 0) ++files;
  }
  EXPECT_EQ(files, 1);
}

// Many missing lists are named by their numbers in one short box, not a
// path each (29 lists, 3 of them there).
TEST(Desktop, MissingListsAreNamedByNumber) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  window.setfiletext("one.txt\n");
  window.edit("BaseWrdNum")->setText("29");
  window.chosen = {{"results"}};
  window.Save1Click();
  window.answers = {};
  window.findChild<QPushButton*>("Process_files")->click();
  ASSERT_FALSE(window.asked.empty());
  const QString box = window.asked.back();
  EXPECT_TRUE(box.contains(QString::fromStdString("Lists 4-29 are missing in " +
                                                dir.path().substr(0, dir.path().size() - 1))))
      << box.toStdString();
  EXPECT_FALSE(box.contains("BASEWRD4.txt")) << box.toStdString();
  EXPECT_LE(box.count(QLatin1Char('\n')), 6);
}

// A base list that is a folder: an ERROR line, one box naming it, no offer
// to rename a file, and the log's tab marked while the log is in front.
TEST(Desktop, AListThatIsAFolderIsAnErrorWithoutAQuestion) {
  TempDir dir;
  copyfixtures(dir);
  std::filesystem::rename(dir.path() + "BASEWRD3.txt", dir.path() + "BASEWRD3.old");
  std::filesystem::create_directory(dir.path() + "BASEWRD3.txt");
  TestWindow window;
  window.setfiletext("one.txt\n");
  window.chosen = {{"results"}};
  window.Save1Click();
  window.findChild<QPushButton*>("Process_files")->click();
  const std::string error =
      "ERROR " + dir.path() + "BASEWRD3.txt is not a file Tavix can read, cannot run";
  EXPECT_EQ(window.progressline(window.progresslinecount() - 1), error);
  ASSERT_EQ(window.asked.size(), 1u);  // the box, no question before it
  EXPECT_TRUE(window.asked[0].startsWith("Tavix cannot run: a base list is missing"));
  EXPECT_TRUE(window.asked[0].contains(QString::fromStdString(dir.path() + "BASEWRD3.txt")));
  EXPECT_FALSE(dir.exists("results_tavix.txt"));
  auto* pages = window.findChild<QTabWidget*>("Pages");
  EXPECT_EQ(pages->currentIndex(), 0);
  EXPECT_FALSE(pages->tabIcon(0).isNull());
}

// Without files the run says so at once, before it looks at the lists.
TEST(Desktop, AnEmptyFileListIsTheOnlyBox) {
  TempDir dir;  // no lists at all
  TestWindow window;
  window.chosen = {{"results"}};
  window.Save1Click();
  window.findChild<QPushButton*>("Process_files")->click();
  EXPECT_EQ(window.asked, std::vector<QString>{"No files selected for processing, cannot run"});
}

// The list tools say in the message bar what they wrote, or why they wrote
// nothing.
TEST(Desktop, ListToolsSayWhatTheyWrote) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  struct Case {
    const char* source;
    const char* message;
    TMessageBar::Kind kind;
  };
  const Case cases[] = {
      {"basewrd1", "Make Head Word List: Wrote ", TMessageBar::Kind::kPositive},
      {"nosuchlist", "Make Head Word List wrote nothing:\nERROR", TMessageBar::Kind::kError},
  };
  auto* bar = window.findChild<TMessageBar*>("MessageBar");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    window.asked.clear();
    QTimer::singleShot(0, [&c] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      dialog->findChild<QLineEdit*>("FileCopyFrom")->setText(QLatin1String(c.source));
      dialog->findChild<QPushButton*>("CopyOK")->click();
    });
    window.MakeHeadWordList1Click();
    EXPECT_TRUE(bar->text().startsWith(QLatin1String(c.message))) << bar->text().toStdString();
    EXPECT_EQ(bar->kind(), c.kind);
    EXPECT_TRUE(window.asked.empty());
  }
}

// The Words table shows Range right after the word, and a count column is
// sorted largest first when its header is first clicked.
TEST(Desktop, WordsTableShowsRangeFirstAndSortsCountsDownward) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  window.setfiletext("one.txt\ntwo.txt\n");
  window.chosen = {{"results"}};
  window.Save1Click();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.findChild<QPushButton*>("Process_files")->click();
  auto* table = window.findChild<QTableView*>("WordTable");
  ASSERT_NE(table, nullptr);
  window.findChild<QTabWidget*>("ResultsPages")->setCurrentIndex(1);
  QHeaderView* header = table->horizontalHeader();
  EXPECT_EQ(table->model()->headerData(header->logicalIndex(1), Qt::Horizontal).toString(),
            "Range");
  EXPECT_EQ(table->model()->headerData(header->logicalIndex(2), Qt::Horizontal).toString(),
            "Frequency");
  for (int visual : {2, 1}) {
    const int logical = header->logicalIndex(visual);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(logical) + 5, header->height() / 2));
    EXPECT_EQ(header->sortIndicatorSection(), logical);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    const int first = table->model()->index(0, logical).data().toInt();
    const int last = table->model()->index(table->model()->rowCount() - 1, logical).data().toInt();
    EXPECT_GE(first, last);
  }
}

// Small faults: an emptied Number of Baseword Files does not run with the
// number typed last, and every option box has a key of its own.
TEST(Desktop, AnEmptyListCountAsksInsteadOfRunning) {
  TempDir dir;
  copyfixtures(dir);
  TestWindow window;
  window.setfiletext("one.txt\n");
  window.chosen = {{"results"}};
  window.Save1Click();
  window.edit("BaseWrdNum")->clear();
  window.findChild<QPushButton*>("Process_files")->click();
  ASSERT_EQ(window.asked.size(), 1u);
  EXPECT_TRUE(window.asked[0].startsWith("Number of Baseword Files is empty"));
  EXPECT_EQ(window.progresslinecount(), 0);
  EXPECT_FALSE(dir.exists("results_tavix.txt"));
}

TEST(Desktop, EveryOptionBoxHasAnAccessKeyOfItsOwn) {
  TestWindow window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  std::vector<QKeySequence> keys;
  for (QCheckBox* box : window.findChild<QWidget*>("OptionArea")->findChildren<QCheckBox*>()) {
    SCOPED_TRACE(box->objectName().toStdString());
    ASSERT_FALSE(box->shortcut().isEmpty());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), box->shortcut()), 0);
    keys.push_back(box->shortcut());
  }
  EXPECT_EQ(keys.size(), 17u);  // the sixteen option boxes and Write results as UTF-8
  QCheckBox* forms = window.box("Forms");
  QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
  QTRY_VERIFY(!forms->isChecked());  // the key animates a click
}

// --- Pasted text ---

TEST(Desktop, PastedTextBecomesAFileInTheList) {
  TempDir dir;
  TestWindow window;
  window.setfiletext("typed.txt");
  const QString text = QString::fromUtf8("Caf\xC3\xA9 by the river\nand the bank");
  QGuiApplication::clipboard()->setText(text);
  window.findChild<QAction*>("PasteText1")->trigger();
  const std::vector<std::string> lines = window.filelines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "typed.txt");
  const std::string name = lines[1];
  ASSERT_EQ(name.rfind(dir.path() + "pasted-", 0), 0u) << name;
  EXPECT_EQ(name.size(), dir.path().size() + std::string("pasted-YYYYMMDD-HHMMSS.txt").size());
  EXPECT_EQ(dir.read(name.substr(dir.path().size())), text.toStdString() + "\n");
  // A second paste in the same second gets a file of its own.
  window.findChild<QPushButton*>("Paste_text")->click();
  ASSERT_EQ(window.filelinecount(), 3);
  EXPECT_NE(window.fileline(2), name);
  // Nothing on the clipboard: a word in the message bar, no file.
  QGuiApplication::clipboard()->clear();
  window.findChild<QAction*>("PasteText1")->trigger();
  EXPECT_EQ(window.filelinecount(), 3);
  EXPECT_EQ(window.findChild<TMessageBar*>("MessageBar")->kind(), TMessageBar::Kind::kWarning);
}

}  // namespace
}  // namespace tavix
