#include "results/listwriters.h"

#include <string>

#include "base/textutil.h"
#include "results/sort.h"

namespace tavix {

namespace {

constexpr std::size_t kWordColumn = 30;
constexpr std::size_t kNumberWidth = 6;

// One section being written: the settings read once, and one line buffer
// reused for every entry.
class SectionWriter {
 public:
  SectionWriter(NodeStore& store, RunCounters& counters, const RunSettings& settings,
                int32_t filecount, TextWriter& out, int32_t code, bool family)
      : store_(store),
        out_(out),
        code_(code),
        family_(family),
        alpha_(settings.sortbyalpha),
        batch_(settings.BatchFiles),
        numbers_(settings.Writenumbers),
        filecount_(filecount),
        files_(batch_ ? 1 : (filecount < kFileSlots ? filecount : kFileSlots)),
        tally_(family ? counters.rangefamilies : counters.rangetypes) {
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
    if (alpha_) {
      for (int c = kFirstRoot; c <= 255; ++c) {
        if (family_) {
          writefamlist(store_.famroot[static_cast<std::size_t>(c)]);
        } else {
          writetypelist(store_.wordroot[static_cast<std::size_t>(c)]);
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
    readnode(store_, r, node, whereami);
    walk(node.left, whereami);
    treat(node);
    walk(node.right, whereami);
  }

  // Nodes 1..nodecount in number order.
  void dumpsort() {
    TWordNode node;
    for (int32_t n = 1; n <= store_.nodecount; ++n) {
      readnode(store_, n, node, "dump sort");
      treat(node);
    }
  }

  void treat(TWordNode& node) {
    if (node.list != code_ || node.word[0] == 0) return;
    if ((family_ ? node.famfreq : node.freq) <= 0) return;
    node.range = noderange(node, filecount_, batch_);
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
    out_.writeline(line_);
  }

  NodeStore& store_;
  TextWriter& out_;
  const int32_t code_;
  const bool family_;
  const bool alpha_;
  const bool batch_;
  const bool numbers_;
  const int32_t filecount_;
  const int32_t files_;
  RangeCounters& tally_;
  std::string line_;
};

}  // namespace

void writetypesection(NodeStore& store, RunCounters& counters, const RunSettings& settings,
                      int32_t filecount, TextWriter& out, int32_t code) {
  SectionWriter writer(store, counters, settings, filecount, out, code, false);
  out.endline();
  std::string head = "TYPE                          \t RANGE\t  FREQ";
  writer.appendheadings(head);
  out.writeline(head);
  writer.writeentries();
  out.endline();
}

void writefamsection(NodeStore& store, RunCounters& counters, const RunSettings& settings,
                     int32_t filecount, TextWriter& out, int32_t code) {
  SectionWriter writer(store, counters, settings, filecount, out, code, true);
  std::string head = "\t RANGE\tTYFREQ\tFAFREQ";
  writer.appendheadings(head);
  out.writeline(head);
  writer.writeentries();
  out.endline();
}

}  // namespace tavix
