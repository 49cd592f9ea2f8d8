#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "foundation/geometry/rect.h"
#include "foundation/memory/auto_ref.h"
#include "pixels/storage/grid/edge_mode.h"
#include "pixels/storage/grid/tile_processors.h"

namespace gvf {

class LProgressScope;
class MaskPlane;
class SReadStream;
class SWriteStream;
struct TilePiece;

namespace Teluvar {
class ColorSpace;
}

// One 8-bit channel of any size, held in tiles of 128 by 128 on a grid that is anchored at its
// top-left corner.
//
// It is a cheap value: copies share their store, and a write copies only the tiles it touches. A
// channel or tile of one value holds no pixels. Writes are clipped to the bounds; reads treat the
// outside by an EdgeMode, with `outside` as the value for kFill.
//
// A buffer is given by the byte of its rectangle's top-left pixel, the distance between its rows,
// and perhaps the distance between its pixels (`stride`).
class TiledChannel {
 public:
  class Rep;

  TiledChannel();
  // An inverted rectangle is empty. Throws std::bad_alloc for one that is too large to index.
  TiledChannel(const GRect& bounds, uint8_t value);
  // There is no moving, so that there is always a store.
  TiledChannel(const TiledChannel&) = default;
  TiledChannel& operator=(const TiledChannel&) = default;

  // --- Geometry and sharing

  const GRect& GetBounds() const { return bounds_; }
  GPoint GetOrigin() const { return {bounds_.left, bounds_.top}; }
  bool IsEmpty() const { return bounds_.IsEmpty(); }
  static GPoint GetTileSize();

  // The pixels move with the bounds.
  void MoveTo(GPoint origin);
  // The pixels stay where they are; new area is 0.
  void SetBounds(const GRect& bounds);

  // `rect` widened to the tile grid.
  GRect TileAlignedRect(const GRect& rect) const;
  GRect GetTileAlignedBounds() const { return TileAlignedRect(bounds_); }

  bool SharesRep(const TiledChannel& other) const { return rep_ == other.rep_; }
  // Gives this channel a store of its own. Every write does so by itself.
  void MakeUnique();

  // --- Reading

  // Answers the value when the whole rectangle is known to hold just one. Written tiles are not
  // searched for that.
  std::optional<uint8_t> ReadPixels(const GRect& rect, uint8_t* destination, ptrdiff_t rowBytes,
                                    ptrdiff_t stride, EdgeMode mode = EdgeMode::kFill,
                                    uint8_t outside = 0) const;
  // ReadPixels, answering only whether there is such a value.
  bool ReadPixelsStrided(const GRect& rect, uint8_t* destination, ptrdiff_t rowBytes,
                         ptrdiff_t stride, EdgeMode mode = EdgeMode::kFill,
                         uint8_t outside = 0) const {
    return ReadPixels(rect, destination, rowBytes, stride, mode, outside).has_value();
  }
  bool ReadPlane(const GRect& rect, uint8_t* destination, ptrdiff_t rowBytes,
                 EdgeMode mode = EdgeMode::kFill, uint8_t outside = 0) const {
    return ReadPixelsStrided(rect, destination, rowBytes, 1, mode, outside);
  }
  // Reads the mask's rectangle into its memory, and marks it constant if there is such a value.
  void ReadIntoMask(MaskPlane& mask, EdgeMode mode = EdgeMode::kFill, uint8_t outside = 0) const;
  // Beyond the bounds kLeave answers `outside`, like kFill.
  uint8_t GetPixel(GPoint point, EdgeMode mode = EdgeMode::kFill, uint8_t outside = 0) const;

  // --- Writing

  void SetPixel(GPoint point, uint8_t value);
  void WritePixels(const GRect& rect, const uint8_t* source, ptrdiff_t rowBytes, ptrdiff_t stride);
  void WritePlane(const GRect& rect, const uint8_t* source, ptrdiff_t rowBytes) {
    WritePixels(rect, source, rowBytes, 1);
  }
  void WriteMask(const MaskPlane& mask);
  // Tiles that are covered completely give up their pixels.
  void FillRect(const GRect& rect, uint8_t value);
  // The rectangles have the same size, and are clipped together to their channels. Whole tiles are
  // shared where the grids line up. `source` may be this channel.
  void CopyRect(const TiledChannel& source, const GRect& sourceRect, const GRect& destinationRect);

