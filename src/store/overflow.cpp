/*
 * Holds the overflow records in fixed-size blocks, keeping them in memory until the block count
 * set by the budget is used up and spilling them to the file only after that. reset derives the
 * block size and the number of places from the budget. bring maps a block number to a place
 * through placeof_, and makeroom hands out new places until capacity_ is reached, then sweeps
 * hand_ over the used flags to pick one to evict. find, forwrite, read and write all go through
 * bring, while keptforwrite and peek never bring a block in. end_ bounds every read and every
 * write-out.
 */
#include "store/overflow.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/fileops.h"

namespace tavix {

int64_t defaultmemorybudget() {
  constexpr int64_t kMost = int64_t{2} << 30;
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pagesize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pagesize <= 0) return kMost;
  // Dividing before multiplying keeps the product small: 16 GiB of pages gives 4 GiB, which kMost
  // cuts to 2 GiB.
  return std::min(kMost, static_cast<int64_t>(pages) / 4 * pagesize);
}

void OverflowRecords::reset(int64_t budget) {
  release();
  if (budget < 0) budget = defaultmemorybudget();
  const int64_t records = budget / static_cast<int64_t>(sizeof(TWordNode));
  // The budget is split into at least 64 blocks before blocks shrink: 1000 records give 1000/64 =
  // 15 records a block and 1000/15 = 66 places; 10 records give blocks of 1 record and 10 places.
  blockrecords_ = static_cast<int32_t>(std::clamp<int64_t>(records / 64, 1, kBlockRecords));
  capacity_ = static_cast<int32_t>(std::clamp<int64_t>(records / blockrecords_, 1, INT32_MAX));
}

void OverflowRecords::release() {
  std::vector<Block>().swap(blocks_);
  placeof_ = {};
  onfile_ = {};
  hand_ = 0;
  last_ = -1;
  end_ = 0;
  blockwrites_ = 0;
  blockreads_ = 0;
}

off_t OverflowRecords::byteat(int32_t b) const {
  return static_cast<off_t>(b) * static_cast<off_t>(blockbytes());
}

void OverflowRecords::writeout(int fd, Block& block) {
  if (!block.changed) return;
  // Only what lies before end(): the file ends where the records do.
  const int64_t from = byteat(block.number);
  // The last block is written short, so the file never extends past end_.
  const auto bytes = static_cast<std::size_t>(std::min<int64_t>(end_ - from, blockbytes()));
  writeat(fd, block.records.get(), bytes, from, kTreeName);
  ++blockwrites_;
  // Marks the block so that bring and peek read it back instead of zero-filling it.
  onfile_[static_cast<std::size_t>(block.number)] = true;
  block.changed = false;
}

OverflowRecords::Block& OverflowRecords::makeroom(int fd) {
  if (static_cast<int32_t>(blocks_.size()) < capacity_) {
    // emplace_back may move blocks_, which is why earlier pointers last only until the next call
    // that brings a block in.
    blocks_.emplace_back();
    blocks_.back().records.reset(new TWordNode[static_cast<std::size_t>(blockrecords_)]);
    return blocks_.back();
  }
  for (;;) {
    Block& block = blocks_[static_cast<std::size_t>(hand_)];
    hand_ = hand_ + 1 == capacity_ ? 0 : hand_ + 1;
    // A used block gets a second chance with its flag cleared, so the loop ends within two laps.
    if (block.used) {
      block.used = false;
      continue;
    }
    writeout(fd, block);
    // Dropping the mapping makes the next bring of this block read it from the file.
    placeof_[static_cast<std::size_t>(block.number)] = -1;
    block.number = -1;
    return block;
  }
}

OverflowRecords::Block& OverflowRecords::bring(int fd, int32_t b) {
  // Repeated access to the same block skips the map lookup.
  if (last_ >= 0 && blocks_[static_cast<std::size_t>(last_)].number == b) {
    Block& block = blocks_[static_cast<std::size_t>(last_)];
    block.used = true;
    return block;
  }
  if (placeof_.size() <= static_cast<std::size_t>(b)) {
    // Doubling keeps resizes rare; onfile_ is kept the same length so both can be indexed by b.
    const std::size_t size = std::max(placeof_.size() * 2, static_cast<std::size_t>(b) + 1);
    placeof_.resize(size, -1);
    onfile_.resize(size, false);
  }
  int32_t& place = placeof_[static_cast<std::size_t>(b)];
  if (place < 0) {
    Block& block = makeroom(fd);
    const auto at = static_cast<int32_t>(&block - blocks_.data());
    std::size_t got = 0;
    if (onfile_[static_cast<std::size_t>(b)]) {
      got = readat(fd, block.records.get(), blockbytes(), byteat(b), kTreeName);
      ++blockreads_;
    }
    // The tail past a short read, or a whole block never written, reads as zeros.
    std::memset(reinterpret_cast<char*>(block.records.get()) + got, 0, blockbytes() - got);
    block.number = b;
    block.changed = false;
    place = at;
  }
  last_ = place;
  Block& block = blocks_[static_cast<std::size_t>(place)];
  block.used = true;
  return block;
}

