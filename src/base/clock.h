// The time of day and the wording of an elapsed time.
#ifndef TAVIX_BASE_CLOCK_H_
#define TAVIX_BASE_CLOCK_H_

#include <cstdint>
#include <string>

namespace tavix {

// The local time of day in whole seconds since midnight, 0..86399.
[[nodiscard]] int32_t timestamp();

// Appends the elapsed-time wording for n seconds to s: "61 Seconds or 1 Minute
// 1 Seconds " (see the tests for the exact forms).
void elapsedtext(int32_t n, std::string& s);

}  // namespace tavix

#endif  // TAVIX_BASE_CLOCK_H_
