// Digital lines. A line whose ends are given in 1/32 pixel is followed through the pixels that it
// passes, one step across or down at a time, and the walk is noted as the lengths of its runs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "foundation/geometry/rect.h"
#include "foundation/memory/scratch_buffer.h"

namespace gvf {

// The process-wide buffer that walks are noted in; all zeros between walks. Null removes it.
void SetMaskWorkBuffer(int32_t* buffer);

// Installs a work buffer for walks over an area of this size, until the end of the scope.
class StMaskWorkBuffer {
 public:
  explicit StMaskWorkBuffer(VPoint size);
  ~StMaskWorkBuffer();

 private:
  StScratchBuffer runs_;
  int32_t* previous_;
};

// The first and the last pixel of a walk.
struct PixelEnds {
  VPoint first;
  VPoint last;
};

// Nudges the two points by their lowest bits, which keeps them off the boundaries of rows, and
// answers where the line between them enters and leaves `clip`; nothing when it misses. `ends` gets
// the pixels of the points themselves.
std::optional<PixelEnds> ClipSegmentToPixels(VPoint& from, VPoint& to, const VRect& clip,
                                             PixelEnds& ends);

// Note how many steps the walk takes along each row, or along each column. The first run is added
// to the value at the cursor and the cursor is left on the last, so that walks can be joined.
void WalkLineRowRuns(VPoint from, VPoint to, PixelEnds ends, int32_t*& cursor);
void WalkLineColumnRuns(VPoint from, VPoint to, PixelEnds ends, int32_t*& cursor);

void ReverseRuns(std::span<int32_t> runs);

// The walk of one clipped line along its dominant axis, held in the work buffer until the end of
// the scope. Fails an assertion when none is installed.
class StLineWalk {
 public:
  StLineWalk(VPoint from, VPoint to, PixelEnds ends);
  StLineWalk(const StLineWalk&) = delete;
  StLineWalk& operator=(const StLineWalk&) = delete;
  ~StLineWalk();

  // Whether the line is mostly horizontal, so that its runs lie along rows.
  bool IsAlongRows() const { return alongRows_; }
  std::span<int32_t> Runs() const { return runs_; }

 private:
  bool alongRows_;
  std::span<int32_t> runs_;
};

}  // namespace gvf
