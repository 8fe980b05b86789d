/*
 * Sends each log line to the Screen's Progress box and, while resultsopen, to the results file,
 * keeping lastline as the line later append-mode pieces extend.
 */
#include "base/progresslog.h"

#include <string>

namespace tavix {

void logline(ProgressLog& log, std::string_view prefix, std::string_view text, int32_t count) {
  // An empty prefix still yields the leading blank, so logreadas produces two spaces before
  // "Read".
  if (prefix.size() > 30) prefix = prefix.substr(0, 30);
  std::string piece;
  piece.reserve(prefix.size() + 1 + text.size());
  piece.append(prefix);
  piece.push_back(' ');
  piece.append(text);
  Screen& screen = log.screen;
  if (count == -1) {
    // After new-line mode with count > 0, lastline is the last blank line, so the piece extends
    // that line and not the text line.
    screen.replaceprogressline(log.lastline, screen.progressline(log.lastline) + piece);
    if (log.resultsopen) log.results.write(piece);
    return;
  }
  log.lastline = screen.appendprogressline(piece);
  if (log.resultsopen) log.results.writeline(piece);
  for (int32_t i = 0; i < count; ++i) {
    log.lastline = screen.appendprogressline(" ");
    if (log.resultsopen) log.results.endline();
  }
}

void logreadas(ProgressLog& log, bool utf8) {
  if (utf8) logline(log, "", " Read as UTF-8", 0);
}

void loginvalid(ProgressLog& log, const std::string& name, int64_t line) {
  if (line == 0) return;
  logline(log, "WARNING",
          "File " + name + ": invalid UTF-8 at line " + std::to_string(line) +
              " (and maybe further on), read as word separators",
          0);
}

}  // namespace tavix
