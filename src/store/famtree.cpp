#include "store/famtree.h"

#include "store/avlinsert.h"
#include "store/nodestore.h"

namespace tavix {
namespace {

constexpr const char* kLookup = "checklist";

// The walk shared by the lookups: the node of word in the tree at root, read
// into n. Returns false when the walk ends at -1.
bool findnode(NodeStore& store, int32_t root, std::string_view word, TWordNode& n) {
  const std::string_view key = cutword(word);
  for (int32_t at = root; at != kNoNode;) {
    readnode(store, at, n, kLookup);
    const int order = comparewords(n.wordview(), key);
    if (order == 0) return true;
    at = order > 0 ? n.left : n.right;
  }
  return false;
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
  TWordNode n;
  if (!findnode(store, root, word, n)) {
    found = false;
    out.nodenum = kNoNode;
    return;
  }
  out = n;
  found = n.list != kOtherCode;
}

int32_t lookupfreq(NodeStore& store, int32_t root, std::string_view word) {
  TWordNode n;
  return findnode(store, root, word, n) ? n.freq : 0;
}

int32_t lookupfamfreq(NodeStore& store, int32_t root, std::string_view word) {
  TWordNode n;
  return findnode(store, root, word, n) ? n.famfreq : 0;
}

int32_t lookuplist(NodeStore& store, int32_t root, std::string_view word) {
  TWordNode n;
  return findnode(store, root, word, n) ? n.list : 0;
}

}  // namespace tavix
