#include "baselists/loader.h"

#include <cstdio>

#include "app/filenames.h"
#include "app/progresslog.h"
#include "app/textfile.h"
#include "app/textutil.h"
#include "baselists/baselistformat.h"
#include "scan/stoplist.h"
#include "store/famtree.h"
#include "store/nodestore.h"

namespace tavix {
namespace {

// Logs what + word + " at " + line + " has already been used in basewrd" +
// code under "ERROR" with one blank line.
void logclaimed(RunState& rs, std::string_view what, std::string_view word, std::size_t line,
                int32_t code) {
  std::string text(what);
  text += word;
  text += " at ";
  appendint(text, static_cast<int64_t>(line));
  text += " has already been used in basewrd";
  appendint(text, code);
  logline(rs, "ERROR", text, 1);
}

std::string listfilename(int32_t n) {
  std::string name = "BASEWRD";
  appendint(name, n);
  name += ".txt";
  return name;
}

}  // namespace

std::string baselistname(const RunState& rs, int32_t n) {
  return resolvename(rs.progdir, listfilename(n));
}

bool baselistselected(const RunState& rs, int32_t n) {
  switch (n) {
    case 1:
      return rs.Basewrd1_on;
    case 2:
      return rs.Basewrd2_on;
    case 3:
      return rs.Basewrd3_on;
    default:
      return true;
  }
}

void loadbaselist(RunState& rs, int32_t n, const std::vector<std::string>& lines,
                  bool usestoplist) {
  if (n < 1 || n > kMaxLists) return;
  rs.depth = 0;
  std::size_t idx = 0;
  std::string head;
  std::string member;
  int32_t count = 0;
  bool found = false;
  TWordNode node{};
  TWordNode fam{};

  while (idx < lines.size() && readheadword(rs, lines, idx, head, count)) {
    const int32_t c = usestoplist && instoplist(rs, head) ? kStopCode : n;
    const auto ci = static_cast<std::size_t>(c);

    checklist(rs, rootfor(rs.wordroot, head), head, found, node);
    if (found) {
      logclaimed(rs, "The headword ", head, idx, node.list);
      skipfamily(lines, idx);
      continue;
    }
    ++rs.listheadwords[ci];

    if (node.nodenum != kNoNode) {
      node.list = c;
      writenode(rs, node.nodenum, node);
      --rs.othertypes;
      ++rs.listtypes[ci];
      rs.listtokens[ci] += node.freq;
      fam = node;
      fam.famfreq = node.freq;
    } else {
      fam = TWordNode{};
      fam.nodenum = kNoNode;
      fam.setword(head);
      fam.left = kNoNode;
      fam.right = kNoNode;
    }
    fam.list = 100 * c;

    while (readmember(rs, lines, idx, member, count)) {
      ++rs.listmembers[ci];
      checklist(rs, rootfor(rs.wordroot, member), member, found, node);
      if (node.nodenum == kNoNode) continue;
      if (found) {
        logclaimed(rs, "The word ", member, idx, node.list);
        --rs.listmembers[ci];
        continue;
      }
      node.list = c;
      writenode(rs, node.nodenum, node);
      ++rs.listtypes[ci];
      --rs.othertypes;
      fam.famfreq += node.freq;
      rs.listtokens[ci] += node.freq;
      for (int k = 1; k <= kFileSlots; ++k) fam.slot(k) += node.slot(k);
    }

    if (fam.famfreq > 0) {
      addtofamlist(rs, rootfor(rs.famroot, head), fam, rs.famgrown);
      ++rs.listfamilies[ci];
    }
  }
}

void loadbaselists(RunState& rs, bool usestoplist) {
  const int32_t last = rs.numlists < kMaxLists ? rs.numlists : kMaxLists;
  for (int32_t i = 1; i <= last; ++i) {
    if (!baselistselected(rs, i)) continue;
    logline(rs, "", " Reading: " + rs.progdir + listfilename(i), 0);
    const std::vector<std::string> lines = readalllines(baselistname(rs, i));
    loadbaselist(rs, i, lines, usestoplist);
  }
}

bool fixlistname(RunState& rs, const std::string& dir, const std::string& stem) {
  const std::string found = findwithanyextension(dir, stem);
  if (found.empty()) return true;
  const std::string question = "The file " + stem + ".txt" + "\r" + "seems to be called: " + found +
                               "\r" + "Would you like me to fix this?";
  if (!rs.screen->confirm(question)) return true;
  const std::string from = dir + found;
  const std::string to = dir + stem + ".txt";
  if (std::rename(from.c_str(), to.c_str()) == 0) return false;
  logline(rs, "ERROR", "Couldn't Rename " + found + "cannot run", 0);
  return true;
}

}  // namespace tavix
