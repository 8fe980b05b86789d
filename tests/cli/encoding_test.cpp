// Runs of tavix-cli on UTF-8 texts and lists: what they count, what they
// log, and the files they write back in the encoding they were read in.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/textcodec.h"
#include "support/childprocess.h"
#include "support/resultsmask.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kFixtures = std::string(TAVIX_FIXTURES) + "/run/";
const std::string kBom = "\xEF\xBB\xBF";

ChildResult cli(std::vector<std::string> args) {
  return runchild(TAVIX_CLI_BINARY, args);
}

void copylists(const TempDir& dir) {
  for (const char* name : {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"}) {
    fs::copy_file(kFixtures + name, dir.path() + name);
  }
}

std::string toutf8(std::string_view text1252) {
  std::string out;
  append1252asutf8(out, text1252);
  return out;
}

// The masked lines of a results file without the lines that name the texts
// and the lines that say a file was read as UTF-8.
std::vector<std::string> profileof(const TempDir& dir, const std::string& results,
                                   const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (const std::string& line : maskedlines(dir.read(results))) {
    bool drop = line.find("Read as UTF-8") != std::string::npos;
    for (const std::string& n : names) drop = drop || line.find(n) != std::string::npos;
    if (!drop) kept.push_back(line);
  }
  return kept;
}

// The same text in Windows-1252 (characters it lacks as blanks) and in
// UTF-8: curly quotes, dashes, accented letters, Greek, an emoji.
const std::string k1252Text =
    "\x93" "Caf\xE9 cr\xE8me\x94 \x96 na\xEFve \x80" "5 r\xE9sum\xE9s\r\n"
    "# comment \xE9t\xE9\r\n"
    "  \xC6gir Stra\xDF" "e   \r\n"
    "x y Alpha \xC0 b\r\n";
const std::string kUtf8Text =
    "\xE2\x80\x9C" "Caf\xC3\xA9 cr\xC3\xA8me\xE2\x80\x9D \xE2\x80\x93 na\xC3\xAFve \xE2\x82\xAC"
    "5 r\xC3\xA9sum\xC3\xA9s\r\n"
    "# comment \xC3\xA9t\xC3\xA9\r\n"
    "  \xC3\x86gir Stra\xC3\x9F" "e   \r\n"
    "x\xCE\xB1y Alpha\xF0\x9F\x98\x80\xC3\x80 b\r\n";

TEST(EncodingRun, Utf8TextCountsAsItsWindows1252Form) {
  TempDir dir;
  copylists(dir);
  dir.write("a.txt", k1252Text);
  dir.write("u.txt", kBom + kUtf8Text);
  ASSERT_EQ(cli({"profile", "-q", "-o", "r1252", "a.txt"}).status, 0);
  const ChildResult u = cli({"profile", "-q", "-o", "rutf8", "u.txt"});
  ASSERT_EQ(u.status, 0) << u.err;
  const std::string utf8results = dir.read("rutf8_tavix.txt");
  EXPECT_NE(utf8results.find(" Processing file: u.txt\r\n  Read as UTF-8\r\n"), std::string::npos);
  EXPECT_EQ(dir.read("r1252_tavix.txt").find("UTF-8"), std::string::npos);
  for (const char* junk : {"\xC2", "\xC3", "\xE2"}) {
    EXPECT_EQ(utf8results.find(junk), std::string::npos) << junk;
  }
  EXPECT_EQ(profileof(dir, "rutf8_tavix.txt", {"u.txt"}),
            profileof(dir, "r1252_tavix.txt", {"a.txt"}));

  // Both in one run: counted together as two copies of the 1252 text are,
  // one of them named as read as UTF-8.
  dir.write("b.txt", k1252Text);
  ASSERT_EQ(cli({"profile", "-q", "-o", "rmixed", "a.txt", "u.txt"}).status, 0);
  ASSERT_EQ(cli({"profile", "-q", "-o", "rtwo", "a.txt", "b.txt"}).status, 0);
  EXPECT_EQ(profileof(dir, "rmixed_tavix.txt", {"u.txt"}),
            profileof(dir, "rtwo_tavix.txt", {"b.txt"}));
  const std::string mixed = dir.read("rmixed_tavix.txt");
  EXPECT_EQ(mixed.find("Read as UTF-8"), mixed.rfind("Read as UTF-8"));
}

// A Windows-1252 run gives the same bytes with auto as with windows-1252;
// utf-8 output is the same text in UTF-8.
TEST(EncodingRun, Windows1252TextsKeepTheirResults) {
  TempDir dir;
  copylists(dir);
  dir.write("a.txt", k1252Text);
  for (const char* name : {"text1.txt", "text2.txt", "text3.txt", "stop.txt"}) {
    fs::copy_file(kFixtures + name, dir.path() + name);
  }
  const std::vector<std::string> texts = {"a.txt", "text1.txt", "text2.txt", "text3.txt"};
  auto run = [&](const std::string& out, std::vector<std::string> more) {
    std::vector<std::string> args = {"profile", "-q", "--stop-list", "stop.txt", "-o", out};
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), texts.begin(), texts.end());
    const ChildResult r = cli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return maskedlines(dir.read(out + "_tavix.txt"));
  };
  const auto plain = run("plain", {});
  EXPECT_EQ(run("auto", {"--encoding", "auto"}), plain);
  EXPECT_EQ(run("cp", {"--encoding=windows-1252"}), plain);
  std::vector<std::string> asutf8;
  for (const std::string& line : plain) asutf8.push_back(toutf8(line));
  EXPECT_EQ(run("u8", {"--output-encoding", "utf-8"}), asutf8);
}

