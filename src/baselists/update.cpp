// Placeholder until the update lands.
#include "baselists/update.h"
#include <stdexcept>
namespace tavix {
void updatebaselists(RunState&) { throw std::logic_error("not built yet"); }
std::vector<std::string> updatebaselist(RunState&, const std::vector<std::string>&) { throw std::logic_error("not built yet"); }
}  // namespace tavix
