/*
 * Checks that elapsedtext appends its wording of a second count to the given string, and that
 * timestamp stays within one day's seconds.
 */
#include "base/clock.h"

#include <gtest/gtest.h>

#include <string>

namespace tavix {
namespace {

TEST(Elapsedtext, Wordings) {
  struct Case {
    int32_t n;
    const char* text;
  } cases[] = {
      {1, "1 Seconds"},
      {60, "60 Seconds"},
      {61, "61 Seconds or 1 Minute 1 Seconds "},
      {75, "75 Seconds or 1 Minute 15 Seconds "},
      {120, "120 Seconds or 2 Minutes 0 Seconds "},
      {3600, "3600 Seconds or 60 Minutes 0 Seconds "},
      {3661, "3661 Seconds or 1 Hour 1 Minute 1 Seconds "},
      {7322, "7322 Seconds or 2 Hours 2 Minutes 2 Seconds "},
      {86400, "86400 Seconds or 24 Hours 0 Seconds "},
      {90061, "90061 Seconds or 1 Days 1 Hour 1 Minute 1 Seconds "},
  };
  // Each unit appears only above its size: 60 stays plain seconds, 3600 reads 60 Minutes and 86400
  // reads 24 Hours. A zero minute count is left out, but zero seconds are shown.
  for (const Case& c : cases) {
    std::string s = "time taken was : ";
    elapsedtext(c.n, s);
    EXPECT_EQ(s, std::string("time taken was : ") + c.text);
  }
}

TEST(Timestamp, IsSecondsOfTheDay) {
  const int32_t t = timestamp();
  EXPECT_GE(t, 0);
  EXPECT_LT(t, 86400);
}

}  // namespace
}  // namespace tavix
