// std::to_chars and std::from_chars for double in the forms the program
// uses, whatever the locale. The browser build's C++ library lacks the
// double overloads; there they go through snprintf and strtod, which give
// the same text and the same value (exact conversion, round half to even;
// that library has the "C" locale only).
#ifndef TAVIX_BASE_FLOATCHARS_H_
#define TAVIX_BASE_FLOATCHARS_H_

#include <charconv>
#include <system_error>

#ifdef TAVIX_WEB
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#endif

namespace tavix {

// As std::to_chars(first, last, value, std::chars_format::fixed, decimals).
inline std::to_chars_result fixedtochars(char* first, char* last, double value, int decimals) {
#ifdef TAVIX_WEB
  const int n = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*f", decimals, value);
  if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
  return {first + n, std::errc()};
#else
  return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
#endif
}

// As std::from_chars(first, last, value) for text of digits and at most one
// point (the callers check that first).
inline std::from_chars_result doublefromchars(const char* first, const char* last, double& value) {
#ifdef TAVIX_WEB
  const std::string text(first, last);
  if (text.empty() || text == ".") return {first, std::errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  const auto used = end - text.c_str();
  if (used == 0) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {first + used, std::errc::result_out_of_range};
  value = v;
  return {first + used, std::errc()};
#else
  return std::from_chars(first, last, value);
#endif
}

}  // namespace tavix

#endif  // TAVIX_BASE_FLOATCHARS_H_
