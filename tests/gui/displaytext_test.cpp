// Byte strings of the core shown on the screen.
#include "displaytext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tavix {
namespace {

// Bytes that form well-formed UTF-8 are decoded as UTF-8; otherwise the whole string is read as
// Windows-1252. A line feed or carriage return becomes a visible symbol, so the text stays on one
// line.
TEST(DisplayText, DecodesUtf8NamesAndWindows1252Text) {
  struct Case {
    std::string bytes;
    const char* shown;  // UTF-8
  };
  const Case cases[] = {
      {"", ""},
      {" ERROR plain ASCII\t1", " ERROR plain ASCII\t1"},
      {"CAF\xC9", "CAF\xC3\x89"},                        // 1252 É
      {"\x80 \x8A\x9A \x9F\xFF", "\xE2\x82\xAC \xC5\xA0\xC5\xA1 \xC5\xB8\xC3\xBF"},
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"/t/M\xC3\xBCller.txt", "/t/M\xC3\xBCller.txt"},  // well-formed UTF-8
      {"/t/M\xC3\xBC\xFC", "/t/M\xC3\x83\xC2\xBC\xC3\xBC"},  // not: all 1252
      {"a\nb\rc", "a\xE2\x90\x8A" "b\xE2\x90\x8D" "c"},  // one line stays one line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(displaytext(c.bytes), QString::fromUtf8(c.shown));
  }
}

// CR, CRLF and LF each become one LF, while non-UTF-8 text is still read as 1252.
TEST(DisplayText, MessageBoxesBreakTheirLinesWhereTheTextDoes) {
  const std::pair<std::string, const char*> cases[] = {
      {"The file B.txt\rseems to be called: B.doc\rFix?",
       "The file B.txt\nseems to be called: B.doc\nFix?"},
      {"a\r\nb\nc\r", "a\nb\nc\n"},
      {"CAF\xC9", "CAF\xC3\x89"},
  };
  for (const auto& [bytes, shown] : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(messagetext(bytes), QString::fromUtf8(shown));
  }
}

TEST(DisplayText, EveryWindows1252ByteHasItsOwnCharacter) {
  QString seen;
  // Appending each byte's character and checking it was not seen before proves the 256 bytes map
  // to 256 distinct characters.
  for (int b = 0; b < 256; ++b) {
    const QChar c = ansichar(static_cast<unsigned char>(b));
    EXPECT_FALSE(seen.contains(c)) << b;
    seen += c;
  }
  EXPECT_EQ(ansichar(0x81), QChar(0x81));  // undefined in the code page
  EXPECT_EQ(ansichar(0xA0), QChar(0xA0));
  EXPECT_EQ(ansichar('A'), QChar('A'));
}

// localname turns a name into UTF-8 bytes unchanged, spaces included.
TEST(DisplayText, NamesGoToTheCoreAsUtf8) {
  EXPECT_EQ(localname(QString::fromUtf8("/t/M\xC3\xBCller.txt")), "/t/M\xC3\xBCller.txt");
  EXPECT_EQ(localname(QStringLiteral(" a ")), " a ");
}

}  // namespace
}  // namespace tavix
