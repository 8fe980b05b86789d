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

// The chunks of tree.dvp records read lately, so that a walk or a sort that
// goes along the file reads it a chunk at a time, not a record at a time.
class DiskChunks final {
 public:
  static constexpr int32_t kRecords = 64;  // records of a chunk
  static constexpr int kKept = 32;         // chunks kept

  // Node n's record: in its chunk when that is kept, or read with its chunk
  // when a read lately was near it (a walk along the file); otherwise read
  // alone into spare. nullptr when n was never written.
  const TWordNode* find(NodeStore& store, int32_t n, TWordNode& spare) {
    Chunk* chunk = kept(store, n);
    const bool near = isnear(n);
    recent_[recentat_++ % kRecent] = n;
    if (chunk == nullptr && !near) {
      const off_t at = static_cast<off_t>(recordof(store, n)) * static_cast<off_t>(sizeof(TWordNode));
      if (readat(store.treefd, &spare, sizeof spare, at, kTreeName) < sizeof spare) return nullptr;
      return &spare;
    }
    if (chunk == nullptr) chunk = &load(store, n);
    const int32_t r = recordof(store, n);
    if ((chunk->valid >> (r % kRecords) & 1u) == 0) return nullptr;
    return &chunk->records[r % kRecords];
  }
  // Node n's record to be written, when its chunk is kept (nullptr if not).
  TWordNode* forwrite(NodeStore& store, int32_t n) {
    Chunk* chunk = kept(store, n);
    if (chunk == nullptr) return nullptr;
    const int32_t r = recordof(store, n);
    chunk->valid |= uint64_t{1} << (r % kRecords);
    chunk->dirty = true;
    return &chunk->records[r % kRecords];
  }
  void flush(NodeStore& store) {
    for (Chunk& chunk : chunks_) writeback(store, chunk);
  }
  // Node n's record when its chunk is kept and holds it; nullptr otherwise
  // (the file holds it then). Reads only.
  const TWordNode* keptrecord(const NodeStore& store, int32_t n) const {
    const int32_t r = recordof(store, n);
    for (const Chunk& chunk : chunks_) {
      if (chunk.number == r / kRecords && (chunk.valid >> (r % kRecords) & 1u) != 0) {
        return &chunk.records[r % kRecords];
      }
    }
    return nullptr;
  }

 private:
  struct Chunk {
    int32_t number = -1;  // records number * kRecords and on; -1 for none
    bool dirty = false;   // changed since it was read
    uint64_t valid = 0;   // bit i: record i is in the file or written here
    uint64_t used = 0;    // when it was last used
    TWordNode records[kRecords];
  };

  static int32_t recordof(const NodeStore& store, int32_t n) { return n - store.cachelimit; }

  // Whether one of the last reads was within a quarter of a chunk of n: a
  // chunk read pays when it serves a few records at least.
  bool isnear(int32_t n) const {
    for (const int32_t r : recent_) {
      if (r - n < kNear && n - r < kNear) return true;
    }
    return false;
  }

  Chunk* kept(const NodeStore& store, int32_t n) {
    const int32_t number = recordof(store, n) / kRecords;
    if (last_ != nullptr && last_->number == number) {
      last_->used = ++clock_;
      return last_;
    }
    for (Chunk& chunk : chunks_) {
      if (chunk.number == number) {
        chunk.used = ++clock_;
        last_ = &chunk;
        return &chunk;
      }
    }
    return nullptr;
  }

  Chunk& load(NodeStore& store, int32_t n) {
    Chunk* oldest = &chunks_[0];
    for (Chunk& chunk : chunks_) {
      if (chunk.used < oldest->used) oldest = &chunk;
    }
    writeback(store, *oldest);
    oldest->number = -1;
    const int32_t number = recordof(store, n) / kRecords;
    const off_t at = static_cast<off_t>(number) * kRecords * static_cast<off_t>(sizeof(TWordNode));
    const std::size_t got =
        readat(store.treefd, oldest->records, sizeof oldest->records, at, kTreeName) /
        sizeof(TWordNode);
    oldest->valid = got >= kRecords ? ~uint64_t{0} : (uint64_t{1} << got) - 1;
    oldest->valid &= number == 0 ? ~uint64_t{1} : ~uint64_t{0};  // record 0 is no node
    oldest->number = number;
    oldest->dirty = false;
    oldest->used = ++clock_;
    last_ = oldest;
    return *oldest;
  }

  // Writes the chunk's records back, each run of records in the file or
  // written here in one go.
  static void writeback(NodeStore& store, Chunk& chunk) {
    if (chunk.number < 0 || !chunk.dirty) return;
    for (int first = 0; first < kRecords;) {
      if ((chunk.valid >> first & 1u) == 0) {
        ++first;
        continue;
      }
      int end = first;
      while (end < kRecords && (chunk.valid >> end & 1u) != 0) ++end;
      const off_t at = (static_cast<off_t>(chunk.number) * kRecords + first) *
                       static_cast<off_t>(sizeof(TWordNode));
      writeat(store.treefd, &chunk.records[first],
              static_cast<std::size_t>(end - first) * sizeof(TWordNode), at, kTreeName);
      first = end;
    }
    chunk.dirty = false;
  }

  static constexpr int kRecent = 4;
  static constexpr int32_t kNear = kRecords / 4;

  Chunk chunks_[kKept];
  Chunk* last_ = nullptr;  // the chunk used last
  uint64_t clock_ = 0;
  int32_t recent_[kRecent] = {INT32_MIN / 2, INT32_MIN / 2, INT32_MIN / 2, INT32_MIN / 2};
  unsigned recentat_ = 0;  // where the next read goes in recent_
};

