// Placeholder until the node store lands.
#include "store/nodestore.h"
namespace tavix {
TWordNode makeblanknode() { throw std::logic_error("not built yet"); }
void storereset(RunState&) { throw std::logic_error("not built yet"); }
void nodefatal(RunState&, const char*, int32_t) { throw std::logic_error("not built yet"); }
void readdisknode(RunState&, int32_t, TWordNode&, const char*) { throw std::logic_error("not built yet"); }
void writedisknode(RunState&, int32_t, const TWordNode&) { throw std::logic_error("not built yet"); }
void allocatepage(RunState&, int32_t) { throw std::logic_error("not built yet"); }
void releasepages(RunState&) { throw std::logic_error("not built yet"); }
void closetree(RunState&) { throw std::logic_error("not built yet"); }
}  // namespace tavix
