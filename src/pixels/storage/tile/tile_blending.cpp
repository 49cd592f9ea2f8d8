// Blending a tile or a colour into a tile under a mask.

#include <limits>

#include "pixels/blend/blend_loop_table.h"
#include "pixels/blend/blend_routine_set.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf::Teluvar {
namespace {

// The per-plane routines of a mode, as amended by the space.
BlendRoutineSet SelectBlendRoutines(BlendMode mode, int planeCount, const ColorSpace* space) {
  BlendRoutineSet routines = BuildBlendRoutineSet(mode, planeCount);
  // The space comes second because it amends the set just built for the mode. Without a space the
  // set stays as it is.
  if (space) space->InitBlendParameters(mode, routines);
  return routines;
}

// One blend. The mask's bytes serve as the weights of the colours, and the loops that change the
// transparency rewrite them into the share that the source has in the result.
class Blender {
 public:
  enum class Source { kPlanes, kOneColor };
  enum class Coverage { kFromMask, kFull };

  // Keeps references, so the source, mask and tile must outlive the blender. Taking the weights
  // through GetBase writes out a constant mask and ends its constancy; full coverage avoids that.
  Blender(const ImageTile& source, Source kind, MaskPlane& mask, Coverage coverage, ImageTile& tile)
      : source_(source),
        isOneColor_(kind == Source::kOneColor),
        mask_(mask),
        tile_(tile),
        alpha_(tile.GetTransparency()),
        weights_(coverage == Coverage::kFull ? nullptr : mask.GetBase()),
        sourceRowBytes_(source.GetRowBytes()),
        rowBytes_(tile.GetRowBytes()),
        maskRowBytes_(mask.GetRowBytes()),
        rows_(tile.GetBounds().Height()),
        columns_(tile.GetBounds().Width()) {
    // The loops run over the tile's planes, so the source needs at least as many; further ones are
    // ignored.
    if (source.GetPlaneCount() < tile.GetPlaneCount()) throw kInvalidChannel;
    JoinRowsIfContiguous();
  }

  void Blend(BlendMode mode) {
    switch (mode) {
      case BlendMode::kNormal:
      case BlendMode::kDissolve:
        return Paint(/*dissolve=*/mode == BlendMode::kDissolve);
      case BlendMode::kClear:
        return Clear();
      default:
        return BlendWithRoutines(mode);
    }
  }

  // Needs the mask's weights and a source of planes.
  void CopyUnderMask() {
    // The transparency step must precede MixColors, because it turns the mask's weights into the
    // source's share. A tile and source without transparency use the mask as it is.
    if (!source_.HasTransparency()) {
      UniteCoverage();
    } else if (alpha_) {
      MixTransparency(alpha_, rowBytes_);
    } else {
      // The weights are those that an opaque tile would give.
      StScratchMaskPlane opaque(tile_.GetBounds());
      // GetBase writes the 255s out, as the loop needs real bytes. What it leaves in this scratch
      // plane is dropped; only the weights matter. Its rows are as long as the tile is wide, so it
      // also suits joined rows.
      opaque.SetConstant(255);
      MixTransparency(opaque.GetBase(), opaque.GetRowBytes());
    }
    MixColors(weights_, maskRowBytes_);
  }

 private:
  void JoinRowsIfContiguous() {
    const int64_t area = tile_.GetBounds().Area();
    // Without gaps between rows the whole tile can run as one: 192 rows of 192 pixels become one
    // row of 36864. A single colour has no rows to match, and the area must fit the 32-bit column
    // count.
    if (rowBytes_ == columns_ && maskRowBytes_ == columns_ &&
        (isOneColor_ || sourceRowBytes_ == columns_) &&
        area <= std::numeric_limits<int32_t>::max()) {
      rows_ = 1;
      columns_ = static_cast<int32_t>(area);
    }
  }

  void Paint(bool dissolve) {
    // At full coverage dissolve has nothing to scatter, so both modes simply replace the pixels.
    if (!weights_) {
      ReplaceColors();
      tile_.MakeOpaque();
    } else if (dissolve) {
      // The pattern follows the image's rows, so they cannot be joined here.
      const GRect& bounds = tile_.GetBounds();
      kBlendLoops.dissolveMask8(weights_, bounds.top, bounds.left, bounds.Height(), bounds.Width(),
                                maskRowBytes_);
      UniteCoverage();
      // Dissolved pixels are copied or left alone, not mixed.
      ReplaceColorsWhereWeightIsHigh();
    } else {
      UniteCoverage();
      MixColors(weights_, maskRowBytes_);
    }
  }

