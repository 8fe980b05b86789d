// TWordNode: the 316-byte record of every word node and family node, in
// memory and in the overflow file tree.dvp (little-endian, no padding).
#ifndef TAVIX_STORE_WORDNODE_H_
#define TAVIX_STORE_WORDNODE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/limits.h"

namespace tavix {

constexpr int32_t kNoNode = -1;  // the node number of no node

#pragma pack(push, 1)
struct TWordNode {
  int32_t nodenum;  // the node's own number; writenode stamps it
  int8_t bal;       // AVL balance -1, 0, +1
  uint8_t word[31]; // length byte, then up to 30 characters (upper case)
  int32_t range;    // 0 in every stored node; the list writers compute it
  int32_t freq;     // occurrences (family node: of the headword itself)
  int32_t famfreq;  // family node: occurrences of headword and members
  int32_t list;     // list code
  int32_t filefreq[kFileSlots];  // filefreq[k - 1] is slot k (input file k)
  int32_t left;     // left child (lower words), -1 for none
  int32_t right;    // right child (higher words), -1 for none

  std::string_view wordview() const {
    return {reinterpret_cast<const char*>(word + 1), word[0]};
  }
  // Sets word to text cut to 30 characters; bytes past the length are zeroed.
  void setword(std::string_view text) {
    const std::size_t n = text.size() < kMaxWordLength ? text.size() : kMaxWordLength;
    std::memset(word, 0, sizeof word);
    word[0] = static_cast<uint8_t>(n);
    std::memcpy(word + 1, text.data(), n);
  }
  // Slot k (1..64) of filefreq.
  int32_t& slot(int k) { return filefreq[k - 1]; }
  int32_t slot(int k) const { return filefreq[k - 1]; }
};
#pragma pack(pop)

static_assert(sizeof(TWordNode) == 316, "TWordNode is 316 bytes");
static_assert(offsetof(TWordNode, bal) == 4);
static_assert(offsetof(TWordNode, word) == 5);
static_assert(offsetof(TWordNode, range) == 36);
static_assert(offsetof(TWordNode, freq) == 40);
static_assert(offsetof(TWordNode, famfreq) == 44);
static_assert(offsetof(TWordNode, list) == 48);
static_assert(offsetof(TWordNode, filefreq) == 52);
static_assert(offsetof(TWordNode, left) == 308);
static_assert(offsetof(TWordNode, right) == 312);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "tree.dvp records are little-endian; this build assumes a little-endian host"
#endif

// Word order: bytes compared as unsigned values over the shorter length, then
// the shorter word first. Returns <0, 0 or >0.
inline int comparewords(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The first 30 characters of word (lookups count at most those).
inline std::string_view cutword(std::string_view word) {
  return word.size() > kMaxWordLength ? word.substr(0, kMaxWordLength) : word;
}

}  // namespace tavix

#endif  // TAVIX_STORE_WORDNODE_H_
