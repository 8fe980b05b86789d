// The type and family list sections written to the scratch file.
#ifndef TAVIX_RESULTS_LISTWRITERS_H_
#define TAVIX_RESULTS_LISTWRITERS_H_

#include <cstdint>

#include "app/runstate.h"

namespace tavix {

// Writes a type section (code 1..n or 66) or family section (code 100 * n)
// to rs.tempwriter and fills rs.rangetypes / rs.rangefamilies.
void writetypesection(RunState& rs, int32_t code);
void writefamsection(RunState& rs, int32_t code);

}  // namespace tavix

#endif  // TAVIX_RESULTS_LISTWRITERS_H_
