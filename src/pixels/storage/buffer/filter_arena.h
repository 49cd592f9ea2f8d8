#pragma once

#include <cstdint>

namespace gvf {

// Memory that a filter run carves its buffers from, as the filter kernel table hands it out.
struct FilterArenaRecord {
  int32_t size = 0;  // 0 or less for none.
  uint8_t* base = nullptr;
};

// Gives an arena back to the filter kernel table; the record holds none afterwards, so that it
// cannot be given back twice.
void ReleaseArenaRecord(FilterArenaRecord& arena);

}  // namespace gvf
