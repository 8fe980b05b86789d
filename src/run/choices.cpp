#include "run/choices.h"

#include "base/filenames.h"
#include "base/fileops.h"

namespace tavix {

bool chooseresultsfile(RunState& rs, std::string_view chosen) {
  const std::string name = saveresultsname(chosen);
  if (islink(name)) {
    rs.screen().message("File " + name +
                        " is a symbolic link; Tavix does not write through links. Choose "
                        "another name.");
    return false;
  }
  if (fileexists(name) && !rs.screen().confirm("File " + name + " exists. Overwrite?")) {
    return false;
  }
  rs.resultsname = name;
  rs.screen().setresultslabel(name);
  return true;
}

bool choosestoplist(RunState& rs, const std::string& name) {
  rs.stoplist.name = name;
  if (!readablefile(name)) {
    // Said once; the box goes off rather than stay on with no list. A
    // device is never read.
    rs.screen().message("File " + name +
                        (filekind(name) == FileKind::kNone ? " does not exist"
                                                           : " is not a file Tavix can read"));
    return false;
  }
  discardstoplist(rs.stoplist);
  // Its digest for the reports, taken as it is read.
  rs.stopread = readfileprint(name);
  const ReadAs readas = loadstoplist(rs.stoplist, name, rs.screen().textencoding());
  if (readas.utf8) logline(rs.log, "", "Stop list " + name + " read as UTF-8", 0);
  loginvalid(rs.log, name, readas.invalidline);
  return true;
}

}  // namespace tavix
