#include "scan/chartable.h"

#include <string>

#include "app/filenames.h"
#include "app/textfile.h"
#include "app/textutil.h"

namespace tavix {

std::array<unsigned char, 256> defaultchartable() {
  std::array<unsigned char, 256> t{};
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

void loadchartable(RunState& rs) {
  const std::string name = resolvename(rs.progdir, "tavix.txt");
  if (!fileexists(name)) {
    rs.chartable = defaultchartable();
    return;
  }
  std::array<unsigned char, 256> table{};
  TextReader reader(name);
  std::string line;
  while (reader.readline(line)) {
    if (line.empty() || line[0] == '#') continue;
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) continue;
    const auto c = static_cast<unsigned char>(line[i]);
    int32_t value = 0;
    if (!parseint32(std::string_view(line).substr(i + 1), value)) continue;
    if (c == 0) continue;
    auto cls = static_cast<unsigned char>(value & 0xFF);
    if (c < 65 && cls >= 2) cls = 1;
    table[c] = cls;
  }
  reader.close();
  rs.chartable = table;
}

}  // namespace tavix
