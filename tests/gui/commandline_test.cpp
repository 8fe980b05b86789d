// The window's --help and --version, answered before any window opens.
#include <gtest/gtest.h>

#include <QStringList>
#include <sstream>
#include <string>

#include "commandline.h"

namespace tavix {
namespace {

TEST(CommandLine, AnswersHelpAndVersionAndLeavesTheRestToTheWindow) {
  struct Row {
    QStringList arguments;
    int status;
    std::string outstart;  // what the output starts with ("" for none)
  };
  const std::string version = "tavix " TAVIX_VERSION "\n";
  const Row rows[] = {
      {{"tavix", "--help"}, 0, "Usage: tavix [OPTIONS]"},
      {{"tavix", "-h"}, 0, "Usage: tavix [OPTIONS]"},
      {{"tavix", "--version"}, 0, version},
      {{"tavix", "-v"}, 0, version},
      // Qt's options before ours are no obstacle.
      {{"tavix", "-style", "fusion", "--version"}, 0, version},
      {{"tavix", "-platform", "offscreen", "-h"}, 0, "Usage: tavix [OPTIONS]"},
      // Nothing of ours: the window starts, whatever else is there.
      {{"tavix"}, -1, ""},
      {{"tavix", "-style", "fusion"}, -1, ""},
      {{"tavix", "-reverse", "some-folder"}, -1, ""},
      {{"tavix", "--no-such-option"}, -1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments.join(' ').toStdString());
    std::ostringstream out, err;
    EXPECT_EQ(answerinfooption(row.arguments, out, err), row.status);
    EXPECT_EQ(out.str().substr(0, row.outstart.size()), row.outstart);
    if (row.outstart.empty() || row.outstart == version) {
      EXPECT_EQ(out.str(), row.outstart);
    }
    EXPECT_EQ(err.str(), "");
  }
}

TEST(CommandLine, HelpNamesTheProgramAndEveryOption) {
  std::ostringstream out, err;
  ASSERT_EQ(answerinfooption({"/usr/bin/tavix", "--help"}, out, err), 0);
  const std::string help = out.str();
  for (const char* part : {"-h, --help", "-v, --version", "BASEWRD1.txt", "-style NAME"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  // The usage line names the program, not the file that runs.
  EXPECT_EQ(help.find("/usr/bin"), std::string::npos);
  EXPECT_EQ(help.find("executable"), std::string::npos);
  EXPECT_EQ(help.find("gui_tests"), std::string::npos);
}

TEST(CommandLine, AFailedWriteIsAnErrorNotSuccess) {
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(answerinfooption({"tavix", "--version"}, out, err), 1);
  EXPECT_EQ(err.str(), "tavix: error writing to standard output\n");
}

}  // namespace
}  // namespace tavix
