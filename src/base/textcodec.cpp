/*
 * Converts between Windows-1252 bytes and UTF-8, and checks whether bytes are well-formed UTF-8.
 * leadof gives, for a lead byte, how many continuation bytes follow and the allowed range of the
 * first one, which keeps out overlong forms, surrogates and values above U+10FFFF. Checker,
 * nextutf8unit and Utf8Decoder all walk sequences with it: they narrow the range for the first
 * continuation byte and widen it back to 0x80-0xBF after. Utf8Decoder keeps its open sequence in
 * members so text may arrive in parts, and utf8to1252 runs one decoder over a whole string.
 * checkencoding feeds a Checker from memory or from a regular file in 64 KiB reads.
 */
#include "base/textcodec.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/fileerror.h"
#include "base/fileops.h"

namespace tavix {
namespace {

// The characters of 0x80-0x9F; the undefined five stand for themselves.
constexpr char16_t kRow80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The range of the first continuation byte after a lead byte, and how many
// continuation bytes follow; need 0 for a byte that starts no sequence.
struct Lead {
  unsigned need;
  unsigned char lo;
  unsigned char hi;
};

// Bytes 0x80-0xBF (stray continuation bytes), 0xC0 and 0xC1 (which could only start overlong
// two-byte forms) and 0xF5-0xFF all fall through to need 0.
Lead leadof(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF};
  if (b == 0xE0) return {2, 0xA0, 0xBF};  // no overlong form
  if (b == 0xED) return {2, 0x80, 0x9F};  // no surrogate
  if (b >= 0xE1 && b <= 0xEF) return {2, 0x80, 0xBF};
  if (b == 0xF0) return {3, 0x90, 0xBF};  // no overlong form
  if (b >= 0xF1 && b <= 0xF3) return {3, 0x80, 0xBF};
  if (b == 0xF4) return {3, 0x80, 0x8F};  // nothing above U+10FFFF
  return {0, 0, 0};
}

// The payload bits the lead byte keeps: 5 for a two-byte, 4 for a three-byte and 3 for a four-byte
// sequence; for example, 0xE2 with need 2 gives 0x2.
char32_t leadbits(unsigned char b, unsigned need) {
  return need == 1 ? b & 0x1Fu : need == 2 ? b & 0x0Fu : b & 0x07u;
}

constexpr std::size_t kCheckBytes = std::size_t{1} << 16;

// Walks UTF-8 text in parts, carrying a sequence cut between them.
struct Checker {
  EncodingCheck result;
  unsigned need = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;

  // False once the text is known to be invalid.
  bool add(const unsigned char* p, std::size_t n) {
    const unsigned char* const end = p + n;
    while (p < end) {
      // Between sequences: plain bytes are skipped, and a lead byte opens a sequence.
      if (need == 0) {
        // Eight plain bytes at a time.
        while (end - p >= 8) {
          uint64_t w;
          std::memcpy(&w, p, 8);
          // Any byte with its top bit set ends the fast path, and that word is then walked byte by
          // byte.
          if (w & 0x8080808080808080ull) break;
          p += 8;
        }
        if (p == end) break;
        const unsigned char b = *p++;
        if (b < 0x80) continue;
        const Lead l = leadof(b);
        if (l.need == 0) return fail();
        need = l.need;
        lo = l.lo;
        hi = l.hi;
        // multibyte is set as soon as a valid lead byte appears; utf8() only uses it while valid
        // stays true.
        result.multibyte = true;
      } else {
        const unsigned char b = *p++;
        if (b < lo || b > hi) return fail();
        // Only the first continuation byte has a narrowed range; the others take 0x80-0xBF.
        lo = 0x80;
        hi = 0xBF;
        --need;
      }
    }
    // A sequence still open at the end of a part stays in need, lo and hi for the next add.
    return true;
  }
  bool fail() {
    result.valid = false;
    return false;
  }
  EncodingCheck finish() {
    if (need != 0) result.valid = false;
    return result;
  }
};

}  // namespace

// kAuto, and any value outside the three enumerators, reach the return after the switch.
const char* encodingname(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kWindows1252:
      return "windows-1252";
    case TextEncoding::kUtf8:
      return "utf-8";
    case TextEncoding::kAuto:
      break;
  }
  return "auto";
}

