#include "scan/stoplist.h"

#include <algorithm>

#include "app/filenames.h"
#include "app/textfile.h"
#include "app/textutil.h"

namespace tavix {

void loadstoplist(RunState& rs, const std::string& name) {
  rs.stoplist.clear();
  rs.stoplistloaded = true;
  std::vector<std::string> words;
  TextReader reader(name);
  std::string line;
  while (reader.readline(line)) {
    if (line.size() > kMaxWordLength) line.resize(kMaxWordLength);
    uppercase(line);
    words.push_back(line);
  }
  reader.close();
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  rs.stoplist = std::move(words);
}

void discardstoplist(RunState& rs) {
  rs.stoplist.clear();
  rs.stoplistloaded = false;
}

bool choosestoplist(RunState& rs, const std::string& name) {
  rs.stopname = name;
  if (!fileexists(name)) {
    if (!rs.screen->message("File " + name + " does not exist")) return false;
  }
  discardstoplist(rs);
  loadstoplist(rs, name);
  return true;
}

bool instoplist(const RunState& rs, std::string_view word) {
  return std::binary_search(rs.stoplist.begin(), rs.stoplist.end(), word,
                            [](std::string_view a, std::string_view b) { return a < b; });
}

}  // namespace tavix
