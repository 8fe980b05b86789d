#include "export/export.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
// The browser build (TAVIX_WEB) has neither library: it hashes with
// base/sha256.h and leaves workbooks to the page.
#ifndef TAVIX_WEB
#include <zlib.h>
#include <nettle/sha2.h>
#include <xlsxwriter.h>
#endif

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <exception>
#include <functional>
#include <thread>
#include <variant>

#include "base/fileerror.h"
#include "base/filenames.h"
#include "base/fileops.h"
#include "base/floatchars.h"
#include "base/platform.h"
#include "base/sha256.h"
#include "base/workfolder.h"
#include "base/textcodec.h"
#include "base/textfile.h"

namespace tavix {
namespace {

using Json = nlohmann::ordered_json;

// A cell of a table: empty, a whole number, a number with two decimals, or
// a text (UTF-8).
struct Empty {};
using Cell = std::variant<Empty, int64_t, double, std::string>;

using Row = std::vector<Cell>;

// A table: its rows held (the small ones), or made one at a time as they
// are written (the words, families and the words beyond, which may be
// tens of thousands), so that no export holds a large table twice.
struct Table {
  Table(std::string n, std::vector<std::string> c) : name(std::move(n)), columns(std::move(c)) {}

  std::string name;
  std::vector<std::string> columns;
  std::vector<Row> rows;
  std::size_t count = 0;                               // with make: the rows
  std::function<void(std::size_t, Row&)> make;         // fills row i

