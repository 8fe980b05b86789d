/*
 * Reads the local time of day as seconds since midnight, and words an elapsed count of seconds,
 * adding a days, hours, minutes and seconds breakdown when it exceeds a minute.
 */
#include "base/clock.h"

#include <ctime>

#include "base/textutil.h"

namespace tavix {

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
  if (n > 86400) {
    const int32_t d = n / 86400;
    appendint(s, d);
    s += " Days ";
    n -= d * 86400;
  }
  // The checks are strict, so 3725 gives "3725 Seconds or 1 Hour 2 Minutes 5 Seconds ", while 3600
  // gives "60 Minutes 0 Seconds ".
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
