#include "tools/movecopy.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "base/backups.h"
#include "base/filecommit.h"
#include "base/fileerror.h"
#include "base/textfile.h"
#include "base/textutil.h"
#include "baselists/baselistformat.h"
#include "scan/chartable.h"
#include "tools/toolfiles.h"

namespace tavix {
namespace {

// Appends an entry line in the form of the list files: "WORD count".
void appendentry(std::string& block, const std::string& word, int32_t count) {
  block.append(word);
  block.push_back(' ');
  appendint(block, count);
  block.append("\r\n");
}

// Whether a line of a moved family's span stays in the source at the
// family's place: an empty line, or one starting with "#".
bool staysinsource(const std::string& line) { return line.empty() || line[0] == '#'; }

// An entry of a family and the line it was read from.
struct Entry {
  std::size_t line;
  std::string word;
  int32_t count;
};

// The source as the parsers see it, read one line at a time. lines holds
// the list as the moves so far have left it, from lines.first on: an index
// into it, and the line number a parser logs, count the lines that remain
// before that line. A line is read from the file only when a parser has
// reached the end of what is held, so a family just read is always at the
// end; the lines before it never change again, and handon() writes them to
// the source's new version (when one is written) and drops them.
class SourceLines {
 public:
  SourceLines(ListReader& file, TextWriter* out) : file_(file), out_(out) {}

  // The next headword from position on, as readheadword gives it over the
  // whole list; false when the lines run out.
  bool nextheadword(ProgressLog& log, const CharTable& chartable, std::size_t& position,
                    std::string& word, int32_t& count) {
    while (!readheadword(log, chartable, lines, position, word, count)) {
      handon(position);  // every line read was passed over
      if (!takeline()) return false;
    }
    return true;
  }

  // The next member of the family, as readmember gives it over the whole
  // list; false at the next headword line (position left on it) or the end.
  bool nextmember(ProgressLog& log, const CharTable& chartable, std::size_t& position,
                  std::string& word, int32_t& count) {
    while (!readmember(log, chartable, lines, position, word, count)) {
      if (position < lines.size() || !takeline()) return false;
    }
    return true;
  }

  // Hands on the lines before line end.
  void handon(std::size_t end) {
    while (lines.first < end) {
      if (out_ != nullptr) {
        out_->writeraw(lines.lines.front().bytes);
        out_->endline();
      }
      lines.lines.pop_front();
      ++lines.first;
    }
  }

  // Takes the lines of a moved family, [start, end), out of lines; empty
  // lines and lines starting with "#" stay in their place. Returns the index
  // after the lines that stayed.
  std::size_t removefamily(std::size_t start, std::size_t end) {
    auto& held = lines.lines;
    const auto from = static_cast<std::ptrdiff_t>(start - lines.first);
    const auto to = static_cast<std::ptrdiff_t>(end - lines.first);
    const auto kept =
        std::stable_partition(held.begin() + from, held.begin() + to,
                              [](const WindowLine& l) { return staysinsource(l.text); });
    const auto stayed = static_cast<std::size_t>(kept - held.begin());
    held.erase(kept, held.begin() + to);
    return lines.first + stayed;
  }

  ListWindow lines;

 private:
  bool takeline() {
    if (!file_.next()) return false;
    lines.lines.push_back({file_.line(), std::string(file_.bytes())});
    return true;
  }

  ListReader& file_;
  TextWriter* out_;
};

// The families of a source and how many were selected.
struct Selection {
  int32_t families = 0;  // families of the source
  int32_t selected = 0;  // families that pass the test
};

// Where a pass over the source writes: the selected families in target form
// (with a move, also the lines of their spans that are neither entries nor
// stay in the source, as they are); the source without the moved families.
// Either may be null.
struct PassOutput {
  TextWriter* target = nullptr;
  TextWriter* source = nullptr;
};

// Writes a line of the source that goes to the target as it is: its own
// bytes when both files are UTF-8, else its text in the target's encoding.
void writeasis(TextWriter& out, const ListReader& file, const WindowLine& line) {
  if (out.utf8() && file.utf8()) {
    out.writeraw(line.bytes);
  } else {
    out.write(line.text);
  }
  out.endline();
}

// Reads the families of the source (logging what the parsers report),
// selects those that pass the test of settings and writes them to output;
// with move, takes them out of the source.
Selection selectfamilies(ProgressLog& log, const CharTable& chartable, ListReader& file,
                         const MoveCopySettings& settings, bool move, const PassOutput& output) {
  const int32_t limit = limitvalue(settings.limit);
  Selection selection;
  SourceLines source(file, output.source);
  std::size_t position = 0;
  std::string word;
  int32_t count = 0;
  std::vector<Entry> entries;
  std::string block;
  while (source.nextheadword(log, chartable, position, word, count)) {
    const std::size_t start = position - 1;
    source.handon(start);
    ++selection.families;
    entries.clear();
    entries.push_back({start, word, count});
    // The sum is kept in 64 bits: the counts of a large family may add up to
    // more than a 32-bit count holds.
    int64_t total = count;
    bool selected = !settings.usefamilytotal && passes(settings.compare, count, limit);
    while (source.nextmember(log, chartable, position, word, count)) {
      total += count;
      entries.push_back({position - 1, word, count});
      if (!settings.usefamilytotal && passes(settings.compare, count, limit)) selected = true;
    }
    if (settings.usefamilytotal) selected = passes(settings.compare, total, limit);
    if (!selected) continue;
    ++selection.selected;
    if (output.target != nullptr) {
      TextWriter& out = *output.target;
      auto writeentry = [&](const Entry& e, bool member) {
        block.clear();
        if (member) block.push_back('\t');
        appendentry(block, e.word, e.count);
        out.write(block);
      };
      if (settings.headwrds_only) {
        writeentry(entries.front(), false);
      } else if (!move) {
        for (std::size_t k = 0; k < entries.size(); ++k) writeentry(entries[k], k > 0);
      } else {
        // A moved family takes with it, in their places, the lines of its
        // span that are not entries and do not stay in the source: comments
        // by the second character, member lines without a word.
        std::size_t k = 0;
        for (std::size_t i = start; i < position; ++i) {
          if (k < entries.size() && entries[k].line == i) {
            writeentry(entries[k], k > 0);
            ++k;
          } else if (!staysinsource(source.lines[i])) {
            writeasis(out, file, source.lines.lines[i - source.lines.first]);
          }
        }
      }
    }
    if (move) position = source.removefamily(start, position);
  }
  source.handon(source.lines.size());
  return selection;
}

// A screen that shows nothing: the log of a look at the files that changes
// nothing.
class NullScreen final : public Screen {
 public:
  int filelinecount() const override { return 0; }
  std::string fileline(int /*i*/) const override { return {}; }
  void deletefileline(int /*i*/) override {}
  bool checked(Box /*box*/) const override { return false; }
  void setresultslabel(const std::string& /*text*/) override {}
  int progresslinecount() const override { return lines_; }
  std::string progressline(int /*i*/) const override { return {}; }
  void replaceprogressline(int /*i*/, const std::string& /*text*/) override {}
  int appendprogressline(const std::string& /*text*/) override { return lines_++; }
  bool message(const std::string& /*text*/) override { return true; }
  bool confirm(const std::string& /*text*/) override { return false; }

