#include "foundation/memory/auto_ref.h"

namespace gvf::Quellmark::internal {

// Out of line: it keeps every release small, and compilers that see the deletion mistake the next
// handle's release for a use after free.
void RefCount::Destroy() noexcept { delete this; }

}  // namespace gvf::Quellmark::internal
