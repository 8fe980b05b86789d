// Small node stores for the results tests: nodes written straight into memory
// page 0, so a test controls every record and every transfer count.
#ifndef TAVIX_TESTS_RESULTS_STOREFIXTURE_H_
#define TAVIX_TESTS_RESULTS_STOREFIXTURE_H_

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/nodestore.h"
#include "store/wordnode.h"

namespace tavix {

// A node with word, freq, list code and per-file counts from slot 1 on;
// famfreq 0, no children.
inline TWordNode makenode(std::string_view word, int32_t freq, int32_t list,
                          std::initializer_list<int32_t> slots = {}) {
  TWordNode node;
  std::memset(&node, 0, sizeof node);
  node.nodenum = kNoNode;
  node.setword(word);
  node.freq = freq;
  node.list = list;
  node.left = kNoNode;
  node.right = kNoNode;
  int k = 1;
  for (int32_t v : slots) node.slot(k++) = v;
  return node;
}

// Gives the store page 0 and the blank node (empty word, freq 1, list 0) and writes
// nodes as 1..n (nodecount n); the transfer counters are then set back to 0.
inline void loadnodes(NodeStore& store, const std::vector<TWordNode>& nodes) {
  store.blanknode = makenode("", 1, 0);
  store.pages.clear();
  store.pages.push_back(std::make_unique<TWordNode[]>(kPageRecords));
  store.toppage = 0;
  store.nodecount = static_cast<int32_t>(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    writenode(store, static_cast<int32_t>(i + 1), nodes[i]);
  }
  store.cachereads = store.cachewrites = store.diskreads = store.diskwrites = 0;
}

// Node n as stored (not counted).
inline TWordNode peeknode(const NodeStore& store, int32_t n) {
  return store.pages[0][static_cast<std::size_t>(n)];
}

// The words of nodes 1..nodecount, in node-number order.
inline std::vector<std::string> storedwords(const NodeStore& store) {
  std::vector<std::string> words;
  for (int32_t n = 1; n <= store.nodecount; ++n) words.emplace_back(peeknode(store, n).wordview());
  return words;
}

}  // namespace tavix

#endif  // TAVIX_TESTS_RESULTS_STOREFIXTURE_H_
