// Placeholder until the sort lands.
#include "results/sort.h"
#include <stdexcept>
namespace tavix {
int32_t noderange(const TWordNode&, int32_t, bool) { throw std::logic_error("not built yet"); }
Order comparefreq(const TWordNode&, const TWordNode&) { throw std::logic_error("not built yet"); }
Order comparerange(const TWordNode&, const TWordNode&, int32_t, bool) { throw std::logic_error("not built yet"); }
void sortnodes(RunState&, int32_t, int32_t, SortKey, bool) { throw std::logic_error("not built yet"); }
}  // namespace tavix
