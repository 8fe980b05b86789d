// The manifest of a backup, as the listing and a restore read it (a command
// killed while it made the backup leaves it half written), and the names of
// the backups' folders: every copy a backup names lies in its own folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/backups.h"
#include "base/recordfile.h"

using namespace tavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first line is the folder's name, the rest the manifest.
  const std::size_t end = bytes.find('\n');
  const std::string name(bytes.substr(0, end == std::string_view::npos ? bytes.size() : end));
  const std::string_view manifest =
      end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
  int64_t made = 0;
  int n = 0;
  if (parsebackupname(name, made, n)) {
    if (n < 1 || name.size() < 19 || name.find('/') != std::string::npos) __builtin_trap();
  }
  std::vector<Record> records;
  parserecords(manifest, records);
  const std::string folder = "/state/tavix/backups/" + name + "/";
  Backup backup;
  if (!parsemanifest(records, folder, name, backup)) return 0;
  if (backup.name != name || backup.folder != folder) __builtin_trap();
  for (const BackupFile& f : backup.files) {
    if (f.original.empty()) __builtin_trap();
    if (f.copy.empty()) continue;
    if (f.copy.rfind(folder, 0) != 0) __builtin_trap();
    const std::string file = f.copy.substr(folder.size());
    if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos) {
      __builtin_trap();
    }
  }
  return 0;
}
