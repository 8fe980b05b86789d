// Where the window finds its help file: the current directory, beside the
// program (the build tree), then the installed data folder; where it opens.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <filesystem>
#include <string>

#include "helpwindow.h"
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

}  // namespace
}  // namespace tavix