TEST(EncodingRun, InvalidSequencesAreLoggedOnceAndSeparateWords) {
  TempDir dir;
  copylists(dir);
  dir.write("bad.txt", "fine line\r\nCAT\xFF" "DOG \xC3\r\nthird\xC3(line\r\n");
  const ChildResult r = cli({"profile", "-q", "--encoding", "utf-8", "-o", "r", "bad.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string results = dir.read("r_tavix.txt");
  const std::string warning = "invalid UTF-8 at line 2";
  EXPECT_NE(results.find("bad.txt: " + warning), std::string::npos);
  EXPECT_EQ(results.find("invalid UTF-8"), results.rfind("invalid UTF-8"));
  EXPECT_NE(results.find("  Number of words: 6"), std::string::npos);
  // auto takes the same file for Windows-1252, as it always was.
  ASSERT_EQ(cli({"profile", "-q", "-o", "a", "bad.txt"}).status, 0);
  EXPECT_EQ(dir.read("a_tavix.txt").find("UTF-8"), std::string::npos);
}

TEST(EncodingRun, BadEncodingNamesAreUsageErrors) {
  TempDir dir;
  const std::vector<std::string> bad[] = {
      {"profile", "--encoding", "latin1", "x.txt"},
      {"profile", "--output-encoding", "auto", "x.txt"},
      {"move-copy", "--encoding=UTF-8"},
      {"headwords", "--encoding", ""},
  };
  for (const auto& args : bad) {
    const ChildResult r = cli(args);
    EXPECT_EQ(r.status, 2) << args[1];
    EXPECT_NE(r.err.find("invalid encoding"), std::string::npos) << r.err;
  }
}

// Strips the marks {..} a marking inserts.
std::string unmarked(const std::string& text) {
  return std::regex_replace(text, std::regex("\\{[^}]*\\}"), "");
}

TEST(EncodingRun, MarkedUtf8TextKeepsEveryCharacter) {
  TempDir dir;
  copylists(dir);
  const std::string header = "\r\nUnmarked words are in Basewrd1.txt\r\n";
  // Upper-case words and no blanks at the line ends: the marked copy without
  // its marks and header is the text itself.
  const std::string text = kBom +
                           "THE CAT \xE2\x80\x9CSAT\xE2\x80\x9D ON THE MAT \xE2\x98\x85\r\n"
                           "\xF0\x9F\x98\x80 A DOG RAN\xCE\xB1TO \xC3\x80 THE HOUSE \xCE\xA9\r\n"
                           "# \xE2\x98\x85 comment\r\n"
                           "\r\n"
                           "CAF\xC3\x89 \xE2\x80\x94 NA\xC3\x8FVE\r\n";
  dir.write("u.txt", text);
  ASSERT_EQ(cli({"profile", "-q", "--mark", "-o", "r", "u.txt"}).status, 0);
  const std::string marked = dir.read("u.mrk");
  ASSERT_EQ(marked.substr(0, 3), kBom);
  EXPECT_TRUE(checkencoding(marked).valid);
  EXPECT_NE(marked.find("{2}RAN"), std::string::npos);
  std::string body = marked.substr(3);
  std::size_t end = 0;
  for (int i = 0; i < 6; ++i) end = body.find("\r\n", end) + 2;  // the header's 6 lines
  EXPECT_EQ(body.substr(0, header.size()), header);
  EXPECT_EQ(kBom + unmarked(body.substr(end)), text);

  // Of a text with only characters of 1252 the marked copy is that of its
  // 1252 form, in UTF-8.
  const std::string lower = "The caf\xE9 \x93sat\x94 on  the mat.  \r\n  \x96 a dog ran\r\n";
  dir.write("a.txt", lower);
  dir.write("b.txt", toutf8(lower));
  ASSERT_EQ(cli({"profile", "-q", "--mark", "-o", "r", "-y", "a.txt", "b.txt"}).status, 0);
  EXPECT_EQ(dir.read("b.mrk"), toutf8(dir.read("a.mrk")));
}

TEST(EncodingRun, UpdatedAndRewrittenListsKeepTheirEncoding) {
  TempDir dir;
  copylists(dir);
  const std::string list = kBom +
                           "# \xE2\x98\x85 my list \xCE\xB1\r\n"
                           "CAF\xC3\x89 1\r\n"
                           "\tCAF\xC3\x89S 2\r\n"
                           "H\xC3\x94TEL 3\r\n"
                           "\xCE\xB1\xCE\xB2 4\r\n";
  dir.write("BASEWRD2.txt", list);
  dir.write("t.txt", "caf\xC3\xA9 h\xC3\xB4tel caf\xC3\xA9s\r\n");
  ASSERT_EQ(cli({"profile", "-q", "--update", "-o", "r", "t.txt"}).status, 0);
  EXPECT_EQ(dir.read("BASEWRD2.txt"), kBom +
                                          "# \xE2\x98\x85 my list \xCE\xB1\r\n"
                                          "CAF\xC3\x89 3\r\n"  // the family's 2 added
                                          "\tCAF\xC3\x89S 3\r\n"
                                          "H\xC3\x94TEL 4\r\n"
                                          "\xCE\xB1\xCE\xB2 4\r\n");
  // A Windows-1252 list beside it stays Windows-1252.
  EXPECT_TRUE(checkencoding(dir.read("BASEWRD1.txt")).valid);

  // Move: the source keeps its encoding and its comment's bytes; the new
  // target takes the source's, mark and all.
  ASSERT_EQ(cli({"move-copy", "--from", "BASEWRD2", "--to", "moved", "--greater", "--limit", "3"})
                .status,
            0);
  EXPECT_EQ(dir.read("BASEWRD2.txt"), kBom +
                                          "# \xE2\x98\x85 my list \xCE\xB1\r\n"
                                          "CAF\xC3\x89 3\r\n"
                                          "\tCAF\xC3\x89S 3\r\n"
                                          "\xCE\xB1\xCE\xB2 4\r\n"
                                          "\r\n");
  EXPECT_EQ(dir.read("moved.txt"), kBom + "H\xC3\x94TEL 4\r\n");
  // Headwords appended to an ASCII file: UTF-8 like their source.
  dir.write("heads.txt", "OLD\r\n");
  ASSERT_EQ(cli({"headwords", "--from", "moved", "--to", "heads"}).status, 0);
  EXPECT_EQ(dir.read("heads.txt"), "OLD\r\nH\xC3\x94TEL\r\n");
}

}  // namespace
}  // namespace tavix
