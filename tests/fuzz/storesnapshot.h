// A store holding a few words, made once and put back as it was before every
// input: a fresh store (storereset) fills a whole memory page and makes
// tree.dvp anew, which would cost a fuzz target more than its input.
#ifndef TAVIX_TESTS_FUZZ_STORESNAPSHOT_H_
#define TAVIX_TESTS_FUZZ_STORESNAPSHOT_H_

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "base/runcounters.h"
#include "store/famtree.h"
#include "store/nodestore.h"
#include "store/wordtree.h"

namespace tavix {

class StoreSnapshot final {
 public:
  // Resets store and counts each of words once in file 1, as the scan does
  // (othertypes one more per new word), then keeps what the store holds.
  StoreSnapshot(NodeStore& store, std::initializer_list<const char*> words) : store_(store) {
    storereset(store_);
    store_.indexing = false;  // a few words: the index of a long scan would cost more than all
    for (const char* w : words) {
      store_.depth = 0;
      if (addtowrdlist(store_, rootfor(store_.wordroot, w), w, store_.wordgrown, 1)) ++othertypes_;
    }
    nodecount_ = store_.nodecount;
    wordroot_ = store_.wordroot;
    famroot_ = store_.famroot;
    wordgrown_ = store_.wordgrown;
    famgrown_ = store_.famgrown;
    records_.assign(&store_.pages[0][0], &store_.pages[0][0] + nodecount_ + 1);
  }

  // Puts the store back as it was made, and counters to what its words
  // count: as a new StoreSnapshot would leave them. An input whose nodes
  // went past the first memory page gets a fresh store first.
  void restore(RunCounters& counters) {
    counters = RunCounters{};
    counters.othertypes = othertypes_;
    if (store_.toppage != 0 || store_.nodecount + 1 >= kPageNodes || store_.index) {
      storereset(store_);
      store_.indexing = false;
    } else {
      for (int32_t n = nodecount_ + 1; n <= store_.nodecount + 1; ++n) {
        store_.pages[0][static_cast<std::size_t>(n)] = store_.blanknode;
      }
    }
    std::copy(records_.begin(), records_.end(), &store_.pages[0][0]);
    store_.nodecount = nodecount_;
    store_.wordroot = wordroot_;
    store_.famroot = famroot_;
    store_.depth = 0;
    store_.wordgrown = wordgrown_;
    store_.famgrown = famgrown_;
    store_.wordorder.clear();
  }

 private:
  NodeStore& store_;
  int64_t othertypes_ = 0;
  int32_t nodecount_ = 0;
  Roots wordroot_{};
  Roots famroot_{};
  bool wordgrown_ = false;
  bool famgrown_ = false;
  std::vector<TWordNode> records_;
};

}  // namespace tavix

#endif  // TAVIX_TESTS_FUZZ_STORESNAPSHOT_H_
