// The colour and the name of every list code in the Results view: the chart,
// the profile table, the legend and the coloured text use the same ones.
#ifndef TAVIX_GUI_LISTCOLOURS_H_
#define TAVIX_GUI_LISTCOLOURS_H_

#include <QColor>
#include <QIcon>
#include <QString>
#include <cstdint>

namespace tavix {

// The colour of list code code: base lists 1..64 (ten colours, repeated
// after list 10), kOtherCode red, kStopCode grey; code 0 (a word the run did
// not count) has none (an invalid colour: the text's own).
[[nodiscard]] QColor listcolour(int32_t code);

// The name of list code code as the profile table has it: "one" .. "ten",
// then the number; "not in the lists", "left out (stop list)", "not counted".
[[nodiscard]] QString listname(int32_t code);

// A small square of the colour of code, for a table cell or a combo box.
[[nodiscard]] QIcon listicon(int32_t code);

}  // namespace tavix

#endif  // TAVIX_GUI_LISTCOLOURS_H_
