// Placeholder until marking lands.
#include "marking/marktexts.h"
#include <stdexcept>
namespace tavix {
std::string markedname(std::string_view) { throw std::logic_error("not built yet"); }
void marktexts(RunState&) { throw std::logic_error("not built yet"); }
}  // namespace tavix
