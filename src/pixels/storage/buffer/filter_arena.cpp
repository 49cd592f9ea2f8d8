/*
 * Hands a non-empty arena back to the kernel table and clears its record.
 */
#include "pixels/storage/buffer/filter_arena.h"

#include "pixels/neighborhood/filter_kernel_table.h"

namespace gvf {

void ReleaseArenaRecord(FilterArenaRecord& arena) {
  if (arena.size >= 1) kFilterKernels.releaseKernelScratch(arena.base, arena.size);
  arena = {};
}

}  // namespace gvf