const TWordNode* OverflowRecords::find(int fd, int32_t r) {
  const int64_t last = (int64_t{r} + 1) * static_cast<int64_t>(sizeof(TWordNode));
  // A record counts as present only if its last byte lies within end_.
  if (r < 0 || last > end_) return nullptr;
  return &bring(fd, r / blockrecords_).records[static_cast<std::size_t>(r % blockrecords_)];
}

TWordNode* OverflowRecords::forwrite(int fd, int32_t r) {
  Block& block = bring(fd, r / blockrecords_);
  block.changed = true;
  end_ = std::max(end_, (int64_t{r} + 1) * static_cast<int64_t>(sizeof(TWordNode)));
  return &block.records[static_cast<std::size_t>(r % blockrecords_)];
}

TWordNode* OverflowRecords::keptforwrite(int32_t r) {
  const int64_t last = (int64_t{r} + 1) * static_cast<int64_t>(sizeof(TWordNode));
  if (r < 0 || last > end_) return nullptr;
  const auto b = static_cast<std::size_t>(r / blockrecords_);
  if (b >= placeof_.size() || placeof_[b] < 0) return nullptr;
  Block& block = blocks_[static_cast<std::size_t>(placeof_[b])];
  block.changed = true;
  return &block.records[static_cast<std::size_t>(r % blockrecords_)];
}

bool OverflowRecords::peek(int fd, int32_t r, TWordNode& dest) const {
  const int64_t last = (int64_t{r} + 1) * static_cast<int64_t>(sizeof(TWordNode));
  if (r < 0 || last > end_) return false;
  const auto b = static_cast<std::size_t>(r / blockrecords_);
  if (b < placeof_.size() && placeof_[b] >= 0) {
    dest = blocks_[static_cast<std::size_t>(placeof_[b])].records[static_cast<std::size_t>(
        r % blockrecords_)];
  } else if (b < onfile_.size() && onfile_[b]) {
    // Record r lies at r records' worth of bytes in the file, the same offset its block gives it,
    // so one record can be read alone.
    const off_t at = static_cast<off_t>(r) * static_cast<off_t>(sizeof(TWordNode));
    if (readat(fd, &dest, sizeof dest, at, kTreeName) < sizeof dest) std::memset(&dest, 0, sizeof dest);
  } else {
    std::memset(&dest, 0, sizeof dest);
  }
  return true;
}

void OverflowRecords::flush(int fd) {
  for (Block& block : blocks_) {
    if (block.number >= 0) writeout(fd, block);
  }
}

bool OverflowRecords::read(int fd, int32_t first, int32_t count, TWordNode* dest) {
  for (int32_t i = 0; i < count;) {
    const TWordNode* record = find(fd, first + i);
    if (record == nullptr) return false;
    const int32_t r = first + i;
    // A run stops at the block's end and at end_: with 64-record blocks, r = 60 and count = 10
    // give a run of 4. Because find succeeded, kept is at least 1, so the loop always advances.
    const int32_t run = std::min(count - i, blockrecords_ - r % blockrecords_);
    const int64_t kept = (end_ / static_cast<int64_t>(sizeof(TWordNode))) - r;
    const auto n = static_cast<int32_t>(std::min<int64_t>(run, kept));
    std::memcpy(dest + i, record, static_cast<std::size_t>(n) * sizeof(TWordNode));
    i += n;
  }
  return true;
}

void OverflowRecords::write(int fd, int32_t first, int32_t count, const TWordNode* src) {
  for (int32_t i = 0; i < count;) {
    const int32_t r = first + i;
    const int32_t run = std::min(count - i, blockrecords_ - r % blockrecords_);
    TWordNode* to = forwrite(fd, r);
    // end_ is raised to cover the whole run, not just its first record, so writeout includes all
    // of it.
    end_ = std::max(end_, (int64_t{r} + run) * static_cast<int64_t>(sizeof(TWordNode)));
    std::memcpy(to, src + i, static_cast<std::size_t>(run) * sizeof(TWordNode));
    i += run;
  }
}

}  // namespace tavix
