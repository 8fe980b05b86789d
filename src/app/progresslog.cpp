/*
 * Formats run messages as prefix, space and text, sending each to the Progress box and, while it
 * is open, to the results file; also reads the local clock and spells out elapsed seconds as days,
 * hours, minutes and seconds.
 */
#include "app/progresslog.h"

#include <ctime>

#include "app/textutil.h"

namespace tavix {

void logline(RunState& rs, std::string_view prefix, std::string_view text, int32_t count) {
  if (prefix.size() > 30) prefix = prefix.substr(0, 30);
  std::string piece;
  piece.reserve(prefix.size() + 1 + text.size());
  piece.append(prefix);
  piece.push_back(' ');
  piece.append(text);
  Screen& screen = *rs.screen;
  if (count == -1) {
    // No new Progress line is made here, so lastline stays on the line being extended.
    screen.replaceprogressline(rs.lastline, screen.progressline(rs.lastline) + piece);
    if (rs.resultsopen) rs.results.write(piece);
    return;
  }
  rs.lastline = screen.appendprogressline(piece);
  if (rs.resultsopen) rs.results.writeline(piece);
  for (int32_t i = 0; i < count; ++i) {
    rs.lastline = screen.appendprogressline(" ");
    if (rs.resultsopen) rs.results.endline();
  }
}

int32_t timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

void elapsedtext(int32_t n, std::string& s) {
  appendint(s, n);
  s += " Seconds";
  if (n <= 60) return;
  s += " or ";
  // Example: n = 3725 gives "3725 Seconds or ", no days, "1 Hour " leaving 125, "2 Minutes "
  // leaving 5, then "5 Seconds ".
  if (n > 86400) {
    const int32_t d = n / 86400;
    appendint(s, d);
    s += " Days ";
    n -= d * 86400;
  }
  if (n > 3600) {
    const int32_t h = n / 3600;
    appendint(s, h);
    s += h > 1 ? " Hours " : " Hour ";
    n -= h * 3600;
  }
  if (n > 60) {
    const int32_t m = n / 60;
    appendint(s, m);
    s += m > 1 ? " Minutes " : " Minute ";
    n -= m * 60;
  }
  appendint(s, n);
  s += " Seconds ";
}

}  // namespace tavix
