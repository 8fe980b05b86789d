// The scan's index of the word trees.
//
// Counting a word walks its tree from the root, and the walk needs only the
// key, the links and the balance of each node on the way. The index keeps
// those, 40 bytes per node number, beside the records, so that the walk
// touches a few cache lines instead of copying whole 316-byte records (and
// reading tree.dvp) at every level. It also keeps, for every node, how many
// memory and tree.dvp nodes lie on the path from its root to it (kept exact
// through every rotation, which changes only the paths within the rotated
// subtree), and remembers the words counted lately with their node and
// their occurrences not yet in the record, so that a frequent word is
// counted without a walk.
//
// The counters still count what the insertion defines: a word found at
// level d costs d reads and d writes, each a cache or a disk transfer by the
// node's number; a new word costs the reads and writes of the AVL insertion
// (store/avlinsert.h), which the index replays step by step. The records
// end up as the insertion makes them; a change waits (NodeStore::waiting)
// until anything else reads or writes a record, or the index is released:
//   - occurrences of a remembered word wait in the index;
//   - a memory record is changed in place (freq and one file slot), and
//     a new node is written whole; changed balances and links wait, and are
//     carried to the records in number order;
//   - changes to tree.dvp records wait in bounded memory: new records in
//     number order, counts to add, changed links; they are written in
//     chunks, in number order.
// The index lives from the first word after a store reset to releaseindex,
// which the end of a run calls before the base lists are loaded. Past
// WordIndex::kMaxNodes nodes it is given up, and the rest of the run counts
// words in the records alone.
#ifndef TAVIX_STORE_WORDINDEX_H_
#define TAVIX_STORE_WORDINDEX_H_

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "store/nodestore.h"
#include "store/wordnode.h"

namespace tavix {

// A node's place in its tree.
struct IndexEntry {
  uint8_t key[30];  // the word; bytes past len are 0
  uint8_t len;      // characters of the word
  int8_t bal;       // the node's balance -1, 0, +1
  int32_t left;     // left child, -1 for none
  int32_t right;    // right child, -1 for none
};
static_assert(sizeof(IndexEntry) == 40, "an index entry is 40 bytes");

// A word to look for, as the numbers it is compared by: its bytes, padded
// with zeros to 30, in four eight-byte big-endian pieces (the last one at
// byte 22), and its length.
struct SearchKey {
  explicit SearchKey(std::string_view key);
  std::string_view text;
  uint8_t len;
  uint64_t piece[4];
};

class WordIndex final {
 public:
  // The most nodes indexed: with every memory page in use (57 MB) the index
  // and the waiting changes keep the program below 80 MB.
  static constexpr int32_t kMaxNodes = 360000;
  // Places for counts waiting to be added to tree.dvp records (2 MB).
  static constexpr uint32_t kAddPlaces = uint32_t{1} << 18;
  // Words remembered (512 KB).
  static constexpr uint32_t kRecentWords = uint32_t{1} << 14;

  // base: the store's cachelimit, the highest node number in memory;
  // maxnodes: the most nodes indexed (below 2^25); waitinglimit: the most
  // counts for tree.dvp records that wait before they are written (at most
  // kAddPlaces / 2); recentwords: words remembered (a power of 2).
  explicit WordIndex(int32_t base, int32_t maxnodes = kMaxNodes,
                     uint32_t waitinglimit = kAddPlaces / 2, uint32_t recentwords = kRecentWords);
  ~WordIndex();
  WordIndex(const WordIndex&) = delete;
  WordIndex& operator=(const WordIndex&) = delete;

  int32_t count() const { return count_; }

  // The outcome of add.
  enum class Added { kFound, kNew, kFull };
  // Counts one occurrence of key (1..30 characters) in the tree at root, as
  // addtowrdlist does: kFound for a word already there, kNew for a new node;
  // kFull when the word is new and the index holds its most nodes: nothing
  // is changed or counted then.
  Added add(NodeStore& store, int32_t& root, const SearchKey& key, bool& grown, int slot);

  // Makes every waiting change in the records and in tree.dvp. Throws
  // FileError; a tree.dvp record that is not the node of its number is the
  // fatal node error.
  void settle(NodeStore& store);
  // The nodes of the trees at roots 65..255, in word order.
  [[nodiscard]] std::vector<int32_t> inorder(const Roots& roots);
  // Gives back the memory of the changes that waited. Requires settle first.
  void dropwaiting();

