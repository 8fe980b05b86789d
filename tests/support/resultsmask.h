// The figures of a results file that depend on the clock or on the machine,
// and a mask for them, for the tests that compare whole results files.
#ifndef TAVIX_TESTS_SUPPORT_RESULTSMASK_H_
#define TAVIX_TESTS_SUPPORT_RESULTSMASK_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// Whether line is the elapsed-time line or one of the per-second rates.
[[nodiscard]] bool isclockline(std::string_view line);
// Whether line is the heap figure ("Memory used, ").
[[nodiscard]] bool isheapline(std::string_view line);

// The lines of text, each with its line end, where every clock line, heap
// line and line starting with one of morelabels has its figure replaced by
// "*": " time taken was : *", or the 38 columns of a statistics label and "*".
[[nodiscard]] std::vector<std::string> maskedlines(
    std::string_view text, std::initializer_list<std::string_view> morelabels = {});

}  // namespace tavix

#endif  // TAVIX_TESTS_SUPPORT_RESULTSMASK_H_
