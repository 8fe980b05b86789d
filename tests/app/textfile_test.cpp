/*
 * Tests how TextReader splits bytes into lines, across buffer refills and after rewind; tests
 * TextWriter's CR LF line ends and append mode; and tests the operation, name and reason a
 * FileError carries.
 */
#include "app/textfile.h"

#include <gtest/gtest.h>

#include "app/fileerror.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// Writes the bytes to in.txt and reads all of its lines back.
std::vector<std::string> linesof(const TempDir& dir, std::string_view bytes) {
  dir.write("in.txt", bytes);
  return readalllines(dir.path() + "in.txt");
}

TEST(TextReader, LineEndsAndControlCharacters) {
  TempDir dir;
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r\n", {"ab"}},          // lone CR dropped
      {"x\n\r", {"x"}},              // a lone CR at the end adds no line
      {"x\r\n\r\x1a" "four", {"x"}},  // Ctrl-Z behind a dropped CR starts the line
      {"\r\r\n" "y", {"", "y"}},
      {"\n\n", {"", ""}},
      {"a\r\n\x1a" "b\r\n", {"a"}},  // Ctrl-Z at a line start ends the file
      {"a\x1a" "b\n", {"a\x1a" "b"}},  // elsewhere it is a character
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  // A CR counts only as part of CR LF. A last line without an end still counts, and NUL bytes stay
  // in the line.
  for (const Case& c : cases) EXPECT_EQ(linesof(dir, c.bytes), c.lines) << c.bytes;
}

TEST(TextReader, ReadsLinesLongerThanItsBuffer) {
  TempDir dir;
  const std::string longline(200000, 'q');
  EXPECT_EQ(linesof(dir, longline + "\r\nz"), (std::vector<std::string>{longline, "z"}));
}

TEST(TextReader, CarriageReturnAtTheEndOfTheBuffer) {
  TempDir dir;
  const std::string first(65535, 'a');  // the reader's buffer holds 65536 bytes
  // The 65535 letters and the LF fill the buffer exactly, so the CR that follows is the first byte
  // of the next fill. The three cases pair that CR with an LF, a Ctrl-Z and a letter.
  EXPECT_EQ(linesof(dir, first + "\n\r\nb"), (std::vector<std::string>{first, "", "b"}));
  EXPECT_EQ(linesof(dir, first + "\n\r\x1a" "b"), (std::vector<std::string>{first}));
  EXPECT_EQ(linesof(dir, first + "\n\rb"), (std::vector<std::string>{first, "b"}));
}

TEST(TextReader, RewindStartsAgain) {
  TempDir dir;
  dir.write("f", "one\ntwo\n");
  TextReader r(dir.path() + "f");
  std::string line;
  ASSERT_TRUE(r.readline(line));
  // After one line is read, rewind goes back so the first line comes again.
  r.rewind();
  ASSERT_TRUE(r.readline(line));
  EXPECT_EQ(line, "one");
}

TEST(TextWriter, EveryLineEndsWithCrLfAndAppendKeepsContent) {
  TempDir dir;
  TextWriter w;
  w.open(dir.path() + "out");
  w.writeline("a");
  w.write("b");
  w.endline();
  w.close();
  // Append mode keeps what the file holds and writes after it.
  w.open(dir.path() + "out", TextWriter::Mode::kAppend);
  w.writeline("c");
  w.close();
  EXPECT_EQ(dir.read("out"), "a\r\nb\r\nc\r\n");
}

TEST(FileErrors, CarryOperationNameAndReason) {
  TempDir dir;
  try {
    // The constructor throws on a missing file, with op "open", the full path as name and a
    // non-empty reason.
    TextReader r(dir.path() + "missing.txt");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.op(), "open");
    EXPECT_EQ(e.name(), dir.path() + "missing.txt");
    EXPECT_FALSE(e.reason().empty());
  }
  TextWriter w;
  // Opening a writer in a folder that does not exist also throws.
  EXPECT_THROW(w.open(dir.path() + "no/such/dir/x.txt"), FileError);
}

}  // namespace
}  // namespace tavix
