// The records of tree.dvp, kept in memory up to a budget.
//
// The overflow records (node numbers above the store's cachelimit) are held
// in blocks of consecutive records: block b holds records b * blockrecords()
// and on, at the byte offsets tree.dvp gives them. While the blocks fit the
// budget they all stay in memory and the file is never read or written;
// past it, the block used longest ago goes to tree.dvp (one write of the
// whole block, when it was changed) to make room, and a block needed again
// is read back in one read. Nothing here counts transfers: the store counts
// its node reads and writes as they are asked for, wherever the record lies.
//
// The records written so far end at end() bytes, as the file would: a read
// past it comes back short, and a record within it that was never written
// reads as zeros.
#ifndef TAVIX_STORE_OVERFLOW_H_
#define TAVIX_STORE_OVERFLOW_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "store/wordnode.h"

namespace tavix {

// The default budget: a quarter of the machine's memory, at most 2 GB (and
// 2 GB when the machine does not say).
[[nodiscard]] int64_t defaultmemorybudget();

class OverflowRecords final {
 public:
  // Records of a block for budgets of 64 blocks and more.
  static constexpr int32_t kBlockRecords = 64;

  OverflowRecords() = default;
  OverflowRecords(const OverflowRecords&) = delete;
  OverflowRecords& operator=(const OverflowRecords&) = delete;

  // Forgets every record and gives the memory back; from now on blocks are
  // kept in budget bytes (below 0: the default budget). A budget under 64
  // blocks of 64 records takes smaller blocks, down to one record, so that
  // even the smallest keeps a few blocks; one block is always kept.
  void reset(int64_t budget);
  // Gives the memory back and forgets every record.
  void release();

  [[nodiscard]] int32_t blockrecords() const { return blockrecords_; }
  // The most blocks kept in memory.
  [[nodiscard]] int32_t blockskept() const { return capacity_; }
  // Bytes up to the end of the last record written.
  [[nodiscard]] int64_t end() const { return end_; }
  // Blocks written to tree.dvp and read from it since the reset.
  [[nodiscard]] int64_t blockwrites() const { return blockwrites_; }
  [[nodiscard]] int64_t blockreads() const { return blockreads_; }

  // Record r, made ready in memory (read back from fd when it went there):
  // nullptr when it lies past end(). Good until the next call that may
  // bring another block in. Throws FileError when fd cannot be read or
  // written to make room.
  const TWordNode* find(int fd, int32_t r);
  // Record r to be changed, in memory (read back from fd when it went
  // there); end() grows to take it in. Good as find's pointer is.
  TWordNode* forwrite(int fd, int32_t r);
  // Record r to be changed when its block is in memory (nullptr if not, or
  // past end()). Brings nothing in and moves nothing.
  [[nodiscard]] TWordNode* keptforwrite(int32_t r);
  // Copies record r into dest without changing what is kept: from memory,
  // or read from fd. False when r lies past end(). Throws FileError.
  bool peek(int fd, int32_t r, TWordNode& dest) const;
  // The records first .. first + count - 1 copied out, or written from src
  // (end() grows to take them in), a block at a time. read returns false,
  // having copied what lies before end(), when the last one lies past it.
  bool read(int fd, int32_t first, int32_t count, TWordNode* dest);
  void write(int fd, int32_t first, int32_t count, const TWordNode* src);
  // Writes every changed block to fd, so that the file holds every record;
  // they stay in memory too. Throws FileError.
  void flush(int fd);

 private:
  struct Block {
    std::unique_ptr<TWordNode[]> records;
    int32_t number = -1;  // block number; -1 for a free place
    bool changed = false;  // differs from tree.dvp
    bool used = false;     // used since the hand last passed
  };

  // The place of block b in memory, brought in when it is not there.
  Block& bring(int fd, int32_t b);
  // A place for another block: a new one while under the budget, else the
  // block the hand finds unused longest, written to fd when changed.
  Block& makeroom(int fd);
  void writeout(int fd, Block& block);
  [[nodiscard]] off_t byteat(int32_t b) const;
  [[nodiscard]] std::size_t blockbytes() const {
    return static_cast<std::size_t>(blockrecords_) * sizeof(TWordNode);
  }

  int32_t blockrecords_ = kBlockRecords;
  int32_t capacity_ = 1;
  std::vector<Block> blocks_;     // the places, at most capacity_
  std::vector<int32_t> placeof_;  // place of block b in blocks_; -1 when not in memory
  std::vector<bool> onfile_;      // block b was written to tree.dvp
  int32_t hand_ = 0;              // where the search for room goes on
  int32_t last_ = -1;             // the place found last
  int64_t end_ = 0;
  int64_t blockwrites_ = 0;
  int64_t blockreads_ = 0;
};

}  // namespace tavix

#endif  // TAVIX_STORE_OVERFLOW_H_
