#include "results/listwriters.h"

#include <string>

#include "app/textutil.h"
#include "results/sort.h"
#include "store/nodestore.h"

namespace tavix {

namespace {

constexpr std::size_t kWordColumn = 30;
constexpr std::size_t kNumberWidth = 6;

// One section being written: the settings read once, and one line buffer
// reused for every entry.
class SectionWriter {
 public:
  SectionWriter(RunState& rs, int32_t code, bool family)
      : rs_(rs),
        code_(code),
        family_(family),
        batch_(rs.screen->checked(Box::BatchFiles)),
        numbers_(rs.Writenumbers),
        files_(batch_ ? 1 : (rs.filecount < kFileSlots ? rs.filecount : kFileSlots)),
        tally_(family ? rs.rangefamilies : rs.rangetypes) {
    line_.reserve(256);
  }

  // The tab, four blanks, "F" and k of every per-file column.
  void appendheadings(std::string& out) const {
    for (int32_t k = 1; k <= files_; ++k) {
      out += "\t    F";
      appendint(out, k);
    }
  }

  // Every entry of the code, in tree order or node-number order.
  void writeentries() {
    if (rs_.screen->checked(Box::sortbyalpha)) {
      for (int c = kFirstRoot; c <= 255; ++c) {
        if (family_) {
          writefamlist(rs_.famroot[static_cast<std::size_t>(c)]);
        } else {
          writetypelist(rs_.wordroot[static_cast<std::size_t>(c)]);
        }
      }
    } else {
      dumpsort();
    }
  }

 private:
  // In-order walks of one word tree or one family tree.
  void writetypelist(int32_t root) { walk(root, "writetypelist"); }
  void writefamlist(int32_t root) { walk(root, "writefamlist"); }

  void walk(int32_t r, const char* whereami) {
    if (r == kNoNode) return;
    TWordNode node;
    readnode(rs_, r, node, whereami);
    walk(node.left, whereami);
    treat(node);
    walk(node.right, whereami);
  }

  // Nodes 1..nodecount in number order.
  void dumpsort() {
    TWordNode node;
    for (int32_t n = 1; n <= rs_.nodecount; ++n) {
      readnode(rs_, n, node, "dump sort");
      treat(node);
    }
  }

  void treat(TWordNode& node) {
    if (node.list != code_ || node.word[0] == 0) return;
    if ((family_ ? node.famfreq : node.freq) <= 0) return;
    node.range = noderange(node, rs_.filecount, batch_);
    ++tally_[static_cast<std::size_t>(node.range)];
    const std::string_view word = node.wordview();
    line_.assign(word.data(), word.size());
    if (numbers_) {
      line_.append(word.size() < kWordColumn ? kWordColumn - word.size() : 1, ' ');
      line_ += '\t';
      appendright(line_, node.range, kNumberWidth);
      line_ += '\t';
      appendright(line_, node.freq, kNumberWidth);
      if (family_) {
        line_ += '\t';
        appendright(line_, node.famfreq, kNumberWidth);
      }
      for (int32_t k = 1; k <= files_; ++k) {
        line_ += '\t';
        appendright(line_, node.slot(static_cast<int>(k)), kNumberWidth);
      }
    }
    rs_.tempwriter.writeline(line_);
  }

  RunState& rs_;
  const int32_t code_;
  const bool family_;
  const bool batch_;
  const bool numbers_;
  const int32_t files_;
  RangeCounters& tally_;
  std::string line_;
};

}  // namespace

void writetypesection(RunState& rs, int32_t code) {
  SectionWriter writer(rs, code, false);
  rs.tempwriter.endline();
  std::string head = "TYPE                          \t RANGE\t  FREQ";
  writer.appendheadings(head);
  rs.tempwriter.writeline(head);
  writer.writeentries();
  rs.tempwriter.endline();
}

void writefamsection(RunState& rs, int32_t code) {
  SectionWriter writer(rs, code, true);
  std::string head = "\t RANGE\tTYFREQ\tFAFREQ";
  writer.appendheadings(head);
  rs.tempwriter.writeline(head);
  writer.writeentries();
  rs.tempwriter.endline();
}

}  // namespace tavix
