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
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "base/limits.h"
#include "listcolours.h"
#include "support/tempdir.h"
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
  auto* scroll = window.findChild<QScrollArea*>("OptionScroll");
  ASSERT_NE(scroll, nullptr);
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

}  // namespace
}  // namespace tavix