  // Pixels that become fully transparent take the colour of the source.
  void Clear() {
    // A tile without transparency cannot be cleared and keeps its colours too.
    if (!alpha_) return;
    if (weights_) {
      kBlendLoops.clearCoverage8(weights_, alpha_, rows_, columns_, maskRowBytes_, rowBytes_);
      ReplaceColorsWhereWeightIsHigh();
    } else {
      tile_.FillAlpha(0);
      ReplaceColors();
    }
  }

  void BlendWithRoutines(BlendMode mode) {
    const ColorSpace* space = tile_.GetColorSpace();
    const BlendRoutineSet routines = SelectBlendRoutines(mode, tile_.GetPlaneCount(), space);
    // Behind skips the blending proper and only lets the source show through the transparent
    // parts.
    if (mode != BlendMode::kBehind) {
      if (routines.blendedBySpace) space->BlendNonSeparable(source_, mask_, tile_, mode);
      // The drivers need the tile's transparency and the mask's weights as they were, so they run
      // before ShowSourceWhereTransparent changes them.
      RunDrivers(routines);
    }
    if (routines.usesTransparency && alpha_) ShowSourceWhereTransparent();
  }

  void RunDrivers(const BlendRoutineSet& routines) {
    BlendLoopParams block{.rows = rows_,
                          .cols = columns_,
                          .srcRowBytes = sourceRowBytes_,
                          .dstRowBytes = rowBytes_,
                          .mask = weights_,
                          .maskRowBytes = maskRowBytes_};
    for (int i = 0; i < tile_.GetPlaneCount(); ++i) {
      // A plane without a driver is not touched by this loop.
      if (!routines.drivers[i]) continue;
      if (isOneColor_) {
        // The source is a single pixel here, so the first byte of each plane is the whole colour.
        block.color = *source_.GetPlane(i);
      } else {
        block.src = source_.GetPlane(i);
      }
      block.dst = tile_.GetPlane(i);
      routines.drivers[i](block);
    }
  }

  // A mode acts on what is there; where the tile had nothing, the source shows as it is.
  void ShowSourceWhereTransparent() {
    if (weights_) {
      kBlendLoops.mergeCoverage8(weights_, alpha_, rows_, columns_, maskRowBytes_, rowBytes_);
      MixColors(weights_, maskRowBytes_);
    } else {
      // The inverted transparency serves as the weight: a pixel at 0 gets 255 and shows the
      // source, one at 255 gets 0 and keeps its blended colour. Inverting in place is fine because
      // MakeOpaque overwrites the plane afterwards.
      kPixelRoutines.invertPlane(alpha_, alpha_, rows_, columns_, rowBytes_, rowBytes_);
      MixColors(alpha_, rowBytes_);
      tile_.MakeOpaque();
    }
  }

  void UniteCoverage() {
    // Without transparency the weights remain those of the mask.
    if (alpha_)
      kBlendLoops.uniteCoverage8(weights_, alpha_, rows_, columns_, maskRowBytes_, rowBytes_);
  }

  void MixTransparency(uint8_t* alpha, ptrdiff_t alphaRowBytes) {
    kBlendLoops.mergeUnderCoverage8(source_.GetTransparency(), alpha, weights_, rows_, columns_,
                                    sourceRowBytes_, alphaRowBytes, maskRowBytes_);
  }

  void ReplaceColors() {
    for (int i = 0; i < tile_.GetPlaneCount(); ++i) {
      if (isOneColor_) {
        tile_.FillPlane(*source_.GetPlane(i), i);
      } else {
        kPixelRoutines.copyPlane(source_.GetPlane(i), tile_.GetPlane(i), rows_, columns_,
                                 sourceRowBytes_, rowBytes_);
      }
    }
  }

  void MixColors(const uint8_t* weights, ptrdiff_t weightRowBytes) {
    RunOnColors(kBlendLoops.blendNormalMasked8, kBlendLoops.blendNormalColorMasked8, weights,
                weightRowBytes);
  }

  void ReplaceColorsWhereWeightIsHigh() {
    RunOnColors(kBlendLoops.copyWhereMaskHigh8, kBlendLoops.fillWhereMaskHigh8, weights_,
                maskRowBytes_);
  }

