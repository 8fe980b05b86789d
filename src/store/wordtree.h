// The word trees: one AVL tree of word nodes per first-character code 65..255.
#ifndef TAVIX_STORE_WORDTREE_H_
#define TAVIX_STORE_WORDTREE_H_

#include <cstdint>
#include <string_view>

#include "store/nodestore.h"

namespace tavix {

// Counts one occurrence of word (upper case, 1..30 characters, first code
// 65..255) in the tree rooted at root, under file slot file: a new node (list
// code 66, freq 1, slot file 1) or one more in freq and in slot file. A file
// outside 1..64 counts the word in freq only (a node has 64 file slots).
// Returns true when the word was new. root may change; grown is set on every
// return. The exact sequence of node reads and writes is that of the
// recursive AVL insertion (the statistics print the counts); depth counts
// the calls; a new node adds 1 to nodecount. A word longer than 30
// characters is counted by its first 30.
// Requires: no node copy held by the caller across the call. A broken link
// is the fatal node error ("addtowrdlist").
bool addtowrdlist(NodeStore& store, int32_t& root, std::string_view word, bool& grown,
                  int32_t file);

}  // namespace tavix

#endif  // TAVIX_STORE_WORDTREE_H_