 private:
  friend class IndexInsertion;
  struct Add {
    uint32_t key;    // (n - base) << 7 | slot; 0 for an empty place
    uint32_t count;  // occurrences to add
  };
  // A word counted lately.
  struct Recent {
    uint64_t head[2];  // the first two pieces of its search key
    int32_t node;      // its node; 0 for an empty place
    uint32_t count;    // occurrences not yet in the record
    uint8_t len;       // the word's length
    uint8_t slot;      // the file slot of count
    bool listed;       // its place is in waitingrecent_
  };
  static constexpr int32_t kFreshRecords = 1024;  // 316 KB
  static constexpr int32_t kChunkRecords = 256;   // 79 KB

  IndexEntry& entry(int32_t n) { return entries_[static_cast<std::size_t>(n)]; }
  // Node number count() + 1 becomes an entry for key, without children.
  void push(std::string_view key);
  // count more occurrences of node n in its record: freq and slot (1..64; 0
  // for none).
  void bump(NodeStore& store, int32_t n, int slot, uint32_t count);
  // Carries entry n's bal, left and right to its record.
  void relink(NodeStore& store, int32_t n);
  // Node n (the next number of tree.dvp) is written as record, counted as
  // one disk write.
  void append(NodeStore& store, int32_t n, const TWordNode& record);
  // The memory and tree.dvp nodes on the path from a tree's root to a node.
  struct Levels {
    uint8_t memory;
    uint8_t disk;
  };
  // The levels of node n below a node whose levels are above.
  Levels below(Levels above, int32_t n) const {
    return n > base_ ? Levels{above.memory, static_cast<uint8_t>(above.disk + 1)}
                     : Levels{static_cast<uint8_t>(above.memory + 1), above.disk};
  }
  // Sets the levels of every node of the subtree at n, below above.
  void relevel(int32_t n, Levels above);
  // The longest path of a tree of the index (an AVL tree of 2^25 nodes is
  // at most 36 high).
  static constexpr int kMaxPath = 48;
  // Walks the tree at root to key: its node, 0 when absent; path[0 ..
  // length - 1] are the nodes passed, wentleft whether key is lower.
  int32_t walk(const NodeStore& store, int32_t root, const SearchKey& key, int32_t* path,
               bool* wentleft, int& length);
  // Gives the waiting occurrences of a remembered word to its record.
  void givecount(NodeStore& store, Recent& recent);
  void writefresh(NodeStore& store);
  void writewaitingdisk(NodeStore& store);
  bool isfresh(int32_t n) const {
    return freshcount_ > 0 && n >= freshfirst_ && n < freshfirst_ + freshcount_;
  }
  TWordNode& fresh(int32_t n) { return fresh_[static_cast<std::size_t>(n - freshfirst_)]; }
  // The first relinked node from node number from on; INT32_MAX for none.
  int32_t nextrelinked(int32_t from) const;

  const int32_t base_;
  const int32_t maxnodes_;
  const uint32_t waitinglimit_;
  std::unique_ptr<IndexEntry[]> entries_;  // entry n for node n, 1..count_
  std::unique_ptr<Levels[]> levels_;       // levels of node n, 1..count_
  int32_t count_ = 0;

  std::unique_ptr<Recent[]> recent_;
  const uint32_t recentmask_;
  std::vector<uint32_t> waitingrecent_;  // places of recent_ whose count may be above 0

  // New tree.dvp records not yet written: nodes freshfirst_ and on.
  std::unique_ptr<TWordNode[]> fresh_;
  int32_t freshfirst_ = 0;
  int32_t freshcount_ = 0;
  // Counts to add to tree.dvp records, by node and slot (open addressing).
  std::unique_ptr<Add[]> adds_;
  uint32_t addcount_ = 0;
  // tree.dvp records whose bal, left or right changed: bit n - base.
  std::vector<uint64_t> relinked_;
  bool relinkedany_ = false;
  // Memory records whose bal, left or right changed: bit n.
  std::vector<uint64_t> relinkedmemory_;
  std::unique_ptr<TWordNode[]> chunk_;  // records being patched
};

// The index of store's word trees, when it is in step with the store (or the
// store is fresh, and it is made); nullptr when the store has no index. An
// index that no longer matches the store (nodes were made without it) is
// released first. (startindex: the part for an index not in step.)
[[nodiscard]] WordIndex* startindex(NodeStore& store);
[[nodiscard]] inline WordIndex* indexfor(NodeStore& store) {
  if (store.index && store.index->count() == store.nodecount) return store.index.get();
  return startindex(store);
}

// Makes the waiting changes and gives the index up; from then on the trees
// are in the records alone (indexing false). The word nodes in word order
// are left in store.wordorder. Nothing happens without an index.
void releaseindex(NodeStore& store);

}  // namespace tavix

#endif  // TAVIX_STORE_WORDINDEX_H_