  // Calls visit(row) for every row in order.
  template <typename Visit>
  void each(const Visit& visit) const {
    if (!make) {
      for (const Row& row : rows) visit(row);
      return;
    }
    Row row;
    for (std::size_t i = 0; i < count; ++i) {
      row.clear();
      make(i, row);
      visit(row);
    }
  }
};

constexpr const char* kTableNames[] = {"profile", "texts",  "words",   "families",
                                       "coverage", "beyond", "methods", "counts"};
// The tables of the JSON document and the workbook: all but the last, the
// counts of every word in every text as a long table, which they hold in
// the words' per-file columns already.
constexpr std::size_t kWideTables = std::size(kTableNames) - 1;

std::string utf8(std::string_view cp1252) {
  std::string out;
  append1252asutf8(out, cp1252);
  return out;
}

// A file name as text: its bytes when they are UTF-8 (as names on this
// system are), else read as Windows-1252.
std::string nametext(std::string_view name) {
  std::size_t at = 0;
  while (at < name.size()) {
    bool valid = false;
    char32_t cp = 0;
    at += nextutf8unit(name.data() + at, name.size() - at, valid, cp);
    if (!valid) return utf8(name);
  }
  return std::string(name);
}

// name with "." and empty parts dropped and ".." taken back, absolute.
std::string plainname(const std::string& name) {
  const std::string full = absolutename(name);
  std::vector<std::string_view> parts;
  std::string_view rest(full);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (const std::string_view part : parts) {
    out += '/';
    out += part;
  }
  return out.empty() ? "/" : out;
}

// Rounded to two decimals, half away from zero, as the results file rounds.
double two(double value) { return static_cast<double>(std::llround(value * 100.0)) / 100.0; }

// part of total in per cent with two decimals, worked out in whole numbers
// (half up), as the results file writes it; 0 when total is 0.
double percent(int64_t part, int64_t total) {
  if (total <= 0) return 0.0;
  const int64_t hundredths = (part * 20000 / total + 1) / 2;
  return static_cast<double>(hundredths) / 100.0;
}

std::string listlabel(int32_t list) {
  if (list == kOtherCode) return "none";
  if (list == kStopCode) return "stop";
  return std::to_string(list);
}

Cell reachcell(int32_t list) { return list > 0 ? Cell(int64_t{list}) : Cell(Empty{}); }

// value with two decimals; with three when it has a thousandth (a threshold
// such as 99.995), so that it is never shown as another number.
std::string fixed2(double value) {
  char buf[64];
  const double hundredths = value * 100.0;
  const int decimals = std::abs(hundredths - std::round(hundredths)) > 1e-6 ? 3 : 2;
  const auto res = fixedtochars(buf, buf + sizeof buf, value, decimals);
  return std::string(buf, res.ptr);
}

// --- The tables ---

Table profiletable(const ProfileTables& t) {
  Table table("profile",
              {"list", "tokens", "tokens_percent", "types", "types_percent", "families"});
  const ProfileData& p = t.profile;
  for (std::size_t n = 0; n < p.lists.size(); ++n) {
    const ProfileRow& r = p.lists[n];
    table.rows.push_back({std::to_string(n + 1), r.tokens, percent(r.tokens, p.total.tokens),
                          r.types, percent(r.types, p.total.types), r.families});
  }
  table.rows.push_back({std::string("none"), p.others.tokens,
                        percent(p.others.tokens, p.total.tokens), p.others.types,
                        percent(p.others.types, p.total.types), Empty{}});
  table.rows.push_back({std::string("total"), p.total.tokens, Empty{}, p.total.types, Empty{},
                        p.total.families});
  return table;
}

// A row per list (lists 1..n taken together), the known words' row, and a
// row per threshold with the list that reaches it.
Table coveragetable(const ProfileTables& t) {
  const Coverage& c = t.coverage;
  Table table("coverage",
              {"row", "list", "tokens", "cumulative_tokens", "cumulative_percent",
               "known_cumulative_tokens", "known_cumulative_percent", "threshold_percent",
               "reached_at_list", "known_reached_at_list"});
  const auto blank = [&table] { return std::vector<Cell>(table.columns.size(), Empty{}); };
  for (const CoverageStep& s : c.steps) {
    std::vector<Cell> row = blank();
    row[0] = "lists 1-" + std::to_string(s.list);
    row[1] = int64_t{s.list};
    row[2] = s.tokens;
    row[3] = s.cumtokens;
    row[4] = percent(s.cumtokens, c.total);
    if (c.hasknown) {
      row[5] = s.knowncumtokens;
      row[6] = percent(s.knowncumtokens, c.total);
    }
    table.rows.push_back(std::move(row));
  }
  if (c.hasknown) {
    std::vector<Cell> row = blank();
    row[0] = std::string("known words");
    row[2] = c.known.tokens;
    table.rows.push_back(std::move(row));
  }
  for (const ThresholdReach& r : c.reach) {
    std::vector<Cell> row = blank();
    row[0] = thresholdtext(r.percent) + "%";
    row[7] = thresholdvalue(r.percent);
    row[8] = reachcell(r.list);
    if (c.hasknown) row[9] = reachcell(r.knownlist);
    table.rows.push_back(std::move(row));
  }
  return table;
}

Table textstable(const ProfileTables& t, const std::vector<double>& thresholds) {
  Table table("texts", {"kind", "text", "tokens", "types"});
  const auto lists = static_cast<std::size_t>(t.numlists);
  for (std::size_t n = 1; n <= lists; ++n) {
    table.columns.push_back("list_" + std::to_string(n) + "_tokens");
    table.columns.push_back("list_" + std::to_string(n) + "_percent");
  }
  table.columns.push_back("none_tokens");
  table.columns.push_back("none_percent");
  for (std::size_t n = 1; n <= lists; ++n) {
    table.columns.push_back("cumulative_1_" + std::to_string(n) + "_percent");
  }
  for (const double p : thresholds) table.columns.push_back("reach_" + thresholdtext(p));
  // A text without words has no shares: its per cents are empty.
  const auto share = [](int64_t part, int64_t whole) {
    return whole > 0 ? Cell(percent(part, whole)) : Cell(Empty{});
  };
  for (const TextRow& r : t.texts) {
    std::vector<Cell> row{std::string("text"), nametext(r.name), r.tokens, r.types};
    for (std::size_t n = 0; n < lists; ++n) {
      row.emplace_back(r.listtokens[n]);
      row.push_back(share(r.listtokens[n], r.tokens));
    }
    row.emplace_back(r.othertokens);
    row.push_back(share(r.othertokens, r.tokens));
    int64_t cum = 0;
    for (std::size_t n = 0; n < lists; ++n) {
      cum += r.listtokens[n];
      row.push_back(share(cum, r.tokens));
    }
    for (const int32_t list : r.reach) row.push_back(reachcell(list));
    table.rows.push_back(std::move(row));
  }
  if (t.texts.empty()) return table;
  // A figure that does not apply (NaN: no text has it) is empty.
  const auto figure = [](double v) { return std::isnan(v) ? Cell(Empty{}) : Cell(two(v)); };
  const std::pair<const char*, const TextStat*> stats[] = {
      {"mean", &t.mean}, {"median", &t.median}, {"sd", &t.sd}, {"min", &t.min}, {"max", &t.max}};
  for (const auto& [kind, s] : stats) {
    std::vector<Cell> row{std::string(kind), Empty{}, figure(s->tokens), figure(s->types)};
    for (std::size_t n = 0; n < lists; ++n) {
      row.push_back(figure(n < s->listtokens.size() ? s->listtokens[n] : 0.0));
      row.emplace_back(Empty{});
    }
    row.push_back(figure(s->othertokens));
    row.emplace_back(Empty{});
    for (std::size_t n = 0; n < lists; ++n) {
      row.push_back(figure(n < s->cumpercent.size() ? s->cumpercent[n] : std::nan("")));
    }
    for (std::size_t k = 0; k < thresholds.size(); ++k) {
      const double v = k < s->reach.size() ? s->reach[k] : 0.0;
      // No text reaching it: no list to summarise.
      const bool none = k >= t.counted.reaching.size() || t.counted.reaching[k] == 0;
      row.push_back(none ? Cell(Empty{}) : figure(v));
    }
    table.rows.push_back(std::move(row));
  }
  // How many texts each figure above is of: every text for the counts, the
  // texts with words for the per cents, the texts reaching a threshold.
  const TextCounts& c = t.counted;
  std::vector<Cell> row{std::string("count"), Empty{}, c.texts, c.texts};
  for (std::size_t n = 0; n < lists; ++n) {
    row.emplace_back(c.texts);
    row.emplace_back(Empty{});
  }
  row.emplace_back(c.texts);
  row.emplace_back(Empty{});
  for (std::size_t n = 0; n < lists; ++n) row.emplace_back(c.withwords);
  for (std::size_t k = 0; k < thresholds.size(); ++k) {
    row.emplace_back(k < c.reaching.size() ? c.reaching[k] : int64_t{0});
  }
  table.rows.push_back(std::move(row));
  return table;
}

Table entrytable(const ProfileTables& t, bool families) {
  const ProfileData& p = t.profile;
  Table table(families ? "families" : "words", {});
  if (families) {
    table.columns = {"headword", "list", "headword_frequency", "frequency", "range"};
  } else {
    table.columns = {"word", "list", "family", "frequency", "range"};
  }
  for (int32_t c = 0; c < p.columns; ++c) {
    table.columns.push_back("F" + std::to_string(c + 1));
  }
  const std::vector<ProfileEntry>& entries = families ? p.families : p.types;
  table.count = entries.size();
  table.make = [&t, &entries, families](std::size_t i, Row& row) {
    const ProfileEntry& e = entries[i];
    row.emplace_back(utf8(e.word));
    row.emplace_back(listlabel(e.list));
    if (families) {
      row.emplace_back(int64_t{e.freq});
      row.emplace_back(int64_t{e.famfreq});
    } else {
      const std::string_view head =
          i < t.headwords.size() ? std::string_view(t.headwords[i]) : std::string_view();
      row.push_back(head.empty() ? Cell(Empty{}) : Cell(utf8(head)));
      row.emplace_back(int64_t{e.freq});
    }
    row.emplace_back(int64_t{e.range});
    for (int32_t c = 0; c < t.profile.columns; ++c) {
      const auto at = static_cast<std::size_t>(c);
      row.emplace_back(int64_t{at < e.filefreq.size() ? e.filefreq[at] : 0});
    }
  };
  return table;
}

Table beyondtable(const ProfileTables& t) {
  Table table("beyond", {"word", "list", "frequency", "range", "text", "line", "context"});
  table.count = t.beyond.size();
  std::vector<std::string> names;  // the texts' names, made once
  for (const std::string& f : t.files) names.push_back(nametext(f));
  table.make = [&t, names = std::move(names)](std::size_t i, Row& row) {
    const BeyondWord& w = t.beyond[i];
    row.emplace_back(utf8(w.word));
    row.emplace_back(listlabel(w.list));
    row.emplace_back(int64_t{w.freq});
    row.emplace_back(int64_t{w.range});
    if (w.file >= 0 && static_cast<std::size_t>(w.file) < names.size()) {
      row.emplace_back(names[static_cast<std::size_t>(w.file)]);
      row.emplace_back(w.line);
    } else {
      row.emplace_back(Empty{});
      row.emplace_back(Empty{});
    }
    row.emplace_back(w.context8.empty() ? utf8(w.context) : w.context8);
  };
  return table;
}

Table methodstable(const ProfileTables& t, const ExportMethods& m) {
  Table table("methods", {"item", "name", "value", "entries", "families", "sha256"});
  const auto add = [&table](const std::string& item, const std::string& name,
                            const std::string& value) {
    table.rows.push_back({item, name, value, Empty{}, Empty{}, Empty{}});
  };
  add("schema_version", "", kExportSchemaVersion);
  add("program", m.program, m.version);
  add("date", "", m.date);
  add("encoding", "", m.encoding);
  add("lists", "", std::to_string(t.numlists));
  add("beyond_level", "", std::to_string(t.beyondlevel));
  // A file changed since the run read it says so in its value.
  const auto changed = [](const ExportMethods::File& f) {
    return f.changed ? Cell(std::string("changed since the run")) : Cell(Empty{});
  };
  for (const ExportMethods::File& f : m.lists) {
    table.rows.push_back({f.role, nametext(f.name), changed(f), f.entries, f.families,
                          f.sha256.empty() ? Cell(Empty{}) : Cell(f.sha256)});
  }
  for (const ExportMethods::File* f : {&m.classes, &m.stoplist, &m.known}) {
    table.rows.push_back({f->role, f->name.empty() ? std::string("none") : nametext(f->name),
                          changed(*f), Empty{}, Empty{},
                          f->sha256.empty() ? Cell(Empty{}) : Cell(f->sha256)});
  }
  for (std::size_t i = 0; i < m.textencodings.size() && i < t.files.size(); ++i) {
    add("text_encoding", nametext(t.files[i]), m.textencodings[i]);
  }
  for (const auto& [option, value] : m.options) add("option", nametext(option), nametext(value));
  return table;
}

// The per-file counts as a long table, for programs that read tidy data:
// a row per word and text it occurs in.
Table countstable(const ProfileTables& t) {
  Table table("counts", {"word", "text", "count"});
  std::vector<std::string> names;  // the texts' names, made once
  for (const std::string& f : t.files) names.push_back(nametext(f));
  // Where each row is: the word, and its n-th non-zero count.
  std::vector<std::pair<uint32_t, uint32_t>> at;
  const std::vector<ProfileEntry>& types = t.profile.types;
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::vector<int32_t>& f = types[i].filefreq;
    for (std::size_t c = 0; c < f.size() && c < names.size(); ++c) {
      if (f[c] > 0) at.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(c));
    }
  }
  table.count = at.size();
  table.make = [&types, names = std::move(names), at = std::move(at)](std::size_t i, Row& row) {
    const ProfileEntry& e = types[at[i].first];
    row.emplace_back(utf8(e.word));
    row.emplace_back(names[at[i].second]);
    row.emplace_back(int64_t{e.filefreq[at[i].second]});
  };
  return table;
}

