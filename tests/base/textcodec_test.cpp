#include "base/textcodec.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "base/textfile.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

using namespace std::string_literals;

// The UTF-8 form of one Windows-1252 byte as glibc's iconv gives it; empty
// when iconv has no character for it.
std::string iconvutf8(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  char out[8];
  char* ip = in;
  char* op = out;
  std::size_t il = 1;
  std::size_t ol = sizeof out;
  const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return {};
  return std::string(out, static_cast<std::size_t>(op - out));
}

TEST(Cp1252, EveryByteBothWays) {
  const std::string undefined = "\x81\x8D\x8F\x90\x9D";
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const std::string one(1, static_cast<char>(byte));
    std::string utf8;
    append1252asutf8(utf8, one);
    if (undefined.find(static_cast<char>(byte)) != std::string::npos) {
      // The C1 control of the same number.
      EXPECT_EQ(cp1252tounicode(byte), static_cast<char32_t>(byte)) << b;
    } else {
      EXPECT_EQ(utf8, iconvutf8(byte)) << b;
    }
    EXPECT_EQ(unicodeto1252(cp1252tounicode(byte)), b) << b;
    bool invalid = true;
    EXPECT_EQ(utf8to1252(utf8, &invalid), one) << b;
    EXPECT_FALSE(invalid) << b;
  }
  // A few by their numbers, and characters the code page lacks.
  EXPECT_EQ(cp1252tounicode(0x80), U'\u20AC');
  EXPECT_EQ(cp1252tounicode(0x92), U'\u2019');
  EXPECT_EQ(cp1252tounicode(0x9F), U'\u0178');
  EXPECT_EQ(cp1252tounicode(0xE9), U'\u00E9');
  for (const char32_t cp : {U'\u0080', U'\u009F', U'\u03B1', U'\u05D0', U'\uFEFF', U'\U0001F600'}) {
    EXPECT_EQ(unicodeto1252(cp), -1) << static_cast<uint32_t>(cp);
  }
}

TEST(Utf8Decoding, ValidAndInvalidText) {
  struct Case {
    std::string in;
    std::string out;
    bool invalid;
  } cases[] = {
      {"caf\xC3\xA9", "caf\xE9", false},
      {"\xE2\x82\xAC 5", "\x80 5", false},
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94", false},
      {"a\xCE\xB1z", "a\0z"s, false},           // Greek alpha: not in 1252
      {"\xF0\x9F\x98\x80!", "\0!"s, false},     // four bytes, not in 1252
      {"\xF4\x8F\xBF\xBF", "\0"s, false},       // U+10FFFF, the last
      {"\xEF\xBB\xBFhi", "hi", false},          // the mark at the start
      {"a\xEF\xBB\xBF", "a\0"s, false},         // U+FEFF inside
      {"\xC0\x80", "\0\0"s, true},              // overlong NUL
      {"\xC1\xBF", "\0\0"s, true},              // overlong
      {"\xE0\x80\xAF", "\0\0\0"s, true},        // overlong "/"
      {"\xF0\x80\x80\xAF", "\0\0\0\0"s, true},  // overlong, four bytes
      {"\xED\xA0\x80", "\0\0\0"s, true},        // surrogate D800
      {"\xED\xBF\xBFx", "\0\0\0x"s, true},      // surrogate DFFF
      {"\xF4\x90\x80\x80", "\0\0\0\0"s, true},  // U+110000
      {"\xF5\x80\x80\x80", "\0\0\0\0"s, true},  // no such lead
      {"\xFF\xFE", "\0\0"s, true},
      {"\x80x", "\0x"s, true},                  // stray continuation
      {"\xC3", "\0"s, true},                    // cut at the end
      {"ab\xE2\x82", "ab\0"s, true},
      {"\xF0\x9F\x98", "\0"s, true},
      {"\xE2\x82x", "\0x"s, true},              // cut inside: one separator
      {"\xC3\n\xA9", "\0\n\0"s, true},
      {"\xEF\xBB", "\0"s, true},                // a cut-off mark
      {"\xEF\xBBz", "\0z"s, true},
      {"\xC3\r\xA9", "\xE9", false},            // a CR inside a sequence is passed over
  };
  for (const Case& c : cases) {
    bool invalid = !c.invalid;
    EXPECT_EQ(utf8to1252(c.in, &invalid), c.out) << c.in;
    EXPECT_EQ(invalid, c.invalid) << c.in;
  }
  EXPECT_EQ(utf8to1252("\xEF\xBB\xBFx", nullptr, false), "\0x"s);
}

