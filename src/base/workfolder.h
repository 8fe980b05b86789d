// The work folder of the window: the folder that holds the base lists and
// tavix.txt, where the file dialogs start and where a run makes its scratch
// files. The window makes it its current directory, so that every name
// without a folder (scratch files, results files, typed input names) lands
// there too; tavix-cli works in the current directory.
#ifndef TAVIX_BASE_WORKFOLDER_H_
#define TAVIX_BASE_WORKFOLDER_H_

#include <string>
#include <vector>

namespace tavix {

// The starter lists installed with the program, copied into a new work folder.
inline constexpr const char* kStarterLists[] = {"BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"};

// The per-user work folder, ending with "/": xdgdatahome + "/tavix/" when
// xdgdatahome is an absolute path (a relative or empty one is ignored, as
// the XDG base directory rules say), else home + "/.local/share/tavix/".
// Empty when home is not an absolute path either. Either may be null.
[[nodiscard]] std::string userworkfolder(const char* xdgdatahome, const char* home);
// The same for this process: $XDG_DATA_HOME, and $HOME or, when that is
// unset, the home folder of the user in the password database.
[[nodiscard]] std::string userworkfolder();

// Whether folder (empty or ending with "/") holds a base list 1, a file
// BASEWRD1.txt in any letter case.
[[nodiscard]] bool holdsbaselists(const std::string& folder);

// Whether name is an existing folder (a link counts as what it names).
[[nodiscard]] bool isfolder(const std::string& name);

// Makes folder and every missing folder above it, each with mode 0700 (the
// XDG rule for the data folders of a user). Returns "" when folder is there
// afterwards, else the system's reason.
[[nodiscard]] std::string makefolders(const std::string& folder);

// Copies every starter list of starters (ending with "/") into folder (ending
// with "/") that folder lacks: a file of the same name in any letter case is
// left alone and never overwritten, also when it appears during the copy. A
// copy appears whole or not at all. Appends the names copied into folder to
// copied. Throws FileError when a list cannot be read or written; the lists
// copied before stay (and are in copied).
void copystarterlists(const std::string& starters, const std::string& folder,
                      std::vector<std::string>& copied);

// What the window's start knows.
struct WorkFolderRequest {
  std::string given;       // the folder named on the command line; empty for none
  std::string current;     // the current directory, ending with "/"
  std::string remembered;  // the folder last chosen with File > Work Folder; empty for none
  std::string user;        // the per-user folder, userworkfolder(); empty when unknown
  std::string starters;    // the installed data folder with the starter lists, ending with "/"
};

// Where the choice fell.
enum class WorkFolderSource { kGiven, kCurrent, kRemembered, kUser, kFallback };

struct WorkFolder {
  std::string folder;                // ending with "/"; empty when given cannot be used
  WorkFolderSource source = WorkFolderSource::kCurrent;
  std::vector<std::string> copied;   // starter lists copied into folder, full names
  std::string problem;               // what the user should know; empty when all went well
  bool forgetremembered = false;     // the remembered folder is gone
};

// Chooses the work folder, in this order: given (when it is a folder; else
// folder stays empty and problem says why); current, when it holds base
// lists; remembered, when it is still a folder (else problem says it is gone
// and forgetremembered is set); user, made when missing and, when it holds
// no base list 1, filled with the starter lists it lacks. When user cannot be
// made or is unknown, the current directory is taken (kFallback) with
// problem saying why; missing starter lists or a failed copy leave user
// chosen, with problem saying what is missing. Creates nothing but user and
// the lists copied into it; the current directory is not changed.
[[nodiscard]] WorkFolder findworkfolder(const WorkFolderRequest& request);

}  // namespace tavix

#endif  // TAVIX_BASE_WORKFOLDER_H_
