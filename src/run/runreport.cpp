#include "run/runreport.h"

namespace tavix {

ColouredText colourfile(const RunReport& report, std::size_t file) {
  const ProfileData& profile = report.profile;
  return colourtext(report.files.at(file), report.chartable, report.settings.Ignore_Angle,
                    [&profile](std::string_view word) { return listofword(profile, word); },
                    report.settings.textencoding);
}

}  // namespace tavix