  void RunOnColors(MaskedLoop<uint8_t> fromPlane, ColorLoop<uint8_t> fromColor,
                   const uint8_t* weights, ptrdiff_t weightRowBytes) {
    // The count covers colour planes only; transparency is handled by the separate coverage loops.
    for (int i = 0; i < tile_.GetPlaneCount(); ++i) {
      if (isOneColor_) {
        fromColor(*source_.GetPlane(i), tile_.GetPlane(i), weights, rows_, columns_, rowBytes_,
                  weightRowBytes);
      } else {
        fromPlane(source_.GetPlane(i), tile_.GetPlane(i), weights, rows_, columns_, sourceRowBytes_,
                  rowBytes_, weightRowBytes);
      }
    }
  }

  const ImageTile& source_;
  const bool isOneColor_;
  MaskPlane& mask_;
  ImageTile& tile_;
  uint8_t* const alpha_;    // Null for a tile without transparency.
  uint8_t* const weights_;  // Null for full coverage.
  const ptrdiff_t sourceRowBytes_;
  const ptrdiff_t rowBytes_;
  const ptrdiff_t maskRowBytes_;
  // These describe the loops, not always the tile: joined rows make them 1 and the area.
  int32_t rows_;
  int32_t columns_;
};

Blender::Coverage CoverageOf(const MaskPlane& mask) {
  // Only the known state is asked, so a mask that merely happens to hold 255 everywhere takes the
  // weighted path. The answer has to be found before the blender calls GetBase, which clears the
  // constant flag.
  return mask.IsKnownConstant(255) ? Blender::Coverage::kFull : Blender::Coverage::kFromMask;
}

}  // namespace

void ImageTile::BlendTile(const ImageTile& source, MaskPlane& mask, BlendMode mode) {
  if (bounds_.IsEmpty()) return;
  // The mask is working memory for the blend: its bytes may be rewritten, so a caller that needs
  // them later must keep a copy.
  if (mode == BlendMode::kMaskedCopy) return CopyUnderMask(source, mask);
  Blender(source, Blender::Source::kPlanes, mask, CoverageOf(mask), *this).Blend(mode);
}

void ImageTile::BlendColor(const SharedColor& color, MaskPlane& mask, BlendMode mode) {
  if (bounds_.IsEmpty()) return;
  const PixelImageTile pixel(color, space_);
  if (mode == BlendMode::kMaskedCopy) {
    // A masked copy needs a source of planes with the tile's bounds, so the colour is first spread
    // over a scratch tile.
    StScratchImageTile flat(bounds_, space_, /*hasTransparency=*/true);
    flat.FillSelectedPlanes(pixel);
    return CopyUnderMask(flat, mask);
  }
  Blender(pixel, Blender::Source::kOneColor, mask, CoverageOf(mask), *this).Blend(mode);
}

void ImageTile::CopyUnderMask(const ImageTile& source, MaskPlane& mask) {
  if (bounds_.IsEmpty()) return;
  // With a transparent source, a mask of 0 changes nothing and one of 255 is a plain copy of the
  // pixels. An opaque source always goes through the loops.
  if (source.HasTransparency()) {
    if (mask.IsKnownConstant(0)) return;
    if (mask.IsKnownConstant(255)) return CopyPixelsFrom(source);
  }
  // Coverage is taken from the mask even if it is a constant 255, since CopyUnderMask cannot work
  // with null weights.
  Blender(source, Blender::Source::kPlanes, mask, Blender::Coverage::kFromMask, *this)
      .CopyUnderMask();
}

void ImageTile::ChannelBlendRangeMask(MaskPlane& mask, const ByteTable& curve,
                                      bool ignoreTransparency, int colorIndex) const {
  // If transparency counts but the tile has none, the mask is left as it was.
  if (ignoreTransparency) {
    kBlendLoops.blendIfCurve8(RequireColorPlane(colorIndex), mask.GetBase(), Rows(), Columns(),
                              rowBytes_, mask.GetRowBytes(), curve.data());
  } else if (transparency_) {
    kBlendLoops.blendIfCurveUnder8(RequireColorPlane(colorIndex), mask.GetBase(), transparency_,
                                   Rows(), Columns(), rowBytes_, mask.GetRowBytes(), rowBytes_,
                                   curve.data());
  }
}

void ImageTile::GrayBlendRangeMask(MaskPlane& mask, const ByteTable& curve,
                                   bool ignoreTransparency) const {
  // The space decides how its planes make up a gray, so the tile must have one.
  space_->GrayBlendRangeMask(*this, mask, curve, ignoreTransparency);
}

}  // namespace gvf::Teluvar
