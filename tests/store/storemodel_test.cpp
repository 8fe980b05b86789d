// The word trees against a std::map over enough distinct words to spill
// well into tree.dvp.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "store/storefixture.h"

namespace tavix {
namespace {

constexpr std::size_t kDistinct = 215000;
constexpr int kFiles = 3;

struct Counts {
  int32_t freq = 0;
  std::array<int32_t, kFiles + 1> slot{};  // slots 1..kFiles
};

// std::string orders its bytes as unsigned values, shorter first on a tie:
// the trees' word order.
using Model = std::map<std::string, Counts>;

class StoreModel : public StoreTest {
 protected:
  // Walks the tree at n in order into seen, checking every balance; returns
  // the height.
  int walk(int32_t n, std::vector<TWordNode>& seen) {
    if (n == kNoNode) return 0;
    const TWordNode node = peek(n);
    const int lh = walk(node.left, seen);
    seen.push_back(node);
    const int rh = walk(node.right, seen);
    EXPECT_EQ(node.bal, rh - lh) << "node " << n;
    EXPECT_EQ(node.nodenum, n);
    return 1 + (lh > rh ? lh : rh);
  }
};

TEST_F(StoreModel, TreesMatchAMapAcrossTheOverflow) {
  std::mt19937 rng(20240607);
  // Few letters after the first, so words share long prefixes and repeat.
  const std::string firsts = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC0\xC9\xD6\xDE";
  const std::string rest = "ABCDE\xC9Z";
  std::uniform_int_distribution<std::size_t> pickfirst(0, firsts.size() - 1);
  std::uniform_int_distribution<std::size_t> pickrest(0, rest.size() - 1);
  std::uniform_int_distribution<int> length(1, 9);
  std::uniform_int_distribution<int> longword(0, 199);
  std::uniform_int_distribution<int> file(1, kFiles);

  Model model;
  std::string word;
  while (model.size() < kDistinct) {
    const int len = longword(rng) == 0 ? 28 + length(rng) % 6 : length(rng);
    word.clear();
    word.push_back(firsts[pickfirst(rng)]);
    while (static_cast<int>(word.size()) < len) word.push_back(rest[pickrest(rng)]);
    inputfile = file(rng);
    addword(word);
    Counts& c = model[word.substr(0, kMaxWordLength)];
    ++c.freq;
    ++c.slot[static_cast<std::size_t>(inputfile)];
  }

  ASSERT_EQ(store.nodecount, static_cast<int32_t>(model.size()));
  EXPECT_EQ(newwords, store.nodecount);
  EXPECT_GT(store.diskwrites, 0);
  EXPECT_GT(store.diskreads, 0);

  std::vector<TWordNode> seen;
  seen.reserve(model.size());
  for (int c = kFirstRoot; c <= 255; ++c) walk(store.wordroot[static_cast<std::size_t>(c)], seen);
  ASSERT_EQ(seen.size(), model.size());
  // Written out, tree.dvp holds every overflow node.
  flushdisknodes(store);
  EXPECT_EQ(dir.read("tree.dvp").size(),
            static_cast<std::size_t>(store.nodecount - kCacheLimit + 1) * sizeof(TWordNode));
  auto expected = model.begin();
  for (const TWordNode& node : seen) {
    ASSERT_EQ(node.wordview(), expected->first);
    EXPECT_EQ(node.freq, expected->second.freq) << expected->first;
    for (int k = 1; k <= kFileSlots; ++k) {
      const int32_t want = k <= kFiles ? expected->second.slot[static_cast<std::size_t>(k)] : 0;
      EXPECT_EQ(node.slot(k), want) << expected->first << " slot " << k;
    }
    EXPECT_EQ(node.list, kOtherCode);
    EXPECT_EQ(node.range, 0);
    EXPECT_EQ(node.famfreq, 0);
    ++expected;
  }
}

}  // namespace
}  // namespace tavix
