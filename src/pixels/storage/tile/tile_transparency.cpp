// What a tile does with its transparency plane: scaling, mattes and merging.

#include "foundation/errors/exceptions.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/sample_math.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf::Teluvar {
namespace {

struct MatteLoops {
  MatteLoop<uint8_t> apply = nullptr;
  MatteLoop<uint8_t> remove = nullptr;
};

// A kind without loops yields two null pointers, which the callers test before use.
MatteLoops LoopsOf(MatteKind matte) {
  switch (matte) {
    case MatteKind::kBlack:
      return {kBlendLoops.premultiplyBlack8, kBlendLoops.unpremultiplyBlack8};
    case MatteKind::kGray:
      return {kBlendLoops.premultiplyGray8, kBlendLoops.unpremultiplyGray8};
    case MatteKind::kWhite:
      return {kBlendLoops.premultiplyWhite8, kBlendLoops.unpremultiplyWhite8};
    default:
      return {};
  }
}

// Just these three exact bytes have a matte; a neutral byte of 127, say, gives kNone.
MatteKind MatteOfByte(uint8_t value) {
  if (value == 0) return MatteKind::kBlack;
  if (value == 128) return MatteKind::kGray;
  return value == 255 ? MatteKind::kWhite : MatteKind::kNone;
}

// The member pointer chooses between applying and removing. The space is asked per channel, since
// the channels of one space can need different mattes, and a channel without a loop keeps its
// bytes.
void RunMatteLoop(ImageTile& tile, MatteKind requested, MatteLoop<uint8_t> MatteLoops::*direction) {
  if (!tile.HasTransparency()) return;
  const ptrdiff_t rowBytes = tile.GetRowBytes();
  for (int i = 0; i < tile.GetPlaneCount(); ++i) {
    const auto loop = LoopsOf(tile.GetColorSpace()->GetMatteKind(i, requested)).*direction;
    if (!loop) continue;
    loop(tile.GetPlane(i), tile.GetPlane(i), tile.GetTransparency(), tile.GetBounds().Height(),
         tile.GetBounds().Width(), rowBytes, rowBytes, rowBytes);
  }
  // This must follow the loops, which read the transparency. Both directions therefore end with an
  // opaque tile.
  tile.MakeOpaque();
}

}  // namespace

// A tile without a transparency plane counts as opaque throughout, so it matches 255 and no other
// value.
bool ImageTile::IsAlphaConstant(uint8_t value) const {
  if (!transparency_) return value == 255;
  return kPixelRoutines.isConstantPlane8(transparency_, Rows(), Columns(), rowBytes_, value);
}

void ImageTile::ScaleAlpha(uint8_t opacity) {
  if (opacity == 255 || !transparency_) return;
  kBlendLoops.scaleByConstant8(transparency_, Rows(), Columns(), rowBytes_, opacity);
}

void ImageTile::MultiplyAlphaByMask(const MaskPlane& mask) {
  if (transparency_) MaskPlane(*this, kTransparencyIndex).MultiplyBy(mask);
}

// The comparison is strict: at level 128 an alpha of 128 becomes 0 while 129 stays 129. Surviving
// values are not raised to 255.
void ImageTile::ThresholdAlpha(uint8_t level) {
  if (!transparency_) return;
  const int32_t columns = Columns();
  for (int32_t y = 0; y < Rows(); ++y) {
    uint8_t* row = RowAt(transparency_, y, rowBytes_);
    for (int32_t x = 0; x < columns; ++x) row[x] = row[x] > level ? row[x] : 0;
  }
}

void ImageTile::FlattenAlpha(MatteKind matte) { RunMatteLoop(*this, matte, &MatteLoops::apply); }

void ImageTile::RemoveMatte(MatteKind matte) { RunMatteLoop(*this, matte, &MatteLoops::remove); }

