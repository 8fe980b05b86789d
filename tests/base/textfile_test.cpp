/*
 * Checks TextReader's line splitting, in which LF or CRLF ends a line, a lone CR is dropped and a
 * Ctrl-Z at a line's start ends the text. It also covers pieces of long lines, findtail,
 * ListReader's copy back through a TextWriter, cancelling through RunControl, and FileError. Most
 * cases write bytes into a TempDir and read them back.
 */
#include "base/textfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "base/fileerror.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// Each call rewrites the same in.txt, so cases must run one after another.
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
      {"a\rb\r\n", {"ab"}},  // lone CR dropped
      {"x\n\r", {"x"}},      // a lone CR at the end adds no line
      {"x\r\n\r\x1a"
       "four",
       {"x"}},  // Ctrl-Z behind a dropped CR starts the line
      {"\r\r\n"
       "y",
       {"", "y"}},
      {"\n\n", {"", ""}},
      {"a\r\n\x1a"
       "b\r\n",
       {"a"}},  // Ctrl-Z at a line start ends the file
      {"a\x1a"
       "b\n",
       {"a\x1a"
        "b"}},  // elsewhere it is a character
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  // An empty file gives no lines, a final line without LF still counts, and a NUL byte is kept as
  // a character.
  for (const Case& c : cases) EXPECT_EQ(linesof(dir, c.bytes), c.lines) << c.bytes;
}

TEST(TextReader, ReadsLinesLongerThanItsBuffer) {
  TempDir dir;
  // The line is joined across several reads, yet it stays below kMaxLineBytes, so it arrives
  // whole.
  const std::string longline(200000, 'q');
  EXPECT_EQ(linesof(dir, longline + "\r\nz"), (std::vector<std::string>{longline, "z"}));
}

TEST(TextReader, CarriageReturnAtTheEndOfTheBuffer) {
  TempDir dir;
  // kReadBytes - 1 bytes plus the LF fill the first read exactly, so the CR that follows is the
  // next read's first byte. The three cases resolve it as part of a CRLF, as a dropped CR before a
  // Ctrl-Z that ends the text, and as a dropped CR before 'b'.
  const std::string first(kReadBytes - 1, 'a');  // the first read ends with the LF
  EXPECT_EQ(linesof(dir, first + "\n\r\nb"), (std::vector<std::string>{first, "", "b"}));
  EXPECT_EQ(linesof(dir, first + "\n\r\x1a"
                                 "b"),
            (std::vector<std::string>{first}));
  EXPECT_EQ(linesof(dir, first + "\n\rb"), (std::vector<std::string>{first, "b"}));
}

// The pieces of every line of a file, as (starts, text, ends).
struct Piece {
  bool starts;
  std::string text;
  bool ends;
  bool operator==(const Piece& o) const {
    return starts == o.starts && text == o.text && ends == o.ends;
  }
};

// gtest uses this to print a Piece on failure: '[' when it starts a line and ']' when it ends one,
// parentheses otherwise.
void PrintTo(const Piece& p, std::ostream* os) {
  *os << (p.starts ? "[" : "(") << p.text.size() << " bytes" << (p.ends ? "]" : ")");
}

// Reads pieces until readpiece returns false, copying each piece's text into its own string.
std::vector<Piece> piecesof(const std::string& name) {
  TextReader r(name);
  std::vector<Piece> out;
  LinePiece p;
  while (r.readpiece(p)) out.push_back({p.starts, std::string(p.text), p.ends});
  return out;
}

