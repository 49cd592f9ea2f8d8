#pragma once

// The unsharp mask of the colour channels of a tile array: every pixel is pushed away from its
// Gaussian-blurred value by a percentage of the difference, less a threshold.

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/neighborhood/kernel_parameters.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/storage/grid/tile_processors.h"

namespace gvf {

class LProgressScope;

inline constexpr int32_t kUnsharpDefaultAmount = 50;
inline constexpr float kUnsharpDefaultRadius = 1.0f;
inline constexpr int32_t kUnsharpDefaultThreshold = 0;

constexpr int32_t GetUnsharpDefaultAmount() { return kUnsharpDefaultAmount; }
constexpr float GetUnsharpDefaultRadius() { return kUnsharpDefaultRadius; }
constexpr int32_t GetUnsharpDefaultThreshold() { return kUnsharpDefaultThreshold; }

// The colour channels inside `rect` become s + sign(s - b) * max(0, |s - b| * amount / 100 -
// threshold), rounded and limited to 0..255, where b is the blurred value. The radius is held to
// 0.1..250, the amount (per cent) to 1..500 and the threshold (levels) to 0..255. The transparency
// is the prepared source's: two-valued, with the carried strengths where colour was carried.
Teluvar::ImageTileArray UnsharpMaskTiles(const Teluvar::ImageTileArray& source, float radius,
                                         int32_t amount, int32_t threshold,
                                         LProgressScope& progress, const GRect& rect);

// What the blur reads: a copy of `source` in which, unless it is transparent everywhere, the
// transparency has two values and the colours of near opaque pixels are carried into the
// transparent ones, so that the blur does not pull edges toward colours nobody sees; a pixel that
// takes a colour takes the carried strength as its transparency. A source without transparency is
// copied as it is.
Teluvar::ImageTileArray PrepareUnsharpSource(const Teluvar::ImageTileArray& source);

// Every transparency above 0 becomes 255.
void MakeTransparencyOpaque(Teluvar::ImageTileArray& array);

// Scans every row forward and back, then every column, carrying colour into the pixels whose
// transparency is below the strength of the last source seen, which falls by 1 a pixel but not
// below 1. A pixel that takes a colour takes that strength as its transparency in `strength`, a
// plane of the bounds' area that starts as the transparency. Nearer sources win.
void CarryColourAlongLines(Teluvar::ImageTileArray& array, uint8_t* strength);

// Corrects a blurred tile by the prepared source and a table of BuildSharpenTable.
class StUnSharpMaskTileProcessor final : public Teluvar::ImageTileProcessor {
 public:
  StUnSharpMaskTileProcessor(const Teluvar::ImageTileArray& source, const SharpenTable& table)
      : source_(source), table_(table) {}

  bool Process(Teluvar::ImageTile& tile) override;

 private:
  Teluvar::ImageTileArray source_;
  SharpenTable table_;
};

// blurred := clamp(source - table[blurred - source + 255], 0, 255).
void UnsharpRows(const uint8_t* source, uint8_t* blurred, int32_t rows, int32_t cols,
                 ptrdiff_t sourceRowBytes, ptrdiff_t blurredRowBytes, const SharpenTable& table);

}  // namespace gvf
