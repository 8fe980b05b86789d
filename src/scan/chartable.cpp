/*
 * Builds the byte-class table for the scanners. When the classes file exists in progdir, the table
 * starts all zero and holds only the classes its lines give; otherwise the built-in classes are
 * used.
 */
#include "scan/chartable.h"

#include <string>

#include "base/filenames.h"
#include "base/fileops.h"
#include "base/limits.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "base/textutil.h"

namespace tavix {

CharTable defaultchartable() {
  CharTable t{};
  auto set = [&t](int from, int to, unsigned char cls) {
    for (int c = from; c <= to; ++c) t[c] = cls;
  };
  set(45, 45, 1);
  set(48, 57, 1);
  set(65, 90, 2);
  set(192, 207, 2);
  set(209, 214, 2);
  set(217, 221, 2);
  set(224, 239, 2);
  set(241, 246, 2);
  set(249, 253, 2);
  return t;
}

CharTable loadchartable(const std::string& progdir, TextEncoding encoding,
                        const RunControl* control) {
  const std::string name = resolvename(progdir, kCharTableName);
  if (!fileexists(name)) return defaultchartable();
  CharTable table{};
  TextReader reader;
  reader.open(name, encoding, kMaxSettingsFileBytes, "a classes file");
  reader.setcontrol(control);
  std::string line;
  while (reader.readline(line)) {
    // A line longer than the reader holds is passed over: a rule is a
    // character and a number.
    if (reader.cut() || line.empty() || line[0] == '#') continue;
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) continue;
    const auto c = static_cast<unsigned char>(line[i]);
    int32_t value = 0;
    if (!parseint32(std::string_view(line).substr(i + 1), value)) continue;
    // A NUL class character is skipped, so entry [0] stays 0.
    if (c == 0) continue;
    // Only the low 8 bits are kept, so 258 is stored as 2; then a code below 65 given 2 or more is
    // lowered to 1.
    auto cls = static_cast<unsigned char>(value & 0xFF);
    if (c < 65 && cls >= 2) cls = 1;
    table[c] = cls;
  }
  reader.close();
  return table;
}

}  // namespace tavix
