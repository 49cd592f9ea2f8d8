#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/blend_mode.h"
#include "foundation/bytes/channel_bit_set.h"
#include "foundation/geometry/rect.h"
#include "foundation/memory/scratch_buffer.h"
#include "pixels/storage/tile/color_space.h"
#include "pixels/storage/tile/mask_plane.h"
#include "pixels/storage/tile/scratch_piece.h"

namespace gvf {

class LProgressScope;
class SharedColor;
class TiledChannel;

// The index of the transparency among the planes of a tile or the channels of an array.
inline constexpr int kTransparencyIndex = -1;

// Misuse of tiles and tile arrays throws one of these as a bare `const char*`.
inline constexpr const char* kInvalidChannel = "Invalid Channel";
inline constexpr const char* kMaskDoesNotCoverRect = "Mask doesn't cover rect";

namespace Teluvar {

class ImageTile;
class PixelImageTile;

// Something that can supply any rectangle of an image.
class ImageTileSource {
 public:
  // Fills `tile` with the pixels under its bounds.
  virtual void GetTile(ImageTile& tile) = 0;
  virtual GRect GetBounds() const = 0;

 protected:
  ~ImageTileSource() = default;
};

// A rectangle of pixels in separate 8-bit planes: one for each colour channel of its space, and
// perhaps one for transparency (0 clear, 255 opaque). All planes have the same row bytes.
//
// A tile is a view, and copying it copies pointers. Other tiles and masks that an operation takes
// have the size of this one and are matched by their top-left corners. What concerns the
// transparency is skipped for a tile that has none, unless stated otherwise.
class ImageTile {
 public:
  static constexpr int kMaxColorPlanes = 4;

  // Over separate planes: the colour planes in order, then the transparency if there is one.
  ImageTile(const GRect& bounds, const ColorSpace* space, bool hasTransparency,
            std::span<uint8_t* const> planes, ptrdiff_t rowBytes);
  // Over one buffer in which the planes follow each other at a distance of the area of `bounds`.
  // A null buffer gives null planes and no transparency.
  ImageTile(const GRect& bounds, const ColorSpace* space, bool hasTransparency, uint8_t* buffer,
            ptrdiff_t rowBytes);
  // The part of `parent` under `rect`, which lies inside it.
  ImageTile(const ImageTile& parent, const GRect& rect);
  ImageTile(const ImageTile& other, bool keepTransparency);

  ImageTile(const ImageTile&) = default;
  ImageTile& operator=(const ImageTile&) = default;
  virtual ~ImageTile() = default;

  const GRect& GetBounds() const { return bounds_; }
  const ColorSpace* GetColorSpace() const { return space_; }
  // The number of colour planes.
  int GetPlaneCount() const { return planeCount_; }
  ptrdiff_t GetRowBytes() const { return rowBytes_; }
  bool HasTransparency() const { return transparency_ != nullptr; }

  // The top-left pixel of a plane; null for a plane that the tile does not have.
  uint8_t* GetTransparency() const { return transparency_; }
  uint8_t* GetPlane(int index) const {
    if (index == kTransparencyIndex) return transparency_;
    return index >= 0 && index < planeCount_ ? planes_[index] : nullptr;
  }

  // Lays a tile over one buffer out afresh for `bounds`, which must fit in that buffer.
  void SetBounds(const GRect& bounds);
  void SetToSubTile(const ImageTile& parent, const GRect& rect);

  // --- Scratch pieces

  // The first piece of the bounds, cut as for one plane.
  GRect GetScratchPiece() const;
  // The first piece of `rect` of which all planes fit one scratch block.
  static GRect ScratchPieceFor(const ColorSpace* space, const GRect& rect, bool hasTransparency);
  static size_t ScratchBytes(const ColorSpace* space, const GRect& rect, bool hasTransparency);

  // --- Filling

