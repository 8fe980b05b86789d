/*
 * Locale-independent text helpers: upper-casing through a 256-entry table, trimming, strict
 * parsers for byte sizes and 32-bit integers, and padding and decimal formatting. upcase,
 * uppercase and uppercased all read kUpperTable. The parsers write their output only on success.
 */
#include "base/textutil.h"

#include <charconv>
#include <climits>

namespace tavix {
namespace {

constexpr std::array<unsigned char, 256> makeuppertable() {
  std::array<unsigned char, 256> t{};
  // Starts from identity so every byte the later loops skip maps to itself; those loops then
  // overwrite only their own entries.
  for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 0x20);
  t[0x9A] = 0x8A;
  t[0x9C] = 0x8C;
  t[0x9E] = 0x8E;
  t[0xFF] = 0x9F;
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7) t[c] = static_cast<unsigned char>(c - 0x20);
  }
  return t;
}

int hexdigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // -1 marks a non-hex character, and parseint32 rejects the text on it.
  return -1;
}

}  // namespace

const std::array<unsigned char, 256> kUpperTable = makeuppertable();

void uppercase(std::string& text) {
  for (char& c : text) c = upcase(c);
}

std::string uppercased(std::string_view text) {
  std::string out(text);
  uppercase(out);
  return out;
}

// Casts to unsigned char so bytes 0x80 and up, negative as char, are not taken as controls. The
// result is a view into text. Example: "\t ab\n" gives "ab".
std::string_view trimcontrol(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  return text.substr(b, e - b);
}

bool parsebytesize(std::string_view text, int64_t& bytes) {
  std::size_t i = 0;
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Stops at 13 digits, so v stays below 10^13 and the multiply cannot overflow.
    if (i == 13) return false;
    v = v * 10 + (text[i] - '0');
  }
  if (i == 0) return false;
  int shift = 0;
  if (i < text.size()) {
    switch (text[i]) {
      case 'K': case 'k': shift = 10; break;
      case 'M': case 'm': shift = 20; break;
      case 'G': case 'g': shift = 30; break;
      default: return false;
    }
    ++i;
    // B is taken only after a unit letter, so "12B" fails in the switch.
    if (i < text.size() && (text[i] == 'B' || text[i] == 'b')) ++i;
  }
  // The shift test keeps v << shift within int64_t: for "2G", 2 <= INT64_MAX >> 30.
  if (i != text.size() || v > (INT64_MAX >> shift)) return false;
  bytes = v << shift;
  return true;
}

bool parseint32(std::string_view text, int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return false;
  bool hex = false;
  if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
    hex = true;
    ++i;
  } else if (text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (hex) {
    if (i == text.size()) return false;
    uint64_t v = 0;
    for (; i < text.size(); ++i) {
      const int d = hexdigit(text[i]);
      if (d < 0) return false;
      v = v * 16 + static_cast<uint64_t>(d);
      // Checked after each digit, so more than eight significant digits fail before v can
      // overflow; "$FFFFFFFF" passes and becomes -1 through the uint32_t cast.
      if (v > 0xFFFFFFFFu) return false;
    }
    value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return true;
  }
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // The limit is 2147483648, not INT32_MAX, so "-2147483648" reaches the negation; an unsigned
    // "2147483648" fails at the range test below.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<int32_t>(v);
  return true;
}

std::string padright(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string padzero(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), '0');
  out.append(text);
  return out;
}

void appendint(std::string& out, int64_t value) {
  // 24 bytes hold any int64_t in decimal (at most 20 characters with sign), so to_chars cannot run
  // out of room.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

void appendright(std::string& out, int64_t value, std::size_t width) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  const auto len = static_cast<std::size_t>(res.ptr - buf);
  if (len < width) out.append(width - len, ' ');
  out.append(buf, len);
}

std::string rightalign(int64_t value, std::size_t width) {
  std::string out;
  appendright(out, value, width);
  return out;
}

}  // namespace tavix
