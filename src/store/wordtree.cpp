// Placeholder until the word trees land.
#include "store/wordtree.h"
#include <stdexcept>
namespace tavix {
void addtowrdlist(RunState&, int32_t&, std::string_view, bool&, bool) { throw std::logic_error("not built yet"); }
}  // namespace tavix