  void Fill(uint8_t color, uint8_t transparency);
  void FillTransparent() { Fill(255, 0); }
  void FillAlpha(uint8_t transparency);
  void MakeOpaque() { FillAlpha(255); }
  void FillPlane(uint8_t value, int colorIndex);
  // Fills each plane that both tiles have with the byte of `pixel`.
  void FillSelectedPlanes(const PixelImageTile& pixel);
  // The transparency becomes `mask`, or opaque without one.
  void FillWithColor(const SharedColor& color, const MaskPlane* mask = nullptr);
  // Show a gray plane in this tile's space. Outside `channel` is white; the transparency stays.
  void FillFromGrayMask(const MaskPlane& mask);
  void FillFromGrayChannel(const TiledChannel& channel);

  // --- Moving planes. A colour plane that is missing throws kInvalidChannel.

  // Every colour plane, and the transparency when both tiles have it.
  void CopyPixelsFrom(const ImageTile& source);
  // These two throw kMaskDoesNotCoverRect when the sizes differ.
  void CopyPlaneFrom(const ImageTile& source, int index);
  void SetPlaneFromMask(const MaskPlane& mask, int index);
  // These two give 255 for a missing transparency.
  void GetPlaneAsMask(MaskPlane& mask, int index) const;
  void WritePlaneTo(TiledChannel& channel, int index) const;
  // Copies the colour planes in the set. When both tiles have transparency, this one takes
  // the greater of the two, and each plane is matted by how far its own tile's falls short of it.
  void CopyPlanesInMask(const ImageTile& source, ChannelBitSet planes);

  // Convert `rect` to or from pixels of four bytes, as far as the space can.
  void CopyToNativeQuadTile(const GRect& rect, uint8_t* quads, ptrdiff_t rowBytes) const;
  void CopyFromNativeQuadTile(const GRect& rect, const uint8_t* quads, ptrdiff_t rowBytes);

  // --- Transparency

  // A tile without transparency counts as 255 throughout.
  bool IsAlphaConstant(uint8_t value) const;
  void ScaleAlpha(uint8_t opacity);
  void MultiplyAlphaByMask(const MaskPlane& mask);
  // Transparency at or below `level` becomes 0.
  void ThresholdAlpha(uint8_t level);

  // These three leave the tile opaque. The first lays the colours over a matte, the second undoes
  // that, and the third lays them over a checkerboard; `cellSize` is a power of two.
  void FlattenAlpha(MatteKind matte);
  void RemoveMatte(MatteKind matte);
  void FlattenOnCheckerboard(const SharedColor& first, const SharedColor& second, int cellSize);

  // Raises the transparency to that of `other` wherever that is greater; both tiles must have one.
  // Each weight receives its tile's former share of the result.
  struct TransparencyMerge {
    bool ownIsWeighted;    // Some own weight is below 255.
    bool otherIsWeighted;  // Some other weight is.
  };
  TransparencyMerge MergeTransparency(const ImageTile& other, MaskPlane& ownWeight,
                                      MaskPlane& otherWeight);

  // --- Blending. These use the mask as working memory: it holds no coverage afterwards.

  // Only kMaskedCopy looks at the source's transparency; for other modes the caller folds it into
  // the mask. A mode that has no routine only paints where this tile is not opaque.
  void BlendTile(const ImageTile& source, MaskPlane& mask, BlendMode mode);
  void BlendColor(const SharedColor& color, MaskPlane& mask, BlendMode mode);
  // Moves colour and transparency toward those of `source` in proportion to the mask.
  void CopyUnderMask(const ImageTile& source, MaskPlane& mask);

  // Reduce `mask` by a blending range: a weight for each value of one plane, or of the luminance.
  // Unless `ignoreTransparency`, the range acts in proportion to this tile's transparency, and the
  // range of one plane then does nothing for a tile that has none.
  void ChannelBlendRangeMask(MaskPlane& mask, const ByteTable& curve, bool ignoreTransparency,
                             int colorIndex) const;
  void GrayBlendRangeMask(MaskPlane& mask, const ByteTable& curve, bool ignoreTransparency) const;

