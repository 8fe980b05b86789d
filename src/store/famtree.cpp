#include "store/famtree.h"

#include "store/avlinsert.h"
#include "store/nodestore.h"

namespace tavix {
namespace {

constexpr const char* kLookup = "checklist";

// The walk shared by the lookups: the node of word in the tree at root,
// or nullptr when the walk ends at -1. The node is good until the store is
// next written; spare holds it when it comes from tree.dvp.
const TWordNode* findnode(NodeStore& store, int32_t root, std::string_view word,
                          TWordNode& spare) {
  const std::string_view key = cutword(word);
  const int32_t deepest = maxtreeheight(store.nodecount);
  int32_t level = 0;
  for (int32_t at = root; at != kNoNode;) {
    if (++level > deepest) nodefatal(store, kLookup, at);  // a cycle of links
    const TWordNode& n = viewnode(store, at, spare, kLookup);
    const int order = comparewords(n.wordview(), key);
    if (order == 0) return &n;
    at = order > 0 ? n.left : n.right;
  }
  return nullptr;
}

}  // namespace

bool addtofamlist(NodeStore& store, int32_t& root, const TWordNode& fam, bool& grown) {
  const std::string_view key = cutword(fam.wordview());
  auto makenode = [&fam, &key](TWordNode& n) {
    n = fam;
    n.word[0] = static_cast<uint8_t>(key.size());
  };
  bool added = true;
  auto onequal = [&added](TWordNode&) {
    added = false;
    return false;
  };
  avlinsert(store, root, key, grown, "addtofamlist", makenode, onequal);
  return added;
}

void checklist(NodeStore& store, int32_t root, std::string_view word, bool& found, TWordNode& out) {
  // The descent reads one node per level, like a recursive walk would.
  TWordNode spare;
  const TWordNode* n = findnode(store, root, word, spare);
  if (n == nullptr) {
    found = false;
    out.nodenum = kNoNode;
    return;
  }
  out = *n;
  found = n->list != kOtherCode;
}

int32_t lookupfreq(NodeStore& store, int32_t root, std::string_view word) {
  TWordNode spare;
  const TWordNode* n = findnode(store, root, word, spare);
  return n != nullptr ? n->freq : 0;
}

int32_t lookupfamfreq(NodeStore& store, int32_t root, std::string_view word) {
  TWordNode spare;
  const TWordNode* n = findnode(store, root, word, spare);
  return n != nullptr ? n->famfreq : 0;
}

int32_t lookuplist(NodeStore& store, int32_t root, std::string_view word) {
  TWordNode spare;
  const TWordNode* n = findnode(store, root, word, spare);
  return n != nullptr ? n->list : 0;
}

}  // namespace tavix
