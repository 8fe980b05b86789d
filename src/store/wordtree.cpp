#include "store/wordtree.h"

#include <cstring>

#include "store/avlinsert.h"
#include "store/wordindex.h"

namespace tavix {

namespace {

// addtowrdlist in the records alone: the insertion of store/avlinsert.h.
[[gnu::noinline]] bool addinrecords(NodeStore& store, int32_t& root, std::string_view key,
                                    bool& grown, int slot) {
  // The trees change: the word order kept from the index may no longer be.
  store.wordorder = {};
  bool isnew = false;
  auto makenode = [&](TWordNode& n) {
    std::memset(&n, 0, sizeof n);
    n.setword(key);
    n.freq = 1;
    n.list = kOtherCode;
    if (slot != 0) n.slot(slot) = 1;
    isnew = true;
  };
  auto onequal = [slot](TWordNode& n) {
    n.freq = plusone(n.freq);
    if (slot != 0) n.slot(slot) = plusone(n.slot(slot));
    return true;
  };
  avlinsert(store, root, key, grown, "addtowrdlist", makenode, onequal);
  return isnew;
}

}  // namespace

bool addtowrdlist(NodeStore& store, int32_t& root, std::string_view word, bool& grown,
                  int32_t file) {
  // A file beyond the 64 slots of a node is still counted in freq, but in no
  // per-file slot: writing past the slots would overwrite the tree links.
  const int slot = file >= 1 && file <= kFileSlots ? static_cast<int>(file) : 0;
  const std::string_view key = cutword(word);
  if (WordIndex* index = indexfor(store)) {
    switch (index->add(store, root, SearchKey(key), grown, slot)) {
      case WordIndex::Added::kFound:
        return false;
      case WordIndex::Added::kNew:
        return true;
      case WordIndex::Added::kFull:
        releaseindex(store);
        break;
    }
  }
  return addinrecords(store, root, key, grown, slot);
}

}  // namespace tavix