  // --- Mapping the colour planes

  // Inverts the pixels whose mask is not 0.
  void InvertUnderMask(MaskPlane& mask);
  // Plane p becomes plane p of `source` through table p.
  void ApplyChannelTables(const ImageTile& source, std::span<const ByteTable> tables);
  // Plane p becomes `gray` through table p. Of 16-bit samples the high byte counts; a depth other
  // than 8 or 16 does nothing.
  void ApplyPlaneTables(std::span<const ByteTable> tables, const void* gray, int depth,
                        ptrdiff_t grayRowBytes);
  void ApplyGradientMap(const ImageTile& source, const GradientMapRamps& ramps, bool dither);

  // Counts the pixels that are not fully transparent: in 256 counters for each colour plane, and
  // once each in `pixelCount`. Adds to what these hold.
  void Histogram(std::span<uint32_t> counters, uint64_t& pixelCount) const;

  // --- Nearest-neighbour sampling. Each source row that is needed is asked for once.

  // Stretches `sourceRect` over this tile, corner pixel on corner pixel.
  void ResampleFrom(const GRect& sourceRect, ImageTileSource& source, LProgressScope& progress);
  // Takes this tile's bounds as a window on the source magnified by the scales.
  void ScaleFrom(double xScale, double yScale, ImageTileSource& source, LProgressScope& progress);

 protected:
  // A tile without memory yet, for the classes that bring their own.
  ImageTile(const GRect& bounds, const ColorSpace* space, ptrdiff_t rowBytes);
  void LayOutPlanes(uint8_t* buffer, bool hasTransparency);

 private:
  int32_t Rows() const { return bounds_.Height(); }
  int32_t Columns() const { return bounds_.Width(); }

  uint8_t* RequireColorPlane(int index) const;
  void RequireSameSize(const GRect& other) const;
  void FillIfPresent(uint8_t* plane, uint8_t value);
  void CopyIfPresent(const uint8_t* source, ptrdiff_t sourceRowBytes, uint8_t* plane);

  GRect bounds_;
  const ColorSpace* space_;
  int planeCount_;
  ptrdiff_t rowBytes_;
  uint8_t* transparency_ = nullptr;
  std::array<uint8_t*, kMaxColorPlanes> planes_{};
};

// One colour as the bytes of a space: a tile over (0, 0, 1, 1) that holds its own pixel.
class PixelImageTile : public ImageTile {
 public:
  // Every byte is 255.
  explicit PixelImageTile(const ColorSpace* space, bool hasTransparency = true);
  // The pixel is opaque.
  PixelImageTile(const SharedColor& color, const ColorSpace* space, bool hasTransparency = true);

  PixelImageTile(const PixelImageTile&) = delete;
  PixelImageTile& operator=(const PixelImageTile&) = delete;

  // The bytes of the colour planes.
  std::span<uint8_t> GetColorBytes() { return std::span(bytes_).first(GetPlaneCount()); }
  std::span<const uint8_t> GetColorBytes() const {
    return std::span(bytes_).first(GetPlaneCount());
  }

 private:
  std::array<uint8_t, kMaxColorPlanes + 1> bytes_;
};

// A tile over scratch memory of its own, whose bytes start out undefined. Like every scratch
// buffer it must end in the reverse order of construction.
class StScratchImageTile : public ImageTile {
 public:
  StScratchImageTile(const GRect& bounds, const ColorSpace* space, bool hasTransparency);

 private:
  StScratchBuffer buffer_;
};

// A scratch tile over only the first scratch piece of `rect`; SetBounds moves it to the others.
class StScratchImageSubTile : public StScratchImageTile {
 public:
  StScratchImageSubTile(const GRect& rect, const ColorSpace* space, bool hasTransparency);
};

}  // namespace Teluvar
}  // namespace gvf
