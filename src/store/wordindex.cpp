#include "store/wordindex.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/limits.h"
#include "store/avlinsert.h"

namespace tavix {
namespace {

constexpr int32_t kNone = INT32_MAX;  // no further node

// The record of memory node n (its page is there: n <= nodecount).
TWordNode& memoryrecord(NodeStore& store, int32_t n) {
  return store.pages[static_cast<std::size_t>(n / kPageNodes)][n % kPageNodes];
}

// Eight bytes from p as a big-endian number: comparing two of them compares
// the bytes as unsigned values, first byte first.
inline uint64_t bigendian64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return __builtin_bswap64(v);
}

// Word order of an entry's key against key: <0, 0 or >0. The first piece
// that differs decides as the bytes do (where one word has ended, its zeros
// meet a byte of the other, which is then the longer word); when all are
// the same, so are the bytes, and the shorter word is the lower.
inline int compareentry(const IndexEntry& e, const SearchKey& key) {
  for (int i = 0; i < 3; ++i) {
    const uint64_t a = bigendian64(e.key + 8 * i);
    if (a != key.piece[i]) return a < key.piece[i] ? -1 : 1;
  }
  const uint64_t a = bigendian64(e.key + 22);
  if (a != key.piece[3]) return a < key.piece[3] ? -1 : 1;
  return static_cast<int>(e.len) - static_cast<int>(key.len);
}

// n more in a 32-bit record field, stopping at its largest value as plusone
// does.
inline void addto(int32_t& field, uint32_t n) {
  const int64_t sum = int64_t{field} + n;
  field = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

void countone(int32_t n, int32_t cachelimit, int64_t& cache, int64_t& disk) {
  if (n > cachelimit) {
    ++disk;
  } else {
    ++cache;
  }
}

}  // namespace

SearchKey::SearchKey(std::string_view key) : text(key), len(static_cast<uint8_t>(key.size())) {
  uint8_t padded[30] = {};
  std::memcpy(padded, key.data(), key.size());
  for (int i = 0; i < 3; ++i) piece[i] = bigendian64(padded + 8 * i);
  piece[3] = bigendian64(padded + 22);
}

// The AVL insertion of a new word (store/avlinsert.h), step for step on the
// index, along the path the walk to it took: every readnode and writenode of
// the insertion is counted for its node, and a node written with a changed
// balance or link has them carried to its record. The recursion of the
// insertion becomes a descent along the path and a climb back up it.
class IndexInsertion final {
 public:
  IndexInsertion(NodeStore& store, WordIndex& index, const SearchKey& key, int slot)
      : store_(store), index_(index), key_(key), slot_(slot) {}

  // path[0 .. length - 1]: the nodes from root down; wentleft[k]: whether
  // the word is lower than path[k].
  void insert(int32_t& root, const int32_t* path, const bool* wentleft, int length,
              bool& grown) {
    store_.depth += length + 1;  // one insert call per node and one for the new node
    for (int k = 0; k < length; ++k) read(path[k]);
    int32_t child = newnode(above(path, length));
    grown = true;
    for (int k = length - 1; k >= 0; --k) {
      const int32_t node = path[k];
      IndexEntry& n = index_.entry(node);
      int32_t& link = wentleft[k] ? n.left : n.right;
      const bool relinked = child != link;
      link = child;
      write(node, relinked);
      int32_t top = node;  // the subtree's root after this level
      if (grown) {
        const int8_t lower = static_cast<int8_t>(wentleft[k] ? -1 : 1);
        if (n.bal == -lower) {
          n.bal = 0;
          grown = false;
          write(node);
        } else if (n.bal == 0) {
          n.bal = lower;
          write(node);
        } else if (wentleft[k]) {
          leftbalance(top, grown, above(path, k));
        } else {
          rightbalance(top, grown, above(path, k));
        }
      }
      child = top;
    }
    root = child;
  }

