#pragma once

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {

// A slice list's descriptor of `levels` tables, each holding the next, all with `bounds` and no
// more keys than reading needs; the innermost table stores no list of its own.
inline TActionDescriptor NestedTablesDescriptor(int32_t levels, const GRect& bounds) {
  TActionDescriptor list;
  for (int32_t level = levels; level >= 1; --level) {
    TActionDescriptor table;
    table.PutInteger("sliceID", level);
    table.PutEnumerated("origin", "ESliceOrigin", "userGenerated");
    table.PutEnumerated("type", "ESliceType", "table");
    table.PutRect16("bounds", bounds);
    if (level < levels) table.PutDescriptor("nestedSlices", list);
    TActionList slices;
    slices.AppendDescriptor(table);
    TActionDescriptor outer;
    outer.PutRect16("bounds", bounds);
    outer.PutList("slices", slices);
    list = outer;
  }
  return list;
}

}  // namespace gvf