// Exact, case-sensitive comparison with the three names; encoding is left untouched when false is
// returned.
bool findencoding(std::string_view name, TextEncoding& encoding) {
  for (const TextEncoding e :
       {TextEncoding::kAuto, TextEncoding::kWindows1252, TextEncoding::kUtf8}) {
    if (name == encodingname(e)) {
      encoding = e;
      return true;
    }
  }
  return false;
}

char32_t cp1252tounicode(unsigned char byte) {
  // Only 0x80-0x9F differ from Latin-1; byte 0x80 reads kRow80[0].
  if (byte >= 0x80 && byte < 0xA0) return kRow80[byte - 0x80];
  return byte;
}

int unicodeto1252(char32_t cp) {
  // Below 0x80 and in 0xA0-0xFF a code point is its own byte; anything else is searched in the
  // table, so U+0081 is found at index 1 and gives 0x81, while U+0100 gives -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kRow80[i] == cp) return 0x80 + i;
  }
  return -1;
}

void appendutf8(std::string& out, char32_t cp) {
  // Worked example: U+00E9 takes the two-byte branch, 0xC0|(0xE9>>6) = 0xC3, then 0x80|0x29 =
  // 0xA9.
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void append1252asutf8(std::string& out, std::string_view bytes) {
  // from marks the first byte not yet appended, so runs of ASCII go out in one append each: "caf"
  // followed by 0xE9 appends "caf", then C3 A9.
  std::size_t from = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) continue;
    out.append(bytes.data() + from, i - from);
    appendutf8(out, cp1252tounicode(b));
    from = i + 1;
  }
  out.append(bytes.data() + from, bytes.size() - from);
}

// p[0] is read without looking at n. On failure, the return counts the lead byte plus the
// continuation bytes accepted before the bad or missing one: E2 82 41 returns 2 with valid false,
// and 41 starts the next unit.
std::size_t nextutf8unit(const char* text, std::size_t n, bool& valid, char32_t& cp) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  valid = false;
  cp = 0;
  if (p[0] < 0x80) {
    valid = true;
    cp = p[0];
    return 1;
  }
  const Lead l = leadof(p[0]);
  if (l.need == 0) return 1;
  char32_t c = leadbits(p[0], l.need);
  unsigned char lo = l.lo;
  unsigned char hi = l.hi;
  std::size_t i = 1;
  for (; i <= l.need; ++i) {
    if (i >= n || p[i] < lo || p[i] > hi) return i;
    c = (c << 6) | (p[i] & 0x3Fu);
    lo = 0x80;
    hi = 0xBF;
  }
  valid = true;
  cp = c;
  return i;
}

