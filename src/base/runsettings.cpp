/*
 * Copies each option box into the RunSettings field of the same name, one checked call per Box
 * member, and takes the encoding, results format and memory from Screen's own getters, which give
 * kAuto, false and -1 when a front end does not override them.
 */
#include "base/runsettings.h"

namespace tavix {

void copyboxes(const Screen& screen, RunSettings& settings) {
  // A Box added to the enum reaches a run only once a line here copies it.
  settings.Basewrd1_on = screen.checked(Box::Basewrd1_on);
  settings.Basewrd2_on = screen.checked(Box::Basewrd2_on);
  settings.Basewrd3_on = screen.checked(Box::Basewrd3_on);
  settings.Forms = screen.checked(Box::Forms);
  settings.Writenumbers = screen.checked(Box::Writenumbers);
  settings.others = screen.checked(Box::others);
  settings.sortbyalpha = screen.checked(Box::sortbyalpha);
  settings.sortbyfreq = screen.checked(Box::sortbyfreq);
  settings.sortbyrange = screen.checked(Box::sortbyrange);
  settings.BatchFiles = screen.checked(Box::BatchFiles);
  settings.UseStopList = screen.checked(Box::UseStopList);
  settings.Udate_Basewords = screen.checked(Box::Udate_Basewords);
  settings.Zero_base = screen.checked(Box::Zero_base);
  settings.Mark_Texts = screen.checked(Box::Mark_Texts);
  settings.Overwrite = screen.checked(Box::Overwrite);
  settings.Ignore_Angle = screen.checked(Box::Ignore_Angle);
  settings.textencoding = screen.textencoding();
  settings.utf8results = screen.utf8results();
  settings.memory = screen.memorybudget();
}

}  // namespace tavix
