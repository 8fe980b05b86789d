#include "store/nodestore.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "app/fileerror.h"
#include "app/progresslog.h"
#include "app/textutil.h"

namespace tavix {
namespace {

constexpr const char* kTreeName = "tree.dvp";

// Byte offset of node n (> cachelimit) in tree.dvp.
off_t diskoffset(const RunState& rs, int32_t n) {
  return static_cast<off_t>(static_cast<int64_t>(n) - rs.cachelimit) *
         static_cast<off_t>(sizeof(TWordNode));
}

// Closes tree.dvp if open; treefd and treeopen are cleared even when the
// close fails. Returns false (errno set) on a failed close.
bool closetreefd(RunState& rs) {
  const int fd = rs.treefd;
  rs.treefd = -1;
  rs.treeopen = false;
  if (fd < 0) return true;
  return ::close(fd) == 0;
}

}  // namespace

TWordNode makeblanknode() {
  TWordNode b;
  std::memset(&b, 0, sizeof b);
  b.nodenum = kNoNode;
  b.freq = 1;
  b.left = kNoNode;
  b.right = kNoNode;
  return b;
}

void storereset(RunState& rs) {
  if (!closetreefd(rs)) throwfileerror("close", kTreeName);
  const int fd = ::open(kTreeName, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throwfileerror("create", kTreeName);
  rs.treefd = fd;
  rs.treeopen = true;

  rs.nodecount = 0;
  rs.depth = 0;
  rs.cachereads = 0;
  rs.cachewrites = 0;
  rs.diskreads = 0;
  rs.diskwrites = 0;
  rs.wordgrown = false;
  rs.famgrown = false;
  rs.wordroot.fill(kNoNode);
  rs.famroot.fill(kNoNode);
  rs.blanknode = makeblanknode();

  // Page 0 is kept (and refilled) when an earlier run left it; every other
  // page goes.
  rs.pages.resize(kPageCount);
  for (std::size_t p = 1; p < rs.pages.size(); ++p) rs.pages[p].reset();
  rs.toppage = 0;
  rs.cachelimit = kCacheLimit;
  if (!rs.pages[0]) rs.pages[0].reset(new TWordNode[kPageRecords]);
  for (int32_t s = 0; s < kPageRecords; ++s)
    rs.pages[0][static_cast<std::size_t>(s)] = rs.blanknode;
}

void nodefatal(RunState& rs, const char* whereami, int32_t n) {
  std::string message = "whereami: ";
  message += whereami;
  message += "list_ptr: ";
  appendint(message, n);
  message += "depth: ";
  appendint(message, rs.depth);
  try {
    logline(rs, "ERROR", message, 0);
  } catch (const FileError&) {
    // The line is on the screen; a results file that cannot take it any more
    // is closed below all the same.
  }
  if (rs.resultsopen) {
    rs.results.abandon();
    rs.resultsopen = false;
  }
  throw NodeFatalError(message);
}

void readdisknode(RunState& rs, int32_t n, TWordNode& dest, const char* whereami) {
  if (n > rs.nodecount) nodefatal(rs, whereami, n);
  char* out = reinterpret_cast<char*>(&dest);
  const off_t base = diskoffset(rs, n);
  std::size_t done = 0;
  while (done < sizeof dest) {
    const ssize_t got =
        ::pread(rs.treefd, out + done, sizeof dest - done, base + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throwfileerror("read", kTreeName);
    }
    if (got == 0) throw FileError("read", kTreeName, "record " + std::to_string(n) + " is missing");
    done += static_cast<std::size_t>(got);
  }
  bumpcounter(rs.diskreads);
}

void writedisknode(RunState& rs, int32_t n, const TWordNode& node) {
  TWordNode copy;
  std::memcpy(&copy, &node, sizeof copy);
  copy.nodenum = n;
  const char* in = reinterpret_cast<const char*>(&copy);
  const off_t base = diskoffset(rs, n);
  std::size_t done = 0;
  while (done < sizeof copy) {
    const ssize_t put =
        ::pwrite(rs.treefd, in + done, sizeof copy - done, base + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      throwfileerror("write", kTreeName);
    }
    if (put == 0) throw FileError("write", kTreeName, "no space written");
    done += static_cast<std::size_t>(put);
  }
  bumpcounter(rs.diskwrites);
}

void allocatepage(RunState& rs, int32_t p) {
  if (rs.pages.size() < static_cast<std::size_t>(p) + 1)
    rs.pages.resize(static_cast<std::size_t>(p) + 1);
  auto& page = rs.pages[static_cast<std::size_t>(p)];
  if (!page) {
    page.reset(new TWordNode[kPageRecords]);
    for (int32_t s = 0; s < kPageRecords; ++s) page[static_cast<std::size_t>(s)] = rs.blanknode;
  }
  if (p > rs.toppage) rs.toppage = p;
}

void releasepages(RunState& rs) {
  for (auto& page : rs.pages) page.reset();
  rs.toppage = 0;
}

void closetree(RunState& rs) {
  const bool closed = closetreefd(rs);
  const int closeerr = errno;
  const bool deleted = ::unlink(kTreeName) == 0 || errno == ENOENT;
  if (!closed) {
    errno = closeerr;
    throwfileerror("close", kTreeName);
  }
  if (!deleted) throwfileerror("delete", kTreeName);
}

}  // namespace tavix
