// The overflow records against a plain model (a map of record number to
// bytes), at budgets from the default down to the smallest, where blocks go
// to tree.dvp and come back all the time.
#include "store/overflow.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <random>
#include <string>

#include "base/fileerror.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// Zeroes the whole node first so that byte comparisons also match in any padding; freq carries the
// step that wrote the record.
TWordNode recordof(int32_t r, uint32_t stamp) {
  TWordNode node;
  std::memset(&node, 0, sizeof node);
  node.nodenum = r;
  node.freq = static_cast<int32_t>(stamp);
  node.setword("R" + std::to_string(r));
  return node;
}

std::string bytesof(const TWordNode& node) {
  return std::string(reinterpret_cast<const char*>(&node), sizeof node);
}

struct BudgetCase {
  const char* name;
  int64_t budget;
  int32_t blockrecords;  // expected
  int32_t blockskept;    // expected; 0: not checked
};

void PrintTo(const BudgetCase& c, std::ostream* os) { *os << c.name; }

class OverflowAgainstModel : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(OverflowAgainstModel, ReadsBackEveryRecordAsWritten) {
  const BudgetCase& c = GetParam();
  TempDir dir;
  // The file starts empty on every run, so the file size after the flush reflects only this run.
  const int fd = ::open((dir.path() + "tree.dvp").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  OverflowRecords records;
  // A budget of -1 selects the default; 0 gives one block of one record.
  records.reset(c.budget);
  EXPECT_EQ(records.blockrecords(), c.blockrecords);
  if (c.blockskept != 0) {
    EXPECT_EQ(records.blockskept(), c.blockskept);
  }

  std::map<int32_t, std::string> model;
  int32_t end = 0;  // records 0..end-1 lie before end()
  // A fixed seed makes every failure reproducible with the same sequence of steps.
  std::mt19937 rng(11);
  TWordNode run[40];
  for (uint32_t step = 1; step <= 20000; ++step) {
    // Of ten outcomes: 0–5 write one record, 6 writes a run of up to 40, 7 changes a kept record,
    // 8 finds and 9 peeks.
    const auto what = static_cast<uint32_t>(rng() % 10);
    // Mostly new records at the end, as nodes are made; the rest anywhere.
    const int32_t r = what < 4 ? end + static_cast<int32_t>(rng() % 3)
                               : static_cast<int32_t>(rng() % static_cast<uint32_t>(end + 1));
    if (what < 6) {
      *records.forwrite(fd, r) = recordof(r, step);
      model[r] = bytesof(recordof(r, step));
    } else if (what < 7) {
      const int32_t count = 1 + static_cast<int32_t>(rng() % 40);
      for (int32_t i = 0; i < count; ++i) {
        run[i] = recordof(r + i, step);
        model[r + i] = bytesof(run[i]);
      }
      records.write(fd, r, count, run);
    } else if (what < 8) {
      TWordNode* kept = records.keptforwrite(r);
      // keptforwrite can return null, and then neither the records nor the model change.
      if (kept != nullptr) {
        kept->freq = static_cast<int32_t>(step);
        model[r] = bytesof(*kept);
      }
    } else if (what < 9) {
      const TWordNode* found = records.find(fd, r);
      // find must return null exactly when the record lies at or past end.
      ASSERT_EQ(found == nullptr, r >= end) << "record " << r;
      if (found != nullptr) {
        const auto m = model.find(r);
        // A record below end that was never written reads back as zeros.
        EXPECT_EQ(bytesof(*found), m == model.end() ? std::string(sizeof(TWordNode), '\0')
                                                     : m->second)
            << "record " << r << " step " << step;
      }
    } else {
      TWordNode peeked;
      ASSERT_EQ(records.peek(fd, r, peeked), r < end);
      if (r < end && model.count(r) != 0) {
        EXPECT_EQ(bytesof(peeked), model[r]) << "record " << r;
      }
    }
    // end is one past the highest record written, and records.end() must equal that count times
    // 316 bytes after every step.
    if (!model.empty()) end = std::max(end, model.rbegin()->first + 1);
    ASSERT_EQ(records.end(), int64_t{end} * static_cast<int64_t>(sizeof(TWordNode)));
  }
  // Everything read back in runs, and the file holds it all after a flush.
  for (int32_t r = 0; r < end; r += 40) {
    const int32_t count = std::min(40, end - r);
    ASSERT_TRUE(records.read(fd, r, count, run));
    for (int32_t i = 0; i < count; ++i) {
      if (model.count(r + i) != 0) {
        EXPECT_EQ(bytesof(run[i]), model[r + i]) << "record " << r + i;
      }
    }
  }
  // A run that crosses end must fail, even though its first record exists.
  EXPECT_FALSE(records.read(fd, end - 1, 2, run));
  records.flush(fd);
  const std::string file = dir.read("tree.dvp");
  ASSERT_EQ(static_cast<int64_t>(file.size()), records.end());
  for (const auto& [r, bytes] : model) {
    EXPECT_EQ(file.substr(static_cast<std::size_t>(r) * sizeof(TWordNode), sizeof(TWordNode)), bytes);
  }
  // At the default budget everything stays in memory; any smaller budget must read blocks back
  // from the file.
  if (c.budget < 0) {
    // All of it fitted: the file was written once, at the flush.
    EXPECT_EQ(records.blockreads(), 0);
  } else {
    EXPECT_GT(records.blockreads(), 0);
  }
  ::close(fd);
}

// For example, 200 * 316 gives blocks of 3 records with 66 kept (198 records); 5 * 316 gives 5
// one-record blocks.
INSTANTIATE_TEST_SUITE_P(
    Budgets, OverflowAgainstModel,
    ::testing::Values(BudgetCase{"Default", -1, OverflowRecords::kBlockRecords, 0},
                      BudgetCase{"SixtyFourBlocks", 64 * 64 * 316, 64, 64},
                      BudgetCase{"SmallerBlocks", 200 * 316, 3, 66},
                      BudgetCase{"FiveRecords", 5 * 316, 1, 5},
                      BudgetCase{"Smallest", 0, 1, 1}),
    [](const ::testing::TestParamInfo<BudgetCase>& row) { return std::string(row.param.name); });

// The default budget must be positive, at most 2 GiB, and at most a quarter of physical memory
// plus 4096 bytes when sysconf can report it.
TEST(OverflowRecords, DefaultBudgetIsAQuarterOfTheMemoryAtMostTwoGigabytes) {
  const int64_t budget = defaultmemorybudget();
  EXPECT_GT(budget, 0);
  EXPECT_LE(budget, int64_t{2} << 30);
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  if (pages > 0) {
    EXPECT_LE(budget, static_cast<int64_t>(pages) * ::sysconf(_SC_PAGESIZE) / 4 + 4096);
  }
}

// With budget 0 only one record stays in memory, so the second forwrite must write record 0 to the
// invalid descriptor.
TEST(OverflowRecords, AFailingFileIsAFileError) {
  OverflowRecords records;
  records.reset(0);
  *records.forwrite(-1, 0) = recordof(0, 1);  // in memory: no file needed yet
  try {
    (void)records.forwrite(-1, 1);  // makes room: record 0 goes to the file
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.op(), "write");
    EXPECT_EQ(e.name(), "tree.dvp");
  }
}

}  // namespace
}  // namespace tavix