std::vector<double> thresholdsof(const ProfileTables& t) {
  std::vector<double> v;
  for (const ThresholdReach& r : t.coverage.reach) v.push_back(r.percent);
  return v;
}

std::vector<Table> alltables(const ProfileTables& t, const ExportMethods& m) {
  return {profiletable(t),   textstable(t, thresholdsof(t)), entrytable(t, false),
          entrytable(t, true), coveragetable(t),              beyondtable(t),
          methodstable(t, m),  countstable(t)};
}

// Looks at the cancel flag of control every so many rows (null: never).
class CancelCheck {
 public:
  explicit CancelCheck(const RunControl* control) : control_(control) {}
  void row() {
    if (control_ != nullptr && ++rows_ % 1024 == 0) checkcancel(*control_);
  }

 private:
  const RunControl* control_;
  std::size_t rows_ = 0;
};

// --- Output ---

// Text written to a file in large pieces as it is made.
class Sink {
 public:
  Sink(int fd, const std::string& name, const RunControl* control = nullptr)
      : fd_(fd), name_(name), cancel_(control) {}
  std::string& buffer() { return buf_; }
  // Called after each row: writes the buffer out once it holds a good
  // piece (a sink without a file, fd -1, keeps it all), and looks at the
  // cancel flag every so many rows.
  void spill() {
    cancel_.row();
    if (buf_.size() >= kPiece) flush();
  }
  void flush() {
    if (fd_ < 0) return;
    writeall(fd_, buf_.data(), buf_.size(), name_);
    buf_.clear();
  }

