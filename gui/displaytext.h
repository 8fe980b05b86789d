// Turning the program's byte strings into text for the screen. The core keeps
// every text as bytes: words and file contents in Windows-1252, file names as
// the system spells them (UTF-8 on Linux). The window decodes for display only
// and never hands a decoded text back to the core.
#ifndef TAVIX_GUI_DISPLAYTEXT_H_
#define TAVIX_GUI_DISPLAYTEXT_H_

#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// The character of every Windows-1252 byte. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control
// characters of the same number, so the table is one-to-one.
[[nodiscard]] QChar ansichar(unsigned char byte);

// bytes of a text or a word decoded as Windows-1252, one character per byte
// (so a byte offset of the core is a character offset of the result); line
// breaks are kept as they are.
[[nodiscard]] QString ansitext(std::string_view bytes);

// A line of a text read as UTF-8, for the screen: raw, its bytes in the file,
// where decoded is the line as the run read it (one Windows-1252 byte for each
// character or invalid part of raw). An invalid part shows as U+FFFD. at
// gets decoded.size() + 1 entries: the position in the result of the
// character of each byte of decoded, then the result's length. When raw and
// decoded do not go together, decoded is shown as ansitext shows it.
[[nodiscard]] QString utf8line(std::string_view raw, std::string_view decoded,
                               std::vector<int32_t>& at);

// bytes decoded for the screen: as UTF-8 when they hold non-ASCII characters
// and are well-formed UTF-8 (a file name), otherwise as Windows-1252. Line
// breaks (CR, LF) are shown as the symbols U+240D and U+240A so that one
// string always stays one line of a text box.
[[nodiscard]] QString displaytext(std::string_view bytes);

// bytes decoded as displaytext does for the text of a message box, whose
// lines break at CR LF, at a lone CR and at LF.
[[nodiscard]] QString messagetext(std::string_view bytes);

// A folder name ending with "/" as displaytext shows it, without the "/"
// (the root stays "/").
[[nodiscard]] QString displayfolder(std::string_view folder);

// A name the user typed or chose, as the bytes the core passes to the file
// system (local 8-bit, UTF-8 on Linux).
[[nodiscard]] std::string localname(const QString& name);

}  // namespace tavix

#endif  // TAVIX_GUI_DISPLAYTEXT_H_
