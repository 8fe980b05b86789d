/*
 * Reads a results file back into strings. The text is split into lines with any trailing CR
 * removed. profiletable finds the "WORD LIST " heading and collects the table rows that match its
 * pattern, stopping at the Total line. listsections steps through the lines with a small state of
 * current section and entries seen, and files each tab-split entry line under its heading.
 */
#include "support/resultsfile.h"

#include <regex>

namespace tavix {
namespace {

std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // A last line without a line end is still taken. A final "\n" adds no empty line at the end.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

std::string trimmed(std::string_view s) {
  // Only spaces are trimmed, and a line of nothing but blanks becomes "".
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return "";
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // When no tab is found, the rest of the line becomes the last field, so "a\tb\t" gives "a",
    // "b" and "".
    out.push_back(trimmed(std::string_view(line).substr(start, tab - start)));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

}  // namespace

TableRows profiletable(std::string_view results) {
  // The label is matched lazily, so the blanks before the first figure stay outside it. Lines that
  // match neither pattern, such as column headers, are skipped.
  static const std::regex row(R"(^(.*?) +(\d+)/ *([0-9.]+) +(\d+)/ *([0-9.]+) +(\d+|\?\?\?\?\?)$)");
  static const std::regex total(R"(^Total +(\d+) +(\d+) +(\d+)$)");
  TableRows table;
  bool inside = false;
  for (const std::string& line : lines(results)) {
    if (line.rfind("WORD LIST ", 0) == 0) {
      inside = true;
      continue;
    }
    if (!inside) continue;
    std::smatch m;
    if (std::regex_match(line, m, row)) {
      table.push_back({m[1], m[2], m[3], m[4], m[5], m[6]});
    } else if (std::regex_match(line, m, total)) {
      table.push_back({"Total", m[1], "", m[2], "", m[3]});
      // Reading stops at Total, so no later lines are taken for the profile table.
      break;
    }
  }
  return table;
}

std::map<std::string, TableRows> listsections(std::string_view results) {
  std::map<std::string, TableRows> sections;
  TableRows* current = nullptr;
  bool entries = false;  // past the column line of the current section
  for (const std::string& line : lines(results)) {
    if (line.rfind("Types Found In Base List ", 0) == 0 || line == "Types Not Found In Any List") {
      // These headings open a section whose entries start only after the "TYPE " column line.
      // Using operator[] makes an empty section appear even when it has no entries.
      current = &sections[line];
      entries = false;
    } else if (line.rfind("BASE ", 0) == 0 && line.find("FAMILIES") != std::string::npos &&
               line.find('\t') != std::string::npos) {
      // A families heading is named by its text before the tab, and its entries start on the very
      // next line.
      current = &sections[trimmed(line.substr(0, line.find('\t')))];
      entries = true;
    } else if (current != nullptr && !entries && line.rfind("TYPE ", 0) == 0) {
      entries = true;
    } else if (line.empty()) {
      // A blank line ends the section only once entries have begun. A blank line before the column
      // line keeps it open.
      if (entries) current = nullptr;
      entries = false;
    } else if (current != nullptr && entries) {
      current->push_back(fields(line));
    }
  }
  return sections;
}

}  // namespace tavix