void ImageTile::FlattenOnCheckerboard(const SharedColor& first, const SharedColor& second,
                                      int cellSize) {
  if (!transparency_) return;
  // One-pixel tiles convert the two colours to this tile's space, giving one byte per plane for
  // the board.
  const PixelImageTile firstPixel(first, space_);
  const PixelImageTile secondPixel(second, space_);
  const int32_t columns = Columns();

  for (int i = 0; i < planeCount_; ++i) {
    const uint8_t checkers[] = {*firstPixel.GetPlane(i), *secondPixel.GetPlane(i)};
    for (int32_t y = 0; y < Rows(); ++y) {
      uint8_t* row = RowAt(planes_[i], y, rowBytes_);
      const uint8_t* alpha = RowAt(transparency_, y, rowBytes_);
      // The bit of cellSize flips every cellSize pixels along either axis, and the exclusive or
      // alternates the cells. Square cells need a power of two. With 8, columns 0 to 6 of row 0
      // take the first colour and column 7 starts the second.
      for (int32_t x = 0; x < columns; ++x) {
        // The board starts one pixel above and to the left of the image's origin.
        const bool isSecond = ((bounds_.left + x + 1) ^ (bounds_.top + y + 1)) & cellSize;
        row[x] = Lerp255(checkers[isSecond], row[x], alpha[x]);
      }
    }
  }
  MakeOpaque();
}

ImageTile::TransparencyMerge ImageTile::MergeTransparency(const ImageTile& other,
                                                          MaskPlane& ownWeight,
                                                          MaskPlane& otherWeight) {
  if (!transparency_ || !other.transparency_) throw kInvalidChannel;
  // The loop below receives one row stride for both weight planes, so they must agree.
  Require(ownWeight.GetRowBytes() == otherWeight.GetRowBytes());
  TransparencyMerge merge{};
  kBlendLoops.mergeTransparency8(transparency_, other.transparency_, ownWeight.GetBase(),
                                 otherWeight.GetBase(), Rows(), Columns(), rowBytes_,
                                 other.rowBytes_, ownWeight.GetRowBytes(), &merge.ownIsWeighted,
                                 &merge.otherIsWeighted);
  return merge;
}

// Takes the chosen planes from source and keeps the others. Without transparency on both sides
// this is a plain copy. Otherwise the merge yields a weight plane for each tile, and the colours
// are matted by the weight of the tile they come from.
void ImageTile::CopyPlanesInMask(const ImageTile& source, ChannelBitSet planes) {
  if (!transparency_ || !source.transparency_) {
    for (int i = 0; i < planeCount_; ++i) {
      if (planes.Contains(i)) CopyPlaneFrom(source, i);
    }
    return;
  }

  StScratchMaskPlane ownWeight(bounds_);
  StScratchMaskPlane sourceWeight(bounds_);
  const TransparencyMerge merge = MergeTransparency(source, ownWeight, sourceWeight);
  const auto applyMatte = space_ ? LoopsOf(MatteOfByte(space_->GetNeutralByte())).apply : nullptr;
  // Without a space, or with a neutral byte that has no matte, the colour planes stay as they are.
  if (!applyMatte) return;

  for (int i = 0; i < planeCount_; ++i) {
    const auto takeMatted = [&](const ImageTile& from, MaskPlane& weight) {
      applyMatte(from.RequireColorPlane(i), planes_[i], weight.GetBase(), Rows(), Columns(),
                 from.rowBytes_, rowBytes_, weight.GetRowBytes());
    };
    // A kept plane is matted in place, and needs no work if its weights have no effect. A chosen
    // plane must be written either way, so its unweighted case is a copy.
    if (!planes.Contains(i)) {
      if (merge.ownIsWeighted) takeMatted(*this, ownWeight);
    } else if (merge.otherIsWeighted) {
      takeMatted(source, sourceWeight);
    } else {
      CopyPlaneFrom(source, i);
    }
  }
}

}  // namespace gvf::Teluvar
