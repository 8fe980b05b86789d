#include "marking/marktexts.h"

#include "base/filenames.h"
#include "base/fileops.h"
#include "base/textfile.h"
#include "base/textutil.h"
#include "scan/linewords.h"
#include "store/famtree.h"

namespace tavix {
namespace {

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

// Writes the text between the words as it is, every word behind its mark.
struct Marking {
  static constexpr bool kText = true;
  NodeStore& store;
  TextWriter& out;
  std::string piece;
  void text(std::string_view bytes) { out.write(bytes); }
  void word(std::string_view w) {
    piece.clear();
    appendmark(piece, lookuplist(store, rootfor(store.wordroot, w), w));
    piece += w;
    out.write(piece);
  }
};

// Writes the marked copy of one input text: a line that is empty or begins
// with "#" as it is; any other line without the blanks and control
// characters at its ends, every word upper-cased behind its mark.
void markfile(NodeStore& store, const CharTable& chartable, const RunSettings& settings,
              TextReader& in, TextWriter& out) {
  writeheader(out, settings.numlists);
  Marking marking{store, out, {}};
  LineWords cutter(chartable, settings.Ignore_Angle);
  bool copying = false;  // the line is written as it is
  LinePiece line;
  while (in.readpiece(line)) {
    if (line.starts) {
      copying = line.text.empty() || line.text[0] == '#';
      if (!copying) cutter.startline(false);
    }
    if (copying) {
      out.write(line.text);
    } else {
      cutter.add(line.text, marking);
      if (line.ends) cutter.endline(marking);
    }
    if (line.ends) out.endline();
  }
}

}  // namespace

void marktexts(ProgressLog& log, NodeStore& store, const CharTable& chartable,
               const RunSettings& settings, const std::vector<std::string>& files) {
  logline(log, "", "", 0);
  for (const std::string& input : files) {
    TextReader in(input);
    const std::string output = markedname(input);
    if (samefile(input, output)) {
      // An input named *.mrk would be emptied by its own marked copy.
      logline(log, "ERROR", "File " + input + " is a marked text itself, not marked", 0);
      in.close();
      continue;
    }
    if (filekind(output) == FileKind::kOther) {
      // Not written through a link, nor into a FIFO or a device.
      logline(log, "ERROR",
              "File " + output + " is a symbolic link or not a regular file, not marked", 0);
      in.close();
      continue;
    }
    if (fileexists(output) && !settings.Overwrite &&
        !log.screen.confirm("File " + output + " exists. Overwrite?")) {
      in.close();
      continue;
    }
    logline(log, "", "Marking file: " + input, 0);
    logline(log, "", "    as " + output, 0);
    TextWriter out;
    out.open(output);
    markfile(store, chartable, settings, in, out);
    out.close();
    in.close();
  }
}

}  // namespace tavix
