// Text encodings at the edges: inside the program every text is Windows-1252
// bytes; a file may be read as UTF-8 and a file may be written as UTF-8.
//
// The 256 bytes of Windows-1252 and their characters: 0x00-0x7F and
// 0xA0-0xFF are the code points of the same number; 0x80-0x9F are the
// euro sign, the curly quotes, the dashes and the rest of that row, except
// the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D), which stand for the C1 controls of the same number (U+0081 ...)
// both ways, so that every byte has a character and comes back as itself.
//
// A character that Windows-1252 lacks, and each invalid part of a UTF-8 text,
// become the byte 0 (NUL) when read: a byte that separates words whatever
// the character classes say (no class file makes it a letter) and that the
// trimming of a line's ends takes for a blank.
#ifndef TAVIX_BASE_TEXTCODEC_H_
#define TAVIX_BASE_TEXTCODEC_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavix {

// How the files of a run are read: auto tells each file by its bytes.
enum class TextEncoding { kAuto, kWindows1252, kUtf8 };

// "auto", "windows-1252", "utf-8": the names of the command line.
const char* encodingname(TextEncoding encoding);
// The encoding of a name as encodingname gives it; false for any other.
bool findencoding(std::string_view name, TextEncoding& encoding);

// The byte-order mark that may start a UTF-8 file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// What a character Windows-1252 lacks, or an invalid sequence, becomes.
inline constexpr char kNoCharByte = '\0';

// The code point of a Windows-1252 byte.
char32_t cp1252tounicode(unsigned char byte);
// The Windows-1252 byte of a code point; -1 when the code page lacks it.
int unicodeto1252(char32_t cp);

// Appends the UTF-8 form of the Windows-1252 text bytes.
void append1252asutf8(std::string& out, std::string_view bytes);
// Appends the UTF-8 form of one code point (at most U+10FFFF, no surrogate).
void appendutf8(std::string& out, char32_t cp);

// The length of the next unit of UTF-8 text at text: a well-formed character
// (1 to 4 bytes), or an invalid part: the longest start of a well-formed
// sequence that is cut off (a lone lead byte, a truncated sequence), or one
// byte that starts none (a stray continuation byte, 0xC0, 0xC1, 0xF5-0xFF).
// valid tells which; cp is the character of a valid unit. n > 0.
std::size_t nextutf8unit(const char* text, std::size_t n, bool& valid, char32_t& cp);

// Decodes UTF-8 text into Windows-1252 bytes as it comes, in parts of any
// size: a sequence cut between two parts is joined. A byte-order mark at the
// very start is passed over, and so is a CR inside a multi-byte sequence (a
// reader drops every CR anyway). Every unit gives one byte: its 1252 byte,
// or kNoCharByte for a character outside 1252 and for each invalid part.
class Utf8Decoder final {
 public:
  // Decodes from in (n bytes) into out, which has room for cap bytes, at
  // most as many as fit; returns how many bytes of in it took (the others
  // come again). out gains the bytes written (written).
  std::size_t decode(const char* in, std::size_t n, char* out, std::size_t cap,
                     std::size_t& written);
  // The end of the text: a sequence left open is an invalid part. Writes it
  // (one byte) to out, which needs room for one; returns the bytes written.
  std::size_t finish(char* out);
  // Starts again at the start of a text.
  void reset() { *this = Utf8Decoder(); }
  // Takes the text as one that does not start a file: no byte-order mark.
  void midtext() { started_ = true; }

  // The number of the line (counted from 1 by LFs) of the first invalid
  // part; 0 while there is none.
  int64_t firstinvalidline() const { return invalidline_; }
  // Whether the text began with a byte-order mark.
  bool hadbom() const { return bom_; }

 private:
  void invalid() {
    if (invalidline_ == 0) invalidline_ = lines_ + 1;
  }
  // The byte of a complete code point.
  static char tobyte(char32_t cp) {
    const int b = unicodeto1252(cp);
    return b < 0 ? kNoCharByte : static_cast<char>(b);
  }

  char32_t cp_ = 0;       // the code point being built
  unsigned need_ = 0;     // continuation bytes still to come
  unsigned char lo_ = 0;  // the range of the next continuation byte
  unsigned char hi_ = 0;
  unsigned bomseen_ = 0;  // bytes of a byte-order mark matched at the start
  bool started_ = false;  // past the place of a byte-order mark
  bool bom_ = false;
  int64_t lines_ = 0;     // LFs written, counted until an invalid part
  int64_t invalidline_ = 0;
};

// Decodes a whole UTF-8 text to 1252 as a fresh Utf8Decoder does (with
// filestart false, a byte-order mark at its start is a character, U+FEFF,
// as it is inside a file); a sequence left open at the end is an invalid
// part. invalid, when given, tells whether there was one.
std::string utf8to1252(std::string_view text, bool* invalid = nullptr, bool filestart = true);

// What the bytes of a file say about it.
struct EncodingCheck {
  bool bom = false;        // starts with the byte-order mark
  bool valid = true;       // all of it is well-formed UTF-8
  bool multibyte = false;  // it holds a character of more than one byte
  // Read as UTF-8 by auto: a byte-order mark, or valid with a multi-byte
  // character.
  bool utf8() const { return bom || (valid && multibyte); }
};

// Checks the file open on fd from its present position to its end, reading
// it in parts of bounded size, and goes back to that position. Stops early
// at the first invalid byte. Throws FileError (name) on a failing read or
// seek.
EncodingCheck checkencoding(int fd, const std::string& name);
// The same for bytes in memory.
EncodingCheck checkencoding(std::string_view bytes);

}  // namespace tavix

#endif  // TAVIX_BASE_TEXTCODEC_H_
