/*
 * Reports command-line problems: usage errors with exit status 2, entering the -C folders in the
 * order given, and printing an exception with a --wait hint when a folder is busy.
 */
#include "base/fileerror.h"
#include "base/folderlock.h"
#include "base/paths.h"
#include "commands.h"

namespace tavix {

int usageerror(std::ostream& err, const std::string& message) {
  err << kProgramName << ": " << message << "\n"
      << "Try '" << kProgramName << " --help' for more information.\n";
  return 2;
}

std::string enterdirectories(const std::vector<std::string>& dirs) {
  // Folders are entered in order, so a relative folder is taken from the one before it. The first
  // one that fails stops the rest.
  for (const std::string& dir : dirs) {
    // An empty -C value is skipped and leaves the current folder unchanged.
    if (dir.empty()) continue;
    if (const std::string reason = changedirectory(dir); !reason.empty()) {
      return "cannot change to directory '" + dir + "': " + reason;
    }
  }
  return {};
}

void reporterror(std::ostream& err, const std::exception& error) {
  err << kProgramName << ": " << error.what() << "\n";
  const auto* fileerror = dynamic_cast<const FileError*>(&error);
  // Only a FileError whose reason is kFolderBusy gets the hint. Any other exception prints its
  // what() text only.
  if (fileerror && fileerror->reason() == kFolderBusy) {
    err << kProgramName << ": use --wait to wait for it to finish\n";
  }
}

const char* waithelp() {
  return "if another Tavix command works in this folder, wait for it (else exit 1)";
}

}  // namespace tavix
