// The pass over one input file: counts its lines and words, hands every word
// to the word tree and logs its progress.
#include "base/fileops.h"
#include "base/textfile.h"
#include "base/textutil.h"
#include "scan/linewords.h"
#include "scan/wordscanner.h"
#include "store/famtree.h"
#include "store/wordtree.h"

namespace tavix {

// The bytes are taken as they are in the file: upper-casing would turn 0xFF
// into 0x9F and hide the mark.
bool iswordperfect(const std::string& name) {
  const std::string head = firstbytes(name, 2);
  return head.size() == 2 && head[0] == '\xFF' && (head[1] == 'W' || head[1] == 'w');
}

namespace {

// Counts every word of the scan straight into its tree.
struct Counting {
  static constexpr bool kText = false;
  NodeStore& store;
  RunCounters& counters;
  int32_t file;
  int64_t words = 0;
  void word(std::string_view w) {
    ++counters.totaltokens;
    ++words;
    store.depth = 0;
    if (addtowrdlist(store, rootfor(store.wordroot, w), w, store.wordgrown, file)) {
      ++counters.othertypes;
      ++counters.uniquewords;
    }
  }
};

}  // namespace

void scanfile(ProgressLog& log, NodeStore& store, RunCounters& counters, const CharTable& chartable,
              bool ignoreangle, int32_t file, const std::string& name,
              const RunControl* control, TextEncoding encoding) {
  if (iswordperfect(name)) {
    logline(log, "ERROR ", "File " + name + " is a Word Perfect File, skipping!", 0);
    logline(log, " ", " ", 0);
    return;
  }

  TextReader reader;
  reader.open(name, encoding);
  logline(log, "", "Processing file: " + name, reader.utf8() ? 0 : 1);
  if (reader.utf8()) logline(log, "", " Read as UTF-8", 1);
  // How far the file is read goes to the progress bar with every thousand
  // lines, and with every piece of a line too long for one.
  const int64_t size = control != nullptr && control->fileprogress
                           ? static_cast<int64_t>(filesize(reader.descriptor(), name))
                           : 0;
  int64_t lines = 0;
  Counting counting{store, counters, file};
  LineWords cutter(chartable, ignoreangle);
  LinePiece piece;
  while (reader.readpiece(piece)) {
    if (piece.starts) {
      ++lines;
      if (lines % 1000 == 0) {
        logline(log, "", padzero(std::to_string(lines), 7) + ", ", -1);
        if (lines % 5000 == 0) logline(log, "", "", 0);
        if (control != nullptr && cancelrequested(*control)) {
          // Completes the file line that the counters left open, so that the
          // line saying the run was cancelled stands on a line of its own.
          if (log.resultsopen && lines % 5000 != 0) log.results.endline();
          throw RunCancelled();
        }
        if (size > 0) reportfileprogress(*control, reader.bytesread(), size);
      }
      cutter.startline(true);
    } else if (control != nullptr && cancelrequested(*control)) {
      // A line longer than a piece (or without an end) is no reason to wait.
      const int64_t logged = lines - lines % 1000;
      if (log.resultsopen && (logged == 0 || logged % 5000 != 0)) log.results.endline();
      throw RunCancelled();
    } else if (size > 0) {
      reportfileprogress(*control, reader.bytesread(), size);
    }
    cutter.add(piece.text, counting);
    if (piece.ends) cutter.endline(counting);
  }
  // Completes the file line that the counters left open.
  if (log.resultsopen) log.results.endline();
  loginvalid(log, name, reader.invalidline());
  std::string text = " Number of lines: ";
  appendint(text, lines);
  logline(log, "", text, 0);
  text = " Number of words: ";
  appendint(text, counting.words);
  logline(log, "", text, 1);
  reader.close();
}

}  // namespace tavix
