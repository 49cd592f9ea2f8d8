// From a layer's shape to a ramp: a 16-bit plane that rises from 0 outside the shape to full scale
// inside it. Each step finds its input at the start of a work block and leaves its result there.

#pragma once

#include <cstdint>
#include <optional>

#include "effects/kernels/contour_mapping.h"
#include "effects/passes/effect_source.h"
#include "effects/passes/work_block.h"
#include "style/effects/effect_settings.h"

namespace gvf::fx {

// How the shape's edge becomes a slope: by a blur or by a distance map, of some size.
class Matte {
 public:
  // Limits the size and rounds it up to whole pixels, at least two for a blur.
  Matte(MatteTechnique technique, Fixed size);

  MatteTechnique Technique() const { return technique_; }
  bool IsSoft() const { return technique_ == MatteTechnique::kSoft; }
  Fixed Size() const { return size_; }
  int32_t Pixels() const { return FixedToLong(size_); }

  // The part of the shape that the ramp over `rect` depends on, and the other way round.
  GRect SourceOf(GRect rect) const;
  GRect ReachOf(GRect rect) const;

  // The size of block that MakeRamp needs.
  int64_t WorkBytes(const GRect& rect) const;

  // `shape` is 8-bit, over SourceOf(rect).
  FXPlane MakeRamp(FXPlane shape, const GRect& rect, const StWorkBlock& block) const;

 private:
  // Where the blur or the map keeps its own plane: beyond both the shape and the ramp.
  int64_t WorkOffset(const GRect& rect) const;
  GRect WorkBounds(const GRect& rect) const;

  MatteTechnique technique_;
  Fixed size_;
};

FXPlane ReadShape(LayerEffectSource& source, const GRect& rect, const StWorkBlock& block);

// 0 or 255, if an 8-bit plane holds nothing else. Most pieces of a large layer are so, and neither
// blurs nor distance maps change them.
std::optional<uint8_t> UniformCoverage(const FXPlane& shape);

// The levels of a ramp that a contour is stretched over, in either order.
struct InputRange {
  uint8_t first = 255;
  uint8_t second = 0;
};

// A contour's table in 8.8, with its range.
class RampContour {
 public:
  explicit RampContour(const Contour& contour, InputRange range = {});

  bool SpansWholeRamp() const { return slope_ == kFixedOne; }
  bool StartsAtZero() const { return low_ == 0; }
  ContourMapping Mapping() const { return {table_, low_, high_, slope_}; }

  // Anti-aliasing leaves the last row and column as they are.
  void Shape(const FXPlane& ramp, bool antiAlias) const;

 private:
  WordTable table_;
  int32_t low_;
  int32_t high_;
  Fixed slope_;
};

// A copy grown by the row and column that an anti-aliased contour looks ahead to.
GRect WithAntiAliasMargin(GRect rect, bool antiAlias);

// The shape over `rect`, blurred and then shaped by the contour, if there is one.
FXPlane BuildContouredShapePlane(LayerEffectSource& source, const GRect& rect, const Matte& blur,
                                 const RampContour* contour, bool antiAlias,
                                 const StWorkBlock& block);

// The dither amount of effects outside the layer, 12.5.
inline constexpr Fixed kOutsideDitherAmount = 0xC8000;

// The height of the ramp below which a dithered effect fades out; see ToeRamp.
constexpr int32_t ToeThreshold(Fixed ditherAmount) {
  return static_cast<int32_t>(FixedToLong(ditherAmount) * 255 * 2.56);
}

}  // namespace gvf::fx
