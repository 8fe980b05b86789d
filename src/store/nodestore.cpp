/*
 * Keeps the numbered tree nodes of a run: numbers up to cachelimit live in memory pages, and
 * higher numbers live in overflow records backed by tree.dvp. Every read and write first settles
 * any changes waiting in the index, then counts one cache or disk transfer. Records coming from
 * the overflow are checked with isnodeof before a walk may follow their links. storereset must run
 * before any node access; releasepages drops the memory nodes after the scan, and closetree ends
 * the file.
 */
#include "store/nodestore.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>

#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/textutil.h"
#include "store/wordindex.h"

namespace tavix {

namespace {

// Closes tree.dvp if open; treefd and treeopen are cleared even when the
// close fails. Throws FileError on a failed close.
void closetreefd(NodeStore& store) {
  const int fd = store.treefd;
  store.treefd = -1;
  store.treeopen = false;
  if (fd >= 0) closefile(fd, kTreeName);
}

}  // namespace

NodeStore::NodeStore() = default;

NodeStore::~NodeStore() {
  // The descriptor is closed without a check, because a destructor cannot report the error the way
  // closetreefd would.
  if (treefd >= 0) ::close(treefd);
}

TWordNode makeblanknode() {
  TWordNode b;
  std::memset(&b, 0, sizeof b);
  b.nodenum = kNoNode;
  b.freq = 1;
  b.left = kNoNode;
  b.right = kNoNode;
  return b;
}

void storereset(NodeStore& store, int64_t budget) {
  store.wordorder = {};
  store.index.reset();
  store.indexing = true;
  store.waiting = false;
  // The kept records belong to the old file, so they are dropped before it closes; the budget is
  // set again only once the new file exists.
  store.overflow.release();
  closetreefd(store);
  store.treefd = createscratch(kTreeName);
  store.treeopen = true;
  store.overflow.reset(budget);

  store.nodecount = 0;
  store.depth = 0;
  store.cachereads = 0;
  store.cachewrites = 0;
  store.diskreads = 0;
  store.diskwrites = 0;
  store.wordgrown = false;
  store.famgrown = false;
  store.wordroot.fill(kNoNode);
  store.famroot.fill(kNoNode);
  store.blanknode = makeblanknode();

  // Page 0 is kept (and refilled) when an earlier run left it; every other
  // page goes.
  store.pages.resize(kPageCount);
  for (std::size_t p = 1; p < store.pages.size(); ++p) store.pages[p].reset();
  store.toppage = 0;
  store.cachelimit = kCacheLimit;
  if (!store.pages[0]) store.pages[0].reset(new TWordNode[kPageRecords]);
  // Even a kept page 0 is refilled, so no node of an earlier run survives.
  for (int32_t s = 0; s < kPageRecords; ++s)
    store.pages[0][static_cast<std::size_t>(s)] = store.blanknode;
}

void nodefatal(const NodeStore& store, const char* whereami, int32_t n) {
  std::string message = "whereami: ";
  message += whereami;
  message += "list_ptr: ";
  appendint(message, n);
  message += "depth: ";
  appendint(message, store.depth);
  throw NodeFatalError(message);
}

namespace {

// Whether a record read from tree.dvp is node n of this store: a record
// changed by anyone else must not lead a walk astray.
bool isnodeof(const NodeStore& store, const TWordNode& record, int32_t n) {
  // A link may be -1 or a number in 1..nodecount; 0 or nodecount + 1 marks the record as foreign.
  auto badlink = [&store](int32_t link) {
    return link != kNoNode && (link < 1 || link > store.nodecount);
  };
  // word[0] is the length byte, so this caps the word's length.
  return record.nodenum == n && !badlink(record.left) && !badlink(record.right) &&
         record.bal >= -1 && record.bal <= 1 && record.word[0] <= kMaxWordLength;
}

}  // namespace

void readdisknode(NodeStore& store, int32_t n, TWordNode& dest, const char* whereami) {
  readdisknodes(store, n, 1, &dest, whereami);
}

void readdisknodes(NodeStore& store, int32_t first, int32_t count, TWordNode* dest,
                   const char* whereami) {
  // Example: first 180005 and count 3 give last 180007; with nodecount 180006 the error names
  // max(180005, 180007) = 180007, the first number that does not exist.
  const int32_t last = first + (count - 1);
  if (last > store.nodecount) nodefatal(store, whereami, std::max(first, store.nodecount + 1));
  if (!store.treeopen) throw FileError("read", kTreeName, "the file is not open");
  if (store.waiting) settlewaiting(store);
  // Overflow records are numbered from cachelimit: node 180000 is record 1 when cachelimit is
  // 179999.
  if (!store.overflow.read(store.treefd, first - store.cachelimit, count, dest)) {
    throw FileError("read", kTreeName, "record " + std::to_string(last) + " is missing");
  }
  // Each record is checked before any is counted, so a bad batch is fatal and adds nothing to
  // diskreads.
  for (int32_t i = 0; i < count; ++i) {
    if (!isnodeof(store, dest[i], first + i)) nodefatal(store, whereami, first + i);
  }
  store.diskreads += count;
}

void peeknode(const NodeStore& store, int32_t n, TWordNode& dest) {
  if (n < 1 || n > store.nodecount || store.waiting) nodefatal(store, "peeknode", n);
  if (n > store.cachelimit) {
    if (!store.overflow.peek(store.treefd, n - store.cachelimit, dest)) {
      throw FileError("read", kTreeName, "record " + std::to_string(n) + " is missing");
    }
    return;
  }
  // Node 2999 is page 0, slot 2999; node 3000 is page 1, slot 0.
  const int32_t p = n / kPageNodes;
  if (p > store.toppage || p >= static_cast<int32_t>(store.pages.size()) ||
      !store.pages[static_cast<std::size_t>(p)]) {
    nodefatal(store, "peeknode", n);
  }
  std::memcpy(&dest, &store.pages[static_cast<std::size_t>(p)][n % kPageNodes], sizeof dest);
}

const TWordNode& viewdisknode(NodeStore& store, int32_t n, TWordNode& spare,
                              const char* whereami) {
  // A number above nodecount goes to readdisknode, which raises it as the fatal node error.
  if (n > store.nodecount) {
    readdisknode(store, n, spare, whereami);
    return spare;
  }
  if (!store.treeopen) throw FileError("read", kTreeName, "the file is not open");
  if (store.waiting) settlewaiting(store);
  const TWordNode* record = store.overflow.find(store.treefd, n - store.cachelimit);
  if (record == nullptr) {
    throw FileError("read", kTreeName, "record " + std::to_string(n) + " is missing");
  }
  if (!isnodeof(store, *record, n)) nodefatal(store, whereami, n);
  ++store.diskreads;
  return *record;
}

const TWordNode& lookatnode(NodeStore& store, int32_t n, TWordNode& spare, const char* whereami) {
  // The counters are saved and restored around viewnode, so this look leaves the printed
  // statistics unchanged.
  const int64_t cachereads = store.cachereads;
  const int64_t diskreads = store.diskreads;
  const TWordNode& node = viewnode(store, n, spare, whereami);
  store.cachereads = cachereads;
  store.diskreads = diskreads;
  return node;
}

void flushdisknodes(NodeStore& store) {
  if (store.treeopen) store.overflow.flush(store.treefd);
}

void writedisknode(NodeStore& store, int32_t n, const TWordNode& node) {
  if (!store.treeopen) throw FileError("write", kTreeName, "the file is not open");
  if (store.waiting) settlewaiting(store);
  TWordNode* record = store.overflow.forwrite(store.treefd, n - store.cachelimit);
  std::memcpy(record, &node, sizeof *record);
  // nodenum is forced to n, so the record passes isnodeof when it is read back.
  record->nodenum = n;
  ++store.diskwrites;
}

void allocatepage(NodeStore& store, int32_t p) {
  // The vector grows until index p exists; existing pages keep their place.
  if (store.pages.size() < static_cast<std::size_t>(p) + 1)
    store.pages.resize(static_cast<std::size_t>(p) + 1);
  auto& page = store.pages[static_cast<std::size_t>(p)];
  if (!page) {
    page.reset(new TWordNode[kPageRecords]);
    for (int32_t s = 0; s < kPageRecords; ++s) page[static_cast<std::size_t>(s)] = store.blanknode;
  }
  // toppage only rises; a page allocated below it leaves it unchanged.
  if (p > store.toppage) store.toppage = p;
}

// Example: count 4 runs the loop while count >= 1, 2 and 4, so the result is 3; the next minimum,
// 7, exceeds 4. The 64-bit sums cannot overflow for any int32 count.
int32_t maxtreeheight(int32_t count) {
  // The fewest nodes of an AVL tree of height h: m(h) = m(h-1) + m(h-2) + 1.
  int64_t below = 0;  // m(h - 1)
  int64_t fewest = 1;  // m(h)
  int32_t height = 0;
  while (count >= fewest) {
    ++height;
    const int64_t next = fewest + below + 1;
    below = fewest;
    fewest = next;
  }
  return height;
}

void releasepages(NodeStore& store) {
  for (auto& page : store.pages) page.reset();
  store.toppage = 0;
  store.wordorder = {};
}

void closetree(NodeStore& store) {
  // Waiting changes and kept records are of a file that goes now.
  store.wordorder = {};
  store.overflow.release();
  store.index.reset();
  store.indexing = false;
  store.waiting = false;
  // The file is deleted even when the close fails; the close's error wins.
  try {
    closetreefd(store);
  } catch (const FileError&) {
    discardfile(kTreeName);
    throw;
  }
  // Reached only after a clean close; a failed delete throws from here.
  removefile(kTreeName);
}

}  // namespace tavix
