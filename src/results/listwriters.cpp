// Placeholder until the list writers land.
#include "results/listwriters.h"
#include <stdexcept>
namespace tavix {
void writetypesection(RunState&, int32_t) { throw std::logic_error("not built yet"); }
void writefamsection(RunState&, int32_t) { throw std::logic_error("not built yet"); }
}  // namespace tavix