 private:
  static constexpr std::size_t kPiece = 1 << 20;
  int fd_;
  const std::string& name_;
  std::string buf_;
  CancelCheck cancel_;
};

// --- CSV ---

void appendcsvfield(std::string& out, const Cell& cell) {
  if (std::holds_alternative<int64_t>(cell)) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::get<int64_t>(cell));
    out.append(buf, res.ptr);
  } else if (std::holds_alternative<double>(cell)) {
    out += fixed2(std::get<double>(cell));
  } else if (std::holds_alternative<std::string>(cell)) {
    const std::string& s = std::get<std::string>(cell);
    // A text that a spreadsheet program would take for a formula (texts
    // come from anywhere) gets a ' before it: the program shows it as text
    // and hides the mark.
    const bool formula = !s.empty() && (s[0] == '=' || s[0] == '+' || s[0] == '-' ||
                                        s[0] == '@' || s[0] == '\t' || s[0] == '\r');
    const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(s.begin(), s.end(), special)) {
      if (formula) out += '\'';
      out += s;
      return;
    }
    out += '"';
    if (formula) out += '\'';
    for (const char c : s) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
}

void appendcsvrow(std::string& out, const Row& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i) out += ',';
    appendcsvfield(out, row[i]);
  }
  out += "\r\n";
}

void writecsv(const Table& table, Sink& sink, bool bom) {
  if (bom) sink.buffer() += "\xEF\xBB\xBF";
  appendcsvrow(sink.buffer(), Row(table.columns.begin(), table.columns.end()));
  table.each([&sink](const Row& row) {
    appendcsvrow(sink.buffer(), row);
    sink.spill();
  });
}

std::string csvtext(const Table& table) {
  std::string out;
  appendcsvrow(out, Row(table.columns.begin(), table.columns.end()));
  table.each([&out](const Row& row) { appendcsvrow(out, row); });
  return out;
}

// --- JSON ---

// Whether column is a count column F1, F2, ...
bool percolumn(const std::string& column) {
  return column.size() > 1 && column[0] == 'F' &&
         column.find_first_not_of("0123456789", 1) == std::string::npos;
}

// The text of a value: on one line, a character that is not UTF-8 replaced.
void appendjson(std::string& out, const Json& value) {
  out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// JSON values appended to a text as Json::dump(-1) writes them, through one
// serializer for a whole table, without a Json value made per row.
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out)
      : out_(out),
        serializer_(nlohmann::detail::output_adapter<char>(out), ' ',
                    Json::error_handler_t::replace) {}

  void value(const Json& v) { serializer_.dump(v, false, false, 0); }

  void text(const std::string& s) {
    text_.get_ref<std::string&>() = s;
    value(text_);
  }

  void cell(const Cell& cell) {
    if (std::holds_alternative<int64_t>(cell)) {
      char buf[24];
      const auto res = std::to_chars(buf, buf + sizeof buf, std::get<int64_t>(cell));
      out_.append(buf, res.ptr);
    } else if (std::holds_alternative<double>(cell)) {
      value(Json(std::get<double>(cell)));
    } else if (std::holds_alternative<std::string>(cell)) {
      text(std::get<std::string>(cell));
    } else {
      out_ += "null";
    }
  }

  // "key": as an object writes it.
  std::string key(const std::string& name) {
    std::string out = Json(name).dump(-1, ' ', false, Json::error_handler_t::replace);
    out += ':';
    return out;
  }

 private:
  std::string& out_;
  nlohmann::detail::serializer<Json> serializer_;
  Json text_ = std::string();
};

// Appends a JSON array of the rows of table as objects keyed by column; the
// count columns F1, F2, ... go into one array, "per_file". select: which
// rows (all when empty).
template <typename Select>
void appendjsonrows(const Table& table, Sink& sink, const Select& select) {
  std::size_t first = table.columns.size();
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (percolumn(table.columns[i])) {
      first = i;
      break;
    }
  }
  std::string& out = sink.buffer();
  JsonWriter json(out);
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < first; ++i) keys.push_back(json.key(table.columns[i]));
  const std::string perfile = json.key("per_file");
  out += '[';
  bool any = false;
  table.each([&](const Row& row) {
    if (!select(row)) return;
    if (any) out += ',';
    any = true;
    out += '{';
    for (std::size_t i = 0; i < row.size() && i < first; ++i) {
      if (i) out += ',';
      out += keys[i];
      json.cell(row[i]);
    }
    if (first < table.columns.size()) {
      if (first > 0 && !row.empty()) out += ',';
      out += perfile;
      out += '[';
      for (std::size_t i = first; i < row.size(); ++i) {
        if (i > first) out += ',';
        json.cell(row[i]);
      }
      out += ']';
    }
    out += '}';
    sink.spill();
  });
  out += ']';
}

void appendjsonrows(const Table& table, Sink& sink) {
  appendjsonrows(table, sink, [](const Row&) { return true; });
}