 private:
  int lines_ = 0;
};

}  // namespace

bool passes(Compare compare, int64_t v, int32_t limit) {
  switch (compare) {
    case Compare::greater_than:
      return v > limit;
    case Compare::less_than:
      return v < limit;
    case Compare::equal_to:
      break;
  }
  return v == limit;
}

int32_t limitvalue(const std::string& text) {
  int32_t limit = 0;
  if (!parseint32(text, limit)) limit = 0;
  return limit;
}

bool movecopybasewords(ProgressLog& log, CharTable& chartable, const std::string& progdir,
                       const MoveCopySettings& settings) {
  FolderLock lock;
  locktoolfolder(lock, log, progdir);
  chartable = loadchartable(progdir, settings.encoding);
  ToolFiles files;
  if (!checktoolfiles(log, progdir, settings.from, settings.to, files, settings.stoplist)) return false;
  const bool move = movesfamilies(settings);

  // Both files are written as the source is read, one pass for each: the
  // target first (the pass that logs what the parsers report), then the
  // source. Both are replaced together.
  ListReader first(files.sourcefile, settings.encoding);
  logsourceencoding(log, files, first, settings.encoding);
  Selection selection;
  FileCommit commit(progdir);
  commit.stage(files.targetfile, [&](TextWriter& out) {
    settargetencoding(out, files.targetfile, settings.appendtofile, settings.encoding, first);
    const int64_t tail = settings.appendtofile ? copyforappend(out, files.targetfile) : -1;
    PassOutput output;
    output.target = &out;
    selection = selectfamilies(log, chartable, first, settings, move, output);
    copytail(out, files.targetfile, tail);
  });
  // A move rewrites the source, moved families or not, and ends it with one
  // more empty line, before its tail; it keeps its encoding, and every line
  // left its bytes.
  if (move) {
    commit.stage(files.sourcefile, [&](TextWriter& out) {
      ListReader second(files.sourcefile, settings.encoding);
      if (second.identity() != first.identity()) {
        throw FileError("read", files.sourcefile, "it was changed while Tavix read it");
      }
      second.startversion(out);
      NullScreen screen;
      ProgressLog quiet(screen);
      PassOutput output;
      output.source = &out;
      const Selection again = selectfamilies(quiet, chartable, second, settings, move, output);
      if (again.families != selection.families || again.selected != selection.selected) {
        throw FileError("read", files.sourcefile, "it was changed while Tavix read it");
      }
      out.endline();
      second.copytail(out);
      second.close();
    });
  }
  first.close();
  BackupSession backups("move-copy", progdir);
  commit.commit(&backups);

  std::string text = "Wrote ";
  appendint(text, selection.selected);
  text += " families out of ";
  appendint(text, selection.families);
  text += " to file ";
  text += files.targetname;
  logline(log, "", text, 1);
  return true;
}

MoveCopyPlan planmovecopy(const std::string& progdir, const MoveCopySettings& settings) {
  NullScreen screen;
  ProgressLog log(screen);
  MoveCopyPlan plan;
  ToolFiles files;
  if (!checktoolfiles(log, progdir, settings.from, settings.to, files, settings.stoplist)) return plan;
  const CharTable chartable = loadchartable(progdir, settings.encoding);
  ListReader source(files.sourcefile, settings.encoding);
  const Selection selection = selectfamilies(log, chartable, source, settings, false, {});
  source.close();
  plan.canrun = true;
  plan.families = selection.families;
  plan.selected = selection.selected;
  plan.sourcename = files.sourcename;
  plan.targetname = files.targetname;
  return plan;
}

}  // namespace tavix