 private:
  void read(int32_t n) { countone(n, store_.cachelimit, store_.cachereads, store_.diskreads); }
  // One write of node n; changed: its entry changed since its record last
  // got its links and balance (a write that changes nothing is counted
  // only).
  void write(int32_t n, bool changed = true) {
    countone(n, store_.cachelimit, store_.cachewrites, store_.diskwrites);
    if (changed) index_.relink(store_, n);
  }

  // The new word's node, number nodecount + 1, counted as one write.
  int32_t newnode(WordIndex::Levels above) {
    const int32_t n = ++store_.nodecount;
    index_.push(key_.text);
    index_.levels_[static_cast<std::size_t>(n)] = index_.below(above, n);
    TWordNode node;
    std::memset(&node, 0, sizeof node);
    node.setword(key_.text);
    node.freq = 1;
    node.list = kOtherCode;
    if (slot_ != 0) node.slot(slot_) = 1;
    node.nodenum = n;
    node.left = kNoNode;
    node.right = kNoNode;
    if (n > store_.cachelimit) {
      index_.append(store_, n, node);
    } else {
      putmemorynode(store_, n, node);
    }
    return n;
  }

  // above: the levels of the node whose child root is. The paths within
  // the rotated subtree change, the others do not.
  void leftbalance(int32_t& root, bool& grown, WordIndex::Levels above) {
    IndexEntry& n = index_.entry(root);
    const int32_t p1 = n.left;
    read(p1);
    IndexEntry& a = index_.entry(p1);
    if (a.bal == -1) {
      n.left = a.right;
      a.right = root;
      n.bal = 0;
      write(root);
      root = p1;
      write(p1);
    } else {
      const int32_t p2 = a.right;
      read(p2);
      IndexEntry& b = index_.entry(p2);
      a.right = b.left;
      b.left = p1;
      n.left = b.right;
      b.right = root;
      n.bal = static_cast<int8_t>(b.bal == -1 ? 1 : 0);
      a.bal = static_cast<int8_t>(b.bal == 1 ? -1 : 0);
      write(root);
      write(p1);
      root = p2;
      write(p2);
    }
    read(root);
    index_.entry(root).bal = 0;
    write(root);
    grown = false;
    index_.relevel(root, above);
  }

  void rightbalance(int32_t& root, bool& grown, WordIndex::Levels above) {
    IndexEntry& n = index_.entry(root);
    const int32_t p1 = n.right;
    read(p1);
    IndexEntry& a = index_.entry(p1);
    if (a.bal == 1) {
      n.right = a.left;
      a.left = root;
      n.bal = 0;
      write(root);
      root = p1;
      write(p1);
    } else {
      const int32_t p2 = a.left;
      read(p2);
      IndexEntry& b = index_.entry(p2);
      a.left = b.right;
      b.right = p1;
      n.right = b.left;
      b.left = root;
      n.bal = static_cast<int8_t>(b.bal == 1 ? -1 : 0);
      a.bal = static_cast<int8_t>(b.bal == -1 ? 1 : 0);
      write(root);
      write(p1);
      root = p2;
      write(p2);
    }
    read(root);
    index_.entry(root).bal = 0;
    write(root);
    grown = false;
    index_.relevel(root, above);
  }

  // The levels of the node above path[k] (none for the root).
  WordIndex::Levels above(const int32_t* path, int k) const {
    return k > 0 ? index_.levels_[static_cast<std::size_t>(path[k - 1])] : WordIndex::Levels{0, 0};
  }

