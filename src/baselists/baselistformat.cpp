// Placeholder until the base list format lands.
#include "baselists/baselistformat.h"
#include <stdexcept>
namespace tavix {
bool isemptyline(std::string_view) { throw std::logic_error("not built yet"); }
bool iscommentline(std::string_view) { throw std::logic_error("not built yet"); }
bool ismemberline(std::string_view) { throw std::logic_error("not built yet"); }
bool parseentry(RunState&, std::string_view, std::string&, int32_t&, bool&) { throw std::logic_error("not built yet"); }
bool readheadword(RunState&, const std::vector<std::string>&, std::size_t&, std::string&, int32_t&) { throw std::logic_error("not built yet"); }
bool readmember(RunState&, const std::vector<std::string>&, std::size_t&, std::string&, int32_t&) { throw std::logic_error("not built yet"); }
void skipfamily(const std::vector<std::string>&, std::size_t&) { throw std::logic_error("not built yet"); }
}  // namespace tavix
