/*
 * Checks the byte-level text helpers: Windows-1252 upper-casing, trimming control bytes, parsing
 * 32-bit integers and byte sizes, and padding that never shortens text.
 */
#include "base/textutil.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(Upcase, Windows1252Table) {
  int changed = 0;
  for (int c = 0; c < 256; ++c) {
    // Each byte is cast to char for upcase and back to unsigned char, so bytes above 127 compare
    // as 128 to 255.
    const auto u = static_cast<unsigned char>(upcase(static_cast<char>(c)));
    if (u != c) ++changed;
  }
  // a-z, š œ ž ÿ, and à-þ without ÷.
  EXPECT_EQ(changed, 26 + 4 + 30);
  EXPECT_EQ(uppercased("abc xyz"), "ABC XYZ");
  EXPECT_EQ(uppercased("\x9a\x9c\x9e\xff"), "\x8a\x8c\x8e\x9f");
  EXPECT_EQ(uppercased("\xe0\xe9\xfe"), "\xc0\xc9\xde");
  EXPECT_EQ(uppercased("\xf7\xdf\xb5"), "\xf7\xdf\xb5");  // ÷ ß µ unchanged
}

TEST(TrimControl, RemovesCodesUpTo32AtBothEnds) {
  // Tab, 0x01, CR and 0x1F go along with the spaces, while the space inside "a b" stays.
  EXPECT_EQ(trimcontrol(" \t\x01 a b \r\x1f"), "a b");
  EXPECT_EQ(trimcontrol("   "), "");
  EXPECT_EQ(trimcontrol("\xa0x"), "\xa0x");  // no-break space is kept
}

// Leading spaces and one sign are allowed; a hex number takes "$", "x", "X" or "0x" and no sign.
// Trailing characters, tabs and commas fail. "$FFFFFFFF" fills 32 bits and reads as -1, while
// "$100000000" needs 33 bits and fails.
TEST(ParseInt32, NumberRules) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"2", true, 2},
      {"  +2", true, 2},
      {"-1", true, -1},
      {"$1F", true, 31},
      {"x10", true, 16},
      {"X10", true, 16},
      {"0x10", true, 16},
      {"0Xff", true, 255},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"99999999999", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"2 ", false, 0},
      {"\t2", false, 0},
      {"1x", false, 0},
      {"+", false, 0},
      {"$", false, 0},
      {"-$1", false, 0},
      {"1,000", false, 0},
      {"$FFFFFFFF", true, -1},
      {"$100000000", false, 0},
  };
  for (const Case& c : cases) {
    // Starting v at 12345 shows that a failed parse leaves the output untouched.
    int32_t v = 12345;
    EXPECT_EQ(parseint32(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 12345) << c.text;
  }
}

// A suffix multiplies by a power of 1024 and may have a B in either case. For example, 512k is 512
// * 1024 = 524288 and 64M is 64 * 1048576 = 67108864. T, fractions, spaces and a doubled B fail.
TEST(ParseByteSize, DigitsAndOneBinarySuffix) {
  const struct {
    const char* text;
    bool ok;
    int64_t bytes;
  } cases[] = {
      {"0", true, 0},           {"1000000", true, 1000000},
      {"512k", true, 524288},   {"64M", true, 67108864},
      {"64MB", true, 67108864}, {"2g", true, int64_t{2} << 30},
      {"2Gb", true, int64_t{2} << 30}, {"9999999999999", true, 9999999999999},
      {"99999999999999", false, 0},    {"8589934592G", false, 0},  // past 2^63 - 1
      {"", false, 0},           {"M", false, 0},
      {"-1", false, 0},         {" 64M", false, 0},
      {"64M ", false, 0},       {"64T", false, 0},
      {"1.5G", false, 0},       {"64BB", false, 0},
  };
  for (const auto& c : cases) {
    // The -7 start value shows that a failure leaves bytes unchanged.
    int64_t bytes = -7;
    EXPECT_EQ(parsebytesize(c.text, bytes), c.ok) << c.text;
    EXPECT_EQ(bytes, c.ok ? c.bytes : -7) << c.text;
  }
}

TEST(Padding, NeverCuts) {
  // padright and padzero fill to the width but leave longer text whole; rightalign pads a number
  // with spaces on its left, its minus sign included.
  EXPECT_EQ(padright("ab", 4), "ab  ");
  EXPECT_EQ(padright(std::string(40, 'x'), 38), std::string(40, 'x'));
  EXPECT_EQ(padzero("1000", 7), "0001000");
  EXPECT_EQ(padzero("12345678", 7), "12345678");
  EXPECT_EQ(rightalign(7, 6), "     7");
  EXPECT_EQ(rightalign(-12, 2), "-12");
  EXPECT_EQ(rightalign(1234567, 6), "1234567");
}

}  // namespace
}  // namespace tavix
