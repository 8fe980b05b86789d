// Where the window finds its help file: the current directory, beside the
// program (the build tree), then the installed data folder; where it opens.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>
#include <string>

#include "helpwindow.h"
#include "testwindow.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

TEST(HelpWindow, FindsTheHelpFileInTheCurrentFolderBesideTheProgramThenInstalled) {
  TempDir dir;  // the current directory
  const std::string programdir = dir.path() + "prefix/bin";
  const std::string datadir =
      QDir::cleanPath(QDir(QString::fromStdString(programdir)).filePath(TAVIX_DATA_RELDIR))
          .toStdString();
  std::filesystem::create_directories(programdir);
  std::filesystem::create_directories(datadir);
  const auto find = [&] {
    return THelpWindow::findhelpfile("tavix.hlp", QString::fromStdString(programdir))
        .toStdString();
  };

  EXPECT_EQ(find(), "");
  // Each folder in turn wins over those after it.
  const std::string folders[] = {datadir, programdir, dir.path()};
  for (const std::string& folder : folders) {
    const std::string file = QDir::cleanPath(QString::fromStdString(folder + "/tavix.hlp"))
                                 .toStdString();
    std::filesystem::create_directories(folder);
    dir.write(std::filesystem::relative(file, dir.path()).string(), "<h1>Tavix</h1>");
    EXPECT_EQ(find(), file);
  }
}

// With no tavix.hlp of its own anywhere, the window's help is the user guide
// installed in the data folder; another help file is never that. Nothing is
// read from share/doc, which minimal systems leave out.
TEST(HelpWindow, TheProgramsHelpIsTheInstalledUserGuide) {
  TempDir dir;
  const std::string programdir = dir.path() + "prefix/bin";
  const std::string guide =
      QDir::cleanPath(QDir(QString::fromStdString(programdir)).filePath(TAVIX_GUIDE_RELPATH))
          .toStdString();
  EXPECT_EQ(guide, dir.path() + "prefix/share/tavix/help/user-guide.html");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "prefix/share/doc"));
  std::filesystem::create_directories(programdir);
  std::filesystem::create_directories(std::filesystem::path(guide).parent_path());
  const QString bin = QString::fromStdString(programdir);
  EXPECT_EQ(THelpWindow::findhelpfile("tavix.hlp", bin).toStdString(), "");
  std::filesystem::copy_file(TAVIX_HELP_FILE, guide);
  EXPECT_EQ(THelpWindow::findhelpfile("tavix.hlp", bin).toStdString(), guide);
  EXPECT_EQ(THelpWindow::findhelpfile("other.hlp", bin).toStdString(), "");
  EXPECT_EQ(THelpWindow::findhelpfile("user-guide.html", bin).toStdString(), "");
  // A tavix.hlp of the work folder still comes first.
  dir.write("tavix.hlp", "<h1>Ours</h1>");
  EXPECT_EQ(THelpWindow::findhelpfile("tavix.hlp", bin).toStdString(), dir.path() + "tavix.hlp");
}

// Without the guide, the window says which file it looked for and where it
// comes from, not the name of the old help format.
TEST(HelpWindow, AMissingGuideIsNamed) {
  TempDir dir;
  THelpWindow viewer;
  viewer.showtopic("tavix.hlp", "TApplication_HelpJump");
  if (!THelpWindow::findhelpfile("tavix.hlp").isEmpty()) GTEST_SKIP() << "a guide is installed";
  const QString text = viewer.shownplaintext();
  EXPECT_TRUE(text.contains("share/tavix/help/user-guide.html")) << text.toStdString();
  EXPECT_TRUE(text.contains("tavix-data")) << text.toStdString();
  EXPECT_FALSE(text.contains("tavix.hlp")) << text.toStdString();
}

// Help opens the project's help file at the start of the user guide.
TEST(HelpWindow, OpensAtTheUserGuide) {
  TempDir dir;
  std::filesystem::copy_file(TAVIX_HELP_FILE, dir.path() + "tavix.hlp");
  THelpWindow viewer;
  viewer.show();
  viewer.showtopic("tavix.hlp", "TApplication_HelpJump");
  EXPECT_TRUE(viewer.notice().isEmpty());
  EXPECT_TRUE(viewer.shownplaintext().startsWith("User guide")) << viewer.shownplaintext().left(80).toStdString();
}

// The user guide with its table of contents, its search, in a window that
// fits the screen.
TEST(HelpWindow, ShowsContentsFindsTextAndFitsTheScreen) {
  TempDir dir;
  std::filesystem::copy_file(TAVIX_HELP_FILE, dir.path() + "tavix.hlp");
  THelpWindow viewer;
  viewer.show();
  viewer.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
  viewer.showtopic("tavix.hlp", "TApplication_HelpJump");
  const QStringList contents = viewer.contents();
  ASSERT_FALSE(contents.isEmpty());
  EXPECT_EQ(contents.front(), "User guide");
  EXPECT_TRUE(contents.contains("  The window"));
  for (const char* developer : {"Architecture", "Fuzzing", "Benchmark", "Building"}) {
    EXPECT_FALSE(contents.join('\n').contains(developer)) << developer;
  }
  const QRect area = viewer.screen()->availableGeometry();
  EXPECT_TRUE(area.contains(viewer.frameGeometry())) << viewer.width() << "x" << viewer.height();
  EXPECT_GE(viewer.width(), 560);

  // Ctrl+F shows the search bar; Enter finds, F3 goes on, and the search
  // goes round the end.
  auto* findtext = viewer.findChild<QLineEdit*>("HelpFind");
  ASSERT_NE(findtext, nullptr);
  EXPECT_FALSE(findtext->isVisible());
  QTest::keyClick(&viewer, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(findtext->isVisible());
  auto* text = viewer.findChild<QTextBrowser*>("HelpText");
  QTest::keyClicks(findtext, "Process Files");
  EXPECT_EQ(text->textCursor().selectedText(), "Process Files");
  const int first = text->textCursor().selectionStart();
  QTest::keyClick(findtext, Qt::Key_Return);
  EXPECT_GT(text->textCursor().selectionStart(), first);
  EXPECT_TRUE(viewer.find("user guide"));  // letter case aside
  // A search that fails leaves the text where it was.
  const int at = text->textCursor().selectionStart();
  EXPECT_FALSE(viewer.find("no such words in the guide"));
  EXPECT_EQ(text->textCursor().selectionStart(), at);
  EXPECT_TRUE(viewer.isVisible());  // Enter in the search bar does not close it
}

// Help opens from the window sized to the guide and wholly on the screen:
// Close is never past its edge.
TEST(HelpWindow, OpensFromTheWindowWhollyOnTheScreen) {
  TempDir dir;
  std::filesystem::copy_file(TAVIX_HELP_FILE, dir.path() + "tavix.hlp");
  TestWindow window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.Help1Click();
  auto* help = window.findChild<THelpWindow*>();
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  const QRect area = help->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(help->frameGeometry()))
      << help->frameGeometry().x() << "," << help->frameGeometry().y() << " "
      << help->frameGeometry().width() << "x" << help->frameGeometry().height();
  help->close();
}

}  // namespace
}  // namespace tavix
