#include "savefile.h"

#include "base/fileops.h"
#include "base/filenames.h"

namespace tavix {

void savewhole(const std::string& name, std::string_view bytes) {
  std::string temp = uniquetemptemplate(name);
  const int fd = createunique(temp);
  try {
    // A file replaced keeps its permissions; a new one stays private to the
    // user, as the temporary was made.
    copypermissions(fd, temp, name);
    writeall(fd, bytes.data(), bytes.size(), temp);
    syncfile(fd, temp);
  } catch (...) {
    try {
      closefile(fd, temp);
    } catch (...) {
      // The write's error is the one to report.
    }
    discardfile(temp);
    throw;
  }
  try {
    closefile(fd, temp);
    renamefile(temp, name);
  } catch (...) {
    discardfile(temp);
    throw;
  }
}

}  // namespace tavix
