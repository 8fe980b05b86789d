#include "marking/marktexts.h"

#include <sys/stat.h>

#include "app/filenames.h"
#include "app/progresslog.h"
#include "app/textfile.h"
#include "app/textutil.h"
#include "scan/wordscanner.h"
#include "store/famtree.h"
#include "store/wordnode.h"

namespace tavix {
namespace {

// Whether a and b name the same existing file (also through other spellings
// of the path).
bool samefile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa {};
  struct stat sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

void writeheader(TextWriter& out, int32_t numlists) {
  out.endline();
  out.writeline("Unmarked words are in Basewrd1.txt");
  std::string line;
  for (int32_t n = 2; n <= numlists; ++n) {
    line = "Words marked with <";
    appendint(line, n);
    line += "> are in Basewrd";
    appendint(line, n);
    line += ".txt";
    out.writeline(line);
  }
  out.writeline("Words marked with <!> are not in any of the lists");
  out.endline();
}

// Appends the mark of a word of list code code: none for list 1, {!} for a
// word in no list, the code in braces otherwise ({0} for a word the tree does
// not hold, {65} for a stop-listed one).
void appendmark(std::string& out, int32_t code) {
  if (code == 1) return;
  if (code == kOtherCode) {
    out += "{!}";
    return;
  }
  out.push_back('{');
  appendint(out, code);
  out.push_back('}');
}

// Writes the marked copy of one input text.
void markfile(RunState& rs, TextReader& in, TextWriter& out, bool ignoreangle) {
  writeheader(out, rs.numlists);
  std::string raw;
  std::string upper;
  std::string word;
  std::string piece;
  word.reserve(kMaxWordLength);
  while (in.readline(raw)) {
    if (raw.empty() || raw[0] == '#') {
      out.writeline(raw);
      continue;
    }
    const std::string_view trimmed = trimcontrol(raw);
    upper.assign(trimmed);
    uppercase(upper);
    std::size_t done = 0;  // characters of trimmed written so far
    int32_t pos = 1;
    while (getword(rs.chartable, ignoreangle, upper, pos, word)) {
      const std::size_t end = static_cast<std::size_t>(pos) - 1;
      const std::size_t start = end - word.size();
      out.write(trimmed.substr(done, start - done));
      piece.clear();
      appendmark(piece, lookuplist(rs, rootfor(rs.wordroot, word), word));
      piece += word;
      out.write(piece);
      done = end;
    }
    out.write(trimmed.substr(done));
    out.endline();
  }
}

}  // namespace

std::string markedname(std::string_view input) { return replaceextension(input, ".mrk"); }

void marktexts(RunState& rs) {
  Screen& screen = *rs.screen;
  const bool ignoreangle = screen.checked(Box::Ignore_Angle);
  logline(rs, "", "", 0);
  for (int i = 0; i < screen.filelinecount(); ++i) {
    const std::string input = screen.fileline(i);
    TextReader in(input);
    const std::string output = markedname(input);
    if (samefile(input, output)) {
      // An input named *.mrk would be emptied by its own marked copy.
      logline(rs, "ERROR", "File " + input + " is a marked text itself, not marked", 0);
      in.close();
      continue;
    }
    if (fileexists(output) && !rs.Overwrite &&
        !screen.confirm("File " + output + " exists. Overwrite?")) {
      in.close();
      continue;
    }
    logline(rs, "", "Marking file: " + input, 0);
    logline(rs, "", "    as " + output, 0);
    TextWriter out;
    out.open(output);
    markfile(rs, in, out, ignoreangle);
    out.close();
    in.close();
  }
}

}  // namespace tavix
