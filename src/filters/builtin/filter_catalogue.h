// The built-in filters of the core, in catalogue order.

#pragma once

#include "filters/builtin/builtin_filter.h"

namespace gvf {

// Creates a description of every built-in filter and hands each to `enumerator`.
void CreateBuiltInFilters(TFilterEnumerator& enumerator);

}  // namespace gvf
