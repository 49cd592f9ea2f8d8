/*
 * Fills planes and tiles by repeating a pattern. The public functions choose the planes, and
 * FillPlane settles the cases without pixels, makes phase and scale usable, and then either copies
 * at scale 1 or hands over to FillScaled. Blending paints into a scratch tile first and merges
 * that cell by cell. The phase stays in document coordinates throughout, so parts filled
 * separately join without a seam.
 */
#include "style/patterns/pattern_fill.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/geometry/rect_tile_iterator.h"
#include "style/patterns/pattern_sampling.h"

namespace gvf::Teluvar {
namespace {

// Bilinear resampling skips source pixels below this scale.
constexpr double kSmallestDirectScale = 0.5;

// Settings come from files. Within these limits every step of a fill stays finite.
double SoundScale(double scale) { return scale > 0 && std::isfinite(scale) ? scale : 1; }

// NaN needs its own case, because std::clamp would pass it through: its comparisons are all false.
double SoundPhase(double phase) {
  return std::isnan(phase) ? 0 : std::clamp<double>(phase, INT32_MIN, INT32_MAX);
}

std::array<GRect, 2> SplitLongerSide(const GRect& area) {
  std::array<GRect, 2> halves{area, area};
  if (area.Width() > area.Height()) {
    // The halves share this edge, so an odd width loses no column: 5 splits into 2 and 3.
    halves[0].right = halves[1].left = area.left + area.Width() / 2;
  } else {
    halves[0].bottom = halves[1].top = area.top + area.Height() / 2;
  }
  return halves;
}

void FillScaled(const PatternTiles& pattern, int index, MaskPlane& plane, DoublePoint phase,
                double scale, bool allowHalving) {
  const GRect area = plane.GetBounds();
  if (area.IsEmpty()) return;

  int32_t halvings = 0;
  double remainingScale = scale;
  // Each halving of the source doubles the scale still to be applied. Scale 0.2 goes to 0.4 and
  // then 0.8, so two halvings are used.
  for (; allowHalving && remainingScale < kSmallestDirectScale; remainingScale *= 2) ++halvings;

  if (CanResampleAtOnce(area, phase, remainingScale)) {
    return ResampleRepeatedChannel(pattern.GetChannel(index), halvings, plane, phase,
                                   remainingScale);
  }
  // The area draws on too much of the pattern, so each half is tried by itself. From here on
  // halving is allowed whatever the caller asked, which raises a small scale to at least 0.5 and
  // shrinks what has to be read.
  for (const GRect& half : SplitLongerSide(area)) {
    MaskSubPlane part(plane, half);
    FillScaled(pattern, index, part, phase, scale, /*allowHalving=*/true);
  }
}

// `index` is as for PatternTiles::GetChannel.
void FillPlane(const PatternTiles& pattern, int index, MaskPlane& plane, DoublePoint phase,
               double scale, bool allowHalving) {
  const bool isTransparency = index == kTransparencyIndex;
  // An empty pattern has no channels to read. Its colour planes become white and its transparency
  // plane clear.
  if (pattern.IsEmpty()) return plane.SetConstant(isTransparency ? 0 : 255);
  if (isTransparency && !pattern.HasTransparency()) return plane.SetConstant(255);
  if (!plane.GetBaseForOverwrite() || plane.GetBounds().IsEmpty()) return;

  phase = {SoundPhase(phase.v), SoundPhase(phase.h)};
  scale = SoundScale(scale);
  // SoundScale has already run, so an unusable scale has become 1 and is copied here with the
  // phase rounded.
  if (scale == 1) {
    RepeatChannel(pattern.GetChannel(index), plane, RoundToVPoint(phase));
  } else {
    FillScaled(pattern, index, plane, phase, scale, allowHalving);
  }
}

}  // namespace

void FillTileFromPattern(const PatternTiles& pattern, ImageTile& tile, DoublePoint phase,
                         double scale, bool allowHalving) {
  if (tile.GetBounds().IsEmpty()) return;
  if (pattern.IsEmpty()) return tile.FillTransparent();

  const auto fillPlane = [&](int index) {
    MaskPlane plane(tile, index);
    FillPlane(pattern, index, plane, phase, scale, allowHalving);
  };
  if (tile.GetColorSpace() == pattern.GetColorSpace()) {
    for (int i = 0; i < tile.GetPlaneCount(); ++i) fillPlane(i);
  } else {
    // The spaces differ, so channel numbers do not correspond. One plane is filled and the tile
    // derives its colours from it.
    StScratchMaskPlane gray(tile.GetBounds());
    FillPlane(pattern, 0, gray, phase, scale, allowHalving);
    tile.FillFromGrayMask(gray);
  }
  if (tile.HasTransparency()) fillPlane(kTransparencyIndex);
}

void FillPlaneFromPattern(const PatternTiles& pattern, MaskPlane& plane, int channel,
                          DoublePoint phase, double scale, bool allowHalving) {
  if (channel < kTransparencyIndex) throw kInvalidChannel;
  FillPlane(pattern, channel, plane, phase, scale, allowHalving);
}

void FillPlaneFromLuminance(const PatternTiles& pattern, MaskPlane& plane, DoublePoint phase,
                            double scale, bool allowHalving) {
  FillPlane(pattern, PatternTiles::kMattedLuminanceIndex, plane, phase, scale, allowHalving);
}

void FillTileWithPattern(const PatternTiles& pattern, ImageTile& tile, BlendMode mode,
                         uint8_t opacity, DoublePoint phase, double scale) {
  const GRect area = tile.GetBounds();
  if (area.IsEmpty() || pattern.IsEmpty()) return;
  // At full opacity, in normal mode and without clear pixels, blending would give the pattern
  // itself, so the tile is overwritten directly.
  if (opacity == 255 && mode == BlendMode::kNormal && pattern.GetPixels().IsFullyOpaque()) {
    return FillTileFromPattern(pattern, tile, phase, scale, /*allowHalving=*/true);
  }

  StScratchImageSubTile paint(area, tile.GetColorSpace(), /*hasTransparency=*/true);
  // The scratch tile may be smaller than the area, so its own size sets the size of the cells.
  const GPoint size = paint.GetBounds().Size();
  for (const GRect& cell : RectTileIterator(area, size.x, size.y)) {
    paint.SetBounds(cell);
    FillTileFromPattern(pattern, paint, phase, scale, /*allowHalving=*/true);
    // Must come before the blend, which takes its coverage from this alpha plane: opacity 128
    // roughly halves the coverage of an opaque pixel.
    paint.ScaleAlpha(opacity);
    MaskPlane coverage(paint, kTransparencyIndex);
    ImageTile(tile, cell).BlendTile(paint, coverage, mode);
  }
}

}  // namespace gvf::Teluvar
