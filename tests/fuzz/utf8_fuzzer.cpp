// The UTF-8 decoder: the first two bytes choose the size of the parts the
// text is fed in; the rest is the text of a file. Fed in parts, the decoder
// gives what it gives for the whole text; it calls the text invalid exactly
// when glibc's iconv refuses it (texts without a CR, which the decoder passes
// over inside a sequence) and exactly when the check of auto does; and a
// valid text whose characters all have a Windows-1252 byte comes back
// unchanged from its 1252 form.
#include <iconv.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/textcodec.h"

using namespace tavix;

namespace {

// Whether iconv takes text as UTF-8 to the end.
bool iconvtakes(std::string_view text) {
  static const iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) __builtin_trap();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string in(text);
  char* from = in.data();
  std::size_t left = in.size();
  std::string out(4 * in.size() + 4, '\0');
  char* to = out.data();
  std::size_t room = out.size();
  return iconv(cd, &from, &left, &to, &room) != static_cast<std::size_t>(-1) && left == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t part = 1 + (data[0] | (data[1] << 8)) % 64;
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

  bool invalid = false;
  const std::string whole = utf8to1252(text, &invalid);

  Utf8Decoder decoder;
  std::string parts(text.size() + 1, '\0');
  std::size_t written = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t n = std::min(part, text.size() - at);
    std::size_t got = 0;
    const std::size_t taken =
        decoder.decode(text.data() + at, n, parts.data() + written, parts.size() - written, got);
    if (taken > n) __builtin_trap();
    written += got;
    at += taken;
    if (taken == 0 && got == 0) __builtin_trap();  // no progress
  }
  written += decoder.finish(parts.data() + written);
  parts.resize(written);
  if (parts != whole) __builtin_trap();
  if ((decoder.firstinvalidline() != 0) != invalid) __builtin_trap();

  if (text.find('\r') == std::string_view::npos) {
    if (invalid == iconvtakes(text)) __builtin_trap();
    if (checkencoding(text).valid == invalid) __builtin_trap();
  }

  if (!invalid && whole.find('\0') == std::string::npos &&
      text.find('\r') == std::string_view::npos) {
    std::string back;
    append1252asutf8(back, whole);
    std::string_view plain = text;
    if (plain.substr(0, kUtf8Bom.size()) == kUtf8Bom) plain.remove_prefix(kUtf8Bom.size());
    if (back != plain) __builtin_trap();
  }
  return 0;
}
