/*
 * Fingerprints the files a run read and later tells whether they have changed, formats the run's
 * date, and re-colours a report's text. readfileprint and changedsince both use the stamp helper,
 * so a change is judged by the same status fields that were recorded.
 */
#include "run/runreport.h"

#include <sys/stat.h>

#include "export/export.h"

namespace tavix {
namespace {

// The stamp of name into f; false when it cannot be looked at.
bool stamp(const std::string& name, ReadFile& f) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return false;
  f.size = static_cast<int64_t>(st.st_size);
  // Nanoseconds since the epoch: 5 s and 20 ns give 5000000020.
  f.mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  f.device = static_cast<uint64_t>(st.st_dev);
  f.inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

}  // namespace

ReadFile readfileprint(const std::string& name) {
  ReadFile f;
  f.name = name;
  // A failed stamp is passed over here: size stays -1, and the digest alone describes the file.
  stamp(name, f);
  f.sha256 = filesha256(name);
  return f;
}

bool changedsince(const ReadFile& f) {
  if (f.name.empty()) return false;
  ReadFile now;
  // An empty name means nothing was recorded, so it never counts as changed; a file that can no
  // longer be looked at does.
  if (!stamp(f.name, now)) return true;
  return now.size != f.size || now.mtime != f.mtime || now.device != f.device ||
         now.inode != f.inode;
}

std::string isodate(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char buf[40];
  // strftime returns 0 when the text does not fit, and the date is then empty.
  if (std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &local) == 0) return {};
  std::string s(buf);
  if (s.size() >= 5) s.insert(s.size() - 2, ":");  // +0100 -> +01:00
  return s;
}

ColouredText colourfile(const RunReport& report, std::size_t file) {
  const ProfileData& profile = report.profile;
  // Each word takes its list from the report's own profile, not from the lists as they are now.
  return colourtext(report.files.at(file), report.chartable, report.settings.Ignore_Angle,
                    [&profile](std::string_view word) { return listofword(profile, word); },
                    report.settings.textencoding);
}

}  // namespace tavix
