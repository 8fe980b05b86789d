// The pass over one input file: counts its lines and words, hands every word
// to the word tree and logs its progress.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "app/fileerror.h"
#include "app/progresslog.h"
#include "app/textfile.h"
#include "app/textutil.h"
#include "scan/wordscanner.h"
#include "store/famtree.h"
#include "store/wordtree.h"

namespace tavix {
namespace {

// Whether the file starts with the Word Perfect mark: the byte 0xFF followed
// by "W" or "w". The bytes are taken as they are in the file: upper-casing
// would turn 0xFF into 0x9F and hide the mark.
bool iswordperfect(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throwfileerror("open", name);
  unsigned char head[2] = {0, 0};
  std::size_t got = 0;
  while (got < sizeof head) {
    const ssize_t n = ::read(fd, head + got, sizeof head - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      errno = err;
      throwfileerror("read", name);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return got == 2 && head[0] == 0xFF && (head[1] == 'W' || head[1] == 'w');
}

}  // namespace

void scanfile(RunState& rs, const std::string& name) {
  // A run never yields, so the boxes cannot change while the file is read.
  const bool batch = rs.screen->checked(Box::BatchFiles);
  const bool ignoreangle = rs.screen->checked(Box::Ignore_Angle);

  if (iswordperfect(name)) {
    logline(rs, "ERROR ", "File " + name + " is a Word Perfect File, skipping!", 0);
    logline(rs, " ", " ", 0);
    return;
  }

  TextReader reader(name);
  logline(rs, "", "Processing file: " + name, 1);
  int32_t lines = 0;
  int32_t words = 0;
  std::string raw;
  std::string line;
  std::string word;
  word.reserve(kMaxWordLength);
  while (reader.readline(raw)) {
    line.assign(trimcontrol(raw));
    uppercase(line);
    ++lines;
    if (lines % 1000 == 0) {
      logline(rs, "", padzero(std::to_string(lines), 7) + ", ", -1);
      if (lines % 5000 == 0) logline(rs, "", "", 0);
    }
    if (line.empty() || line[0] == '#') continue;
    int32_t pos = 1;
    while (getword(rs.chartable, ignoreangle, line, pos, word)) {
      ++rs.totaltokens;
      ++words;
      rs.depth = 0;
      addtowrdlist(rs, rootfor(rs.wordroot, word), word, rs.wordgrown, batch);
    }
  }
  // Completes the file line that the counters left open.
  if (rs.resultsopen) rs.results.endline();
  std::string text = " Number of lines: ";
  appendint(text, lines);
  logline(rs, "", text, 0);
  text = " Number of words: ";
  appendint(text, words);
  logline(rs, "", text, 1);
  reader.close();
}

}  // namespace tavix
