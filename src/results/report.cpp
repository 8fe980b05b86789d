// Placeholder until the report lands.
#include "results/report.h"
#include <stdexcept>
namespace tavix {
void writereport(RunState&) { throw std::logic_error("not built yet"); }
void processstopwords(RunState&) { throw std::logic_error("not built yet"); }
std::string percenttext(int32_t, int32_t, std::size_t) { throw std::logic_error("not built yet"); }
void writepercent(RunState&, int32_t, int32_t) { throw std::logic_error("not built yet"); }
std::size_t heapbytesinuse() { throw std::logic_error("not built yet"); }
}  // namespace tavix
