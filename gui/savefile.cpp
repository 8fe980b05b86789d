#include "savefile.h"

#include "base/fileerror.h"
#include "base/fileops.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>
#include "base/filenames.h"
#include "displaytext.h"

#include <QCoreApplication>
#include <QStringList>

namespace tavix {

namespace {

// The process's umask, read without changing it (another thread may be
// making files meanwhile); 022 when the system does not say.
mode_t usermask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
    }
  }
  return 022;
}

}  // namespace

void savewhole(const std::string& name, std::string_view bytes) {
  std::string temp = uniquetemptemplate(name);
  const int fd = createunique(temp);
  try {
    // A file replaced keeps its permissions; a new one gets the user's usual
    // mode for new files (the temporary was made private).
    if (filekind(name) == FileKind::kNone) {
      if (::fchmod(fd, 0666 & ~usermask()) != 0) throwfileerror("chmod", temp);
    } else {
      copypermissions(fd, temp, name);
    }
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

namespace tavix {

QString replacequestion(const std::vector<std::string>& names) {
  QStringList existing;
  for (const std::string& name : names) {
    if (filekind(name) != FileKind::kNone) existing << displaytext(name);
  }
  if (existing.isEmpty()) return {};
  if (existing.size() == 1) {
    return QCoreApplication::translate("TSaveFile", "%1 already exists.\nReplace it?")
        .arg(existing.front());
  }
  return QCoreApplication::translate("TSaveFile", "These %1 files already exist:\n%2\n\nReplace them?")
      .arg(existing.size())
      .arg(existing.join(QLatin1Char('\n')));
}

}  // namespace tavix