Json jsonfile(const ExportMethods::File& f) {
  Json j = Json::object();
  j["name"] = f.name.empty() ? Json(nullptr) : Json(nametext(f.name));
  j["sha256"] = f.sha256.empty() ? Json(nullptr) : Json(f.sha256);
  j["changed_since_run"] = f.changed;
  return j;
}

Json jsonmethods(const ProfileTables& t, const ExportMethods& m) {
  Json j = Json::object();
  j["program"] = m.program;
  j["version"] = m.version;
  j["date"] = m.date;
  j["encoding"] = m.encoding;
  Json read = Json::array();
  for (std::size_t i = 0; i < m.textencodings.size() && i < t.files.size(); ++i) {
    read.push_back(Json{{"text", nametext(t.files[i])}, {"encoding", m.textencodings[i]}});
  }
  j["text_encodings"] = std::move(read);
  Json lists = Json::array();
  for (std::size_t n = 0; n < m.lists.size(); ++n) {
    const ExportMethods::File& f = m.lists[n];
    Json l = jsonfile(f);
    l["list"] = n + 1;
    l["entries"] = f.entries;
    l["families"] = f.families;
    lists.push_back(std::move(l));
  }
  j["lists"] = std::move(lists);
  j["classes"] = jsonfile(m.classes);
  j["stop_list"] = jsonfile(m.stoplist);
  j["known_words"] = jsonfile(m.known);
  j["thresholds"] = thresholdsof(t);
  j["beyond_level"] = t.beyondlevel;
  Json options = Json::object();
  for (const auto& [option, value] : m.options) {
    // An option given more than once (--export): its values in order.
    Json& v = options[nametext(option)];
    v = v.is_string() ? Json(v.get<std::string>() + " " + nametext(value)) : Json(nametext(value));
  }
  j["options"] = std::move(options);
  return j;
}

// --- XLSX ---

#ifdef TAVIX_WEB
void writexlsx(const std::vector<Table>&, const std::string&, const std::string&,
               const std::string& name, const RunControl*) {
  throw FileError("write", name, "this build writes no XLSX workbooks (export to JSON or CSV)");
}
#else
// A failing call of the workbook library ends the export, naming the user's file.
void checkxlsx(lxw_error status, const std::string& name) {
  if (status != LXW_NO_ERROR) throw FileError("write", name, lxw_strerror(status));
}

// Whether the zip held in data is whole: every part named in its central
// directory is where its local header says, and inflates to its recorded
// size and CRC-32. Checked before a workbook replaces anything.
bool zipiswhole(const std::string& data) {
  const auto u16 = [&data](std::size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(data[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8;
  };
  const auto u32 = [&u16](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  constexpr std::size_t kEnd = 22;  // the end record without its comment
  if (data.size() < kEnd) return false;
  std::size_t end = data.size() - kEnd;
  while (u32(end) != 0x06054b50) {
    if (end == 0 || data.size() - end > kEnd + 0xffff) return false;
    --end;
  }
  const uint32_t entries = u16(end + 10);
  std::size_t at = u32(end + 16);
  if (entries == 0) return false;
  std::string out;
  for (uint32_t e = 0; e < entries; ++e) {
    if (at + 46 > data.size() || u32(at) != 0x02014b50) return false;
    const uint32_t method = u16(at + 10);
    const uint32_t crc = u32(at + 16);
    const uint32_t packed = u32(at + 20);
    const uint32_t size = u32(at + 24);
    const std::size_t local = u32(at + 42);
    at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    if (local + 30 > data.size() || u32(local) != 0x04034b50) return false;
    const std::size_t start = local + 30 + u16(local + 26) + u16(local + 28);
    if (start > data.size() || packed > data.size() - start) return false;
    if (method == 0) {
      if (packed != size) return false;
      out.assign(data, start, packed);
    } else if (method == 8) {
      out.assign(size, '\0');
      z_stream z{};
      if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + start));
      z.avail_in = packed;
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = size;
      const int status = inflate(&z, Z_FINISH);
      const bool whole = status == Z_STREAM_END && z.total_out == size;
      inflateEnd(&z);
      if (!whole) return false;
    } else {
      return false;
    }
    const uLong sum = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.data()),
                            static_cast<uInt>(out.size()));
    if (sum != crc) return false;
  }
  return true;
}

// For its life, numbers are written on this thread as in the C locale:
// libxlsxwriter writes them with printf, which follows the locale (a window
// takes it from the environment), and a workbook must hold 95.25, never
// 95,25.
class CNumbers {
 public:
  CNumbers() {
    const locale_t current = duplocale(uselocale(static_cast<locale_t>(nullptr)));
    if (current == static_cast<locale_t>(nullptr)) return;
    c_ = newlocale(LC_NUMERIC_MASK, "C", current);
    if (c_ == static_cast<locale_t>(nullptr)) {
      freelocale(current);
      return;
    }
    old_ = uselocale(c_);
  }
  ~CNumbers() {
    if (c_ == static_cast<locale_t>(nullptr)) return;
    uselocale(old_);
    freelocale(c_);
  }
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  locale_t c_ = static_cast<locale_t>(nullptr);
  locale_t old_ = static_cast<locale_t>(nullptr);
};

