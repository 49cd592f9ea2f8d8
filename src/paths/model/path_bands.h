// Coverage of paths kept a band of rows at a time while work reads it piece by piece.
//
// Drawing a piece of a path scans the whole outline across the path's whole width, whatever the
// width of the piece, so a mask drawn tile by tile costs as many scans as there are tiles. Within a
// scope, each path is drawn once for a band of rows across the scope's area, and the tiles of that
// band are copied out of it: the same pixels as drawing each tile on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/geometry/rect.h"
#include "paths/model/path_ref.h"

namespace gvf {

// How work reads the rows of coverage: down them once, coming back up by a band at most, so that
// the bands left further behind are let go; or down them again, as a write that measures what it
// then stores, so that the bands stay until their room is needed.
enum class RowWalks { kOnce, kAgain };

// While one lives on this thread, RenderPathCoverage keeps what it draws. Scopes nest: an inner
// one adds nothing, and the bands live until the outermost one ends. The kept bands take at most
// kMaxBandBytes; a band that does not fit beside those of the rows being drawn is not kept.
class StPathBands {
 public:
  static constexpr int64_t kMaxBandBytes = 64 << 20;

  // `area`, in document pixels, is where the work reads coverage: each band spans it.
  explicit StPathBands(const GRect& area, RowWalks walks = RowWalks::kOnce);
  ~StPathBands();
  StPathBands(const StPathBands&) = delete;
  StPathBands& operator=(const StPathBands&) = delete;

 private:
  class Bands;
  friend void RenderPathCoverage(const GVPathRef& path, uint8_t* pixels, const GRect& area,
                                 ptrdiff_t rowBytes);

  static thread_local Bands* open_;
  std::unique_ptr<Bands> bands_;  // Null in an inner scope.
};

// Writes the anti-aliased coverage of `area` by `path`, as GVShape::RenderBuffer does without a
// mapping; through the bands of the open scope when there is one.
void RenderPathCoverage(const GVPathRef& path, uint8_t* pixels, const GRect& area,
                        ptrdiff_t rowBytes);

}  // namespace gvf
