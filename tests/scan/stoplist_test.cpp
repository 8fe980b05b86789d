#include "scan/stoplist.h"

#include <gtest/gtest.h>

#include "app/fileerror.h"
#include "support/fakescreen.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

TEST(Loadstoplist, SortedUniqueUpperCaseFirst30Untrimmed) {
  TempDir dir;
  FakeScreen screen;
  RunState rs(screen);
  dir.write("stop.txt", crlf({"the", "The ", "THE", "", std::string(40, 'w'), "and"}));
  loadstoplist(rs, dir.path() + "stop.txt");
  EXPECT_EQ(rs.stoplist,
            (std::vector<std::string>{"", "AND", "THE", "THE ", std::string(30, 'W')}));
  EXPECT_TRUE(instoplist(rs, "THE"));
  EXPECT_TRUE(instoplist(rs, std::string(30, 'W')));
  EXPECT_FALSE(instoplist(rs, "the"));
  EXPECT_FALSE(instoplist(rs, "TH"));
}

TEST(Choosestoplist, MissingFileIsAnnouncedThenFailsToLoad) {
  TempDir dir;
  FakeScreen screen;
  RunState rs(screen);
  const std::string name = dir.path() + "none.txt";
  EXPECT_THROW(choosestoplist(rs, name), FileError);
  EXPECT_EQ(screen.messages, std::vector<std::string>{"File " + name + " does not exist"});
  EXPECT_TRUE(rs.stoplistloaded);
  EXPECT_TRUE(rs.stoplist.empty());
}

}  // namespace
}  // namespace tavix
