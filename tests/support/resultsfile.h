// Reading a results file back, for the tests that hold what a front end shows
// against the file: the cells of its profile table and the rows of its list
// sections, as the file spells them.
#ifndef TAVIX_TESTS_SUPPORT_RESULTSFILE_H_
#define TAVIX_TESTS_SUPPORT_RESULTSFILE_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

using TableRows = std::vector<std::vector<std::string>>;

// The rows of the profile table: label, tokens, tokens %, types, types %,
// families, without blanks; "?????" for the families of the words in no
// list; the "Total" row has empty percentages. Empty when there is no table.
[[nodiscard]] TableRows profiletable(std::string_view results);

// The list sections by heading ("Types Found In Base List One", "BASE ONE
// FAMILIES", "Types Not Found In Any List"): each entry line split at its
// tabs, every field without blanks.
[[nodiscard]] std::map<std::string, TableRows> listsections(std::string_view results);

}  // namespace tavix

#endif  // TAVIX_TESTS_SUPPORT_RESULTSFILE_H_
