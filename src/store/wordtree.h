// The word trees: one AVL tree of word nodes per first-character code 65..255.
#ifndef TAVIX_STORE_WORDTREE_H_
#define TAVIX_STORE_WORDTREE_H_

#include <cstdint>
#include <string_view>

#include "app/runstate.h"

namespace tavix {

// Counts one occurrence of word (upper case, 1..30 characters, first code
// 65..255) in the tree rooted at root: a new node (list code 66, freq 1, the
// current slot 1) or one more in freq and the current slot (filefreq slot
// rs.filecount, or slot 1 with BatchFiles on). root may change; grown is set
// on every return. The exact sequence of node reads and writes is that of the
// recursive AVL insertion (the statistics print the counts).
// batch: the BatchFiles box as it stands.
void addtowrdlist(RunState& rs, int32_t& root, std::string_view word, bool& grown, bool batch);

}  // namespace tavix

#endif  // TAVIX_STORE_WORDTREE_H_
