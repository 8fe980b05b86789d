// Placeholder until the file pass lands.
#include "scan/wordscanner.h"
#include <stdexcept>
namespace tavix {
void scanfile(RunState&, const std::string&) { throw std::logic_error("not built yet"); }
}  // namespace tavix
