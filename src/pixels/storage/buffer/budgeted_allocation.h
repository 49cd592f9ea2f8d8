#pragma once

// Buffers sized to the VM budget, made smaller until an allocation succeeds.

#include <cstdint>
#include <functional>

#include "foundation/geometry/rect.h"
#include "pixels/storage/buffer/area_buffer.h"

namespace gvf {

class PixelPlane;

// A smaller count to try after `count` failed.
using ShrinkFunction = int32_t (*)(int32_t count, int32_t argument);

// 0.9 of the count, rounded; the aligned one keeps counts above the row granule on it.
int32_t ShrinkByTenth(int32_t count, int32_t argument);
int32_t ShrinkByTenthAligned(int32_t count, int32_t argument);

// Runs `body` with `count`, and after each failure (any exception) with a smaller count, never
// below `minimum`: the shrink's answer (count - 1 without one), and at least one less. Answers the
// count that succeeded; a failure at the minimum passes on.
int32_t RetryShrinking(int32_t count, int32_t minimum, ShrinkFunction shrink, int32_t argument,
                       const std::function<void(int32_t count)>& body);

// A buffer over the first `rows` rows of `rect`, as many as the budget allows `shareCount` + 1
// such buffers; `rows` answers how many it got. Throws std::bad_alloc when not one row fits, and
// AssertionFailedException for an empty rectangle or row.
void AllocateRowsBuffer(RCRef<TAreaBuffer>& buffer, const VRect& rect, int32_t rowBytes,
                        int16_t depth, int32_t shareCount, int32_t& rows);
// The same for the first `columns` columns, `rows` deep.
void AllocateColumnsBuffer(RCRef<TAreaBuffer>& buffer, const VRect& rect, int16_t depth,
                           int32_t shareCount, int32_t rows, int32_t& columns);

// Two buffers of the same rows, `width1` and `width2` wide, within the budget together; 0 rows
// asked means as many as 32767. Both are released first, and both again when either fails.
void AllocateRowsBufferPair(int32_t width1, int32_t width2, int16_t depth, int32_t& rows,
                            RCRef<TAreaBuffer>& first, RCRef<TAreaBuffer>& second);
void AllocateColumnsBufferPair(int32_t height1, int32_t height2, int16_t depth, int32_t& columns,
                               RCRef<TAreaBuffer>& first, RCRef<TAreaBuffer>& second);

// Byte buffers for the bands of `plane` within `rect`: at most a band deep (or wide). A `rowBytes`
// of 0 is the rect's width on the row granule.
void AllocateBandRowsBuffer(RCRef<TAreaBuffer>& buffer, const PixelPlane& plane, const VRect& rect,
                            int32_t rowBytes, int32_t shareCount, int32_t& rows);
void AllocateBandColumnsBuffer(RCRef<TAreaBuffer>& buffer, const PixelPlane& plane,
                               const VRect& rect, int32_t shareCount, int32_t& columns);

}  // namespace gvf
