// Every file name the program makes, formed here and nowhere else: the base
// lists, the character-class file, the scratch files of a run, the results
// files, the marked texts, the files of the list tools and the temporary
// files of a rewrite.
#ifndef TAVIX_BASE_FILENAMES_H_
#define TAVIX_BASE_FILENAMES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavix {

// --- In the program directory ---

// "BASEWRD" + n: the stem of base list n's file, as the run looks for it
// (its ".txt" file missing, a file stem + "." + anything may be renamed).
[[nodiscard]] std::string liststem(int32_t n);
// "BASEWRD" + n + ".txt": base list n as the loader reads it and the results
// name it (looked up without regard to case, see resolvename).
[[nodiscard]] std::string listfilename(int32_t n);
// "basewrd" + n + ".txt": base list n as the update names it in the log.
[[nodiscard]] std::string updatedlistname(int32_t n);
// "basewrd" + n + ".tmp": the new list n written by the update before it
// takes the old one's place.
[[nodiscard]] std::string updatetempname(int32_t n);
// The optional character-class file.
inline constexpr char kCharTableName[] = "tavix.txt";
// stem + ".txt": a text file named without its extension (a file of the list
// tools, a list's stem).
[[nodiscard]] std::string textfilename(std::string_view stem);

// The file of a text pasted into the window: "pasted-" + stamp (its local
// date and time, "YYYYMMDD-HHMMSS") + ".txt", with "-" + n before ".txt"
// from the second one of that second on (n = 2, 3, ...).
[[nodiscard]] std::string pastedtextname(std::string_view stamp, int n);

// The lock file of a folder: held (and there) while a command works in the
// folder.
inline constexpr char kLockName[] = "tavix.lock";
// The journal of a set of files being replaced together (see filecommit.h):
// there only while a command replaces them, or after it was cut short.
inline constexpr char kJournalName[] = "tavix.journal";

// --- In the current directory, for the length of a run ---

// The overflow file of the node store.
inline constexpr char kTreeName[] = "tree.dvp";
// The scratch file that holds the list sections until the report copies them.
inline constexpr char kScratchName[] = "temp$$$.dvp";

// --- Beside the input texts ---

// What the results naming rules insert.
inline constexpr char kResultsMark[] = "_tavix.";
// Batch rule: extension replaced by ".txt", then every "." of the file-name
// part replaced by "_tavix.".
[[nodiscard]] std::string batchresultsname(std::string_view input);
// Save rule on a chosen name: extension replaced by ".txt"; "_tavix."
// inserted (as by the batch rule) unless the name already holds it.
[[nodiscard]] std::string saveresultsname(std::string_view chosen);
// The marked copy of a text: the extension replaced by ".mrk" (appended when
// there is none).
[[nodiscard]] std::string markedname(std::string_view input);

// --- Beside a file being rewritten ---

// The longest name of a folder entry (bytes), on every file system Linux
// writes to.
inline constexpr std::size_t kNameMax = 255;
// The name of a temporary beside file: file + suffix in the same folder.
// When that name would be longer than kNameMax, the file-name part is cut by
// the length of suffix (back to the start of a UTF-8 character) instead, so
// that the temporary is no longer than the name it stands for.
[[nodiscard]] std::string tempbeside(std::string_view file, std::string_view suffix);
// The template of a fresh temporary beside file: tempbeside(file,
// ".XXXXXX"), the X's to be replaced by a name no file has.
[[nodiscard]] std::string uniquetemptemplate(std::string_view file);
// The n-th try at a temporary beside an export file: tempbeside(file,
// ".tmp" + n).
[[nodiscard]] std::string exporttempname(std::string_view file, int n);

// --- In the user's state folder ---

// The folder of the backups of the lists: statehome + "tavix/backups/"
// (statehome ends with "/").
[[nodiscard]] std::string backupsfolder(std::string_view statehome);
// The name of one backup's folder: its date and time in UTC,
// "YYYY-MM-DD_HH-MM-SSZ", then "_" + n from the second one made in that
// second on (n = 2, 3, ...). (Earlier versions named them by local time,
// without the Z.)
[[nodiscard]] std::string backupname(std::string_view datetime, int n);
// The list of the files a backup holds, in its folder.
inline constexpr char kBackupManifest[] = "manifest";
// The copy of the k-th file (from 1) of a backup, named after the original.
[[nodiscard]] std::string backupcopyname(int k, std::string_view original);

}  // namespace tavix

#endif  // TAVIX_BASE_FILENAMES_H_
