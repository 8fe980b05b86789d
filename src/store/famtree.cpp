#include "store/famtree.h"

#include "app/progresslog.h"
#include "store/avlinsert.h"
#include "store/nodestore.h"

namespace tavix {
namespace {

constexpr const char* kLookup = "checklist";

// The walk shared by the lookups: the node of word in the tree at root, read
// into n. Returns false when the walk ends at -1.
bool findnode(RunState& rs, int32_t root, std::string_view word, TWordNode& n) {
  const std::string_view key = cutword(word);
  for (int32_t at = root; at != kNoNode;) {
    readnode(rs, at, n, kLookup);
    const int order = comparewords(n.wordview(), key);
    if (order == 0) return true;
    at = order > 0 ? n.left : n.right;
  }
  return false;
}

}  // namespace

void addtofamlist(RunState& rs, int32_t& root, const TWordNode& fam, bool& grown) {
  const std::string_view key = cutword(fam.wordview());
  auto makenode = [&fam, &key](TWordNode& n) {
    n = fam;
    n.word[0] = static_cast<uint8_t>(key.size());
  };
  auto onequal = [&rs](TWordNode&) {
    logline(rs, "ERROR", "Serious Error in Add to Fam List!", 1);
    return false;
  };
  avlinsert(rs, root, key, grown, "addtofamlist", makenode, onequal);
}

void checklist(RunState& rs, int32_t root, std::string_view word, bool& found, TWordNode& out) {
  // The descent reads one node per level, like a recursive walk would.
  TWordNode n;
  if (!findnode(rs, root, word, n)) {
    found = false;
    out.nodenum = kNoNode;
    return;
  }
  out = n;
  found = n.list != kOtherCode;
}

int32_t lookupfreq(RunState& rs, int32_t root, std::string_view word) {
  TWordNode n;
  return findnode(rs, root, word, n) ? n.freq : 0;
}

int32_t lookupfamfreq(RunState& rs, int32_t root, std::string_view word) {
  TWordNode n;
  return findnode(rs, root, word, n) ? n.famfreq : 0;
}

int32_t lookuplist(RunState& rs, int32_t root, std::string_view word) {
  TWordNode n;
  return findnode(rs, root, word, n) ? n.list : 0;
}

}  // namespace tavix