// The workbook of tables written to path (a name the library may open),
// its working files in folder; name is the user's file, named by errors.
void writexlsx(const std::vector<Table>& tables, const std::string& path,
               const std::string& folder, const std::string& name, const RunControl* control) {
  // Rows go to the file as they are written, in order, not kept in memory;
  // the library's own working files go beside the export, not to a
  // temporary folder that may be small or full.
  const CNumbers numbers;
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  std::string tmpdir = folder;
  options.tmpdir = tmpdir.data();
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (book == nullptr) throw FileError("create", name, "cannot create the workbook");
  CancelCheck cancel(control);
  try {
    lxw_format* bold = workbook_add_format(book);
    lxw_format* decimals = workbook_add_format(book);
    if (bold == nullptr || decimals == nullptr) {
      throw FileError("write", name, "cannot add a cell format");
    }
    format_set_bold(bold);
    format_set_num_format(decimals, "0.00");
    for (const Table& table : tables) {
      lxw_worksheet* sheet = workbook_add_worksheet(book, table.name.c_str());
      if (sheet == nullptr) throw FileError("write", name, "cannot add a sheet");
      for (std::size_t c = 0; c < table.columns.size(); ++c) {
        checkxlsx(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                                         table.columns[c].c_str(), bold),
                  name);
      }
      worksheet_freeze_panes(sheet, 1, 0);
      // The counts per text are mostly zeros (a word is in few texts): a
      // zero there is left an empty cell, which a spreadsheet counts as 0,
      // so that the workbook holds a fraction of the cells.
      std::vector<bool> blankzero;
      for (const std::string& column : table.columns) blankzero.push_back(percolumn(column));
      lxw_row_t row = 0;
      table.each([&](const Row& cells) {
        ++row;
        cancel.row();
        for (std::size_t c = 0; c < cells.size(); ++c) {
          const Cell& cell = cells[c];
          const auto col = static_cast<lxw_col_t>(c);
          lxw_error status = LXW_NO_ERROR;
          if (std::holds_alternative<int64_t>(cell)) {
            if (std::get<int64_t>(cell) == 0 && c < blankzero.size() && blankzero[c]) continue;
            status = worksheet_write_number(sheet, row, col,
                                            static_cast<double>(std::get<int64_t>(cell)), nullptr);
          } else if (std::holds_alternative<double>(cell)) {
            status = worksheet_write_number(sheet, row, col, std::get<double>(cell), decimals);
          } else if (std::holds_alternative<std::string>(cell)) {
            status = worksheet_write_string(sheet, row, col,
                                            std::get<std::string>(cell).c_str(), nullptr);
          }
          checkxlsx(status, name);
        }
      });
    }
  } catch (...) {
    // The library's working files go with the workbook; what it wrote to
    // path is discarded by the caller.
    workbook_close(book);
    throw;
  }
  checkxlsx(workbook_close(book), name);
}
#endif

// --- Writing ---

// Closes fd on a path that is failing already.
void closequietly(int fd, const std::string& name) noexcept {
  try {
    closefile(fd, name);
  } catch (const FileError&) {
    // The first failure is the one reported.
  }
}

// The folder of name, for its temporaries: "." when it names none.
std::string folderof(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

// One file of an export while it is written: a file without a name in the
// folder of name (O_TMPFILE), so that an export cut short, by a kill
// included, leaves nothing; on a file system without such files, a fresh
// temporary beside name. publish() makes it name; until then, or when it
// is dropped, name is left as it was. Every error names the user's file.
class ExportFile {
 public:
  explicit ExportFile(const std::string& name) : name_(name), folder_(folderof(name)) {
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      // Reached again (and linked in) through /proc, when it is there.
      path_ = "/proc/self/fd/" + std::to_string(fd_);
      if (::access(path_.c_str(), W_OK) == 0) return;
      ::close(fd_);
      fd_ = -1;
    }
    try {
      fd_ = createtemp(temp_);
    } catch (const FileError& e) {
      throw FileError("create", name_, e.reason());
    }
    path_ = temp_;
  }
  ~ExportFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) discardfile(temp_);
  }
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  int fd() const { return fd_; }
  // What to open to write the file again (for a library that takes a name).
  const std::string& path() const { return path_; }
  const std::string& folder() const { return folder_; }

  // The file, written through fd() or path(), made name for good: synced,
  // then renamed over name.
  void publish() {
    try {
      syncfile(fd_, name_);
      if (temp_.empty()) {
        // A name beside name_ for the moment of the rename only.
        for (int n = 1; temp_.empty(); ++n) {
          std::string temp = exporttempname(name_, n);
          if (::linkat(AT_FDCWD, path_.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp_ = std::move(temp);
          } else if (errno != EEXIST || n >= 1000) {
            throwfileerror("create", name_);
          }
        }
      }
      const int fd = fd_;
      fd_ = -1;
      closefile(fd, name_);
      renamefile(temp_, name_);
      temp_.clear();
      syncfolder(folder_);
    } catch (const FileError& e) {
      throw FileError(e.op(), name_, e.reason());
    }
  }

 private:
  // A new temporary beside name_ (mode as any new file), open for writing.
  int createtemp(std::string& temp) const {
    constexpr int kTries = 1000;
    for (int n = 1; n < kTries; ++n) {
      temp = exporttempname(name_, n);
      if (filekind(temp) != FileKind::kNone) continue;
      try {
        return createnew(temp);
      } catch (const FileError&) {
        if (filekind(temp) == FileKind::kNone) throw;  // not a name taken meanwhile
      }
    }
    temp = exporttempname(name_, kTries);
    return createnew(temp);
  }

  std::string name_;
  std::string folder_;
  std::string temp_;  // the file's name beside name_ while it has one
  std::string path_;
  int fd_ = -1;
};

// Writes name atomically from fill(sink).
template <typename Fill>
void writetext(const std::string& name, const RunControl* control, const Fill& fill) {
  ExportFile file(name);
  try {
    Sink sink(file.fd(), name, control);
    fill(sink);
    sink.flush();
  } catch (const FileError& e) {
    throw FileError(e.op(), name, e.reason());
  }
  file.publish();
}

