/*
 * Exercises the node store, which keeps nodes 1 to kCacheLimit in memory pages of kPageRecords
 * records and sends higher nodes to tree.dvp. The StoreTest fixture resets a store in a temporary
 * directory, and fillnodes creates nodes the way the trees do. The tests check reset, page
 * allocation, the overflow file layout, the 64-bit transfer counters and the fatal errors. Fatal
 * messages join whereami, list_ptr and depth with no separators.
 */
#include "store/nodestore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "base/fileerror.h"
#include "store/storefixture.h"

namespace tavix {
namespace {

// Reads a native-order int32 from a byte offset of a record image; memcpy avoids any alignment
// requirement.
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
void fillnodes(NodeStore& store, int32_t last) {
  // Does nothing when nodecount is already at or past last, so repeated calls only extend the
  // store.
  while (store.nodecount < last) {
    ++store.nodecount;
    writenode(store, store.nodecount, sample(store.nodecount));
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
  // File slots are numbered from 1, not 0.
  for (int k = 1; k <= kFileSlots; ++k) EXPECT_EQ(b.slot(k), 0);
  EXPECT_EQ(b.left, -1);
  EXPECT_EQ(b.right, -1);
}

using PagedStore = StoreTest;

TEST_F(PagedStore, ResetEmptiesAStoreThatHadSpilledToDisk) {
  fillnodes(store, kCacheLimit + 3);
  store.depth = 9;
  store.wordroot['A'] = 5;
  store.famroot[255] = 6;
  store.wordgrown = store.famgrown = true;
  // Node kCacheLimit + 3 is 180002, but the top memory page stays 59 (179999 / 3000) because the
  // later nodes overflow.
  ASSERT_EQ(store.toppage, 59);
  flushdisknodes(store);
  // Four records: record 0, which no node uses, plus nodes 180000 to 180002 in records 1 to 3.
  ASSERT_EQ(dir.read("tree.dvp").size(), 4u * sizeof(TWordNode));

  // The reset truncates tree.dvp but leaves it open, and keeps only page 0, refilled with blank
  // nodes.
  storereset(store);

  EXPECT_TRUE(store.treeopen);
  EXPECT_TRUE(dir.exists("tree.dvp"));
  EXPECT_EQ(dir.read("tree.dvp"), "");
  EXPECT_EQ(store.nodecount, 0);
  EXPECT_EQ(store.depth, 0);
  EXPECT_EQ(store.cachereads + store.cachewrites + store.diskreads + store.diskwrites, 0);
  EXPECT_FALSE(store.wordgrown);
  EXPECT_FALSE(store.famgrown);
  for (int c = kFirstRoot; c <= 255; ++c) {
    EXPECT_EQ(store.wordroot[static_cast<std::size_t>(c)], -1);
    EXPECT_EQ(store.famroot[static_cast<std::size_t>(c)], -1);
  }
  EXPECT_EQ(store.toppage, 0);
  EXPECT_EQ(store.cachelimit, kCacheLimit);
  ASSERT_EQ(store.pages.size(), static_cast<std::size_t>(kPageCount));
  ASSERT_TRUE(store.pages[0]);
  for (std::size_t p = 1; p < store.pages.size(); ++p) EXPECT_FALSE(store.pages[p]) << p;
  const TWordNode blank = makeblanknode();
  for (int32_t s = 0; s < kPageRecords; ++s) {
    ASSERT_EQ(std::memcmp(&store.pages[0][static_cast<std::size_t>(s)], &blank, sizeof blank), 0)
        << s;
  }
  // Reading a node of an old page is now the fatal error.
  EXPECT_THROW(peek(kPageNodes), NodeFatalError);
}

TEST_F(PagedStore, OverflowStartsAfterNode179999) {
  fillnodes(store, kCacheLimit);
  EXPECT_EQ(store.toppage, 59);
  EXPECT_EQ(store.pages[59][2999].nodenum, 179999);
  EXPECT_EQ(store.pages[59][2999].freq, 179999);
  // One cache write per node: the write of a page's first node also allocates the page without an
  // extra count.
  EXPECT_EQ(store.cachewrites, 179999);
  EXPECT_EQ(store.diskwrites, 0);
  EXPECT_EQ(dir.read("tree.dvp"), "");

  fillnodes(store, 180001);
  // Overflow nodes are counted as disk writes only, even while their records are still in memory.
  EXPECT_EQ(store.cachewrites, 179999);
  EXPECT_EQ(store.diskwrites, 2);
  EXPECT_EQ(dir.read("tree.dvp"), "");  // in memory, within the budget
  flushdisknodes(store);
  const std::string file = dir.read("tree.dvp");
  ASSERT_EQ(file.size(), 3 * sizeof(TWordNode));
  // A node n past kCacheLimit sits at record n - kCacheLimit, so record 0 is never written and
  // stays zero.
  EXPECT_EQ(file.substr(0, sizeof(TWordNode)), std::string(sizeof(TWordNode), '\0'));
  // Node 180000 is record 1 at byte 1 * 316; freq lies 40 bytes into the record; node 180001
  // starts at 2 * 316 = 632.
  EXPECT_EQ(int32at(file, 316), 180000);
  EXPECT_EQ(int32at(file, 316 + 40), 180000);  // freq
  EXPECT_EQ(int32at(file, 632), 180001);

  // Cleared so that the two reads below show one disk read (180000) and one cache read (179999).
  store.cachereads = store.diskreads = 0;
  TWordNode node;
  readnode(store, 180000, node, "test");
  EXPECT_EQ(node.nodenum, 180000);
  EXPECT_EQ(node.wordview(), "W180000");
  readnode(store, 179999, node, "test");
  EXPECT_EQ(node.wordview(), "W179999");
  EXPECT_EQ(store.diskreads, 1);
  EXPECT_EQ(store.cachereads, 1);
}

TEST_F(PagedStore, FirstNodeOfAPageAllocatesItInOneCacheWrite) {
  // Node kPageNodes - 1 is the last record of page 0, so page 1 must not exist yet.
  fillnodes(store, kPageNodes - 1);
  EXPECT_EQ(store.toppage, 0);
  EXPECT_FALSE(store.pages[1]);
  const int64_t writes = store.cachewrites;
  fillnodes(store, kPageNodes);
  EXPECT_EQ(store.toppage, 1);
  ASSERT_TRUE(store.pages[1]);
  EXPECT_EQ(store.pages[1][0].nodenum, kPageNodes);
  EXPECT_EQ(store.cachewrites, writes + 1);
}

TEST_F(PagedStore, WriteStampsTheNodeNumberInMemoryAndOnDisk) {
  fillnodes(store, kCacheLimit + 1);
  // The cases cover the first node, both sides of the page 0/1 boundary, the last memory node and
  // the first overflow node.
  for (const int32_t n : {1, 2999, 3000, kCacheLimit, kCacheLimit + 1}) {
    TWordNode node = sample(n);
    node.nodenum = 12345;
    writenode(store, n, node);
    const TWordNode back = peek(n);
    EXPECT_EQ(back.nodenum, n);
    EXPECT_EQ(back.wordview(), "W" + std::to_string(n));
  }
}

// Each counter starts at INT32_MAX and gets one cache and one disk transfer, so each must reach
// 2^31 without wrapping.
TEST_F(PagedStore, CountersGoOnPast32Bits) {
  fillnodes(store, kCacheLimit + 1);
  store.cachereads = store.cachewrites = store.diskreads = store.diskwrites = INT32_MAX;
  TWordNode node;
  for (const int32_t n : {1, kCacheLimit + 1}) {
    readnode(store, n, node, "test");
    writenode(store, n, node);
  }
  const int64_t past = int64_t{INT32_MAX} + 1;
  EXPECT_EQ(Transfers::of(store), (Transfers{past, past, past, past}));
}

// One fatal read: how many nodes exist first, whether the pages are freed, the node asked for, the
// depth, and the expected message.
struct FatalCase {
  const char* name;
  int32_t nodes;  // nodes created first
  bool release;   // pages released before the read
  int32_t n;      // node asked for
  int32_t depth;
  const char* whereami;
  const char* message;
};

// Lets gtest name a failing row by its case name instead of dumping its bytes.
void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

class NodeFatal : public StoreTest, public ::testing::WithParamInterface<FatalCase> {};

// A fatal read must throw with the exact message and must leave tree.dvp open, nodecount unchanged
// and no read counted.
TEST_P(NodeFatal, ThrowsTheMessageAndLeavesTheStore) {
  const FatalCase& c = GetParam();
  fillnodes(store, c.nodes);
  if (c.release) releasepages(store);
  store.depth = c.depth;
  const Transfers before = Transfers::of(store);

  TWordNode node;
  EXPECT_EQ(fatalmessage([&] { readnode(store, c.n, node, c.whereami); }), c.message);
  EXPECT_TRUE(store.treeopen);
  EXPECT_TRUE(dir.exists("tree.dvp"));
  EXPECT_EQ(store.nodecount, c.nodes);
  EXPECT_EQ(store.cachereads + store.diskreads, before.cachereads + before.diskreads);
}

// Node 3000 falls on page 1, which three nodes never allocate; 180001 lies past nodecount 180000
// in the overflow range.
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

// Damage to a record in tree.dvp must be caught when the record is read back.
TEST_F(PagedStore, AnOverflowRecordChangedBehindTheStoreIsFatal) {
  const struct {
    const char* name;
    off_t offset;   // of the field in the record
    int32_t value;  // written in size bytes
    std::size_t size;
  } cases[] = {
      {"NumberOfAnotherNode", 0, kCacheLimit, 4}, {"LeftPastTheNodes", 308, 1 << 20, 4},
      {"LeftNegative", 308, -7, 4},               {"RightZero", 312, 0, 4},
      {"Balance", 4, 2, 1},                       {"WordLength", 5, 31, 1},
  };
  // Each case changes a record of a part of tree.dvp not read before; with
  // the smallest budget every record but the last written is in the file.
  storereset(store, 0);
  // With budget 0 the overflow records move to the file, so the pwrite below reaches the record
  // the store will read.
  fillnodes(store, kCacheLimit + 1000);
  int32_t n = kCacheLimit;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case moves 150 nodes further on, so every case hits a part of the file that has not
    // been read before.
    n += 150;
    // For example, the first case has n = kCacheLimit + 150, so the record starts at byte 150 *
    // 316 = 47400.
    const off_t at = static_cast<off_t>(n - kCacheLimit) * 316;
    ASSERT_EQ(::pwrite(store.treefd, &c.value, c.size, at + c.offset),
              static_cast<ssize_t>(c.size));
    EXPECT_EQ(fatalmessage([&] { peek(n); }),
              "whereami: testlist_ptr: " + std::to_string(n) + "depth: 0");
    // The next node still reads correctly, so the error concerns only the damaged record.
    EXPECT_EQ(peek(n + 1).wordview(), "W" + std::to_string(n + 1));
  }
}

TEST_F(PagedStore, WritingANegativeNumberIsFatalNotAStrayWrite) {
  fillnodes(store, 1);
  const TWordNode before = peek(1);
  // A negative node number must stop the write before any record changes; node 1 is compared byte
  // for byte below.
  EXPECT_EQ(fatalmessage([&] { writenode(store, -1, sample(5)); }),
            "whereami: writenodelist_ptr: -1depth: 0");
  const TWordNode after = peek(1);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(PagedStore, MissingOverflowRecordIsAReadError) {
  fillnodes(store, kCacheLimit + 1);
  // Raising nodecount without writing leaves the record past the end of tree.dvp.
  store.nodecount = kCacheLimit + 2;  // counted but never written
  TWordNode node;
  try {
    readnode(store, kCacheLimit + 2, node, "test");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.op(), "read");
    EXPECT_EQ(e.name(), "tree.dvp");
  }
  // A failed read is not counted as a disk read.
  EXPECT_EQ(store.diskreads, 0);
}

TEST_F(PagedStore, OverflowWithoutAnOpenFileIsAFileError) {
  fillnodes(store, kCacheLimit);
  // Closing the tree while still in memory means the first overflow write has no file.
  closetree(store);
  ++store.nodecount;
  try {
    writenode(store, store.nodecount, sample(1));
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.op(), "write");
    EXPECT_EQ(e.name(), "tree.dvp");
  }
  EXPECT_EQ(store.diskwrites, 0);
}

TEST_F(PagedStore, CloseTreeClosesAndDeletesOnce) {
  fillnodes(store, kCacheLimit + 1);
  closetree(store);
  EXPECT_FALSE(store.treeopen);
  // The descriptor is reset to -1, so a second closetree finds nothing to close or delete.
  EXPECT_EQ(store.treefd, -1);
  EXPECT_FALSE(dir.exists("tree.dvp"));
  EXPECT_NO_THROW(closetree(store));  // nothing open, nothing to delete
}

TEST_F(PagedStore, ReleasePagesGivesBackEveryPage) {
  // Three full pages of nodes end on the first node of page 3, so toppage is 3.
  fillnodes(store, 3 * kPageNodes);
  ASSERT_EQ(store.toppage, 3);
  releasepages(store);
  // Page 0 is freed too, unlike after storereset.
  EXPECT_EQ(store.toppage, 0);
  for (const auto& page : store.pages) EXPECT_FALSE(page);
}

// The observers' read: the same records as readnode, from memory and from
// tree.dvp, without a transfer counted; what readnode refuses it refuses too.
TEST_F(PagedStore, PeekReadsWithoutCounting) {
  fillnodes(store, kCacheLimit + 2);
  const Transfers before = Transfers::of(store);
  TWordNode node;
  for (const int32_t n : {1, kPageNodes, kCacheLimit, kCacheLimit + 2}) {
    peeknode(store, n, node);
    EXPECT_EQ(node.nodenum, n);
    EXPECT_EQ(node.wordview(), "W" + std::to_string(n));
  }
  const Transfers after = Transfers::of(store);
  EXPECT_EQ(after.cachereads, before.cachereads);
  EXPECT_EQ(after.cachewrites, before.cachewrites);
  EXPECT_EQ(after.diskreads, before.diskreads);
  EXPECT_EQ(after.diskwrites, before.diskwrites);

  // Node 0, a negative node and a node past nodecount are all fatal for peeknode, with whereami
  // set to peeknode and depth 0.
  for (const int32_t n : {0, -1, kCacheLimit + 3}) {
    EXPECT_EQ(fatalmessage([&] { peeknode(store, n, node); }),
              "whereami: peeknodelist_ptr: " + std::to_string(n) + "depth: 0");
  }
  releasepages(store);
  EXPECT_THROW(peeknode(store, 1, node), NodeFatalError);
}

}  // namespace
}  // namespace tavix
