#include "results/listwriters.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/textutil.h"
#include "results/sort.h"

namespace tavix {

namespace {

constexpr std::size_t kWordColumn = 30;
constexpr std::size_t kNumberWidth = 6;

// Nodes kept for a section in few bytes: the list code, freq, famfreq, the
// word and the file slots that are not 0, at most kBudget bytes in all.
class PackedNodes final {
 public:
  static constexpr std::size_t kBudget = std::size_t{6} << 20;

  // Room for about count nodes (within the budget).
  explicit PackedNodes(std::size_t count) { bytes_.reserve(std::min(count * 40, kBudget)); }

  // Packs node; at is where it went. False (nothing packed) once the budget
  // is used up.
  bool add(const TWordNode& node, uint32_t& at) {
    if (bytes_.size() + sizeof(TWordNode) > kBudget) return false;
    at = static_cast<uint32_t>(bytes_.size());
    put(node.list);
    put(node.freq);
    put(node.famfreq);
    const std::string_view word = node.wordview();
    bytes_.push_back(static_cast<char>(word.size()));
    bytes_.append(word);
    const std::size_t count = bytes_.size();
    bytes_.push_back(0);
    uint8_t slots = 0;
    for (int k = 1; k <= kFileSlots; ++k) {
      if (node.slot(k) == 0) continue;
      bytes_.push_back(static_cast<char>(k));
      put(node.slot(k));
      ++slots;
    }
    bytes_[count] = static_cast<char>(slots);
    return true;
  }

  // The node packed at at, with every field a section reads.
  void unpack(uint32_t at, TWordNode& node) const {
    std::memset(&node, 0, sizeof node);
    const char* p = bytes_.data() + at;
    node.list = get(p);
    node.freq = get(p);
    node.famfreq = get(p);
    const auto len = static_cast<std::size_t>(static_cast<uint8_t>(*p++));
    node.setword(std::string_view(p, len));
    p += len;
    for (auto slots = static_cast<uint8_t>(*p++); slots > 0; --slots) {
      const int k = static_cast<uint8_t>(*p++);
      node.slot(k) = get(p);
    }
  }

 private:
  void put(int32_t v) { bytes_.append(reinterpret_cast<const char*>(&v), sizeof v); }
  static int32_t get(const char*& p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
  }

  std::string bytes_;
};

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
        tally_(family ? counters.rangefamilies : counters.rangetypes) {}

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
      return;
    }
    ForestOrder own;
    ForestOrder& order = order_ != nullptr ? *order_ : own;
    if (!order.complete && !family_) takewordorder(order);
    if (order.complete) {
      replay(order);
      return;
    }
    // The walk itself, treating the entries as it meets them.
    deepest_ = maxtreeheight(store_.nodecount);
    visits_ = 0;
    walking_ = &order;
    order.nodes.clear();
    order.codes.clear();
    const int64_t cachereads = store_.cachereads;
    const int64_t diskreads = store_.diskreads;
    for (int c = kFirstRoot; c <= 255; ++c) {
      if (family_) {
        writefamlist(store_.famroot[static_cast<std::size_t>(c)]);
      } else {
        writetypelist(store_.wordroot[static_cast<std::size_t>(c)]);
      }
    }
    walking_ = nullptr;
    order.cachereads = store_.cachereads - cachereads;
    order.diskreads = store_.diskreads - diskreads;
    order.complete = order.nodes.size() <= ForestOrder::kMaxNodes;
    if (!order.complete) {
      order.nodes = {};
      order.codes = {};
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
    if (walking_->nodes.size() <= ForestOrder::kMaxNodes) {
      walking_->nodes.push_back(r);
      walking_->codes.push_back(node.list);
    }
    treat(node);
    walk(node.right, whereami, level + 1);
  }

