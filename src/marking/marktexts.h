// Marked copies (.mrk) of the input texts.
#ifndef TAVIX_MARKING_MARKTEXTS_H_
#define TAVIX_MARKING_MARKTEXTS_H_

#include <string>
#include <string_view>

#include "app/runstate.h"

namespace tavix {

// The marked copy's name: the extension replaced by ".mrk" (appended when
// there is none).
[[nodiscard]] std::string markedname(std::string_view input);

// Marks every file of the ListFiles lines against the word trees.
void marktexts(RunState& rs);

}  // namespace tavix

#endif  // TAVIX_MARKING_MARKTEXTS_H_
