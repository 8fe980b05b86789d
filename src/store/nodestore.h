// The node store: node numbers 1..179999 in memory pages of 3001 records
// (slots 0..2999 used), higher numbers in the overflow file tree.dvp (record
// n - 179999 at byte offset (n - 179999) * 316; record 0 never written).
// The overflow records stay in memory while they fit the run's memory
// budget and go to tree.dvp a block at a time past it (store/overflow.h).
// Every transfer is counted in the store's cachereads, cachewrites, diskreads
// and diskwrites, which the statistics of the results file print: a read or
// write of an overflow node counts as a disk transfer wherever its record
// lies at the time.
//
// While the texts are scanned, the word trees are also kept in a compact
// index (store/wordindex.h); changes it makes to records may wait in
// memory (waiting true), and are made before anything else reads or writes
// a record.
#ifndef TAVIX_STORE_NODESTORE_H_
#define TAVIX_STORE_NODESTORE_H_

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/overflow.h"
#include "store/wordnode.h"

namespace tavix {

constexpr int32_t kCacheLimit = 179999;  // highest node number kept in memory
constexpr int32_t kPageNodes = 3000;     // node slots used per memory page
constexpr int32_t kPageRecords = 3001;   // records allocated per memory page
constexpr int kPageCount = 60;           // pages 0..59
constexpr int kFirstRoot = 65;           // tree roots exist for codes 65..255

using Roots = std::array<int32_t, 256>;  // by first character code; 65..255 used

class WordIndex;

// The word store of a run: the nodes, the roots of the trees built in them,
// and the count of every node transfer.
struct NodeStore {
  NodeStore();
  ~NodeStore();  // closes tree.dvp if open (the file stays)
  NodeStore(const NodeStore&) = delete;
  NodeStore& operator=(const NodeStore&) = delete;

  int32_t nodecount = 0;       // highest node number in use; nodes are 1..nodecount
  int64_t depth = 0;           // insert calls since last set to 0 (shown by the fatal error)
  Roots wordroot = noroots();  // roots of the word trees, -1 for none
  Roots famroot = noroots();   // roots of the family trees, -1 for none
  bool wordgrown = false;      // the word trees' "grown" flag
  bool famgrown = false;       // the family trees' "grown" flag
  TWordNode blanknode{};       // the template record: sort sentinel, first fill of a page
  std::vector<std::unique_ptr<TWordNode[]>> pages;  // pages 0..toppage; empty when released
  int32_t toppage = 0;                              // highest page allocated
  int32_t cachelimit = kCacheLimit;                 // highest node number in memory
  int treefd = -1;          // tree.dvp: one descriptor, positioned reads and writes
  bool treeopen = false;    // tree.dvp is open
  int64_t cachereads = 0;   // memory nodes read
  int64_t cachewrites = 0;  // memory nodes written
  int64_t diskreads = 0;    // tree.dvp records read
  int64_t diskwrites = 0;   // tree.dvp records written
  std::unique_ptr<WordIndex> index;  // the scan's index of the word trees; null when not kept
  bool indexing = false;             // the store is fresh enough to start the index
  bool waiting = false;              // the index holds changes not yet in the records
  OverflowRecords overflow;          // tree.dvp's records, in memory up to the budget
  // The word nodes in word order (trees 65..255), as the index left them when
  // it was released; empty when not known (or no longer true: a word tree
  // changed since).
  std::vector<int32_t> wordorder;

