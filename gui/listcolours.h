// The colour and the name of every list code in the Results view: the chart,
// the profile table, the legend and the coloured text use the same ones. The
// colours follow the palette: one set for a light page, one for a dark page,
// each readable as text on its page (a contrast of at least 4.5:1).
#ifndef TAVIX_GUI_LISTCOLOURS_H_
#define TAVIX_GUI_LISTCOLOURS_H_

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QString>
#include <QTextCharFormat>
#include <cstdint>

namespace tavix {

// Whether palette shows dark pages: its base (the background of text) is
// darker than its text.
[[nodiscard]] bool darkpalette(const QPalette& palette);
// The window's dark palette (for the Fusion style): dark grey pages, light
// text.
[[nodiscard]] QPalette makedarkpalette();
// Gives the application the Fusion style with makedarkpalette().
void usedarkpalette();

// The colour of list code code on a light page (dark false) or a dark one:
// base lists 1..64 (ten colours, repeated after list 10), kOtherCode red,
// kStopCode grey; code 0 (a word the run did not count) has none (an invalid
// colour: the text's own).
[[nodiscard]] QColor listcolour(int32_t code, bool dark);
// The same for the application's palette.
[[nodiscard]] QColor listcolour(int32_t code);

// The cue besides colour that marks the words of code in a text: list one
// plain, two underlined, three dashed, the lists after it dash-dotted, the
// words in no list a wave, the uncounted dotted; stop words are set in
// italics instead.
[[nodiscard]] QTextCharFormat::UnderlineStyle listunderline(int32_t code);
// That cue in words, for the legend ("underlined", ...); empty for none.
[[nodiscard]] QString listcue(int32_t code);

// The name of list code code as the profile table has it: "one" .. "ten",
// then the number; "not in the lists", "left out (stop list)", "not counted".
[[nodiscard]] QString listname(int32_t code);

// A small square of the colour of code, for a table cell or a combo box.
[[nodiscard]] QIcon listicon(int32_t code);

}  // namespace tavix

#endif  // TAVIX_GUI_LISTCOLOURS_H_