namespace {

// Byte offset of node n (> cachelimit) in tree.dvp.
off_t diskoffset(const NodeStore& store, int32_t n) {
  return static_cast<off_t>(static_cast<int64_t>(n) - store.cachelimit) *
         static_cast<off_t>(sizeof(TWordNode));
}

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

void storereset(NodeStore& store) {
  store.wordorder = {};
  store.chunks.reset();
  store.index.reset();
  store.indexing = true;
  store.waiting = false;
  closetreefd(store);
  store.treefd = createscratch(kTreeName);
  store.treeopen = true;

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
  auto badlink = [&store](int32_t link) {
    return link != kNoNode && (link < 1 || link > store.nodecount);
  };
  return record.nodenum == n && !badlink(record.left) && !badlink(record.right) &&
         record.bal >= -1 && record.bal <= 1 && record.word[0] <= kMaxWordLength;
}

}  // namespace

void readdisknode(NodeStore& store, int32_t n, TWordNode& dest, const char* whereami) {
  readdisknodes(store, n, 1, &dest, whereami);
}

void readdisknodes(NodeStore& store, int32_t first, int32_t count, TWordNode* dest,
                   const char* whereami) {
  const int32_t last = first + (count - 1);
  if (last > store.nodecount) nodefatal(store, whereami, std::max(first, store.nodecount + 1));
  if (store.waiting) settlewaiting(store);
  if (store.index) {
    // The index writes tree.dvp itself: nothing is kept meanwhile.
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(TWordNode);
    if (readat(store.treefd, dest, bytes, diskoffset(store, first), kTreeName) < bytes) {
      throw FileError("read", kTreeName, "record " + std::to_string(last) + " is missing");
    }
  } else {
    if (!store.chunks) store.chunks = std::make_unique<DiskChunks>();
    for (int32_t i = 0; i < count; ++i) {
      const TWordNode* record = store.chunks->find(store, first + i, dest[i]);
      if (record == nullptr) {
        throw FileError("read", kTreeName, "record " + std::to_string(first + i) + " is missing");
      }
      if (record != &dest[i]) dest[i] = *record;
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!isnodeof(store, dest[i], first + i)) nodefatal(store, whereami, first + i);
  }
  store.diskreads += count;
}

void peeknode(const NodeStore& store, int32_t n, TWordNode& dest) {
  if (n < 1 || n > store.nodecount || store.waiting) nodefatal(store, "peeknode", n);
  if (n > store.cachelimit) {
    // A chunk the store keeps may hold changes not yet in the file.
    if (const TWordNode* kept = store.chunks ? store.chunks->keptrecord(store, n) : nullptr) {
      dest = *kept;
      return;
    }
    if (readat(store.treefd, &dest, sizeof dest, diskoffset(store, n), kTreeName) < sizeof dest) {
      throw FileError("read", kTreeName, "record " + std::to_string(n) + " is missing");
    }
    return;
  }
  const int32_t p = n / kPageNodes;
  if (p > store.toppage || p >= static_cast<int32_t>(store.pages.size()) ||
      !store.pages[static_cast<std::size_t>(p)]) {
    nodefatal(store, "peeknode", n);
  }
  std::memcpy(&dest, &store.pages[static_cast<std::size_t>(p)][n % kPageNodes], sizeof dest);
}

const TWordNode& viewdisknode(NodeStore& store, int32_t n, TWordNode& spare,
                              const char* whereami) {
  if (store.index || n > store.nodecount) {
    readdisknode(store, n, spare, whereami);
    return spare;
  }
  if (!store.chunks) store.chunks = std::make_unique<DiskChunks>();
  const TWordNode* record = store.chunks->find(store, n, spare);
  if (record == nullptr) {
    throw FileError("read", kTreeName, "record " + std::to_string(n) + " is missing");
  }
  if (!isnodeof(store, *record, n)) nodefatal(store, whereami, n);
  ++store.diskreads;
  return *record;
}

const TWordNode& lookatnode(NodeStore& store, int32_t n, TWordNode& spare, const char* whereami) {
  const int64_t cachereads = store.cachereads;
  const int64_t diskreads = store.diskreads;
  const TWordNode& node = viewnode(store, n, spare, whereami);
  store.cachereads = cachereads;
  store.diskreads = diskreads;
  return node;
}

void flushdisknodes(NodeStore& store) {
  if (store.chunks) store.chunks->flush(store);
}

void writedisknode(NodeStore& store, int32_t n, const TWordNode& node) {
  if (store.waiting) settlewaiting(store);
  TWordNode* kept = !store.index && store.chunks ? store.chunks->forwrite(store, n) : nullptr;
  TWordNode copy;
  TWordNode& record = kept != nullptr ? *kept : copy;
  std::memcpy(&record, &node, sizeof record);
  record.nodenum = n;
  if (kept == nullptr) writeat(store.treefd, &copy, sizeof copy, diskoffset(store, n), kTreeName);
  ++store.diskwrites;
}

void allocatepage(NodeStore& store, int32_t p) {
  if (store.pages.size() < static_cast<std::size_t>(p) + 1)
    store.pages.resize(static_cast<std::size_t>(p) + 1);
  auto& page = store.pages[static_cast<std::size_t>(p)];
  if (!page) {
    page.reset(new TWordNode[kPageRecords]);
    for (int32_t s = 0; s < kPageRecords; ++s) page[static_cast<std::size_t>(s)] = store.blanknode;
  }
  if (p > store.toppage) store.toppage = p;
}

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
  store.chunks.reset();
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
  removefile(kTreeName);
}

}  // namespace tavix
