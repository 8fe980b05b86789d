// The AVL insertion shared by the word trees and the family trees: one node
// copy per level, every change written back with writenode, the node reads
// and writes in the order whose counts the statistics print.
#ifndef TAVIX_STORE_AVLINSERT_H_
#define TAVIX_STORE_AVLINSERT_H_

#include <cstdint>
#include <string_view>

#include "store/nodestore.h"
#include "store/wordnode.h"

namespace tavix {

// x + 1 in a 32-bit record field: a count stops at 2147483647, the most the
// field holds, rather than wrapping to a negative one.
[[nodiscard]] inline int32_t plusone(int32_t x) { return x == INT32_MAX ? x : x + 1; }

// Left rebalance of the node held in n (number root), whose left subtree is
// two levels higher than its right one: a single or double rotation, then the
// new subtree root is read again, its balance set to 0 and written. root
// becomes the new subtree root; grown := false.
inline void leftbalance(NodeStore& store, int32_t& root, TWordNode& n, bool& grown,
                        const char* whereami) {
  const int32_t p1 = n.left;
  TWordNode a;
  readnode(store, p1, a, whereami);
  if (a.bal == -1) {
    n.left = a.right;
    a.right = root;
    n.bal = 0;
    writenode(store, root, n);
    root = p1;
    writenode(store, p1, a);
  } else {
    const int32_t p2 = a.right;
    TWordNode b;
    readnode(store, p2, b, whereami);
    a.right = b.left;
    b.left = p1;
    n.left = b.right;
    b.right = root;
    n.bal = static_cast<int8_t>(b.bal == -1 ? 1 : 0);
    a.bal = static_cast<int8_t>(b.bal == 1 ? -1 : 0);
    writenode(store, root, n);
    writenode(store, p1, a);
    root = p2;
    writenode(store, p2, b);
  }
  readnode(store, root, n, whereami);
  n.bal = 0;
  writenode(store, root, n);
  grown = false;
}

// The mirror of leftbalance for a right subtree two levels higher.
inline void rightbalance(NodeStore& store, int32_t& root, TWordNode& n, bool& grown,
                         const char* whereami) {
  const int32_t p1 = n.right;
  TWordNode a;
  readnode(store, p1, a, whereami);
  if (a.bal == 1) {
    n.right = a.left;
    a.left = root;
    n.bal = 0;
    writenode(store, root, n);
    root = p1;
    writenode(store, p1, a);
  } else {
    const int32_t p2 = a.left;
    TWordNode b;
    readnode(store, p2, b, whereami);
    a.left = b.right;
    b.right = p1;
    n.right = b.left;
    b.left = root;
    n.bal = static_cast<int8_t>(b.bal == 1 ? -1 : 0);
    a.bal = static_cast<int8_t>(b.bal == -1 ? 1 : 0);
    writenode(store, root, n);
    writenode(store, p1, a);
    root = p2;
    writenode(store, p2, b);
  }
  readnode(store, root, n, whereami);
  n.bal = 0;
  writenode(store, root, n);
  grown = false;
}

// Inserts key into the tree at root (recursively; depth counts the calls).
// A new entry: nodecount + 1 becomes its number, makenode(n) fills the copy n
// and does the counting of a new entry (any nodenum, bal, left and right it
// sets are overwritten), grown := true, and the node is written. An equal
// key: onequal(n) deals with the node held in n and returns whether to write
// it back; grown := false.
// Requires: key of 0..30 characters; no node copy held by the caller across
// the call. A walk deeper than any AVL tree of nodecount nodes reaches (a
// cycle of links) is the fatal node error; levelsleft is for the recursion.
template <typename MakeNode, typename OnEqual>
void avlinsert(NodeStore& store, int32_t& root, std::string_view key, bool& grown,
               const char* whereami, MakeNode& makenode, OnEqual& onequal,
               int32_t levelsleft = -1) {
  if (levelsleft < 0) levelsleft = maxtreeheight(store.nodecount) + 1;
  if (levelsleft == 0) nodefatal(store, whereami, root);
  ++store.depth;
  TWordNode n;
  if (root == kNoNode) {
    ++store.nodecount;
    root = store.nodecount;
    makenode(n);
    n.nodenum = root;
    n.bal = 0;
    n.left = kNoNode;
    n.right = kNoNode;
    grown = true;
    writenode(store, root, n);
    return;
  }
  readnode(store, root, n, whereami);
  const int order = comparewords(n.wordview(), key);
  if (order > 0) {
    int32_t child = n.left;
    avlinsert(store, child, key, grown, whereami, makenode, onequal, levelsleft - 1);
    n.left = child;
    writenode(store, root, n);
    if (!grown) return;
    if (n.bal == 1) {
      n.bal = 0;
      grown = false;
      writenode(store, root, n);
    } else if (n.bal == 0) {
      n.bal = -1;
      writenode(store, root, n);
    } else {
      leftbalance(store, root, n, grown, whereami);
    }
  } else if (order < 0) {
    int32_t child = n.right;
    avlinsert(store, child, key, grown, whereami, makenode, onequal, levelsleft - 1);
    n.right = child;
    writenode(store, root, n);
    if (!grown) return;
    if (n.bal == -1) {
      n.bal = 0;
      grown = false;
      writenode(store, root, n);
    } else if (n.bal == 0) {
      n.bal = 1;
      writenode(store, root, n);
    } else {
      rightbalance(store, root, n, grown, whereami);
    }
  } else {
    if (onequal(n)) writenode(store, root, n);
    grown = false;
  }
}

}  // namespace tavix

#endif  // TAVIX_STORE_AVLINSERT_H_
