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
                int32_t filecount, TextWriter& out, int32_t code, bool family, ForestOrder* order)
      : store_(store),
        order_(order),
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
    if (!alpha_) {
      dumpsort();
    } else if (order_ != nullptr && order_->complete) {
      replay();
    } else {
      deepest_ = maxtreeheight(store_.nodecount);
      visits_ = 0;
      const int64_t cachereads = store_.cachereads;
      const int64_t diskreads = store_.diskreads;
      if (order_ != nullptr) {
        order_->nodes.clear();
        order_->codes.clear();
      }
      for (int c = kFirstRoot; c <= 255; ++c) {
        if (family_) {
          writefamlist(store_.famroot[static_cast<std::size_t>(c)]);
        } else {
          writetypelist(store_.wordroot[static_cast<std::size_t>(c)]);
        }
      }
      if (order_ != nullptr) {
        order_->cachereads = store_.cachereads - cachereads;
        order_->diskreads = store_.diskreads - diskreads;
        order_->complete = order_->nodes.size() <= ForestOrder::kMaxNodes;
        if (!order_->complete) {
          order_->nodes = {};
          order_->codes = {};
        }
      }
    }
  }

 private:
  // In-order walks of one word tree or one family tree.
  void writetypelist(int32_t root) { walk(root, "writetypelist"); }
  void writefamlist(int32_t root) { walk(root, "writefamlist"); }

  // A walk deeper than any AVL tree of nodecount nodes, or one that meets
  // more nodes than there are, has followed a broken link: the fatal node
  // error, never a walk without end.
  void walk(int32_t r, const char* whereami, int32_t level = 1) {
    if (r == kNoNode) return;
    if (level > deepest_ || ++visits_ > store_.nodecount) nodefatal(store_, whereami, r);
    TWordNode spare;
    const TWordNode& node = viewnode(store_, r, spare, whereami);
    walk(node.left, whereami, level + 1);
    if (order_ != nullptr && order_->nodes.size() <= ForestOrder::kMaxNodes) {
      order_->nodes.push_back(r);
      order_->codes.push_back(node.list);
    }
    treat(node);
    walk(node.right, whereami, level + 1);
  }

  // The walk of an earlier section again: its reads are counted, and only
  // the nodes of this section's code are read.
  void replay() {
    const int64_t cachereads = store_.cachereads + order_->cachereads;
    const int64_t diskreads = store_.diskreads + order_->diskreads;
    TWordNode spare;
    const char* whereami = family_ ? "writefamlist" : "writetypelist";
    for (std::size_t i = 0; i < order_->nodes.size(); ++i) {
      if (order_->codes[i] == code_) treat(viewnode(store_, order_->nodes[i], spare, whereami));
    }
    store_.cachereads = cachereads;
    store_.diskreads = diskreads;
  }

  // Nodes 1..nodecount in number order; those of tree.dvp a chunk at a time.
  void dumpsort() {
    TWordNode spare;
    const int32_t last = store_.nodecount;
    int32_t n = 1;
    for (; n <= last && n <= store_.cachelimit; ++n) treat(viewnode(store_, n, spare, "dump sort"));
    std::vector<TWordNode> chunk;
    while (n <= last) {
      const int32_t count = last - n + 1 < kChunkNodes ? last - n + 1 : kChunkNodes;
      chunk.resize(static_cast<std::size_t>(count));
      readdisknodes(store_, n, count, chunk.data(), "dump sort");
      for (const TWordNode& node : chunk) treat(node);
      n += count;
    }
  }

  void treat(const TWordNode& node) {
    if (node.list != code_ || node.word[0] == 0) return;
    if ((family_ ? node.famfreq : node.freq) <= 0) return;
    const int32_t range = noderange(node, filecount_, batch_);
    ++tally_[static_cast<std::size_t>(range)];
    const std::string_view word = node.wordview();
    line_.assign(word.data(), word.size());
    if (numbers_) {
      line_.append(word.size() < kWordColumn ? kWordColumn - word.size() : 1, ' ');
      line_ += '\t';
      appendright(line_, range, kNumberWidth);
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

  static constexpr int32_t kChunkNodes = 256;  // tree.dvp records read at once

  NodeStore& store_;
  ForestOrder* const order_;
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
  int32_t deepest_ = 0;  // the greatest height of a tree of the store
  int32_t visits_ = 0;   // nodes met by the walks of this section
};

}  // namespace

void writetypesection(NodeStore& store, RunCounters& counters, const RunSettings& settings,
                      int32_t filecount, TextWriter& out, int32_t code, ForestOrder* order) {
  SectionWriter writer(store, counters, settings, filecount, out, code, false, order);
  out.endline();
  std::string head = "TYPE                          \t RANGE\t  FREQ";
  writer.appendheadings(head);
  out.writeline(head);
  writer.writeentries();
  out.endline();
}

void writefamsection(NodeStore& store, RunCounters& counters, const RunSettings& settings,
                     int32_t filecount, TextWriter& out, int32_t code, ForestOrder* order) {
  SectionWriter writer(store, counters, settings, filecount, out, code, true, order);
  std::string head = "\t RANGE\tTYFREQ\tFAFREQ";
  writer.appendheadings(head);
  out.writeline(head);
  writer.writeentries();
  out.endline();
}

}  // namespace tavix
