// Placeholder until the family trees land.
#include "store/famtree.h"
#include <stdexcept>
namespace tavix {
void addtofamlist(RunState&, int32_t&, const TWordNode&, bool&) { throw std::logic_error("not built yet"); }
void checklist(RunState&, int32_t, std::string_view, bool&, TWordNode&) { throw std::logic_error("not built yet"); }
int32_t lookupfreq(RunState&, int32_t, std::string_view) { throw std::logic_error("not built yet"); }
int32_t lookupfamfreq(RunState&, int32_t, std::string_view) { throw std::logic_error("not built yet"); }
int32_t lookuplist(RunState&, int32_t, std::string_view) { throw std::logic_error("not built yet"); }
}  // namespace tavix
