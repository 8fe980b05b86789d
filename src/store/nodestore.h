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
// Pages above 0 left from an earlier run are released. Throws FileError when
// the old tree.dvp cannot be closed or the new one cannot be created.
void storereset(RunState& rs);

// The fatal node error: logs "whereami: " + whereami + "list_ptr: " + n +
// "depth: " + depth (no separators) under "ERROR" with no blank line, closes
// the results file if open (keeping what was written; close errors ignored;
// resultsopen := false) and throws NodeFatalError with that message.
// tree.dvp and the pages are left as they are.
[[noreturn]] void nodefatal(RunState& rs, const char* whereami, int32_t n);

// Out-of-line halves of readnode/writenode for the overflow file: record
// n - cachelimit of tree.dvp, one positioned read or write on rs.treefd.
// readdisknode fails fatally for n above nodecount; both throw FileError
// ("read"/"write", "tree.dvp") on an error or a short transfer.
void readdisknode(RunState& rs, int32_t n, TWordNode& dest, const char* whereami);
void writedisknode(RunState& rs, int32_t n, const TWordNode& node);
// Allocates page p (0 <= p < 60) for writenode unless it is already there,
// fills it with blanknode and raises toppage to p.
void allocatepage(RunState& rs, int32_t p);

// Adds 1 to a 32-bit run counter, wrapping past 2147483647 to the lowest
// value as the printed 32-bit counters do (never undefined behaviour).
inline void bumpcounter(int32_t& counter) {
  counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}

// Copies node n into dest and counts one cache read (n <= cachelimit) or one
// disk read. Reading a negative number, a node on a page never allocated, or
// an overflow number above nodecount is the fatal node error (whereami names
// the caller). A failing read of tree.dvp throws FileError.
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
  bumpcounter(rs.cachereads);
}

// Stores a copy of node as node n (requires 1 <= n <= nodecount), with
// nodenum set to n, and counts one cache write or one disk write. The first
// write into a page allocates it. A negative n is the fatal node error
// ("writenode"), never a write outside the pages. A failing write of tree.dvp
// throws FileError.
inline void writenode(RunState& rs, int32_t n, const TWordNode& node) {
  if (n > rs.cachelimit) {
    writedisknode(rs, n, node);
    return;
  }
  if (n < 0) nodefatal(rs, "writenode", n);
  const int32_t p = n / kPageNodes;
  if (p > rs.toppage || p >= static_cast<int32_t>(rs.pages.size()) ||
      !rs.pages[static_cast<std::size_t>(p)]) {
    allocatepage(rs, p);
  }
  TWordNode& slot = rs.pages[static_cast<std::size_t>(p)][n % kPageNodes];
  std::memcpy(&slot, &node, sizeof slot);
  slot.nodenum = n;
  bumpcounter(rs.cachewrites);
}

// Gives back every memory page and sets toppage to 0; any readnode of a
// memory node after it is the fatal node error until the next storereset.
void releasepages(RunState& rs);

// Closes tree.dvp if open (treefd -1, treeopen false) and deletes the file
// tree.dvp of the current directory if it exists. Throws FileError on a
// failed close or delete (the file is still deleted after a failed close).
void closetree(RunState& rs);

}  // namespace tavix

#endif  // TAVIX_STORE_NODESTORE_H_