  // The word forest's order as the scan's index left it (the trees have not
  // changed since), with every node's list code read in number order: a
  // walk without following the links.
  void takewordorder(ForestOrder& order) {
    const std::vector<int32_t>& nodes = store_.wordorder;
    if (nodes.empty() || nodes.size() > ForestOrder::kMaxNodes) return;
    std::vector<int32_t> codeof(static_cast<std::size_t>(store_.nodecount) + 1);
    TWordNode spare;
    for (int32_t n = 1; n <= store_.nodecount; ++n) {
      codeof[static_cast<std::size_t>(n)] = lookatnode(store_, n, spare, "writetypelist").list;
    }
    order.nodes = nodes;
    order.codes.resize(nodes.size());
    order.cachereads = order.diskreads = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      order.codes[i] = codeof[static_cast<std::size_t>(nodes[i])];
      ++(nodes[i] > store_.cachelimit ? order.diskreads : order.cachereads);
    }
    order.complete = true;
  }

  // A walk in the order found before: its reads are counted, and only the
  // nodes of this section's code are read. Those of tree.dvp are read first,
  // in number order, and kept packed (within a budget; the rest are read
  // when their turn comes).
  void replay(const ForestOrder& order) {
    const int64_t cachereads = store_.cachereads + order.cachereads;
    const int64_t diskreads = store_.diskreads + order.diskreads;
    const char* whereami = family_ ? "writefamlist" : "writetypelist";
    std::vector<int32_t> picked;  // the section's nodes in word order
    for (std::size_t i = 0; i < order.nodes.size(); ++i) {
      if (order.codes[i] == code_) picked.push_back(order.nodes[i]);
    }
    std::vector<std::pair<int32_t, uint32_t>> disk;  // tree.dvp nodes and their places in picked
    for (std::size_t k = 0; k < picked.size(); ++k) {
      if (picked[k] > store_.cachelimit) disk.emplace_back(picked[k], static_cast<uint32_t>(k));
    }
    std::sort(disk.begin(), disk.end());
    std::vector<uint32_t> packedat(disk.empty() ? 0 : picked.size(), kNotPacked);
    PackedNodes packed(disk.size());
    TWordNode spare;
    for (const auto& [n, k] : disk) {
      if (!packed.add(lookatnode(store_, n, spare, whereami), packedat[k])) break;
    }
    for (std::size_t k = 0; k < picked.size(); ++k) {
      // The memory records a few entries on, asked for while this one is written.
      if (k + kAhead < picked.size()) prefetch(picked[k + kAhead]);
      const int32_t n = picked[k];
      if (n > store_.cachelimit && packedat[k] != kNotPacked) {
        packed.unpack(packedat[k], spare);
        treat(spare);
      } else {
        treat(lookatnode(store_, n, spare, whereami));
      }
    }
    store_.cachereads = cachereads;
    store_.diskreads = diskreads;
  }

  // Brings the start of memory node n's record (list code to the first file
  // slots) towards the processor.
  void prefetch(int32_t n) const {
    if (n > store_.cachelimit) return;
    const auto p = static_cast<std::size_t>(n / kPageNodes);
    if (p >= store_.pages.size() || !store_.pages[p]) return;
    const char* record = reinterpret_cast<const char*>(&store_.pages[p][n % kPageNodes]);
    __builtin_prefetch(record);
    __builtin_prefetch(record + 64);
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

  // Writes the entry line of node when it belongs to the section.
  void treat(const TWordNode& node) {
    if (node.list != code_ || node.word[0] == 0) return;
    if ((family_ ? node.famfreq : node.freq) <= 0) return;
    const int32_t range = noderange(node, filecount_, batch_);
    ++tally_[static_cast<std::size_t>(range)];
    const std::string_view word = node.wordview();
    char* p = line_;
    std::memcpy(p, word.data(), word.size());
    p += word.size();
    if (numbers_) {
      const std::size_t blanks = word.size() < kWordColumn ? kWordColumn - word.size() : 1;
      std::memset(p, ' ', blanks);
      p += blanks;
      p = tabright(p, range);
      p = tabright(p, node.freq);
      if (family_) p = tabright(p, node.famfreq);
      for (int32_t k = 1; k <= files_; ++k) p = tabright(p, node.slot(static_cast<int>(k)));
    }
    *p++ = '\r';
    *p++ = '\n';
    out_.write(std::string_view(line_, static_cast<std::size_t>(p - line_)));
  }

  // A tab, then value right-aligned in kNumberWidth (a longer one whole).
  static char* tabright(char* p, int32_t value) {
    if (value >= 0 && value < kSmallNumbers) {
      std::memcpy(p, smallnumbers()[static_cast<std::size_t>(value)].data(), 8);
      return p + 1 + kNumberWidth;
    }
    *p++ = '\t';
    char digits[16];
    const auto len = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    if (len < kNumberWidth) {
      std::memset(p, ' ', kNumberWidth - len);
      p += kNumberWidth - len;
    }
    std::memcpy(p, digits, len);
    return p + len;
  }

  // The tab and the six places of every number below kSmallNumbers (and
  // one byte more, so that each is copied in one piece).
  static constexpr int32_t kSmallNumbers = 10000;
  static const std::vector<std::array<char, 8>>& smallnumbers() {
    static const std::vector<std::array<char, 8>> table = [] {
      std::vector<std::array<char, 8>> t(kSmallNumbers);
      for (int32_t v = 0; v < kSmallNumbers; ++v) {
        std::snprintf(t[static_cast<std::size_t>(v)].data(), 8, "\t%6d", static_cast<int>(v));
      }
      return t;
    }();
    return table;
  }

  static constexpr int32_t kChunkNodes = 256;   // tree.dvp records read at once
  static constexpr std::size_t kAhead = 8;  // entries looked ahead in a replay
  static constexpr uint32_t kNotPacked = UINT32_MAX;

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
  // An entry line: the word, its blanks, range, freq, famfreq and 64 slots,
  // each behind a tab in at least 6 places (at most 11 characters), CR LF.
  char line_[kWordColumn + 1 + 67 * 12 + 2];
  int32_t deepest_ = 0;  // the greatest height of a tree of the store
  int32_t visits_ = 0;   // nodes met by the walks of this section
  ForestOrder* walking_ = nullptr;  // the order the walk finds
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
