// The work folder of the window: the choice at start-up in an installed
// tree, File > Work Folder, and what the window remembers between sessions.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "base/paths.h"
#include "helpwindow.h"
#include "support/tempdir.h"
#include "testwindow.h"
#include "workstart.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable (unsets it for null) for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

QString q(const std::string& s) { return QString::fromStdString(s); }

// An installed program (prefix/bin) with its data folder (the starter lists
// and the help), an empty home, and an empty folder the program is started
// in.
class InstalledTest : public ::testing::Test {
 protected:
  InstalledTest()
      : home_("HOME", (dir.path() + "home").c_str()), xdg_("XDG_DATA_HOME", nullptr) {
    fs::create_directories(programdir);
    fs::create_directories(datadir);
    fs::create_directories(dir.path() + "home");
    fs::create_directories(dir.path() + "started-here");
    for (const char* list : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
      fs::copy_file(std::string(TAVIX_STARTER_LISTS) + "/" + list, datadir + "/" + list);
    }
    dir.write(fs::relative(datadir + "/tavix.hlp", dir.path()).string(), "<h1>Tavix</h1>");
    fs::current_path(dir.path() + "started-here");
  }

  // A start of the window with the given arguments after the program name.
  WindowStart start(QStringList arguments = {}) {
    arguments.prepend(QStringLiteral("tavix"));
    err.str("");
    return startworkfolder(arguments, q(programdir), &settings, err);
  }

  TempDir dir;
  const std::string programdir = dir.path() + "prefix/bin";
  const std::string datadir =
      QDir::cleanPath(QDir(q(programdir)).filePath(QStringLiteral(TAVIX_DATA_RELDIR)))
          .toStdString();
  const std::string userfolder = dir.path() + "home/.local/share/tavix/";
  QSettings settings{q(dir.path() + "settings.ini"), QSettings::IniFormat};
  std::ostringstream err;

 private:
  ScopedEnv home_;
  ScopedEnv xdg_;
};

TEST_F(InstalledTest, FirstStartMakesTheWorkFolderARunSucceedsASecondStartKeepsTheLists) {
  WindowStart s = start();
  EXPECT_EQ(s.status, -1) << err.str();
  EXPECT_EQ(s.notice, "");
  EXPECT_EQ(currentdirectory(), userfolder);
  for (const char* list : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
    EXPECT_EQ(dir.read(fs::relative(userfolder + list, dir.path()).string()),
              dir.read(fs::relative(datadir + "/" + list, dir.path()).string()))
        << list;
  }
  EXPECT_EQ(THelpWindow::findhelpfile("tavix.hlp", q(programdir)).toStdString(),
            datadir + "/tavix.hlp");

  {
    TestWindow window(&settings);
    EXPECT_EQ(window.runstate().settings.progdir, userfolder);
    const QString shown = q(userfolder.substr(0, userfolder.size() - 1));
    EXPECT_EQ(window.label("WorkFolderPanel")->text(), "Work folder: " + shown);
    // A text and a results file named without a folder are the work folder's.
    dir.write("home/.local/share/tavix/story.txt", "The cat sat on the mat.\r\n");
    window.setfiletext("story.txt");
    window.chosen = {{"results"}};
    window.Save1Click();
    window.findChild<QPushButton*>("Process_files")->click();
    EXPECT_TRUE(window.errors.empty()) << window.errors.front().toStdString();
  }
  const std::string results = dir.read("home/.local/share/tavix/results_tavix.txt");
  EXPECT_NE(results.find("Reading: " + userfolder + "BASEWRD3.txt"), std::string::npos);
  EXPECT_FALSE(dir.exists("home/.local/share/tavix/tree.dvp"));
  EXPECT_FALSE(dir.exists("home/.local/share/tavix/temp$$$.dvp"));

  // The user edits list 1, spelling its name in lower case, and starts again.
  fs::rename(userfolder + "BASEWRD1.txt", userfolder + "basewrd1.txt");
  dir.write("home/.local/share/tavix/basewrd1.txt", "MINE\r\n");
  fs::current_path(dir.path() + "started-here");
  s = start();
  EXPECT_EQ(s.status, -1);
  EXPECT_EQ(currentdirectory(), userfolder);
  EXPECT_EQ(dir.read("home/.local/share/tavix/basewrd1.txt"), "MINE\r\n");
  EXPECT_FALSE(dir.exists("home/.local/share/tavix/BASEWRD1.txt"));
}

