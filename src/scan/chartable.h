// Character classes: which bytes separate words (0), may start a word (2) or
// only continue one (any other value, normally 1).
#ifndef TAVIX_SCAN_CHARTABLE_H_
#define TAVIX_SCAN_CHARTABLE_H_

#include <array>
#include <string>

#include "base/runcontrol.h"
#include "base/textcodec.h"

namespace tavix {

// The class of every byte: [c] for codes 1..255; [0] unused (0).
using CharTable = std::array<unsigned char, 256>;

// The built-in classes: "-" and "0"-"9" class 1; "A"-"Z", À-Ï, Ñ-Ö, Ù-Ý,
// à-ï, ñ-ö, ù-ý class 2; every other byte 0 (lower-case "a"-"z" included:
// text reaches the scanners upper-cased).
[[nodiscard]] CharTable defaultchartable();

// The classes of progdir + "tavix.txt" (name resolved without regard to case)
// when that file exists, else the defaults.
// File lines: empty, "#" first, or only blanks and tabs are ignored; otherwise
// optional blanks and tabs, the character c, then its class by parseint32's
// rules; the low 8 bits are stored. A class of 2 or more given to a code below
// 65 is stored as 1 (no tree exists for such a first character). A NUL class
// character is ignored. Throws FileError when the file cannot be read, is
// not a regular file or holds more than kMaxSettingsFileBytes; looks at
// control's cancel flag as it reads (RunCancelled).
[[nodiscard]] CharTable loadchartable(const std::string& progdir,
                                      TextEncoding encoding = TextEncoding::kAuto,
                                      const RunControl* control = nullptr);

}  // namespace tavix

#endif  // TAVIX_SCAN_CHARTABLE_H_
