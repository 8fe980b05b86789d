#include "store/wordtree.h"

#include <cstring>

#include "store/avlinsert.h"

namespace tavix {

void addtowrdlist(RunState& rs, int32_t& root, std::string_view word, bool& grown, bool batch) {
  // A file beyond the 64 slots of a node is still counted in freq, but in no
  // per-file slot: writing past the slots would overwrite the tree links.
  const int32_t file = batch ? 1 : rs.filecount;
  const int slot = file >= 1 && file <= kFileSlots ? static_cast<int>(file) : 0;
  const std::string_view key = cutword(word);
  auto makenode = [&](TWordNode& n) {
    std::memset(&n, 0, sizeof n);
    n.setword(key);
    n.freq = 1;
    n.list = kOtherCode;
    if (slot != 0) n.slot(slot) = 1;
    ++rs.othertypes;
    ++rs.uniquewords;
  };
  auto onequal = [slot](TWordNode& n) {
    n.freq = plusone(n.freq);
    if (slot != 0) n.slot(slot) = plusone(n.slot(slot));
    return true;
  };
  avlinsert(rs, root, key, grown, "addtowrdlist", makenode, onequal);
}

}  // namespace tavix