TEST(TextReader, ALineLongerThanItHoldsComesInPieces) {
  TempDir dir;
  const std::size_t max = kMaxLineBytes;
  // CRs are left out wherever they stand, also across the pieces' ends.
  std::string line(max - 1, 'a');
  line += "\r\rbc\r";
  line += std::string(max, 'd');
  dir.write("in.txt", "x\r\n" + line + "\r\n\r\ny");
  // The cleaned line holds 2 * max + 1 bytes, so at most max bytes a piece needs at least three
  // pieces. Its CRs sit just past the first max - 1 bytes, where a piece boundary falls.
  const std::string clean = std::string(max - 1, 'a') + "bc" + std::string(max, 'd');
  std::vector<Piece> pieces = piecesof(dir.path() + "in.txt");
  ASSERT_GE(pieces.size(), 5u);
  EXPECT_EQ(pieces.front(), (Piece{true, "x", true}));
  // The "\r\n\r\n" after the long line gives one empty line before "y".
  EXPECT_EQ(pieces[pieces.size() - 2], (Piece{true, "", true}));
  EXPECT_EQ(pieces.back(), (Piece{true, "y", true}));
  std::string joined;
  // The middle pieces run from index 1 to size - 3; only the first has starts and only the last
  // has ends.
  for (std::size_t i = 1; i + 2 < pieces.size(); ++i) {
    EXPECT_LE(pieces[i].text.size(), max);
    EXPECT_EQ(pieces[i].starts, i == 1);
    EXPECT_EQ(pieces[i].ends, i + 3 == pieces.size());
    joined += pieces[i].text;
  }
  EXPECT_EQ(joined, clean);

  // Whole lines are cut to what the reader holds; a list refuses them.
  TextReader r(dir.path() + "in.txt");
  std::string got;
  ASSERT_TRUE(r.readline(got));
  EXPECT_FALSE(r.cut());
  ASSERT_TRUE(r.readline(got));
  // readline keeps the first max cleaned bytes and sets cut(). The next readline begins at the
  // following line, not in the rest of the long one.
  EXPECT_TRUE(r.cut());
  EXPECT_EQ(got, clean.substr(0, max));  // the rest is passed over
  ASSERT_TRUE(r.readline(got));
  EXPECT_FALSE(r.cut());
  EXPECT_EQ(got, "");
  try {
    (void)readalllines(dir.path() + "in.txt");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.op(), "read");
    EXPECT_EQ(e.reason(), "line 2 is longer than 4194304 bytes");
  }
}

TEST(TextReader, AnEndlessLineIsReadInBoundedPieces) {
  // Opened by name only regular files are read; a descriptor is taken as it is.
  TextReader r;
  // /dev/zero never ends a line, so every piece is full and none has ends set.
  r.attach(::open("/dev/zero", O_RDONLY | O_CLOEXEC), "/dev/zero");
  LinePiece p;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(r.readpiece(p));
    EXPECT_EQ(p.text.size(), kMaxLineBytes);
    EXPECT_EQ(p.starts, i == 0);
    EXPECT_FALSE(p.ends);
  }
}

TEST(TextReader, RewindStartsAgain) {
  TempDir dir;
  dir.write("f", "one\ntwo\n");
  TextReader r(dir.path() + "f");
  std::string line;
  ASSERT_TRUE(r.readline(line));
  // rewind goes back to the file's start, so "one" is read again.
  r.rewind();
  ASSERT_TRUE(r.readline(line));
  EXPECT_EQ(line, "one");
}

// findtail gives the byte offset of the line where a Ctrl-Z ends the lines, or -1. For
// "A\r\n\x1aB" that is 3, the length of "A\r\n". In "A\n\r\r\x1a" the CRs before the Ctrl-Z put
// the tail at 2.
TEST(TextReader, TheTailStartsAtTheLineOfTheCtrlZ) {
  TempDir dir;
  struct Case {
    std::string bytes;
    int64_t tail;  // -1: no Ctrl-Z ends the lines
  } cases[] = {
      {"", -1},
      {"ABLE 1\r\n", -1},
      {"ABLE\x1a 1\r\n", -1},  // not at a line's start
      {"\x1a", 0},
      {"A\r\n\x1a"
       "B\r\n",
       3},
      {"A\n\r\r\x1a", 2},                               // the line's lone CRs belong to the tail
      {std::string(300000, 'x') + "\n\x1a\n", 300001},  // beyond the first read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 20));
    dir.write("f", c.bytes);
    EXPECT_EQ(findtail(dir.path() + "f"), c.tail);
  }
}

