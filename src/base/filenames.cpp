/*
 * Forms the program's file names by string rules. List names are a fixed stem plus a number, and
 * pasted texts and backups take a stamp plus an optional count. Results names have the mark put in
 * place of the file-name part's dots. Temporaries go beside a file, with the name cut so that name
 * and suffix stay within kNameMax.
 */
#include "base/filenames.h"

#include "base/paths.h"

namespace tavix {
namespace {

// The "." of the file-name part of path, each replaced by "_tavix.".
std::string inserttavix(std::string_view path) {
  // namestart is where the file-name part begins, so dots in folder names stay: "a.b/x.y" gives
  // namestart 4 and "a.b/x_tavix.y".
  const std::size_t namestart = path.size() - filenamepart(path).size();
  std::string out(path.substr(0, namestart));
  for (std::size_t i = namestart; i < path.size(); ++i) {
    if (path[i] == '.') {
      out += kResultsMark;
    } else {
      out.push_back(path[i]);
    }
  }
  return out;
}

}  // namespace

std::string liststem(int32_t n) { return "BASEWRD" + std::to_string(n); }

std::string listfilename(int32_t n) { return textfilename(liststem(n)); }

std::string updatedlistname(int32_t n) { return "basewrd" + std::to_string(n) + ".txt"; }

std::string updatetempname(int32_t n) { return "basewrd" + std::to_string(n) + ".tmp"; }

std::string textfilename(std::string_view stem) { return std::string(stem) + ".txt"; }

std::string pastedtextname(std::string_view stamp, int n) {
  std::string name = "pasted-" + std::string(stamp);
  // The first paste of a second gets no number, and n = 2 gives "pasted-<stamp>-2.txt".
  if (n > 1) name += "-" + std::to_string(n);
  return textfilename(name);
}

std::string batchresultsname(std::string_view input) {
  return inserttavix(replaceextension(input, ".txt"));
}

std::string saveresultsname(std::string_view chosen) {
  std::string name = replaceextension(chosen, ".txt");
  // A chosen name that already holds the mark does not get a second one.
  if (name.find(kResultsMark) == std::string::npos) name = inserttavix(name);
  return name;
}

std::string markedname(std::string_view input) { return replaceextension(input, ".mrk"); }

std::string tempbeside(std::string_view file, std::string_view suffix) {
  const std::string_view folder = folderpart(file);
  std::string_view name = filenamepart(file);
  // A 250-byte name with ".XXXXXX" (7) exceeds 255, so 243 bytes are kept; the loop then backs off
  // continuation bytes (10xxxxxx), so no character is split.
  if (name.size() + suffix.size() > kNameMax) {
    // Cut as much as the suffix takes, so that the temporary is no longer
    // than the name; back to the start of a UTF-8 character.
    std::size_t keep = name.size() > suffix.size() ? name.size() - suffix.size() : 0;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name = name.substr(0, keep);
  }
  std::string temp(folder);
  temp.append(name);
  temp.append(suffix);
  return temp;
}

// The suffix is appended after any cut, so the six trailing X's that mkostemp needs are always
// there.
std::string uniquetemptemplate(std::string_view file) { return tempbeside(file, ".XXXXXX"); }

std::string exporttempname(std::string_view file, int n) {
  return tempbeside(file, ".tmp" + std::to_string(n));
}

std::string backupsfolder(std::string_view statehome) {
  return std::string(statehome) + "tavix/backups/";
}

std::string backupname(std::string_view datetime, int n) {
  std::string name(datetime);
  // As with pastes, only the second and later backups of one second get "_" + n.
  if (n > 1) name += "_" + std::to_string(n);
  return name;
}

std::string backupcopyname(int k, std::string_view original) {
  // The leading k keeps apart copies of two files with the same file-name part.
  return std::to_string(k) + "-" + std::string(filenamepart(original));
}

}  // namespace tavix
