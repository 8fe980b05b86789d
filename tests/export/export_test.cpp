/*
 * Tests the export module, which turns a filled ProfileTables into CSV, JSON and XLSX files. The
 * tests check the CSV text cell by cell and how an output name picks its format and the files it
 * yields. They also check which names are refused before anything is written, and that a file is
 * either replaced whole or left as it was when the run is cancelled. Further tests cover numbers
 * keeping a decimal point in a comma locale and the SHA-256 of a file. Tests that write files rely
 * on TempDir's directory being the current one, so relative export names land where dir.read
 * looks.
 */
#include "export/export.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fileerror.h"
#include "support/tempdir.h"

namespace tavix {
namespace {

// Two words and one text, with what a word, a file name and a context
// line may hold: a comma, a quote, a character beyond ASCII.
ProfileTables smalltables() {
  // The fixture has one list, one text, and 4 tokens in all: CAF\xC9 is 3 of them on list 1 and
  // ZOO is 1 with kOtherCode. The CSV shows that code as "none", and the empty second headword
  // gives ZOO an empty family cell. The coverage step's 75.0 is 3 of 4.
  ProfileTables t;
  t.numlists = 1;
  t.files = {"a, \"b\".txt"};
  t.profile.lists = {ProfileRow{3, 1, 1}};
  t.profile.others = ProfileRow{1, 1, 0};
  t.profile.total = ProfileRow{4, 2, 1};
  t.profile.columns = 1;
  t.profile.types = {ProfileEntry{"CAF\xC9", 1, 3, 3, 1, {3}},
                     ProfileEntry{"ZOO", kOtherCode, 1, 1, 1, {1}}};
  t.headwords = {"CAF\xC9", ""};
  t.coverage.total = 4;
  t.coverage.steps = {CoverageStep{1, 3, 3, 75.0, 0, 0}};
  t.coverage.reach = {ThresholdReach{95, 0, 0}};
  t.beyondlevel = 1;
  t.beyond = {BeyondWord{"ZOO", kOtherCode, 1, 1, 0, 2, "A \"zoo\", caf\xE9 and more"}};
  return t;
}

// Rows end in CRLF, and a field holding a comma or quote is wrapped in quotes with inner quotes
// doubled. In the profile table, list 1 holds 3 of 4 tokens (75.00) and 1 of 2 types (50.00),
// while the total row leaves its percent cells empty.
TEST(Csv, QuotesFieldsAndWritesUtf8) {
  const ProfileTables t = smalltables();
  const ExportMethods m;
  EXPECT_EQ(csvtable(t, m, "words"),
            "word,list,family,frequency,range,F1\r\n"
            "CAF\xC3\x89,1,CAF\xC3\x89,3,1,3\r\n"
            "ZOO,none,,1,1,1\r\n");
  EXPECT_EQ(csvtable(t, m, "beyond"),
            "word,list,frequency,range,text,line,context\r\n"
            "ZOO,none,1,1,\"a, \"\"b\"\".txt\",2,\"A \"\"zoo\"\", caf\xC3\xA9 and more\"\r\n");
  EXPECT_EQ(csvtable(t, m, "profile"),
            "list,tokens,tokens_percent,types,types_percent,families\r\n"
            "1,3,75.00,1,50.00,1\r\n"
            "none,1,25.00,1,50.00,\r\n"
            "total,4,,2,,1\r\n");
}

// A threshold row carries the threshold as it is applied, to the thousandth.
TEST(Csv, ThresholdRowsKeepTheirThousandths) {
  // The row label trims trailing zeros, as in "97.5%", but the value cell keeps at least two
  // decimals, so 97.5 is written as 97.50 and 99.995 as 99.995.
  ProfileTables t = smalltables();
  t.coverage.reach = {ThresholdReach{99.995, 0, 0}, ThresholdReach{97.5, 1, 0},
                      ThresholdReach{95, 1, 0}};
  const std::string csv = csvtable(t, ExportMethods{}, "coverage");
  for (const char* row : {"99.995%,,,,,,,99.995,", "97.5%,,,,,,,97.50,", "95%,,,,,,,95.00,"}) {
    EXPECT_NE(csv.find(std::string("\r\n") + row), std::string::npos) << row << "\n" << csv;
  }
}

// A context that starts with -, =, +, @ or a tab gets a leading apostrophe, and CSV quoting is
// applied after that prefix. The same characters later in a field, or an empty field, are left
// untouched.
TEST(Csv, TextsThatASpreadsheetWouldRunAreMarkedAsText) {
  ProfileTables t = smalltables();
  const std::pair<const char*, const char*> cases[] = {
      {"-- a dash", "'-- a dash"},         {"=SUM(A1)", "'=SUM(A1)"},
      {"+1", "'+1"},                       {"@cmd", "'@cmd"},
      {"\tindented", "'\tindented"},       {"=1, \"two\"", "\"'=1, \"\"two\"\"\""},
      {"a - b = c", "a - b = c"},          {"", ""},
  };
  for (const auto& [context, field] : cases) {
    t.beyond.front().context = context;
    const std::string csv = csvtable(t, ExportMethods{}, "beyond");
    // The context is the last field, and ",2," ends the line-number cell just before it; rfind
    // keeps a comma inside the context from being taken for it.
    EXPECT_EQ(csv.substr(csv.rfind(",2,") + 3), std::string(field) + "\r\n") << context;
  }
}

// The counts table has one row per word and text with a nonzero count, so CAF\xC9 in b.txt and ZOO
// in a.txt, both zero, get no row.
TEST(Csv, CountsAsALongTableAndTheByteOrderMarkForExcel) {
  ProfileTables t = smalltables();
  t.files = {"a.txt", "b.txt"};
  t.profile.columns = 2;
  t.profile.types[0].filefreq = {3, 0};
  t.profile.types[1].filefreq = {0, 1};
  EXPECT_EQ(csvtable(t, ExportMethods{}, "counts"),
            "word,text,count\r\nCAF\xC3\x89,a.txt,3\r\nZOO,b.txt,1\r\n");
  const TempDir dir;
  (void)exporttables(t, ExportMethods{}, "plain.csv", {});
  (void)exporttables(t, ExportMethods{}, "excel.csv", {}, ExportOptions{true, nullptr});
  for (const char* table : {"profile", "counts", "methods"}) {
    const std::string plain = dir.read(std::string("plain-") + table + ".csv");
    EXPECT_EQ(dir.read(std::string("excel-") + table + ".csv"), "\xEF\xBB\xBF" + plain);
    EXPECT_NE(plain.substr(0, 3), "\xEF\xBB\xBF");
  }
}

TEST(ExportNames, FormatsAndFiles) {
  struct {
    const char* name;
    std::optional<ExportFormat> format;
    std::size_t files;
  } const cases[] = {
      {"out.json", ExportFormat::kJson, 1},  {"OUT.XLSX", ExportFormat::kXlsx, 1},
      {"d.x/out.csv", ExportFormat::kCsv, 8}, {"out.txt", std::nullopt, 0},
      {"json", std::nullopt, 0},              {"d.json/out", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exportformat(c.name), c.format) << c.name;
    EXPECT_EQ(exportfiles(c.name).size(), c.files) << c.name;
  }
  EXPECT_EQ(exportfiles("d/r.csv").front(), "d/r-profile.csv");
  EXPECT_EQ(exportfiles("d/r.csv").back(), "d/r-counts.csv");
}

// in.json is refused however it is spelled. r.csv is refused because one of its table files,
// r-words.csv, is protected under its absolute path. r.txt is refused because it has no format.
TEST(Export, RefusesFilesOfTheRunAndWritesNothing) {
  const TempDir dir;
  dir.write("in.json", "a text\r\n");
  dir.write("r-words.csv", "a text\r\n");
  const std::vector<std::string> protect = {"in.json", dir.path() + "r-words.csv"};
  for (const char* name : {"in.json", "./in.json", "sub/../in.json", "r.csv", "r.txt"}) {
    EXPECT_THROW((void)exporttables(smalltables(), ExportMethods{}, name, protect), ExportRefused)
        << name;
  }
  EXPECT_EQ(dir.read("in.json"), "a text\r\n");
  EXPECT_EQ(dir.read("r-words.csv"), "a text\r\n");
  EXPECT_FALSE(dir.exists("r-profile.csv"));
  // A list that names the same file twice, even when the names differ only by case or a leading
  // "./", is refused.
  EXPECT_NE(exportrefusal(std::vector<std::string>{"x.xlsx", "X.xlsx", "./x.xlsx"}, {}), "");
}

TEST(Export, ReplacesAWholeFileOrLeavesItAsItWas) {
  const TempDir dir;
  dir.write("out.json", "old");
  const std::vector<std::string> written =
      exporttables(smalltables(), ExportMethods{}, std::vector<std::string>{"out.json", "t.csv",
                                                                            "t.xlsx"}, {});
  // Ten files come back: one JSON, eight CSV tables and one XLSX.
  EXPECT_EQ(written.size(), 10u);
  EXPECT_EQ(dir.read("out.json").substr(0, 22), "{\"schema_version\":\"1.1");
  EXPECT_EQ(dir.read("t-beyond.csv"), csvtable(smalltables(), ExportMethods{}, "beyond"));
  // An XLSX is a zip archive, so its bytes begin with the zip signature.
  EXPECT_EQ(dir.read("t.xlsx").substr(0, 2), "PK");
  // Into a folder that is not there: refused before anything is made.
  EXPECT_THROW((void)exporttables(smalltables(), ExportMethods{}, "missing/x.json", {}),
               ExportRefused);
  EXPECT_FALSE(dir.exists("missing"));
  // Cancelled: the file that was there stays, nothing else is left.
  RunControl control;
  // Cancel is set before the call, and 5000 rows give the writer room to reach it partway, so the
  // test checks that the earlier file survives a cancelled write.
  control.cancel = true;
  ProfileTables many = smalltables();
  many.profile.types.assign(5000, many.profile.types.front());
  many.headwords.assign(5000, "");
  for (const char* name : {"out.json", "t.csv", "t.xlsx"}) {
    const std::string before = dir.read(exportfiles(name).front());
    EXPECT_THROW((void)exporttables(many, ExportMethods{}, name, {}, ExportOptions{false, &control}), RunCancelled)
        << name;
    EXPECT_EQ(dir.read(exportfiles(name).front()), before) << name;
  }
  // No temporary is left beside the files written.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << entry.path();
  }
}

TEST(Export, FolderAndExistingFilesAreToldBeforeWriting) {
  const TempDir dir;
  std::filesystem::create_directory(dir.path() + "ro");
  std::filesystem::permissions(dir.path() + "ro", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_exec);
  // The permission test is skipped when the directory stays writable, as it does for root.
  if (::access((dir.path() + "ro").c_str(), W_OK) != 0) {  // not when run as root
    EXPECT_NE(exportrefusal("ro/x.json", {}).find("may not be written to"), std::string::npos);
  }
  EXPECT_NE(exportrefusal("none/x.json", {}).find("does not exist"), std::string::npos);
  EXPECT_EQ(exportrefusal("x.json", {}), "");
  dir.write("keep.json", "mine");
  dir.write("t-texts.csv", "mine");
  // For a CSV name, the existing table file is reported rather than the name given.
  EXPECT_EQ(existingexportfiles({"keep.json", "t.csv", "new.xlsx"}),
            (std::vector<std::string>{"keep.json", "t-texts.csv"}));
  std::filesystem::permissions(dir.path() + "ro", std::filesystem::perms::owner_all);
}

// empty.txt has no tokens, so its percent cells are blank; a.txt has 1 token outside lists of 4,
// which gives 25.00. Summary rows leave per-list percents blank, a NaN standard deviation prints
// as empty, and the count row says how many texts fed each column.
TEST(Csv, ATextWithoutWordsHasNoSharesAndTheSummarySaysWhatItCounts) {
  ProfileTables t = smalltables();
  t.files = {"a.txt", "empty.txt"};
  t.texts = {TextRow{"a.txt", 4, 2, {3}, 1, {75.0}, {0}}, TextRow{"empty.txt", 0, 0, {0}, 0, {0.0}, {0}}};
  const auto stat = [](double tokens, double percent) {
    return TextStat{tokens, tokens / 2, {tokens}, 0, {percent}, {0}};
  };
  t.mean = stat(2, 75);
  t.median = stat(2, 75);
  t.sd = stat(3, std::nan(""));
  t.min = stat(0, 75);
  t.max = stat(4, 75);
  t.counted = TextCounts{2, 1, {0}};
  EXPECT_EQ(csvtable(t, ExportMethods{}, "texts"),
            "kind,text,tokens,types,list_1_tokens,list_1_percent,none_tokens,none_percent,"
            "cumulative_1_1_percent,reach_95\r\n"
            "text,a.txt,4,2,3,75.00,1,25.00,75.00,\r\n"
            "text,empty.txt,0,0,0,,0,,,\r\n"
            "mean,,2.00,1.00,2.00,,0.00,,75.00,\r\n"
            "median,,2.00,1.00,2.00,,0.00,,75.00,\r\n"
            "sd,,3.00,1.50,3.00,,0.00,,,\r\n"
            "min,,0.00,0.00,0.00,,0.00,,75.00,\r\n"
            "max,,4.00,2.00,4.00,,0.00,,75.00,\r\n"
            "count,,2,2,2,,2,,1,0\r\n");
}

// The part name of the zip held in data, inflated; "" when it is not there.
std::string zippart(const std::string& data, const std::string& name) {
  // Walks the zip's central directory entries, each marked by its signature, and reads
  // little-endian fields at the offsets the zip format fixes.
  const auto u16 = [&data](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(data[at])) |
           static_cast<std::size_t>(static_cast<unsigned char>(data[at + 1])) << 8;
  };
  const auto u32 = [&u16](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  for (std::size_t at = data.find("PK\x01\x02"); at != std::string::npos;
       at = data.find("PK\x01\x02", at + 4)) {
    // The name length sits at offset 28, and the name follows the 46-byte central header; an entry
    // with any other name is skipped.
    if (data.compare(at + 46, u16(at + 28), name) != 0) continue;
    const std::size_t local = u32(at + 42);
    // The data starts after the local header's 30 bytes plus its name and extra-field lengths,
    // which are read from offsets 26 and 28.
    const std::size_t start = local + 30 + u16(local + 26) + u16(local + 28);
    std::string out(u32(at + 24), '\0');
    z_stream z{};
    // A negative window size asks zlib for raw deflate with no zlib header. The buffer is sized
    // from the stored uncompressed size at offset 24, and the compressed size is read from offset
    // 20.
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + start));
    z.avail_in = static_cast<uInt>(u32(at + 20));
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return out;
  }
  return {};
}