// line() gives the decoded text, yet the copy keeps the input's encoding, so the UTF-8 case writes
// "h\xC3\xA9" back. Lines end with CRLF even where the input had LF, and a text without a tail
// only gains a CRLF.
TEST(ListReader, KeepsEveryByteOfTheLinesAndTheTail) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::vector<std::string> lines;  // decoded
    std::string copy;                // every line written back as it is, then the tail
  } cases[] = {
      {"bytes",
       "a\xe9\r\nb\n\x1a"
       "c\xff\n",
       TextEncoding::kWindows1252,
       {"a\xe9", "b"},
       "a\xe9\r\nb\r\n\x1a"
       "c\xff\n"},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBFh\xC3\xA9\r\n\xE2\x82\xAC\r\n\x1a\xC3",
       TextEncoding::kAuto,
       {"h\xe9", "\x80"},
       "\xEF\xBB\xBFh\xC3\xA9\r\n\xE2\x82\xAC\r\n\x1a\xC3"},
      {"no tail", "x", TextEncoding::kAuto, {"x"}, "x\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("f", c.bytes);
    ListReader in(dir.path() + "f", c.encoding);
    TextWriter out;
    out.open(dir.path() + "g");
    // Called before any line is written; in the UTF-8 case the copy then starts with the input's
    // mark.
    in.startversion(out);
    std::vector<std::string> lines;
    while (in.next()) {
      lines.push_back(in.line());
      in.writeline(out, in.line());
    }
    // The tail, from the Ctrl-Z on, is copied byte for byte, including the stray "\xC3".
    in.copytail(out);
    out.close();
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(dir.read("g"), c.copy);
  }
}

TEST(TextReader, AReaderStopsAtTheCancelFlag) {
  TempDir dir;
  dir.write("f", std::string(1 << 20, 'a') + "\n");
  RunControl control;
  control.cancel = true;
  EXPECT_THROW((void)readtextlines(dir.path() + "f", TextEncoding::kAuto, &control), RunCancelled);
  // With cancel set, both readtextlines and ListReader::next throw RunCancelled; after it is
  // cleared, the same file reads as one line.
  EXPECT_THROW(ListReader(dir.path() + "f", TextEncoding::kWindows1252, &control).next(),
               RunCancelled);
  control.cancel = false;
  EXPECT_EQ(readtextlines(dir.path() + "f", TextEncoding::kAuto, &control).lines.size(), 1u);
}

// writeline, and also write followed by endline, end a line with CRLF. kAppend reopens the file
// without emptying it, so "c" follows "b".
TEST(TextWriter, EveryLineEndsWithCrLfAndAppendKeepsContent) {
  TempDir dir;
  TextWriter w;
  w.open(dir.path() + "out");
  w.writeline("a");
  w.write("b");
  w.endline();
  w.close();
  w.open(dir.path() + "out", TextWriter::Mode::kAppend);
  w.writeline("c");
  w.close();
  EXPECT_EQ(dir.read("out"), "a\r\nb\r\nc\r\n");
}

// A missing file fails in the TextReader constructor with op "open" and the full name; only the
// reason's presence is checked, not its text.
TEST(FileErrors, CarryOperationNameAndReason) {
  TempDir dir;
  try {
    TextReader r(dir.path() + "missing.txt");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.op(), "open");
    EXPECT_EQ(e.name(), dir.path() + "missing.txt");
    EXPECT_FALSE(e.reason().empty());
  }
  TextWriter w;
  EXPECT_THROW(w.open(dir.path() + "no/such/dir/x.txt"), FileError);
}

}  // namespace
}  // namespace tavix
