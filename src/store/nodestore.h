// The node store: node numbers 1..179999 in memory pages of 3001 records
// (slots 0..2999 used), higher numbers in the overflow file tree.dvp (record
// n - 179999 at byte offset (n - 179999) * 316; record 0 never written).
// Every transfer is counted in rs.cachereads/cachewrites/diskreads/diskwrites.
#ifndef TAVIX_STORE_NODESTORE_H_
#define TAVIX_STORE_NODESTORE_H_

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "app/runstate.h"
#include "store/wordnode.h"

namespace tavix {

// Thrown by the fatal node error once its line is logged and the results file
// closed. The front ends catch it at the top and end with exit status 3.
class NodeFatalError final : public std::runtime_error {
 public:
  explicit NodeFatalError(const std::string& message) : std::runtime_error(message) {}
};

// The empty node: nodenum -1, bal 0, empty word, range 0, freq 1, famfreq 0,
// list 0, all filefreq 0, left and right -1.
[[nodiscard]] TWordNode makeblanknode();

// Store reset (part of initrun): closes tree.dvp if open and creates it anew
// (empty) in the current directory; nodecount, depth and the four transfer
// counters := 0; both grown flags false; every root -1; blanknode set up;
// page 0 allocated and filled with blanknode; toppage 0; cachelimit 179999.
// Throws FileError.
void storereset(RunState& rs);

// Logs "whereami: " + whereami + "list_ptr: " + n + "depth: " + depth under
// "ERROR", closes the results file and throws NodeFatalError.
[[noreturn]] void nodefatal(RunState& rs, const char* whereami, int32_t n);

// Out-of-line halves of readnode/writenode for the overflow file.
void readdisknode(RunState& rs, int32_t n, TWordNode& dest, const char* whereami);
void writedisknode(RunState& rs, int32_t n, const TWordNode& node);
// Allocates page p (p == toppage + 1) for writenode.
void allocatepage(RunState& rs, int32_t p);

// Copies node n into dest. Reading -1, an unallocated page, or an overflow
// number above nodecount is the fatal node error.
inline void readnode(RunState& rs, int32_t n, TWordNode& dest, const char* whereami) {
  if (n > rs.cachelimit) {
    readdisknode(rs, n, dest, whereami);
    return;
  }
  const int32_t p = n / kPageNodes;
  if (n < 0 || p > rs.toppage || p >= static_cast<int32_t>(rs.pages.size()) ||
      !rs.pages[static_cast<std::size_t>(p)]) {
    nodefatal(rs, whereami, n);
  }
  std::memcpy(&dest, &rs.pages[static_cast<std::size_t>(p)][n % kPageNodes], sizeof dest);
  ++rs.cachereads;
}

// Stores a copy of node as node n (1..nodecount), with nodenum set to n.
inline void writenode(RunState& rs, int32_t n, const TWordNode& node) {
  if (n > rs.cachelimit) {
    writedisknode(rs, n, node);
    return;
  }
  const int32_t p = n / kPageNodes;
  if (p > rs.toppage || rs.pages.empty() || !rs.pages[static_cast<std::size_t>(p)]) {
    allocatepage(rs, p);
  }
  TWordNode& slot = rs.pages[static_cast<std::size_t>(p)][n % kPageNodes];
  std::memcpy(&slot, &node, sizeof slot);
  slot.nodenum = n;
  ++rs.cachewrites;
}

// Gives back every memory page and sets toppage to 0.
void releasepages(RunState& rs);

// Closes tree.dvp (if open) and deletes it. Throws FileError on a failed close.
void closetree(RunState& rs);

}  // namespace tavix

#endif  // TAVIX_STORE_NODESTORE_H_