// Writes the workbook of tables to name atomically, checked whole (every
// part of its zip read back) before it replaces anything.
void writebook(const std::vector<Table>& tables, const std::string& name,
               const RunControl* control) {
  ExportFile file(name);
  writexlsx(tables, file.path(), file.folder(), name, control);
#ifndef TAVIX_WEB
  const int in = ::open(file.path().c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throwfileerror("read", name);
  std::string data;
  try {
    struct stat st {};
    if (::fstat(in, &st) != 0) throwfileerror("read", name);
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < data.size()) {
      const std::size_t n = readsome(in, data.data() + got, data.size() - got, name);
      if (n == 0) throw FileError("read", name, "the workbook is cut short");
      got += n;
    }
  } catch (...) {
    ::close(in);
    throw;
  }
  ::close(in);
  if (!zipiswhole(data)) throw FileError("write", name, "the workbook written is not whole");
#endif
  file.publish();
}

std::string lowercase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool sameplace(const std::string& a, const std::string& b) {
  if (samefile(a, b)) return true;
  return plainname(realfile(a)) == plainname(realfile(b));
}

}  // namespace

std::optional<ExportFormat> exportformat(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  const std::string ext = lowercase(name.substr(dot));
  if (ext == ".json") return ExportFormat::kJson;
  if (ext == ".csv") return ExportFormat::kCsv;
  if (ext == ".xlsx") return ExportFormat::kXlsx;
  return std::nullopt;
}

std::vector<std::string> exportfiles(std::string_view name) {
  const std::optional<ExportFormat> format = exportformat(name);
  if (!format) return {};
  if (*format != ExportFormat::kCsv) return {std::string(name)};
  const std::string_view stem = name.substr(0, name.size() - 4);
  std::vector<std::string> files;
  for (const char* table : kTableNames) {
    files.push_back(std::string(stem) + "-" + table + ".csv");
  }
  return files;
}

#ifdef TAVIX_WEB
using Sha256State = Sha256;
#else
// nettle's SHA-256 behind the calls of Sha256 (base/sha256.h).
class Sha256State final {
 public:
  Sha256State() { sha256_init(&ctx_); }
  void update(const uint8_t* data, std::size_t n) { sha256_update(&ctx_, n, data); }
  [[nodiscard]] std::array<uint8_t, 32> digest() {
    std::array<uint8_t, 32> d{};
    sha256_digest(&ctx_, SHA256_DIGEST_SIZE, d.data());
    return d;
  }

 private:
  sha256_ctx ctx_;
};
#endif

