// How tiles are laid out, filled and copied.

#include "pixels/storage/tile/image_tile.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/grid/tile_grid.h"
#include "pixels/storage/tile/gray_planes.h"

namespace gvf::Teluvar {
namespace {

int CountPlanes(const ColorSpace* space, bool hasTransparency) {
  return space ? space->GetChannelCount() + (hasTransparency ? 1 : 0) : 0;
}

size_t BytesOfPlanes(int planeCount, const GRect& rect) {
  // A size that cannot be had need not be exact, but it must not wrap to one that can.
  constexpr int64_t kAreaBeyondAnyMemory = int64_t{1} << 56;
  return planeCount * std::min(rect.Area(), kAreaBeyondAnyMemory);
}

}  // namespace

// --- Layout

ImageTile::ImageTile(const GRect& bounds, const ColorSpace* space, ptrdiff_t rowBytes)
    : bounds_(bounds), space_(space), planeCount_(CountPlanes(space, false)), rowBytes_(rowBytes) {
  Require(planeCount_ <= kMaxColorPlanes);
}

ImageTile::ImageTile(const GRect& bounds, const ColorSpace* space, bool hasTransparency,
                     std::span<uint8_t* const> planes, ptrdiff_t rowBytes)
    : ImageTile(bounds, space, rowBytes) {
  Require(std::ssize(planes) >= planeCount_ + (hasTransparency ? 1 : 0));
  std::copy_n(planes.begin(), planeCount_, planes_.begin());
  if (hasTransparency) transparency_ = planes[planeCount_];
}

ImageTile::ImageTile(const GRect& bounds, const ColorSpace* space, bool hasTransparency,
                     uint8_t* buffer, ptrdiff_t rowBytes)
    : ImageTile(bounds, space, rowBytes) {
  LayOutPlanes(buffer, hasTransparency);
}

ImageTile::ImageTile(const ImageTile& parent, const GRect& rect) : ImageTile(parent) {
  const auto moveToRect = [&](uint8_t*& plane) {
    if (plane) plane = BufferAt(plane, parent.bounds_, rowBytes_, 1, rect);
  };
  for (uint8_t*& plane : planes_) moveToRect(plane);
  moveToRect(transparency_);
  bounds_ = rect;
}

ImageTile::ImageTile(const ImageTile& other, bool keepTransparency) : ImageTile(other) {
  if (!keepTransparency) transparency_ = nullptr;
}

void ImageTile::LayOutPlanes(uint8_t* buffer, bool hasTransparency) {
  if (!buffer) return;
  const int64_t area = bounds_.Area();
  for (int i = 0; i < planeCount_; ++i) planes_[i] = buffer + i * area;
  if (hasTransparency) transparency_ = buffer + planeCount_ * area;
}

void ImageTile::SetBounds(const GRect& bounds) {
  bounds_ = bounds;
  rowBytes_ = bounds.Width();
  LayOutPlanes(planes_[0], HasTransparency());
}

void ImageTile::SetToSubTile(const ImageTile& parent, const GRect& rect) {
  *this = ImageTile(parent, rect);
}

uint8_t* ImageTile::RequireColorPlane(int index) const {
  if (index < 0 || !GetPlane(index)) throw kInvalidChannel;
  return planes_[index];
}

void ImageTile::RequireSameSize(const GRect& other) const {
  if (other.Size() != bounds_.Size()) throw kMaskDoesNotCoverRect;
}

GRect ImageTile::GetScratchPiece() const {
  return ScratchPieceForPlanes(bounds_, planeCount_ > 0 || HasTransparency() ? 1 : 0);
}

GRect ImageTile::ScratchPieceFor(const ColorSpace* space, const GRect& rect, bool hasTransparency) {
  return ScratchPieceForPlanes(rect, CountPlanes(space, hasTransparency));
}

size_t ImageTile::ScratchBytes(const ColorSpace* space, const GRect& rect, bool hasTransparency) {
  return BytesOfPlanes(CountPlanes(space, hasTransparency), rect);
}

PixelImageTile::PixelImageTile(const ColorSpace* space, bool hasTransparency)
    : ImageTile(GRect(0, 0, 1, 1), space, 1) {
  bytes_.fill(255);
  LayOutPlanes(bytes_.data(), hasTransparency);
}

PixelImageTile::PixelImageTile(const SharedColor& color, const ColorSpace* space,
                               bool hasTransparency)
    : PixelImageTile(space, hasTransparency) {
  if (space) space->ColorToPixel(color, *this);
}

StScratchImageTile::StScratchImageTile(const GRect& bounds, const ColorSpace* space,
                                       bool hasTransparency)
    : ImageTile(bounds, space, bounds.Width()),
      buffer_(BytesOfPlanes(GetPlaneCount() + (hasTransparency ? 1 : 0), bounds)) {
  LayOutPlanes(buffer_.Data(), hasTransparency);
}

StScratchImageSubTile::StScratchImageSubTile(const GRect& rect, const ColorSpace* space,
                                             bool hasTransparency)
    : StScratchImageTile(space ? ScratchPieceFor(space, rect, hasTransparency) : GRect(), space,
                         hasTransparency) {}

// --- Filling

void ImageTile::FillIfPresent(uint8_t* plane, uint8_t value) {
  if (plane) kPixelRoutines.fillPlane(plane, Rows(), Columns(), rowBytes_, value);
}

void ImageTile::Fill(uint8_t color, uint8_t transparency) {
  for (uint8_t* plane : planes_) FillIfPresent(plane, color);
  FillAlpha(transparency);
}

void ImageTile::FillAlpha(uint8_t transparency) { FillIfPresent(transparency_, transparency); }

void ImageTile::FillPlane(uint8_t value, int colorIndex) {
  FillIfPresent(RequireColorPlane(colorIndex), value);
}

void ImageTile::FillSelectedPlanes(const PixelImageTile& pixel) {
  for (int i = kTransparencyIndex; i < planeCount_; ++i) {
    if (const uint8_t* value = pixel.GetPlane(i)) FillIfPresent(GetPlane(i), *value);
  }
}

void ImageTile::FillWithColor(const SharedColor& color, const MaskPlane* mask) {
  const PixelImageTile pixel(color, space_, /*hasTransparency=*/true);
  if (mask) {
    SetPlaneFromMask(*mask, kTransparencyIndex);
  } else {
    MakeOpaque();
  }
  for (int i = 0; i < planeCount_; ++i) FillIfPresent(planes_[i], *pixel.GetPlane(i));
}

void ImageTile::FillFromGrayMask(const MaskPlane& mask) {
  ForEachGrayPlane(
      space_, [&](int i) { MaskPlane(bounds_, RequireColorPlane(i), rowBytes_).CopyFrom(mask); },
      [&](int i, uint8_t value) { FillPlane(value, i); });
}

void ImageTile::FillFromGrayChannel(const TiledChannel& channel) {
  ForEachGrayPlane(
      space_,
      [&](int i) {
        channel.ReadPlane(bounds_, RequireColorPlane(i), rowBytes_, EdgeMode::kFill, 255);
      },
      [&](int i, uint8_t value) { FillPlane(value, i); });
}

// --- Moving planes

void ImageTile::CopyIfPresent(const uint8_t* source, ptrdiff_t sourceRowBytes, uint8_t* plane) {
  if (!source || !plane) return;
  kPixelRoutines.copyPlane(source, plane, Rows(), Columns(), sourceRowBytes, rowBytes_);
}

void ImageTile::CopyPixelsFrom(const ImageTile& source) {
  for (int i = kTransparencyIndex; i < planeCount_; ++i) {
    CopyIfPresent(source.GetPlane(i), source.rowBytes_, GetPlane(i));
  }
}

void ImageTile::CopyPlaneFrom(const ImageTile& source, int index) {
  if (index == kTransparencyIndex) {
    if (!HasTransparency() || !source.HasTransparency()) return;
  } else {
    RequireColorPlane(index);
    source.RequireColorPlane(index);
  }
  RequireSameSize(source.bounds_);
  CopyIfPresent(source.GetPlane(index), source.rowBytes_, GetPlane(index));
}

void ImageTile::SetPlaneFromMask(const MaskPlane& mask, int index) {
  uint8_t* plane = index == kTransparencyIndex ? transparency_ : RequireColorPlane(index);
  if (!plane) return;
  RequireSameSize(mask.GetBounds());
  if (mask.IsConstant()) {
    FillIfPresent(plane, mask.GetValue());
  } else {
    CopyIfPresent(mask.GetBaseKeepConstant(), mask.GetRowBytes(), plane);
  }
}

void ImageTile::GetPlaneAsMask(MaskPlane& mask, int index) const {
  const uint8_t* plane = index == kTransparencyIndex ? transparency_ : RequireColorPlane(index);
  if (!plane) return mask.SetConstant(255);
  uint8_t* base = mask.GetBase();
  if (!base) throw kInvalidChannel;
  kPixelRoutines.copyPlane(plane, base, Rows(), Columns(), rowBytes_, mask.GetRowBytes());
}

void ImageTile::WritePlaneTo(TiledChannel& channel, int index) const {
  const uint8_t* plane = index == kTransparencyIndex ? transparency_ : RequireColorPlane(index);
  if (plane) {
    channel.WritePlane(bounds_, plane, rowBytes_);
  } else {
    channel.FillRect(bounds_, 255);
  }
}

void ImageTile::CopyToNativeQuadTile(const GRect& rect, uint8_t* quads, ptrdiff_t rowBytes) const {
  if (!quads) throw "CopyNativeQuadTo: Invalid Native Quad Tile";
  space_->PlanesToInterleaved(*this, rect, quads, rowBytes);
}

void ImageTile::CopyFromNativeQuadTile(const GRect& rect, const uint8_t* quads,
                                       ptrdiff_t rowBytes) {
  if (!quads) throw "Invalid Native Quad Tile";
  space_->InterleavedToPlanes(rect, quads, rowBytes, *this);
}

}  // namespace gvf::Teluvar
