#include "tools/movecopy.h"

#include <string_view>
#include <utility>
#include <vector>

#include "base/backups.h"
#include "base/filecommit.h"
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

// Takes the lines of a moved family, [start, end), out of lines; empty lines
// and lines starting with "#" stay in their place. Returns the index after
// the lines that stayed.
// origin holds the file's line number of each line and follows.
std::size_t removefamily(std::vector<std::string>& lines, std::vector<std::size_t>& origin,
                         std::size_t start, std::size_t end) {
  std::size_t kept = start;
  for (std::size_t i = start; i < end; ++i) {
    if (lines[i].empty() || lines[i][0] == '#') {
      if (kept != i) {
        lines[kept] = std::move(lines[i]);
        origin[kept] = origin[i];
      }
      ++kept;
    }
  }
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(kept),
              lines.begin() + static_cast<std::ptrdiff_t>(end));
  origin.erase(origin.begin() + static_cast<std::ptrdiff_t>(kept),
               origin.begin() + static_cast<std::ptrdiff_t>(end));
  return kept;
}

// The source lines as the parsers see them. lines holds the list as the
// moves so far have left it: an index into it, and the line number a parser
// logs, count the lines that remain before that line. It takes
// the lines of the file one at a time, only when a parser has reached its
// end: a family just read is thus always at the end of lines, and taking it
// out moves no more than the one line read past it.
class SourceLines {
 public:
  explicit SourceLines(const std::vector<std::string>& file) : file_(file) {}

  // The next headword from position on, as readheadword gives it over the
  // whole list; false when the lines run out.
  bool nextheadword(ProgressLog& log, const CharTable& chartable, std::size_t& position,
                    std::string& word, int32_t& count) {
    while (!readheadword(log, chartable, lines, position, word, count)) {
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

  std::vector<std::string> lines;
  std::vector<std::size_t> origin;  // the file's line number (from 0) of each of lines

 private:
  bool takeline() {
    if (next_ == file_.size()) return false;
    origin.push_back(next_);
    lines.push_back(file_[next_++]);
    return true;
  }

  const std::vector<std::string>& file_;
  std::size_t next_ = 0;
};

// The families of a source that pass the test, and how many it has.
struct Selection {
  std::string added;     // the selected families in target form
  int32_t families = 0;  // families of the source
  int32_t selected = 0;  // families that pass the test
};

// Reads the families of source (logging what the parsers report) and selects
// those that pass the test of settings; with move, takes them out of
// source.lines.
Selection selectfamilies(ProgressLog& log, const CharTable& chartable, SourceLines& source,
                         const MoveCopySettings& settings, bool move) {
  const int32_t limit = limitvalue(settings.limit);
  Selection selection;
  std::size_t position = 0;
  std::string word;
  int32_t count = 0;
  std::string block;  // the family's lines in target form
  while (source.nextheadword(log, chartable, position, word, count)) {
    const std::size_t start = position - 1;
    ++selection.families;
    block.clear();
    appendentry(block, word, count);
    const std::size_t headwordlength = block.size();
    // The sum is kept in 64 bits: the counts of a large family may add up to
    // more than a 32-bit count holds.
    int64_t total = count;
    bool selected = !settings.usefamilytotal && passes(settings.compare, count, limit);
    while (source.nextmember(log, chartable, position, word, count)) {
      total += count;
      block.push_back('\t');
      appendentry(block, word, count);
      if (!settings.usefamilytotal && passes(settings.compare, count, limit)) selected = true;
    }
    if (settings.usefamilytotal) selected = passes(settings.compare, total, limit);
    if (!selected) continue;
    ++selection.selected;
    selection.added.append(settings.headwrds_only
                               ? std::string_view(block).substr(0, headwordlength)
                               : std::string_view(block));
    if (move) position = removefamily(source.lines, source.origin, start, position);
  }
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
  if (!checktoolfiles(log, progdir, settings.from, settings.to, files)) return false;
  const bool move = movesfamilies(settings);

  // Both files are worked out in memory, then replaced together.
  const TextLines sourcetext = readtextlines(files.sourcefile, settings.encoding);
  logsourceencoding(log, files, sourcetext);
  SourceLines source(sourcetext.lines);
  const Selection selection = selectfamilies(log, chartable, source, settings, move);
  const std::string& added = selection.added;

  FileCommit commit(progdir);
  commit.stage(files.targetfile, [&](TextWriter& out) {
    settargetencoding(out, files.targetfile, settings.appendtofile, settings.encoding, sourcetext);
    if (settings.appendtofile) copyforappend(out, files.targetfile);
    out.write(added);
  });
  // A move rewrites the source, moved families or not, and ends it with one
  // more empty line; it keeps its encoding, and every line left its bytes.
  if (move) {
    commit.stagelines(files.sourcefile, encodelines(sourcetext, source.lines, source.origin), 1);
  }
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
  if (!checktoolfiles(log, progdir, settings.from, settings.to, files)) return plan;
  const CharTable chartable = loadchartable(progdir, settings.encoding);
  const TextLines sourcetext = readtextlines(files.sourcefile, settings.encoding);
  SourceLines source(sourcetext.lines);
  const Selection selection = selectfamilies(log, chartable, source, settings, false);
  plan.canrun = true;
  plan.families = selection.families;
  plan.selected = selection.selected;
  plan.sourcename = files.sourcename;
  plan.targetname = files.targetname;
  return plan;
}

}  // namespace tavix