TEST_F(InstalledTest, CommandLineThenCurrentThenRememberedFolder) {
  fs::create_directories(dir.path() + "started-here/-odd");
  fs::create_directories(dir.path() + "remembered");
  const std::string here = dir.path() + "started-here/";
  const struct {
    const char* what;
    QStringList arguments;
    bool listshere;
    std::string remembered;
    std::string folder;  // where the window works; "" when it does not start
    const char* message;  // a part of the error or the notice
  } cases[] = {
      {"a folder given", {q(dir.path() + "remembered")}, true, "", dir.path() + "remembered/", ""},
      {"after --", {"-reverse", "--", "-odd"}, false, "", here + "-odd/", ""},
      {"the current folder with lists", {}, true, dir.path() + "remembered", here, ""},
      {"the remembered folder", {}, false, dir.path() + "remembered", dir.path() + "remembered/",
       ""},
      {"a remembered folder that is gone", {}, false, dir.path() + "gone", userfolder,
       "is not there any more"},
      {"a missing folder given", {"missing"}, true, "", "",
       "tavix: cannot use the work folder missing: No such file or directory\n"},
      {"two folders given", {"a", "b"}, true, "", "", "one work folder only: 'b'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::current_path(here);
    fs::remove(here + "BASEWRD1.txt");
    if (c.listshere) dir.write("started-here/BASEWRD1.txt", "");
    settings.remove(kWorkFolderKey);
    if (!c.remembered.empty()) settings.setValue(kWorkFolderKey, q(c.remembered));
    const WindowStart s = start(c.arguments);
    EXPECT_EQ(s.status, c.folder.empty() ? 2 : -1);
    EXPECT_EQ(currentdirectory(), c.folder.empty() ? here : c.folder);
    const std::string told = (s.notice + q(err.str())).toStdString();
    EXPECT_NE(told.find(c.message), std::string::npos) << told;
    EXPECT_EQ(told.empty(), std::string(c.message).empty()) << told;
    // A remembered folder that is gone is forgotten.
    EXPECT_EQ(settings.contains(kWorkFolderKey),
              !c.remembered.empty() && fs::exists(c.remembered));
  }
}

// "tavix %F": the texts a file manager opens with Tavix become the files to
// process, with their full names; the work folder is chosen as without them.
TEST_F(InstalledTest, FilesGivenBecomeFilesToProcess) {
  const std::string here = dir.path() + "started-here/";
  fs::create_directories(dir.path() + "remembered");
  dir.write("started-here/text.txt", "The cat.\n");
  fs::create_directories(dir.path() + "elsewhere");
  dir.write("elsewhere/other text.txt", "The dog.\n");
  const std::string other = dir.path() + "elsewhere/other text.txt";
  const struct {
    const char* what;
    QStringList arguments;
    std::string folder;  // where the window works; "" when it does not start
    QStringList files;
  } cases[] = {
      {"two files", {"text.txt", q(other)}, userfolder, {q(here + "text.txt"), q(other)}},
      {"a folder and a file", {"./text.txt", q(dir.path() + "remembered")},
       dir.path() + "remembered/", {q(here + "text.txt")}},
      {"a file and a missing name", {"text.txt", "gone.txt"}, "", {q(here + "text.txt")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::current_path(here);
    const WindowStart s = start(c.arguments);
    EXPECT_EQ(s.status, c.folder.empty() ? 2 : -1) << err.str();
    EXPECT_EQ(currentdirectory(), c.folder.empty() ? here : c.folder);
    EXPECT_EQ(s.files, c.files);
  }
  TestWindow window(&settings);
  window.addfiles({q(here + "text.txt"), q(other)});
  ASSERT_EQ(window.filelinecount(), 2);
  EXPECT_EQ(window.fileline(0), here + "text.txt");
  EXPECT_EQ(window.fileline(1), other);
}

// A folder with the fixture lists and texts of the window's runs.
void copyfixtures(const std::string& folder) {
  fs::create_directories(folder);
  for (const char* name : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt", "one.txt"}) {
    fs::copy_file(std::string(TAVIX_FIXTURES_GUI) + "/" + name, folder + name);
  }
}

TEST(WorkFolderMenu, ChangesWhereTheRunReadsAndWritesAndWhereDialogsStart) {
  TempDir dir;
  const std::string other = dir.path() + "other/";
  copyfixtures(other);
  TestWindow window;
  window.chosenfolders = {"", "gone", q(other)};
  window.WorkFolder1Click();  // cancelled
  window.WorkFolder1Click();  // a folder that is not there
  ASSERT_EQ(window.errors.size(), 1u);
  EXPECT_TRUE(window.errors[0].startsWith("Cannot work in the folder gone: No such file"))
      << window.errors[0].toStdString();
  EXPECT_EQ(window.runstate().settings.progdir, dir.path());
  window.WorkFolder1Click();
  EXPECT_EQ(window.runstate().settings.progdir, other);
  EXPECT_EQ(currentdirectory(), other);
  EXPECT_EQ(window.label("WorkFolderPanel")->text(), "Work folder: " + q(dir.path() + "other"));
  // Each folder dialog started in the work folder of its time.
  const QString start = q(dir.path().substr(0, dir.path().size() - 1));
  EXPECT_EQ(window.dialogfolders, (std::vector<QString>{start, start, start}));

  window.setfiletext("one.txt");
  window.chosen = {{"results"}};
  window.Save1Click();
  EXPECT_EQ(window.dialogfolders.back(), q(dir.path() + "other"));
  window.findChild<QPushButton*>("Process_files")->click();
  EXPECT_EQ(window.errors.size(), 1u);  // the one above
  EXPECT_NE(dir.read("other/results_tavix.txt").find("Reading: " + other + "BASEWRD1.txt"),
            std::string::npos);
  // The folder the window started in got nothing: no results, no scratch files.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A work folder without base lists is offered the starter lists: nothing
// when declined, the lists it lacks when accepted; a folder with lists, or
// no starter folder, is not asked.
TEST(WorkFolderMenu, OffersTheStarterListsToAFolderWithoutLists) {
  TempDir dir;
  const std::string starters = dir.path() + "starters/";
  copyfixtures(starters);
  fs::create_directories(dir.path() + "empty");
  fs::create_directories(dir.path() + "lists");
  dir.write("lists/basewrd1.txt", "MINE\r\n");
  TestWindow window;
  window.chosenfolders = {q(dir.path() + "empty"), q(dir.path() + "empty"),
                          q(dir.path() + "lists"), q(dir.path() + "empty")};
  window.WorkFolder1Click();  // no starter folder: nothing asked
  EXPECT_TRUE(window.asked.empty());
  window.setstarterfolder(starters);
  window.answers = {false, true};
  window.WorkFolder1Click();  // declined
  ASSERT_EQ(window.asked.size(), 1u);
  EXPECT_TRUE(window.asked[0].startsWith("The folder " + q(dir.path() + "empty") +
                                         " holds no base lists."))
      << window.asked[0].toStdString();
  EXPECT_FALSE(fs::exists(dir.path() + "empty/BASEWRD1.txt"));
  window.WorkFolder1Click();  // a folder with a list 1: not asked
  EXPECT_EQ(window.asked.size(), 1u);
  EXPECT_EQ(dir.read("lists/basewrd1.txt"), "MINE\r\n");
  window.WorkFolder1Click();  // accepted
  EXPECT_EQ(window.asked.size(), 2u);
  for (const char* name : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
    EXPECT_EQ(dir.read(std::string("empty/") + name), dir.read(std::string("starters/") + name));
  }
  EXPECT_TRUE(window.errors.empty());
}

TEST(WindowSettings, KeepSizeDialogFoldersAndWorkFolderButNotTheBoxes) {
  TempDir dir;
  fs::create_directories(dir.path() + "texts");
  fs::create_directories(dir.path() + "other");
  const QString here = q(dir.path().substr(0, dir.path().size() - 1));
  QSettings settings(q(dir.path() + "settings.ini"), QSettings::IniFormat);
  {
    TestWindow window(&settings);
    window.chosen = {{q(dir.path() + "texts/a.txt")}, {}};
    window.Open1Click();
    window.Open1Click();  // starts where the last one ended; cancelled
    window.Save1Click();  // each dialog has its own folder
    EXPECT_EQ(window.dialogfolders, (std::vector<QString>{here, here + "/texts", here}));
    window.box("Mark_Texts")->click();
    window.resize(700, 500);
    window.close();
  }
  {
    TestWindow window(&settings);
    EXPECT_EQ(window.size(), QSize(700, 500).expandedTo(window.minimumSizeHint()));
    EXPECT_FALSE(window.box("Mark_Texts")->isChecked());
    window.Open1Click();
    EXPECT_EQ(window.dialogfolders.back(), here + "/texts");
    // A new work folder: remembered, and every dialog starts there again.
    window.chosenfolders = {here + "/other"};
    window.WorkFolder1Click();
    window.Open1Click();
    EXPECT_EQ(window.dialogfolders.back(), here + "/other");
  }
  EXPECT_EQ(settings.value(kWorkFolderKey).toString(), here + "/other");
}

}  // namespace
}  // namespace tavix
