// Paths: the program directory, case-insensitive resolution of names the
// program forms there, and the pieces of a path.
#ifndef TAVIX_BASE_PATHS_H_
#define TAVIX_BASE_PATHS_H_

#include <string>
#include <string_view>

namespace tavix {

// The current directory followed by "/".
[[nodiscard]] std::string currentdirectory();

// Makes dir the current directory. Returns "" when done, else the system's
// reason.
[[nodiscard]] std::string changedirectory(const std::string& dir);

// Resolves dir + name the way a case-blind file system would: if dir holds
// an entry whose name equals name without regard to ASCII letter case, returns
// dir + that entry's name (the first in byte order if several); otherwise
// dir + name unchanged. dir is empty or ends with "/".
[[nodiscard]] std::string resolvename(const std::string& dir, const std::string& name);

// The first entry of dir (in byte order of names) whose name, without regard
// to ASCII case, is stem + "." + anything; empty when there is none.
[[nodiscard]] std::string findwithanyextension(const std::string& dir, const std::string& stem);

// name in dir: name itself when it is absolute (starts with "/"), else
// dir + name. dir is empty or ends with "/".
[[nodiscard]] std::string joinname(const std::string& dir, const std::string& name);

// Whether a and b name the same entry of one folder, the ASCII letter case of
// the file-name part aside, whether or not the entries exist: their folders
// are compared after resolving ".", ".." and links (as written when a folder
// does not exist), so "./x", "../D/x" and "D/X" are one entry of folder D.
[[nodiscard]] bool sameentryignoringcase(std::string_view a, std::string_view b);

// The part of path after its last "/".
[[nodiscard]] std::string_view filenamepart(std::string_view path);
// The part of path up to and with its last "/"; empty when it has none.
[[nodiscard]] std::string_view folderpart(std::string_view path);
// path with the extension of its file-name part (from its last ".") replaced
// by ext (which includes the "."); ext appended when there is none.
[[nodiscard]] std::string replaceextension(std::string_view path, std::string_view ext);

}  // namespace tavix

#endif  // TAVIX_BASE_PATHS_H_
