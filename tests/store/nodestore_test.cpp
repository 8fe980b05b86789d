#include "store/nodestore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "app/fileerror.h"
#include "store/storefixture.h"

namespace tavix {
namespace {

int32_t int32at(const std::string& bytes, std::size_t offset) {
  int32_t v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// A node with a recognisable word and freq.
TWordNode sample(int32_t n) {
  TWordNode node = makeblanknode();
  node.setword("W" + std::to_string(n));
  node.freq = n;
  node.nodenum = 77;  // writenode must replace it
  return node;
}

// Creates nodes 1..last as the trees do: nodecount + 1, then the write.
void fillnodes(RunState& rs, int32_t last) {
  while (rs.nodecount < last) {
    ++rs.nodecount;
    writenode(rs, rs.nodecount, sample(rs.nodecount));
  }
}

TEST(Blanknode, HasTheTemplateFields) {
  const TWordNode b = makeblanknode();
  EXPECT_EQ(b.nodenum, -1);
  EXPECT_EQ(b.bal, 0);
  EXPECT_EQ(b.wordview(), "");
  for (uint8_t c : b.word) EXPECT_EQ(c, 0);
  EXPECT_EQ(b.range, 0);
  EXPECT_EQ(b.freq, 1);
  EXPECT_EQ(b.famfreq, 0);
  EXPECT_EQ(b.list, 0);
  for (int k = 1; k <= kFileSlots; ++k) EXPECT_EQ(b.slot(k), 0);
  EXPECT_EQ(b.left, -1);
  EXPECT_EQ(b.right, -1);
}

using NodeStore = StoreTest;

TEST_F(NodeStore, ResetEmptiesAStoreThatHadSpilledToDisk) {
  fillnodes(rs, kCacheLimit + 3);
  rs.depth = 9;
  rs.wordroot['A'] = 5;
  rs.famroot[255] = 6;
  rs.wordgrown = rs.famgrown = true;
  ASSERT_EQ(rs.toppage, 59);
  ASSERT_EQ(dir.read("tree.dvp").size(), 4u * sizeof(TWordNode));

  storereset(rs);

  EXPECT_TRUE(rs.treeopen);
  EXPECT_TRUE(dir.exists("tree.dvp"));
  EXPECT_EQ(dir.read("tree.dvp"), "");
  EXPECT_EQ(rs.nodecount, 0);
  EXPECT_EQ(rs.depth, 0);
  EXPECT_EQ(rs.cachereads + rs.cachewrites + rs.diskreads + rs.diskwrites, 0);
  EXPECT_FALSE(rs.wordgrown);
  EXPECT_FALSE(rs.famgrown);
  for (int c = kFirstRoot; c <= 255; ++c) {
    EXPECT_EQ(rs.wordroot[static_cast<std::size_t>(c)], -1);
    EXPECT_EQ(rs.famroot[static_cast<std::size_t>(c)], -1);
  }
  EXPECT_EQ(rs.toppage, 0);
  EXPECT_EQ(rs.cachelimit, kCacheLimit);
  ASSERT_EQ(rs.pages.size(), static_cast<std::size_t>(kPageCount));
  ASSERT_TRUE(rs.pages[0]);
  for (std::size_t p = 1; p < rs.pages.size(); ++p) EXPECT_FALSE(rs.pages[p]) << p;
  const TWordNode blank = makeblanknode();
  for (int32_t s = 0; s < kPageRecords; ++s) {
    ASSERT_EQ(std::memcmp(&rs.pages[0][static_cast<std::size_t>(s)], &blank, sizeof blank), 0) << s;
  }
  // Reading a node of an old page is now the fatal error.
  EXPECT_THROW(peek(kPageNodes), NodeFatalError);
}

TEST_F(NodeStore, OverflowStartsAfterNode179999) {
  fillnodes(rs, kCacheLimit);
  EXPECT_EQ(rs.toppage, 59);
  EXPECT_EQ(rs.pages[59][2999].nodenum, 179999);
  EXPECT_EQ(rs.pages[59][2999].freq, 179999);
  EXPECT_EQ(rs.cachewrites, 179999);
  EXPECT_EQ(rs.diskwrites, 0);
  EXPECT_EQ(dir.read("tree.dvp"), "");

  fillnodes(rs, 180001);
  EXPECT_EQ(rs.cachewrites, 179999);
  EXPECT_EQ(rs.diskwrites, 2);
  const std::string file = dir.read("tree.dvp");
  ASSERT_EQ(file.size(), 3 * sizeof(TWordNode));
  EXPECT_EQ(file.substr(0, sizeof(TWordNode)), std::string(sizeof(TWordNode), '\0'));
  EXPECT_EQ(int32at(file, 316), 180000);
  EXPECT_EQ(int32at(file, 316 + 40), 180000);  // freq
  EXPECT_EQ(int32at(file, 632), 180001);

  rs.cachereads = rs.diskreads = 0;
  TWordNode node;
  readnode(rs, 180000, node, "test");
  EXPECT_EQ(node.nodenum, 180000);
  EXPECT_EQ(node.wordview(), "W180000");
  readnode(rs, 179999, node, "test");
  EXPECT_EQ(node.wordview(), "W179999");
  EXPECT_EQ(rs.diskreads, 1);
  EXPECT_EQ(rs.cachereads, 1);
}

TEST_F(NodeStore, FirstNodeOfAPageAllocatesItInOneCacheWrite) {
  fillnodes(rs, kPageNodes - 1);
  EXPECT_EQ(rs.toppage, 0);
  EXPECT_FALSE(rs.pages[1]);
  const int32_t writes = rs.cachewrites;
  fillnodes(rs, kPageNodes);
  EXPECT_EQ(rs.toppage, 1);
  ASSERT_TRUE(rs.pages[1]);
  EXPECT_EQ(rs.pages[1][0].nodenum, kPageNodes);
  EXPECT_EQ(rs.cachewrites, writes + 1);
}

TEST_F(NodeStore, WriteStampsTheNodeNumberInMemoryAndOnDisk) {
  fillnodes(rs, kCacheLimit + 1);
  for (const int32_t n : {1, 2999, 3000, kCacheLimit, kCacheLimit + 1}) {
    TWordNode node = sample(n);
    node.nodenum = 12345;
    writenode(rs, n, node);
    const TWordNode back = peek(n);
    EXPECT_EQ(back.nodenum, n);
    EXPECT_EQ(back.wordview(), "W" + std::to_string(n));
  }
}

TEST_F(NodeStore, CountersWrapInsteadOfOverflowing) {
  fillnodes(rs, 1);
  rs.cachereads = INT32_MAX;
  rs.cachewrites = INT32_MAX;
  TWordNode node;
  readnode(rs, 1, node, "test");
  writenode(rs, 1, node);
  EXPECT_EQ(rs.cachereads, INT32_MIN);
  EXPECT_EQ(rs.cachewrites, INT32_MIN);
}

struct FatalCase {
  const char* name;
  int32_t nodes;  // nodes created first
  bool release;   // pages released before the read
  int32_t n;      // node asked for
  int32_t depth;
  const char* whereami;
  const char* message;
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

class NodeFatal : public StoreTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(NodeFatal, LogsOneLineClosesResultsAndThrows) {
  const FatalCase& c = GetParam();
  fillnodes(rs, c.nodes);
  if (c.release) releasepages(rs);
  rs.depth = c.depth;
  rs.results.open(dir.path() + "results.txt");
  rs.resultsopen = true;
  rs.results.writeline("log so far");

  TWordNode node;
  try {
    readnode(rs, c.n, node, c.whereami);
    FAIL() << "no fatal error";
  } catch (const NodeFatalError& e) {
    EXPECT_STREQ(e.what(), c.message);
  }
  EXPECT_EQ(screen.progress, std::vector<std::string>{std::string("ERROR ") + c.message});
  EXPECT_FALSE(rs.resultsopen);
  EXPECT_FALSE(rs.results.isopen());
  EXPECT_EQ(dir.read("results.txt"), crlf({"log so far", std::string("ERROR ") + c.message}));
  EXPECT_TRUE(dir.exists("tree.dvp"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeFatal,
    ::testing::Values(FatalCase{"NoNode", 3, false, -1, 4, "checklist",
                                "whereami: checklistlist_ptr: -1depth: 4"},
                      FatalCase{"OtherNegative", 3, false, -2, 0, "quicksort",
                                "whereami: quicksortlist_ptr: -2depth: 0"},
                      FatalCase{"PageNeverAllocated", 3, false, 3000, 0, "writetypelist",
                                "whereami: writetypelistlist_ptr: 3000depth: 0"},
                      FatalCase{"PagesReleased", 3, true, 1, 0, "dump sort",
                                "whereami: dump sortlist_ptr: 1depth: 0"},
                      FatalCase{"OverflowAboveNodecount", kCacheLimit + 1, false, kCacheLimit + 2,
                                17, "addtowrdlist",
                                "whereami: addtowrdlistlist_ptr: 180001depth: 17"}),
    [](const ::testing::TestParamInfo<FatalCase>& row) { return std::string(row.param.name); });

TEST_F(NodeStore, WritingANegativeNumberIsFatalNotAStrayWrite) {
  fillnodes(rs, 1);
  const TWordNode before = peek(1);
  EXPECT_THROW(writenode(rs, -1, sample(5)), NodeFatalError);
  EXPECT_EQ(screen.progress,
            std::vector<std::string>{"ERROR whereami: writenodelist_ptr: -1depth: 0"});
  const TWordNode after = peek(1);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(NodeStore, MissingOverflowRecordIsAReadError) {
  fillnodes(rs, kCacheLimit + 1);
  rs.nodecount = kCacheLimit + 2;  // counted but never written
  TWordNode node;
  try {
    readnode(rs, kCacheLimit + 2, node, "test");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.op(), "read");
    EXPECT_EQ(e.name(), "tree.dvp");
  }
  EXPECT_EQ(rs.diskreads, 0);
}

TEST_F(NodeStore, OverflowWithoutAnOpenFileIsAFileError) {
  fillnodes(rs, kCacheLimit);
  closetree(rs);
  ++rs.nodecount;
  try {
    writenode(rs, rs.nodecount, sample(1));
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.op(), "write");
    EXPECT_EQ(e.name(), "tree.dvp");
  }
  EXPECT_EQ(rs.diskwrites, 0);
}

TEST_F(NodeStore, CloseTreeClosesAndDeletesOnce) {
  fillnodes(rs, kCacheLimit + 1);
  closetree(rs);
  EXPECT_FALSE(rs.treeopen);
  EXPECT_EQ(rs.treefd, -1);
  EXPECT_FALSE(dir.exists("tree.dvp"));
  EXPECT_NO_THROW(closetree(rs));  // nothing open, nothing to delete
}

TEST_F(NodeStore, ReleasePagesGivesBackEveryPage) {
  fillnodes(rs, 3 * kPageNodes);
  ASSERT_EQ(rs.toppage, 3);
  releasepages(rs);
  EXPECT_EQ(rs.toppage, 0);
  for (const auto& page : rs.pages) EXPECT_FALSE(page);
}

}  // namespace
}  // namespace tavix
