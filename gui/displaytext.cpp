/*
 * Turns the core's byte strings into screen text. decode chooses the reading: UTF-8 when the bytes
 * hold a high byte and decode without error, otherwise Windows-1252 through ansichar, or Latin-1
 * for pure ASCII, which gives the same characters. displaytext and messagetext both build on
 * decode; the first swaps line breaks for visible symbols, the second turns every break into LF.
 * utf8line instead walks raw one UTF-8 unit at a time and maps each byte of decoded to its place
 * in the result.
 */
#include "displaytext.h"

#include <QStringDecoder>
#include <array>

#include "base/textcodec.h"

namespace tavix {

namespace {

// Windows-1252 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

bool hashighbytes(std::string_view bytes) {
  for (char c : bytes) {
    // Bytes below 0x80 read the same in ASCII, Latin-1, Windows-1252 and UTF-8, so one high byte
    // is enough to make the choice matter.
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

void showlinebreaks(QString& text) {
  for (QChar& c : text) {
    if (c == QLatin1Char('\n')) {
      c = QChar(0x240A);
    } else if (c == QLatin1Char('\r')) {
      c = QChar(0x240D);
    }
  }
}

// bytes as UTF-8 when they hold non-ASCII characters and are well-formed
// UTF-8, otherwise as Windows-1252; line breaks as they are.
QString decode(std::string_view bytes) {
  QString text;
  if (hashighbytes(bytes)) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (utf8.hasError()) {
      // On any UTF-8 error the whole string is redone as Windows-1252, one character per byte,
      // overwriting what the decoder produced.
      text.resize(static_cast<qsizetype>(bytes.size()));
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[static_cast<qsizetype>(i)] = ansichar(static_cast<unsigned char>(bytes[i]));
      }
    }
  } else {
    text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  return text;
}

}  // namespace

QChar ansichar(unsigned char byte) {
  // 0x80-0x9F is the only range where Windows-1252 and Latin-1 differ; byte - 0x80 runs 0..31, one
  // entry of the 32-entry table each.
  if (byte >= 0x80 && byte <= 0x9F) return QChar(kHighControls[byte - 0x80]);
  return QChar(static_cast<char16_t>(byte));
}

QString ansitext(std::string_view bytes) {
  // Left uninitialised because the loop writes every one of the size characters.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (char c : bytes) *out++ = ansichar(static_cast<unsigned char>(c));
  return text;
}

QString utf8line(std::string_view raw, std::string_view decoded, std::vector<int32_t>& at) {
  QString line;
  at.clear();
  for (std::size_t i = 0; i < raw.size();) {
    bool valid = false;
    char32_t cp = 0;
    const std::size_t n = nextutf8unit(raw.data() + i, raw.size() - i, valid, cp);
    // Each unit's start is recorded before the unit is appended. A character above U+FFFF takes
    // two QChars, so the next position jumps by 2.
    at.push_back(static_cast<int32_t>(line.size()));
    if (valid) {
      line += QString::fromUcs4(&cp, 1);
    } else {
      line += QChar(QChar::ReplacementCharacter);
    }
    i += n;
  }
  // One decoded byte is expected per unit of raw. For example, raw "caf" plus a two-byte é gives 4
  // units, so decoded must be 4 bytes. On any other count the positions would be wrong, so decoded
  // is shown instead, one character per byte at its own offset.
  if (at.size() != decoded.size()) {
    line = ansitext(decoded);
    line.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    at.resize(decoded.size());
    for (std::size_t i = 0; i < at.size(); ++i) at[i] = static_cast<int32_t>(i);
  }
  // The final entry is the line's length, giving decoded.size() + 1 entries in both branches.
  at.push_back(static_cast<int32_t>(line.size()));
  return line;
}

QString displaytext(std::string_view bytes) {
  QString text = decode(bytes);
  showlinebreaks(text);
  return text;
}

QString messagetext(std::string_view bytes) {
  QString text = decode(bytes);
  // CR LF is replaced first so that it becomes one LF rather than two; a lone CR is handled after.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString displayfolder(std::string_view folder) {
  // Requiring size > 1 keeps the root "/" from becoming empty.
  if (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return displaytext(folder);
}

std::string localname(const QString& name) { return name.toLocal8Bit().toStdString(); }

}  // namespace tavix
