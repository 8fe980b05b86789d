// Small text routines over Windows-1252 bytes, independent of the locale.
#ifndef TAVIX_BASE_TEXTUTIL_H_
#define TAVIX_BASE_TEXTUTIL_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavix {

// The upper-case table of Windows-1252: "a"-"z" to "A"-"Z"; 0x9A to 0x8A
// (š to Š), 0x9C to 0x8C (œ to Œ), 0x9E to 0x8E (ž to Ž), 0xFF to 0x9F (ÿ to
// Ÿ); 0xE0-0xFE except 0xF7 (÷) minus 0x20 (à-þ to À-Þ). Every other byte,
// ß (0xDF) included, maps to itself.
extern const std::array<unsigned char, 256> kUpperTable;

inline char upcase(char c) { return static_cast<char>(kUpperTable[static_cast<unsigned char>(c)]); }
// Upper-cases text in place.
void uppercase(std::string& text);
[[nodiscard]] std::string uppercased(std::string_view text);

// text without the characters of code 32 or below (blanks, tabs, control
// characters) at both ends.
[[nodiscard]] std::string_view trimcontrol(std::string_view text);

// Converts text to a 32-bit integer. Accepted: optional leading blanks
// (spaces only), then either an optional sign "+" or "-" and at least one
// decimal digit, or a hexadecimal number (digits 0-9, A-F in either case, no
// sign) behind "$", "x", "X", "0x" or "0X". Nothing may follow, not even a
// blank. A value that does not fit in 32 bits fails (hexadecimal numbers up to
// FFFFFFFF are taken as their 32-bit pattern). Returns false on failure and
// leaves value unchanged.
[[nodiscard]] bool parseint32(std::string_view text, int32_t& value);

// Converts a size in bytes such as "64M" to a number. Accepted: 1 to 13
// decimal digits, then nothing (bytes) or one of the letters K, M, G (either
// case: 1024, 1024^2, 1024^3 bytes), optionally followed by "B" or "b".
// Nothing else, not even a blank; a size past 2^63 - 1 bytes fails. Returns false on failure and leaves bytes
// unchanged. Example: "512k" is 524288, "2G" 2147483648, "64MB" 67108864.
[[nodiscard]] bool parsebytesize(std::string_view text, int64_t& bytes);

// text followed by blanks up to width; a longer text comes back whole.
[[nodiscard]] std::string padright(std::string_view text, std::size_t width);
// text preceded by "0" characters up to width; a longer text comes back whole.
[[nodiscard]] std::string padzero(std::string_view text, std::size_t width);
// value in decimal, preceded by blanks up to width; never cut.
[[nodiscard]] std::string rightalign(int64_t value, std::size_t width);
// Appends value in decimal to out (no allocation beyond out's growth).
void appendint(std::string& out, int64_t value);
// Appends value in decimal, preceded by blanks up to width.
void appendright(std::string& out, int64_t value, std::size_t width);

}  // namespace tavix

#endif  // TAVIX_BASE_TEXTUTIL_H_