TEST(Export, NumbersAreWrittenWithAPointWhateverTheLocale) {
  const TempDir dir;
  const std::string made = "localedef -i de_DE -f UTF-8 " + dir.path() + "de_DE.UTF-8 >/dev/null 2>&1";
  // The German locale is built into the temp directory and found there through LOCPATH, and the
  // test is skipped where localedef or the locale cannot be used.
  if (std::system(made.c_str()) != 0) GTEST_SKIP() << "cannot make a German locale";
  ::setenv("LOCPATH", dir.path().c_str(), 1);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  char comma[16];
  std::snprintf(comma, sizeof comma, "%.2f", 95.25);
  const std::string decimal(comma);
  ProfileTables t = smalltables();
  t.coverage.reach = {ThresholdReach{97.5, 0, 0}};
  (void)exporttables(t, ExportMethods{}, std::vector<std::string>{"de.json", "de.csv", "de.xlsx"},
                     {});
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
  // This is checked only after the C locale is restored, so a failed assertion does not leave the
  // process in the German locale.
  ASSERT_EQ(decimal, "95,25");  // the locale took
  EXPECT_NE(dir.read("de-coverage.csv").find(",97.50,"), std::string::npos);
  EXPECT_NE(dir.read("de.json").find("\"percent\":97.5,"), std::string::npos);
  // The coverage sheet, the fifth.
  const std::string sheet = zippart(dir.read("de.xlsx"), "xl/worksheets/sheet5.xml");
  EXPECT_NE(sheet.find("<v>97.5</v>"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find("97,5"), std::string::npos) << sheet;
}

TEST(Export, Sha256OfAFile) {
  // "abc" is the standard SHA-256 test input, and a missing file must throw FileError rather than
  // return a hash.
  const TempDir dir;
  dir.write("abc", "abc");
  EXPECT_EQ(filesha256(dir.path() + "abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_THROW((void)filesha256(dir.path() + "none"), FileError);
}

}  // namespace
}  // namespace tavix