std::size_t Utf8Decoder::decode(const char* in, std::size_t n, char* out, std::size_t cap,
                                std::size_t& written) {
  const auto* p = reinterpret_cast<const unsigned char*>(in);
  const unsigned char* const end = p + n;
  std::size_t w = 0;
  while (p < end) {
    // Until started_ is set, bytes are compared with the byte-order mark one at a time, so a mark
    // split across calls is still matched.
    if (!started_) {
      // The byte-order mark, matched byte by byte as the parts come.
      if (static_cast<unsigned char>(kUtf8Bom[bomseen_]) == *p) {
        ++bomseen_;
        ++p;
        if (bomseen_ == kUtf8Bom.size()) {
          started_ = true;
          bom_ = true;
        }
        continue;
      }
      started_ = true;
      if (bomseen_ > 0) {
        // A start of the mark that goes on otherwise: decoded as text, the
        // way it came (EF, EF BB: an open sequence).
        const unsigned seen = bomseen_;
        bomseen_ = 0;
        need_ = 3 - seen;
        // The bits the matched bytes would have given: EF alone leaves 0xF with two continuation
        // bytes to come; EF BB leaves (0xF<<6)|0x3B with one to come.
        cp_ = seen == 1 ? 0xF : (0xF << 6) | 0x3B;
        lo_ = 0x80;
        hi_ = 0xBF;
      }
    }
    if (need_ == 0) {
      if (w == cap) break;
      // Plain bytes as they are.
      while (p < end && *p < 0x80 && w < cap) {
        // LFs are counted only here; an LF inside a sequence fails the range check below and comes
        // back here as a plain byte.
        if (*p == '\n') ++lines_;
        out[w++] = static_cast<char>(*p++);
      }
      if (p == end || w == cap) break;
      // The copy stopped at a non-ASCII byte, so this continue only repeats the loop when the byte
      // is plain.
      if (*p < 0x80) continue;
      const unsigned char b = *p++;
      const Lead l = leadof(b);
      // The bad lead byte is consumed and gives one kNoCharByte; w < cap holds here because of the
      // breaks above.
      if (l.need == 0) {
        invalid();
        out[w++] = kNoCharByte;
        continue;
      }
      need_ = l.need;
      lo_ = l.lo;
      hi_ = l.hi;
      cp_ = leadbits(b, l.need);
      continue;
    }
    const unsigned char b = *p;
    if (b == '\r') {
      ++p;  // dropped by the reader in any case
      continue;
    }
    // The byte is not consumed, so after need_ is cleared it is read again as the start of a new
    // unit.
    if (b < lo_ || b > hi_) {
      // The sequence is cut off here; this byte starts afresh.
      if (w == cap) break;
      invalid();
      out[w++] = kNoCharByte;
      need_ = 0;
      continue;
    }
    // The last continuation byte is left unread, with cp_ kept, until a call has room for the byte
    // it completes.
    if (need_ == 1 && w == cap) break;  // no room for the character yet
    ++p;
    cp_ = (cp_ << 6) | (b & 0x3Fu);
    lo_ = 0x80;
    hi_ = 0xBF;
    if (--need_ == 0) out[w++] = tobyte(cp_);
  }
  written = w;
  // Bytes of in beyond this count were not taken and must be passed again.
  return static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(in));
}

// Called once after the last decode; text that is only EF or EF BB gives one kNoCharByte. need_ is
// cleared, so a second call writes nothing.
std::size_t Utf8Decoder::finish(char* out) {
  if (!started_ && bomseen_ > 0) {
    // A text that is a cut-off byte-order mark.
    started_ = true;
    bomseen_ = 0;
    invalid();
    out[0] = kNoCharByte;
    return 1;
  }
  if (need_ == 0) return 0;
  need_ = 0;
  invalid();
  out[0] = kNoCharByte;
  return 1;
}

std::string utf8to1252(std::string_view text, bool* invalid, bool filestart) {
  // One byte per input byte plus the one finish may add: each unit yields at most one byte and the
  // mark none, so decode never stops for lack of room.
  std::string out(text.size() + 1, '\0');
  Utf8Decoder decoder;
  if (!filestart) decoder.midtext();
  std::size_t written = 0;
  decoder.decode(text.data(), text.size(), out.data(), out.size(), written);
  written += decoder.finish(out.data() + written);
  out.resize(written);
  if (invalid != nullptr) *invalid = decoder.firstinvalidline() != 0;
  return out;
}

EncodingCheck checkencoding(std::string_view bytes) {
  Checker c;
  c.add(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  EncodingCheck done = c.finish();
  // The mark is checked separately because the Checker does not look for it.
  done.bom = bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom;
  return done;
}

EncodingCheck checkencoding(int fd, const std::string& name) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) throwfileerror("read", name);
  // valid false, with bom and multibyte false, makes utf8() false.
  if (!S_ISREG(st.st_mode)) {
    // A pipe or a device cannot be read twice: taken as it comes.
    EncodingCheck none;
    none.valid = false;
    return none;
  }
  std::unique_ptr<char[]> buf(new char[kCheckBytes]);
  Checker c;
  EncodingCheck head;
  off_t offset = 0;
  for (;;) {
    // Reads by offset starting at 0, one kCheckBytes part at a time.
    const std::size_t got = readat(fd, buf.get(), kCheckBytes, offset, name);
    if (got == 0) break;
    // The mark is looked for in the first part only.
    if (offset == 0) head.bom = std::string_view(buf.get(), got).substr(0, 3) == kUtf8Bom;
    offset += static_cast<off_t>(got);
    if (!c.add(reinterpret_cast<const unsigned char*>(buf.get()), got)) break;
    // A short read is taken as the end of the file.
    if (got < kCheckBytes) break;
  }
  EncodingCheck done = c.finish();
  done.bom = head.bom;
  return done;
}

}  // namespace tavix
