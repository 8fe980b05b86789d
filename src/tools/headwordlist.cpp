/*
 * Appends the headwords of a base list to a target list. makeheadwordlist locks the tool folder
 * and checks both files, then has FileCommit stage the target's new version: its current text,
 * then one headword per qualifying source line, then its old tail. parsewordline decides for each
 * line whether it is a member line and what its word is. The target is replaced, with a backup
 * taken, only after the source is closed.
 */
#include "tools/headwordlist.h"

#include <algorithm>

#include "base/backups.h"
#include "base/filecommit.h"
#include "base/textfile.h"
#include "base/textutil.h"
#include "tools/toolfiles.h"

namespace tavix {
namespace {

constexpr std::size_t kLineLimit = 255;  // characters of a source line that are read
constexpr std::size_t kWordLimit = 30;

bool ismark(char c) { return c == '\t' || c == ' ' || c == '*'; }

}  // namespace

bool parsewordline(std::string_view line, std::string& word) {
  std::size_t i = 0;
  const bool member = !line.empty() && ismark(line[0]);
  if (member) {
    while (i < line.size() && ismark(line[i])) ++i;
  }
  std::size_t end = i;
  while (end < line.size() && (line[end] < '0' || line[end] > '9')) ++end;
  // end - i counts the characters before the first digit, and min cuts that to 30. For "ice cream
  // 3", end - i is 10, giving "ice cream " before the trailing space is trimmed.
  std::string_view w = line.substr(i, std::min(end - i, kWordLimit));
  while (!w.empty() && static_cast<unsigned char>(w.back()) <= 32) w.remove_suffix(1);
  word.assign(w);
  uppercase(word);
  return member;
}

bool makeheadwordlist(ProgressLog& log, const std::string& progdir,
                      const HeadwordSettings& settings) {
  FolderLock lock;
  locktoolfolder(lock, log, progdir);
  ToolFiles files;
  if (!checktoolfiles(log, progdir, settings.from, settings.to, files, settings.stoplist)) return false;
  // The headwords go into the new version of the target as the source is
  // read, before the target's tail after a Ctrl-Z (kept as it was).
  ListReader source(files.sourcefile, settings.encoding);
  logsourceencoding(log, files, source, settings.encoding);
  int64_t written = 0;
  FileCommit commit(progdir);
  commit.stage(files.targetfile, [&](TextWriter& out) {
    settargetencoding(out, files.targetfile, true, settings.encoding, source);
    const int64_t tail = copyforappend(out, files.targetfile);
    std::string word;
    while (source.next()) {
      std::string_view line = source.line();
      // Anything past character 255 is dropped before parsing, so a word or digit beyond it is
      // never seen.
      if (line.size() > kLineLimit) line = line.substr(0, kLineLimit);
      if (line.empty() || line[0] == '#') continue;
      // Member lines are skipped. A headword line whose first character is a digit, such as "2nd
      // 5", gives an empty word and is skipped too.
      if (parsewordline(line, word) || word.empty()) continue;
      out.writeline(word);
      // written counts only lines actually written, so the log reports the headwords added, not
      // the lines read.
      ++written;
    }
    copytail(out, files.targetfile, tail);
  });
  source.close();
  BackupSession backups("headwords", progdir);
  commit.commit(&backups);

  std::string text = "Wrote ";
  appendint(text, written);
  text += " Headwords to file ";
  text += files.targetname;
  logline(log, "", text, 1);
  return true;
}

}  // namespace tavix
