/*
 * Recognises the statistics lines whose figures change from run to run or from machine to machine,
 * by their leading labels. It then rewrites those lines so that whole results files can be
 * compared line by line.
 */
#include "support/resultsmask.h"

namespace tavix {
namespace {

constexpr std::string_view kTimeLabel = " time taken was : ";
constexpr std::string_view kRateLabels[] = {"Number of nodes per second, ",
                                            "Number of words per second, ",
                                            "Number of unique words per second, "};
constexpr std::string_view kHeapLabel = "Memory used, ";
constexpr std::size_t kLabelWidth = 38;  // statistics labels are padded to 38 columns

bool startswith(std::string_view line, std::string_view label) {
  // substr clamps to the line's length, so a line shorter than the label simply fails to match.
  return line.substr(0, label.size()) == label;
}

}  // namespace

bool isclockline(std::string_view line) {
  if (startswith(line, kTimeLabel)) return true;
  for (std::string_view label : kRateLabels) {
    if (startswith(line, label)) return true;
  }
  return false;
}

bool isheapline(std::string_view line) { return startswith(line, kHeapLabel); }

std::vector<std::string> maskedlines(std::string_view text,
                                     std::initializer_list<std::string_view> morelabels) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // Stepping past the '\n' keeps each unmasked line with its own line end.
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string line(text.substr(start, end - start));
    start = end;
    bool masked = isclockline(line) || isheapline(line);
    for (std::string_view label : morelabels) masked = masked || startswith(line, label);
    if (startswith(line, kTimeLabel)) {
      // The time line is always cut right after its label, however long it is.
      line = std::string(kTimeLabel) + "*";
    } else if (masked && line.size() > kLabelWidth) {
      line = line.substr(0, kLabelWidth) + "*";
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace tavix