  // Hand `processor` the part of `rect` inside the bounds, tile by tile. The first makes every
  // tile that it reaches a private, written one.
  void ProcessTiles(const GRect& rect, Teluvar::ChannelTileProcessor& processor,
                    LProgressScope& progress);
  void ProcessTilesConst(const GRect& rect, Teluvar::ChannelConstTileProcessor& processor,
                         LProgressScope& progress) const;

  // --- Queries. What they find out is kept in the store, for all who share it.

  // The one value of `rect`, if it is known to have one. Without `scanPages` a written tile counts
  // as varied. A constant channel answers its value even outside its bounds, any other 0 for a
  // rectangle wholly outside; a channel known to be varied answers nothing for any rectangle.
  std::optional<uint8_t> IsConstantIn(const GRect& rect, bool scanPages = true) const;
  bool IsAllZeroIn(const GRect& rect) const { return IsConstantIn(rect) == 0; }
  bool IsAllOpaqueIn(const GRect& rect) const { return IsConstantIn(rect) == 255; }

  // Rectangles that contain every pixel above 0, or above 127; (0, 0, 0, 0) when there is none.
  // They are exact when freshly scanned, but may stay larger after a write inside them.
  GRect GetNonZeroBounds() const;
  GRect GetBoundsAboveHalf() const;
  // The same for any level. Other levels than those two are scanned afresh each time.
  GRect GetBoundsAbove(uint8_t threshold) const;
  // The bounds of the pixels in `rect` that differ from `background`.
  GRect GetNonZeroBoundsIn(const GRect& rect, uint8_t background = 0) const;

  // Whether both channels cover `rect` and agree there, except where `mask` is 0.
  bool EqualIn(const TiledChannel& other, const GRect& rect,
               const TiledChannel* mask = nullptr) const;
  bool operator==(const TiledChannel& other) const;

  // --- The stored form, as part of a tile array's

  void WriteRows(SWriteStream& stream) const;
  // The stored bounds and depth must be those given, and the rows must end by the stream position
  // `end`. Deep samples are narrowed to 8 bits.
  void ReadRows(SReadStream& stream, const GRect& bounds, int depth, int64_t end);

 private:
  friend class StLentPixels;
  friend GRect FindChannelBoundsNotEqual(const TiledChannel&, uint8_t);
  friend void RunImageTileProcessor(std::span<TiledChannel>, const Teluvar::ColorSpace&,
                                    const GRect&, Teluvar::ImageTileProcessor&, LProgressScope&);
  friend void RunConstImageTileProcessor(std::span<const TiledChannel>, const Teluvar::ColorSpace&,
                                         const GRect&, Teluvar::ConstImageTileProcessor&,
                                         LProgressScope&);

  // `rect` is inside the bounds and not empty.
  std::optional<uint8_t> ReadInside(const GRect& rect, uint8_t* destination, ptrdiff_t rowBytes,
                                    ptrdiff_t stride) const;
  void ReadOutsideBounds(const GRect& rect, uint8_t* destination, ptrdiff_t rowBytes,
                         ptrdiff_t stride, EdgeMode mode, uint8_t outside) const;
  void CopyTiles(const TiledChannel& source, const GRect& sourceRect, GPoint shift);
  bool PieceEquals(const TiledChannel& other, const TilePiece& piece,
                   const TiledChannel* mask) const;
  // The part of `rect` inside the bounds, in the coordinates of the store.
  GRect ToStore(const GRect& rect) const;

  Quellmark::auto_ref<Rep> rep_;
  GRect bounds_;
};

// Hand `processor` the part of `rect` inside `channels` as image tiles over the stored pixels. The
// channels have the same bounds: one for each colour of `space`, then perhaps the transparency.
// Nothing happens for a space without colours.
void RunImageTileProcessor(std::span<TiledChannel> channels, const Teluvar::ColorSpace& space,
                           const GRect& rect, Teluvar::ImageTileProcessor& processor,
                           LProgressScope& progress);
void RunConstImageTileProcessor(std::span<const TiledChannel> channels,
                                const Teluvar::ColorSpace& space, const GRect& rect,
                                Teluvar::ConstImageTileProcessor& processor,
                                LProgressScope& progress);

}  // namespace gvf
