// Export of the tables of a run to a file other programs read: JSON, CSV
// (one file per table) or XLSX (one sheet per table), the format chosen by
// the extension of the name. Words, file names and contexts are held in
// Windows-1252 and written as UTF-8.
//
// An export writes only its own files: each is written without a name
// (or under a temporary one) and takes its name once complete, so a failed,
// cancelled or killed export leaves what was there. It refuses a name that
// is one of the run's inputs, base lists, stop list, known-words list or
// results files.
//
// How a front end calls it: after a run (or later, from the reports it still
// holds), maketables (run/runtables.h) gives the tables, runmethods the
// methods; exporttables writes them and returns the names written.
#ifndef TAVIX_EXPORT_EXPORT_H_
#define TAVIX_EXPORT_EXPORT_H_

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/runcontrol.h"
#include "figures/figures.h"

namespace tavix {

// The version of the JSON document's layout (its "schema_version"), and of
// the schema in docs/ that describes it.
inline constexpr char kExportSchemaVersion[] = "1.1";

enum class ExportFormat { kJson, kCsv, kXlsx };

// The format of name by its extension (".json", ".csv", ".xlsx", without
// regard to case); none for another extension.
[[nodiscard]] std::optional<ExportFormat> exportformat(std::string_view name);

// The files an export to name writes: name itself for JSON and XLSX; for
// CSV, NAME-profile.csv, NAME-texts.csv, NAME-words.csv, NAME-families.csv,
// NAME-coverage.csv, NAME-beyond.csv, NAME-methods.csv and NAME-counts.csv
// (the per-file counts as a long table) beside it, NAME being name without
// ".csv".
[[nodiscard]] std::vector<std::string> exportfiles(std::string_view name);

// How the profile was made, for the methods block.
struct ExportMethods {
  struct File {
    std::string role;     // "base list", "classes", "stop list", "known words"
    std::string name;     // the file as named (empty: none)
    int64_t entries = 0;  // base list: its words (headwords and members)
    int64_t families = 0; // base list: its families
    std::string sha256;   // lower-case hex of the file's bytes; empty when unread
    bool changed = false; // the file has changed since the run read it
  };
  std::string program = "tavix";
  std::string version;                 // the program's version
  std::string date;                    // of the run, ISO 8601 with the time zone
  std::string encoding;                // the setting the texts were read with ("auto", ...)
  // How each text was read ("windows-1252", "utf-8"), in the order of the
  // texts; empty when not known.
  std::vector<std::string> textencodings;
  std::vector<File> lists;             // every base list, in list order
  File classes;                        // tavix.txt, or name empty for the built-in classes
  File stoplist;                       // name empty: none
  File known;                          // name empty: none
  std::vector<std::pair<std::string, std::string>> options;  // every option of the run
};

// The SHA-256 of the bytes of the file name, in lower-case hex. Throws
// FileError.
[[nodiscard]] std::string filesha256(const std::string& name);

// An export refused before anything is written.
class ExportRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why an export to name may not be written, or "" when it may: its extension
// is none of the three, one of the files it writes is one of protect (the
// run's inputs, lists, results files; compared as the same file on disk, or
// the same absolute name when it does not exist yet) or is not a regular
// file, or its folder does not exist or may not be written to.
[[nodiscard]] std::string exportrefusal(std::string_view name,
                                        const std::vector<std::string>& protect);
// The same for several names, each also against the files of the others.
[[nodiscard]] std::string exportrefusal(const std::vector<std::string>& names,
                                        const std::vector<std::string>& protect);

// The files of the exports to names that exist already: a front end asks
// before replacing them (tavix-cli: unless --force), naming every one.
[[nodiscard]] std::vector<std::string> existingexportfiles(const std::vector<std::string>& names);

// How an export is written.
struct ExportOptions {
  // CSV files begin with the UTF-8 byte-order mark, by which Excel knows
  // them for UTF-8 (other programs may show it as a stray character).
  bool excelcsv = false;
  // Looked at every so many rows (null: none); a cancel throws RunCancelled.
  const RunControl* control = nullptr;
};

// Writes tables and methods to name in the format of its extension, every
// file atomically; returns the names of the files written (as exportfiles).
// Each file is written without a name in its folder (or, where the file
// system has no such files, under a temporary name beside it) and takes its
// name once whole and synced; a workbook is read back and its every part
// checked first. So an export that fails, is cancelled or is killed leaves
// the file that was there. Throws ExportRefused (nothing written)
// when exportrefusal objects, and FileError naming the user's file when a
// file cannot be written (the files already renamed stay, the others are
// left as they were).
std::vector<std::string> exporttables(const ProfileTables& tables, const ExportMethods& methods,
                                      const std::string& name,
                                      const std::vector<std::string>& protect,
                                      const ExportOptions& options = {});
// The same for several names (say one of each format), the tables worked
// out once; every name is checked first (two names that would write the
// same file are refused too).
std::vector<std::string> exporttables(const ProfileTables& tables, const ExportMethods& methods,
                                      const std::vector<std::string>& names,
                                      const std::vector<std::string>& protect,
                                      const ExportOptions& options = {});

// The text of one table as CSV (RFC 4180: CR LF line ends, every field that
// holds a comma, a quote, CR or LF quoted, quotes doubled; UTF-8), header
// row first; a text that begins with =, +, -, @, a tab or CR, which a
// spreadsheet program would take for a formula, has a ' put before it.
// Tables: "profile", "texts", "words", "families", "coverage", "beyond",
// "methods", "counts".
[[nodiscard]] std::string csvtable(const ProfileTables& tables, const ExportMethods& methods,
                                   std::string_view table);

// The JSON document, as written to a .json file: one line, the tables as
// arrays of objects keyed by column, the count columns F1, F2, ... of the
// words and families as one array "per_file".
[[nodiscard]] std::string jsondocument(const ProfileTables& tables, const ExportMethods& methods);

}  // namespace tavix

#endif  // TAVIX_EXPORT_EXPORT_H_