TEST(Utf8Decoding, UnitsAndTheirLengths) {
  struct Case {
    std::string in;
    std::size_t length;
    bool valid;
    char32_t cp;
  } cases[] = {
      {"a", 1, true, U'a'},
      {"\xC3\xA9", 2, true, U'\u00E9'},
      {"\xE2\x82\xAC", 3, true, U'\u20AC'},
      {"\xF0\x9F\x98\x80", 4, true, U'\U0001F600'},
      {"\xE2\x82", 2, false, 0},
      {"\xE2\x82x", 2, false, 0},
      {"\xED\xA0\x80", 1, false, 0},
      {"\xC0\x80", 1, false, 0},
      {"\xBF", 1, false, 0},
  };
  for (const Case& c : cases) {
    bool valid = !c.valid;
    char32_t cp = 0;
    EXPECT_EQ(nextutf8unit(c.in.data(), c.in.size(), valid, cp), c.length) << c.in;
    EXPECT_EQ(valid, c.valid) << c.in;
    if (c.valid) {
      EXPECT_EQ(cp, c.cp) << c.in;
    }
  }
}

// Parts of any size, and an output of any room, decode as the whole text.
TEST(Utf8Decoding, InPartsAsWhole) {
  const std::string text =
      "\xEF\xBB\xBF"
      "Caf\xC3\xA9 \xE2\x80\x94 \xCE\xB1\xF0\x9F\x98\x80\xC3\r\xA9\xE2\x82x\xFF\n\xC3";
  const std::string whole = utf8to1252(text);
  for (std::size_t part = 1; part <= 5; ++part) {
    for (std::size_t room = 1; room <= 3; ++room) {
      Utf8Decoder decoder;
      std::string out;
      std::size_t at = 0;
      while (at < text.size()) {
        char buf[8];
        std::size_t written = 0;
        const std::size_t n = std::min(part, text.size() - at);
        at += decoder.decode(text.data() + at, n, buf, room, written);
        out.append(buf, written);
      }
      char last[1];
      out.append(last, decoder.finish(last));
      EXPECT_EQ(out, whole) << part << " " << room;
      EXPECT_TRUE(decoder.hadbom());
      EXPECT_EQ(decoder.firstinvalidline(), 1);
    }
  }
}

TEST(Utf8Decoding, LineOfTheFirstInvalidSequence) {
  Utf8Decoder decoder;
  const std::string text = "a\r\n\xC3\xA9\n\n\xE2\x82\nz\xFF\n";
  char out[32];
  std::size_t written = 0;
  decoder.decode(text.data(), text.size(), out, sizeof out, written);
  EXPECT_EQ(decoder.firstinvalidline(), 4);
}

TEST(EncodingCheck, WhatAutoReadsAsUtf8) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"", false},
      {"plain ASCII\r\n", false},                // both: read as it always was
      {"caf\xE9 cr\xE8me", false},               // 1252 accents
      {"caf\xC3\xA9", true},
      {"\x93quoted\x94", false},                 // 1252 curly quotes
      {"\xC3\xA9 then \xE9", false},             // UTF-8 and 1252 mixed
      {"cut \xE2\x82", false},
      {"\xED\xA0\x80", false},                   // a surrogate
      {bom, true},
      {bom + "ASCII", true},
      {bom + "caf\xE9", true},                   // the mark decides
      {std::string(100000, 'a') + "\xC3\xA9", true},
      {std::string(100000, 'a') + "\xE9", false},
      // A sequence across the parts the check reads.
      {std::string(65535, 'a') + "\xE2\x82\xAC", true},
      {std::string(65535, 'a') + "\xE2\x82", false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(checkencoding(c.bytes).utf8(), c.utf8) << c.bytes.substr(0, 20);
    dir.write("f.txt", c.bytes);
    TextReader reader;
    reader.open(dir.path() + "f.txt", TextEncoding::kAuto);
    EXPECT_EQ(reader.utf8(), c.utf8) << c.bytes.substr(0, 20);
  }
}

TEST(EncodingNames, BothWays) {
  for (const TextEncoding e :
       {TextEncoding::kAuto, TextEncoding::kWindows1252, TextEncoding::kUtf8}) {
    TextEncoding found = TextEncoding::kAuto;
    EXPECT_TRUE(findencoding(encodingname(e), found));
    EXPECT_EQ(found, e);
  }
  TextEncoding found = TextEncoding::kAuto;
  for (const char* bad : {"", "utf8", "UTF-8", "latin1", "cp1252"}) {
    EXPECT_FALSE(findencoding(bad, found)) << bad;
  }
}

}  // namespace
}  // namespace tavix
