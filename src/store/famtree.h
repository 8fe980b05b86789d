// The family trees and the lookups on both forests.
#ifndef TAVIX_STORE_FAMTREE_H_
#define TAVIX_STORE_FAMTREE_H_

#include <cstdint>
#include <string_view>

#include "store/nodestore.h"
#include "store/wordnode.h"

namespace tavix {

// Inserts a copy of fam into the family tree at root (AVL, keyed by
// fam.word, reads and writes as addtowrdlist). Returns false when the tree
// already holds the headword: the tree is then left as it was.
[[nodiscard]] bool addtofamlist(NodeStore& store, int32_t& root, const TWordNode& fam, bool& grown);

// Looks word (its first 30 characters) up in the word tree at root. Not
// found: found false, out.nodenum -1 (rest of out untouched). Found: out is the
// node, found is true when its list code is not 66.
void checklist(NodeStore& store, int32_t root, std::string_view word, bool& found, TWordNode& out);

// Field lookups (first 30 characters of word); 0 when the word is absent.
[[nodiscard]] int32_t lookupfreq(NodeStore& store, int32_t root, std::string_view word);
[[nodiscard]] int32_t lookupfamfreq(NodeStore& store, int32_t root, std::string_view word);
[[nodiscard]] int32_t lookuplist(NodeStore& store, int32_t root, std::string_view word);

// The root entry for word's first character (codes below 65 have no tree:
// the result is then a variable holding -1).
inline int32_t& rootfor(Roots& roots, std::string_view word) {
  static thread_local int32_t none;
  const auto c = word.empty() ? 0 : static_cast<unsigned char>(word[0]);
  if (c < kFirstRoot) {
    none = kNoNode;
    return none;
  }
  return roots[c];
}

}  // namespace tavix

#endif  // TAVIX_STORE_FAMTREE_H_