  static Roots noroots() {
    Roots r;
    r.fill(kNoNode);
    return r;
  }
};

// The fatal node error: a broken link in the store. The run logs its message,
// closes the results file and lets it rise; the front ends catch it at the
// top and end the program (tavix-cli with exit status 3).
class NodeFatalError final : public std::runtime_error {
 public:
  explicit NodeFatalError(const std::string& message) : std::runtime_error(message) {}
};

// The empty node: nodenum -1, bal 0, empty word, range 0, freq 1, famfreq 0,
// list 0, all filefreq 0, left and right -1.
[[nodiscard]] TWordNode makeblanknode();

// Store reset (part of initrun): closes tree.dvp if open and creates it anew
// (empty) in the current directory, its records to be kept in budget bytes
// of memory (below 0: defaultmemorybudget()); nodecount, depth and the four transfer
// counters := 0; both grown flags false; every root -1; blanknode set up;
// page 0 allocated and filled with blanknode; toppage 0; cachelimit 179999.
// Pages above 0 left from an earlier run are released, and so are an index
// (its waiting changes are dropped) and the tree.dvp records kept; indexing
// true. Throws FileError when
// the old tree.dvp cannot be closed or the new one cannot be created.
void storereset(NodeStore& store, int64_t budget = -1);

// The fatal node error: throws NodeFatalError with the message "whereami: " +
// whereami + "list_ptr: " + n + "depth: " + depth (no separators). tree.dvp
// and the pages are left as they are.
[[noreturn]] void nodefatal(const NodeStore& store, const char* whereami, int32_t n);

// Makes the changes that wait in the index (waiting false). Throws
// FileError when tree.dvp cannot be written.
void settlewaiting(NodeStore& store);

// Out-of-line halves of readnode/writenode for the overflow file: record
// n - cachelimit of tree.dvp, in store.overflow (in memory, or brought back
// from the file with its block); with tree.dvp closed both throw FileError
// ("read"/"write", "tree.dvp"). readdisknode fails
// fatally for n above nodecount and for a record that is not a node of this
// store: its number is not n, a link is neither -1 nor in 1..nodecount, its
// balance is not -1, 0 or +1, or its word is longer than 30. Both throw
// FileError ("read"/"write", "tree.dvp") on an error or a short transfer.
void readdisknode(NodeStore& store, int32_t n, TWordNode& dest, const char* whereami);
void writedisknode(NodeStore& store, int32_t n, const TWordNode& node);
// Reads nodes first .. first + count - 1 (all above cachelimit) into dest,
// each checked and counted as readdisknode does.
void readdisknodes(NodeStore& store, int32_t first, int32_t count, TWordNode* dest,
                   const char* whereami);
// readdisknode without the copy: the record where the store keeps it,
// good until the store is next read or written.
const TWordNode& viewdisknode(NodeStore& store, int32_t n, TWordNode& spare, const char* whereami);
// Writes the overflow records kept in memory to tree.dvp, so that the file
// holds them all (they stay in memory too). Throws FileError.
void flushdisknodes(NodeStore& store);
// viewnode without counting: for a caller that has counted the read
// already, or copies records for its own bookkeeping. Requires 1 <= n <=
// nodecount (a broken store is still the fatal node error).
const TWordNode& lookatnode(NodeStore& store, int32_t n, TWordNode& spare, const char* whereami);
// Allocates page p (0 <= p < 60) for writenode unless it is already there,
// fills it with blanknode and raises toppage to p.
void allocatepage(NodeStore& store, int32_t p);

// The greatest height of an AVL tree of count nodes (0 for none): a walk
// that goes deeper has met a cycle of links.
[[nodiscard]] int32_t maxtreeheight(int32_t count);

// Copies node n into dest and counts one cache read (n <= cachelimit) or one
// disk read. Reading a negative number, a node on a page never allocated, or
// an overflow number above nodecount is the fatal node error (whereami names
// the caller). A failing read of tree.dvp throws FileError.
inline void readnode(NodeStore& store, int32_t n, TWordNode& dest, const char* whereami) {
  if (store.waiting) settlewaiting(store);
  if (n > store.cachelimit) {
    readdisknode(store, n, dest, whereami);
    return;
  }
  const int32_t p = n / kPageNodes;
  if (n < 0 || p > store.toppage || p >= static_cast<int32_t>(store.pages.size()) ||
      !store.pages[static_cast<std::size_t>(p)]) {
    nodefatal(store, whereami, n);
  }
  std::memcpy(&dest, &store.pages[static_cast<std::size_t>(p)][n % kPageNodes], sizeof dest);
  ++store.cachereads;
}

// Node n as readnode would copy it, counted as one read, without the copy:
// a memory node is given in its page, a tree.dvp node in the block of
// store.overflow that holds it. The reference is good until
// the store is next read or written.
inline const TWordNode& viewnode(NodeStore& store, int32_t n, TWordNode& spare,
                                 const char* whereami) {
  if (store.waiting) settlewaiting(store);
  if (n > store.cachelimit) return viewdisknode(store, n, spare, whereami);
  const int32_t p = n / kPageNodes;
  if (n < 0 || p > store.toppage || p >= static_cast<int32_t>(store.pages.size()) ||
      !store.pages[static_cast<std::size_t>(p)]) {
    nodefatal(store, whereami, n);
  }
  ++store.cachereads;
  return store.pages[static_cast<std::size_t>(p)][n % kPageNodes];
}

// Stores a copy of node as node n (requires 1 <= n <= nodecount), with
// nodenum set to n, and counts one cache write or one disk write. The first
// write into a page allocates it. A negative n is the fatal node error
// ("writenode"), never a write outside the pages. A failing write of tree.dvp
// throws FileError.
inline void putmemorynode(NodeStore& store, int32_t n, const TWordNode& node);

inline void writenode(NodeStore& store, int32_t n, const TWordNode& node) {
  if (store.waiting) settlewaiting(store);
  if (n > store.cachelimit) {
    writedisknode(store, n, node);
    return;
  }
  putmemorynode(store, n, node);
}

// The memory half of writenode, without making the index's waiting changes
// first (for the index itself). Requires n <= cachelimit.
inline void putmemorynode(NodeStore& store, int32_t n, const TWordNode& node) {
  if (n < 0) nodefatal(store, "writenode", n);
  const int32_t p = n / kPageNodes;
  if (p > store.toppage || p >= static_cast<int32_t>(store.pages.size()) ||
      !store.pages[static_cast<std::size_t>(p)]) {
    allocatepage(store, p);
  }
  TWordNode& slot = store.pages[static_cast<std::size_t>(p)][n % kPageNodes];
  std::memcpy(&slot, &node, sizeof slot);
  slot.nodenum = n;
  ++store.cachewrites;
}

// An observer's read: copies node n into dest without counting a transfer,
// so that showing a run's results afterwards leaves the printed statistics
// as they are. Reads only (a tree.dvp record from the block the store keeps,
// else from the file); never allocates a page. Requires 1 <= n <= nodecount
// with the pages not yet released and no change of the scan waiting; anything
// else is the fatal node error ("peeknode"). A failing read of tree.dvp
// throws FileError.
void peeknode(const NodeStore& store, int32_t n, TWordNode& dest);

// Gives back every memory page and sets toppage to 0, and forgets wordorder;
// any readnode of a memory node after it is the fatal node error until the
// next storereset. Requires: no index (the report comes after the scan).
void releasepages(NodeStore& store);

// Closes tree.dvp if open (treefd -1, treeopen false) and deletes the file
// tree.dvp of the current directory if it exists; an index is released and
// its waiting changes dropped, and the records kept in memory are given
// back. Throws FileError on a failed close or delete
// (the file is still deleted after a failed close).
void closetree(NodeStore& store);

}  // namespace tavix

#endif  // TAVIX_STORE_NODESTORE_H_