  NodeStore& store_;
  WordIndex& index_;
  const SearchKey& key_;
  const int slot_;
};

WordIndex::WordIndex(int32_t base, int32_t maxnodes, uint32_t waitinglimit, uint32_t recentwords)
    : base_(base),
      maxnodes_(std::min(maxnodes, (1 << 25) - 1)),
      waitinglimit_(std::min(waitinglimit, kAddPlaces / 2)),
      entries_(new IndexEntry[static_cast<std::size_t>(maxnodes_) + 1]),
      levels_(new Levels[static_cast<std::size_t>(maxnodes_) + 1]),
      recent_(new Recent[recentwords]()),
      recentmask_(recentwords - 1) {}

WordIndex::~WordIndex() = default;

WordIndex::Added WordIndex::add(NodeStore& store, int32_t& root, const SearchKey& key,
                                bool& grown, int slot) {
  // The place of a word: its first sixteen bytes and its length, mixed.
  uint64_t hash = key.piece[0] ^ (key.piece[1] * 0x9E3779B97F4A7C15u) ^ key.len;
  hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCDu;
  hash = (hash ^ (hash >> 33)) * 0xC4CEB9FE1A85EC53u;
  const auto place = static_cast<uint32_t>(hash ^ (hash >> 33)) & recentmask_;
  Recent& r = recent_[place];
  const bool known = r.node != 0 && r.len == key.len && r.head[0] == key.piece[0] &&
                     r.head[1] == key.piece[1] &&
                     (key.len <= 16 || compareentry(entry(r.node), key) == 0);
  if (!known) {
    int32_t path[kMaxPath];
    bool wentleft[kMaxPath];
    int length = 0;
    const int32_t n = walk(store, root, key, path, wentleft, length);
    if (n == 0) {
      if (count_ >= maxnodes_) return Added::kFull;
      IndexInsertion(store, *this, key, slot).insert(root, path, wentleft, length, grown);
      return Added::kNew;
    }
    if (r.count != 0) givecount(store, r);
    r.head[0] = key.piece[0];
    r.head[1] = key.piece[1];
    r.len = key.len;
    r.node = n;
  }
  // The walk to a word already there reads and writes every node on it.
  const Levels levels = levels_[static_cast<std::size_t>(r.node)];
  store.cachereads += levels.memory;
  store.cachewrites += levels.memory;
  store.diskreads += levels.disk;
  store.diskwrites += levels.disk;
  store.depth += levels.memory + levels.disk;
  if (r.count != 0 && (r.slot != slot || r.count == UINT32_MAX)) givecount(store, r);
  r.slot = static_cast<uint8_t>(slot);
  ++r.count;
  if (!r.listed) {
    r.listed = true;
    waitingrecent_.push_back(place);
  }
  store.waiting = true;
  grown = false;
  return Added::kFound;
}

int32_t WordIndex::walk(const NodeStore& store, int32_t root, const SearchKey& key, int32_t* path,
                        bool* wentleft, int& length) {
  for (int32_t n = root; n != kNoNode;) {
    const IndexEntry& e = entry(n);
    const int order = compareentry(e, key);
    if (order == 0) return n;
    // No AVL tree of the index's nodes is as high as a path can be long.
    if (length == kMaxPath) nodefatal(store, "addtowrdlist", n);
    path[length] = n;
    wentleft[length++] = order > 0;
    n = order > 0 ? e.left : e.right;
  }
  return 0;
}

void WordIndex::relevel(int32_t n, Levels above) {
  // Recursion no deeper than the subtree is high.
  if (n == kNoNode) return;
  const Levels here = below(above, n);
  levels_[static_cast<std::size_t>(n)] = here;
  relevel(entry(n).left, here);
  relevel(entry(n).right, here);
}

void WordIndex::push(std::string_view key) {
  IndexEntry& e = entry(++count_);
  std::memset(&e, 0, sizeof e);
  std::memcpy(e.key, key.data(), key.size());
  e.len = static_cast<uint8_t>(key.size());
  e.left = kNoNode;
  e.right = kNoNode;
}

void WordIndex::givecount(NodeStore& store, Recent& recent) {
  bump(store, recent.node, recent.slot, recent.count);
  recent.count = 0;
}

void WordIndex::bump(NodeStore& store, int32_t n, int slot, uint32_t count) {
  TWordNode* record = nullptr;
  if (n <= base_) {
    record = &memoryrecord(store, n);
  } else if (isfresh(n)) {
    record = &fresh(n);
  } else {
    record = store.overflow.keptforwrite(n - base_);
  }
  if (record != nullptr) {
    addto(record->freq, count);
    if (slot != 0) addto(record->slot(slot), count);
    return;
  }
  if (!adds_) adds_.reset(new Add[kAddPlaces]());
  const uint32_t key = static_cast<uint32_t>(n - base_) << 7 | static_cast<uint32_t>(slot);
  uint32_t at = (key * 0x9E3779B1u) >> (32 - 18);
  store.waiting = true;
  for (;;) {
    Add& add = adds_[at];
    if (add.key == key) {
      add.count += count;
      return;
    }
    if (add.key == 0) {
      add.key = key;
      add.count = count;
      if (++addcount_ >= waitinglimit_) writewaitingdisk(store);
      return;
    }
    at = (at + 1) & (kAddPlaces - 1);
  }
}

void WordIndex::relink(NodeStore& store, int32_t n) {
  if (n <= base_) {
    // Carried at the next settle, in number order, each record once.
    const auto bit = static_cast<std::size_t>(n);
    if (relinkedmemory_.size() <= bit / 64) relinkedmemory_.resize(bit / 64 + 1);
    relinkedmemory_[bit / 64] |= uint64_t{1} << (bit % 64);
    store.waiting = true;
    return;
  }
  TWordNode* record = isfresh(n) ? &fresh(n) : store.overflow.keptforwrite(n - base_);
  if (record != nullptr) {
    const IndexEntry& e = entry(n);
    record->bal = e.bal;
    record->left = e.left;
    record->right = e.right;
    return;
  }
  const auto bit = static_cast<std::size_t>(n - base_);
  if (relinked_.size() <= bit / 64) relinked_.resize(bit / 64 + 1);
  relinked_[bit / 64] |= uint64_t{1} << (bit % 64);
  relinkedany_ = true;
  store.waiting = true;
}

void WordIndex::append(NodeStore& store, int32_t n, const TWordNode& record) {
  if (freshcount_ == kFreshRecords || (freshcount_ > 0 && n != freshfirst_ + freshcount_)) {
    writefresh(store);
  }
  if (!fresh_) fresh_.reset(new TWordNode[kFreshRecords]);
  if (freshcount_ == 0) freshfirst_ = n;
  TWordNode& slot = fresh_[static_cast<std::size_t>(freshcount_++)];
  slot = record;
  slot.nodenum = n;
  ++store.diskwrites;
  store.waiting = true;
}

void WordIndex::writefresh(NodeStore& store) {
  if (freshcount_ == 0) return;
  store.overflow.write(store.treefd, freshfirst_ - base_, freshcount_, fresh_.get());
  freshcount_ = 0;
}

int32_t WordIndex::nextrelinked(int32_t from) const {
  const auto bit = static_cast<std::size_t>(from - base_);
  for (std::size_t w = bit / 64; w < relinked_.size(); ++w) {
    uint64_t bits = relinked_[w];
    if (w == bit / 64) bits &= ~uint64_t{0} << (bit % 64);
    if (bits != 0) {
      return base_ + static_cast<int32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
    }
  }
  return kNone;
}

void WordIndex::settle(NodeStore& store) {
  for (const uint32_t place : waitingrecent_) {
    Recent& r = recent_[place];
    r.listed = false;
    if (r.count != 0) givecount(store, r);
  }
  waitingrecent_.clear();
  for (std::size_t w = 0; w < relinkedmemory_.size(); ++w) {
    for (uint64_t bits = relinkedmemory_[w]; bits != 0; bits &= bits - 1) {
      const auto n = static_cast<int32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
      const IndexEntry& e = entry(n);
      TWordNode& record = memoryrecord(store, n);
      record.bal = e.bal;
      record.left = e.left;
      record.right = e.right;
    }
    relinkedmemory_[w] = 0;
  }
  writewaitingdisk(store);
  store.waiting = false;
}

void WordIndex::writewaitingdisk(NodeStore& store) {
  writefresh(store);
  if (addcount_ == 0 && !relinkedany_) return;
  // The counts in key order, which is node order.
  Add* const adds = adds_.get();
  std::size_t used = 0;
  if (adds != nullptr) {
    for (std::size_t i = 0; i < kAddPlaces; ++i) {
      if (adds[i].key == 0) continue;
      if (i != used) {
        adds[used] = adds[i];
        adds[i] = Add{};
      }
      ++used;
    }
    std::sort(adds, adds + used, [](const Add& a, const Add& b) { return a.key < b.key; });
  }
  if (!chunk_) chunk_.reset(new TWordNode[kChunkRecords]);
  auto nodeof = [this](const Add* a) { return base_ + static_cast<int32_t>(a->key >> 7); };
  const Add* add = adds;
  const Add* const addend = adds + used;
  int32_t relinked = relinkedany_ ? nextrelinked(base_ + 1) : kNone;
  for (;;) {
    int32_t first = add != addend ? nodeof(add) : kNone;
    if (relinked < first) first = relinked;
    if (first == kNone) break;
    // One chunk: the records from first to the last changed one within reach.
    const int32_t reach = first + (kChunkRecords - 1);
    int32_t last = first;
    for (const Add* a = add; a != addend && nodeof(a) <= reach; ++a) last = nodeof(a);
    for (int32_t r = relinked; r <= reach; r = nextrelinked(r + 1)) last = std::max(last, r);
    const int32_t count = last - first + 1;
    if (!store.overflow.read(store.treefd, first - base_, count, chunk_.get())) {
      throw FileError("read", kTreeName, "record " + std::to_string(last) + " is missing");
    }
    auto recordof = [&](int32_t n) -> TWordNode& {
      TWordNode& record = chunk_[static_cast<std::size_t>(n - first)];
      if (record.nodenum != n) nodefatal(store, "addtowrdlist", n);
      const IndexEntry& e = entry(n);
      record.bal = e.bal;
      record.left = e.left;
      record.right = e.right;
      return record;
    };
    for (; add != addend && nodeof(add) <= last; ++add) {
      TWordNode& record = recordof(nodeof(add));
      const int slot = static_cast<int>(add->key & 127u);
      addto(record.freq, add->count);
      if (slot != 0) addto(record.slot(slot), add->count);
    }
    for (; relinked <= last; relinked = nextrelinked(relinked + 1)) (void)recordof(relinked);
    store.overflow.write(store.treefd, first - base_, count, chunk_.get());
  }
  if (adds != nullptr) std::memset(adds, 0, used * sizeof(Add));
  addcount_ = 0;
  std::fill(relinked_.begin(), relinked_.end(), 0);
  relinkedany_ = false;
}

void settlewaiting(NodeStore& store) {
  if (store.index) {
    store.index->settle(store);
  } else {
    store.waiting = false;
  }
}

WordIndex* startindex(NodeStore& store) {
  if (store.index) {
    if (store.index->count() == store.nodecount) return store.index.get();
    releaseindex(store);
    return nullptr;
  }
  if (!store.indexing) return nullptr;
  if (store.nodecount != 0) {
    store.indexing = false;
    return nullptr;
  }
  store.index = std::make_unique<WordIndex>(store.cachelimit);
  return store.index.get();
}

std::vector<int32_t> WordIndex::inorder(const Roots& roots) {
  std::vector<int32_t> order;
  order.reserve(static_cast<std::size_t>(count_));
  std::vector<int32_t> above;  // the nodes whose left subtree is being walked
  for (int c = kFirstRoot; c <= 255; ++c) {
    int32_t n = roots[static_cast<std::size_t>(c)];
    while (n != kNoNode || !above.empty()) {
      if (n != kNoNode) {
        above.push_back(n);
        n = entry(n).left;
      } else {
        n = above.back();
        above.pop_back();
        order.push_back(n);
        n = entry(n).right;
      }
    }
  }
  return order;
}

void WordIndex::dropwaiting() {
  recent_.reset();
  waitingrecent_ = {};
  fresh_.reset();
  adds_.reset();
  relinked_ = {};
  relinkedmemory_ = {};
  chunk_.reset();
}

void releaseindex(NodeStore& store) {
  if (store.index) {
    store.index->settle(store);
    store.index->dropwaiting();
    store.wordorder = store.index->inorder(store.wordroot);
    store.index.reset();
  }
  store.indexing = false;
  store.waiting = false;
}

}  // namespace tavix