std::string filesha256(const std::string& name) {
  const int fd = openfile(name, O_RDONLY, "open");
  Sha256State ctx;
  std::array<char, 1 << 16> buf;
  try {
    while (true) {
      const std::size_t n = readsome(fd, buf.data(), buf.size(), name);
      if (n == 0) break;
      ctx.update(reinterpret_cast<const uint8_t*>(buf.data()), n);
    }
  } catch (...) {
    closequietly(fd, name);
    throw;
  }
  closefile(fd, name);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const uint8_t b : ctx.digest()) {
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

std::string exportrefusal(std::string_view name, const std::vector<std::string>& protect) {
  if (!exportformat(name)) {
    return "Export name '" + std::string(name) +
           "' has no known format: it must end with .json, .csv or .xlsx";
  }
  for (const std::string& file : exportfiles(name)) {
    for (const std::string& p : protect) {
      if (!p.empty() && sameplace(file, p)) {
        return "Export file '" + file + "' would replace '" + p +
               "', a file of the run: choose another name";
      }
    }
    if (filekind(file) == FileKind::kOther) {
      return "Export file '" + file + "' is not a regular file: choose another name";
    }
  }
  const std::string folder = folderof(std::string(name));
  if (!isfolder(folder)) {
    return "Export file '" + std::string(name) + "': its folder '" + folder + "' does not exist";
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "Export file '" + std::string(name) + "': its folder '" + folder +
           "' may not be written to";
  }
  return {};
}

std::vector<std::string> existingexportfiles(const std::vector<std::string>& names) {
  std::vector<std::string> there;
  for (const std::string& name : names) {
    for (const std::string& file : exportfiles(name)) {
      if (filekind(file) != FileKind::kNone) there.push_back(file);
    }
  }
  return there;
}

std::string exportrefusal(const std::vector<std::string>& names,
                          const std::vector<std::string>& protect) {
  std::vector<std::string> files;
  for (const std::string& name : names) {
    if (std::string refusal = exportrefusal(name, protect); !refusal.empty()) return refusal;
    for (const std::string& file : exportfiles(name)) {
      for (const std::string& earlier : files) {
        if (sameplace(file, earlier)) return "Export file '" + file + "' is named twice";
      }
      files.push_back(file);
    }
  }
  return {};
}

std::string csvtable(const ProfileTables& tables, const ExportMethods& methods,
                     std::string_view table) {
  for (const Table& t : alltables(tables, methods)) {
    if (t.name == table) return csvtext(t);
  }
  return {};
}

// The JSON document into sink, its large tables a row at a time.
void writejson(const ProfileTables& tables, const ExportMethods& methods,
               const std::vector<Table>& all, Sink& sink) {
  std::string& out = sink.buffer();
  out += "{\"schema_version\":";
  appendjson(out, kExportSchemaVersion);
  out += ",\"methods\":";
  appendjson(out, jsonmethods(tables, methods));
  Json coverage = Json::object();
  coverage["total_tokens"] = tables.coverage.total;
  Json steps = Json::array();
  for (const CoverageStep& s : tables.coverage.steps) {
    Json step = Json::object();
    step["list"] = s.list;
    step["tokens"] = s.tokens;
    step["cumulative_tokens"] = s.cumtokens;
    step["cumulative_percent"] = percent(s.cumtokens, tables.coverage.total);
    if (tables.coverage.hasknown) {
      step["known_cumulative_tokens"] = s.knowncumtokens;
      step["known_cumulative_percent"] = percent(s.knowncumtokens, tables.coverage.total);
    }
    steps.push_back(std::move(step));
  }
  coverage["steps"] = std::move(steps);
  Json reach = Json::array();
  for (const ThresholdReach& r : tables.coverage.reach) {
    Json j = Json::object();
    j["percent"] = r.percent;
    j["list"] = r.list > 0 ? Json(r.list) : Json(nullptr);
    if (tables.coverage.hasknown) {
      j["known_list"] = r.knownlist > 0 ? Json(r.knownlist) : Json(nullptr);
    }
    reach.push_back(std::move(j));
  }
  coverage["thresholds"] = std::move(reach);
  if (tables.coverage.hasknown) {
    const KnownRow& k = tables.coverage.known;
    coverage["known"] = Json{{"tokens", k.tokens},
                             {"types", k.types},
                             {"none_tokens", k.othertokens},
                             {"none_types", k.othertypes}};
  } else {
    coverage["known"] = nullptr;
  }
  out += ",\"profile\":";
  appendjsonrows(all[0], sink);
  out += ",\"coverage\":";
  appendjson(out, coverage);
  const auto kind = [](const Row& row) { return std::get<std::string>(row.front()); };
  out += ",\"texts\":{\"complete\":";
  out += tables.textscomplete ? "true" : "false";
  out += ",\"rows\":";
  appendjsonrows(all[1], sink, [&kind](const Row& row) { return kind(row) == "text"; });
  out += ",\"summary\":";
  appendjsonrows(all[1], sink, [&kind](const Row& row) { return kind(row) != "text"; });
  out += "},\"words\":";
  appendjsonrows(all[2], sink);
  out += ",\"families\":";
  appendjsonrows(all[3], sink);
  out += ",\"beyond\":{\"level\":";
  appendjson(out, tables.beyondlevel);
  out += ",\"words\":";
  appendjsonrows(all[5], sink);
  out += "},\"files\":";
  Json files = Json::array();
  for (const std::string& f : tables.files) files.push_back(nametext(f));
  appendjson(out, files);
  out += "}\n";
}

std::string jsondocument(const ProfileTables& tables, const ExportMethods& methods) {
  const std::string none;
  Sink sink(-1, none);
  writejson(tables, methods, alltables(tables, methods), sink);
  return std::move(sink.buffer());
}

std::vector<std::string> exporttables(const ProfileTables& tables, const ExportMethods& methods,
                                      const std::string& name,
                                      const std::vector<std::string>& protect,
                                      const ExportOptions& options) {
  return exporttables(tables, methods, std::vector<std::string>{name}, protect, options);
}

std::vector<std::string> exporttables(const ProfileTables& tables, const ExportMethods& methods,
                                      const std::vector<std::string>& names,
                                      const std::vector<std::string>& protect,
                                      const ExportOptions& options) {
  const RunControl* control = options.control;
  // Every name is checked before anything is written.
  if (std::string refusal = exportrefusal(names, protect); !refusal.empty()) {
    throw ExportRefused(refusal);
  }
  std::vector<std::string> files;
  const std::vector<Table> all = alltables(tables, methods);
  const auto write = [&](const std::string& name) {
    const std::vector<std::string> written = exportfiles(name);
    switch (*exportformat(name)) {
      case ExportFormat::kJson:
        writetext(name, control, [&](Sink& sink) { writejson(tables, methods, all, sink); });
        break;
      case ExportFormat::kCsv:
        for (std::size_t i = 0; i < all.size() && i < written.size(); ++i) {
          writetext(written[i], control,
                    [&all, i, &options](Sink& sink) { writecsv(all[i], sink, options.excelcsv); });
        }
        break;
      case ExportFormat::kXlsx:
        writebook(std::vector<Table>(all.begin(), all.begin() + kWideTables), name, control);
        break;
    }
  };
  // The workbooks (the slowest to write) are written on a thread of their
  // own while the other formats are written here; the tables only read the
  // run's figures. A failure is reported as the first name that failed.
  std::vector<std::exception_ptr> failed(names.size());
  const auto attempt = [&](std::size_t n) {
    try {
      write(names[n]);
    } catch (...) {
      failed[n] = std::current_exception();
    }
  };
  const auto isbook = [&names](std::size_t n) {
    return *exportformat(names[n]) == ExportFormat::kXlsx;
  };
  std::size_t books = 0;
  for (std::size_t n = 0; n < names.size(); ++n) books += isbook(n) ? 1 : 0;
  if (kHaveThreads && books > 0 && books < names.size()) {
    // Each side stops at its first failure, as one writer in order does.
    const auto writeall = [&](bool book) {
      for (std::size_t n = 0; n < names.size(); ++n) {
        if (isbook(n) != book) continue;
        attempt(n);
        if (failed[n]) break;
      }
    };
    std::thread side(writeall, true);
    writeall(false);
    side.join();
  } else {
    for (std::size_t n = 0; n < names.size(); ++n) {
      attempt(n);
      if (failed[n]) break;
    }
  }
  for (std::size_t n = 0; n < names.size(); ++n) {
    if (failed[n]) std::rethrow_exception(failed[n]);
    const std::vector<std::string> written = exportfiles(names[n]);
    files.insert(files.end(), written.begin(), written.end());
  }
  return files;
}

}  // namespace tavix
