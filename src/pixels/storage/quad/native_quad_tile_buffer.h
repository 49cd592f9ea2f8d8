#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/geometry/rect.h"
#include "foundation/memory/auto_ref.h"
#include "pixels/routines/native_quad.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/storage/grid/edge_mode.h"
#include "pixels/storage/grid/tile_processors.h"

namespace gvf {

// An image of four-byte pixels in tiles of 128 by 128: the counterpart of TiledChannel, with the
// same sharing, clipping and edge modes.
class NativeQuadTileBuffer {
 public:
  NativeQuadTileBuffer();
  NativeQuadTileBuffer(const GRect& bounds, NativeQuad value);
  // There is no moving, so that there is always a store.
  NativeQuadTileBuffer(const NativeQuadTileBuffer&) = default;
  NativeQuadTileBuffer& operator=(const NativeQuadTileBuffer&) = default;

  // --- Geometry and sharing

  const GRect& GetBounds() const { return bounds_; }
  bool IsEmpty() const { return bounds_.IsEmpty(); }
  static GPoint GetTileSize() { return TiledChannel::GetTileSize(); }
  void MoveTo(GPoint origin);
  GRect TileAlignedRect(const GRect& rect) const;
  bool SharesRep(const NativeQuadTileBuffer& other) const { return rep_ == other.rep_; }
  void MakeUnique();

  // --- Whole pixels

  // Beyond the bounds kLeave answers `outside`, like kFill.
  NativeQuad GetPixel(GPoint point, EdgeMode mode = EdgeMode::kFill, NativeQuad outside = {}) const;
  void ReadPixels(const GRect& rect, uint8_t* quads, ptrdiff_t rowBytes,
                  EdgeMode mode = EdgeMode::kFill, NativeQuad outside = {}) const;

  void SetPixel(GPoint point, NativeQuad value);
  void WritePixels(const GRect& rect, const uint8_t* quads, ptrdiff_t rowBytes);
  void FillRect(const GRect& rect, NativeQuad value);
  // `destination` is where the top-left corner of `sourceRect` goes.
  void CopyRect(const NativeQuadTileBuffer& source, const GRect& sourceRect, GPoint destination,
                LProgressScope& progress);

  void ProcessTiles(const GRect& rect, Teluvar::NativeQuadTileProcessor& processor,
                    LProgressScope& progress);
  void ProcessTilesConst(const GRect& rect, Teluvar::NativeQuadTileSink& processor,
                         LProgressScope& progress) const;

  // --- Single channels, numbered as for NativeQuadChannelByte

  void ReadChannel(const GRect& rect, uint8_t* destination, int channel, ptrdiff_t rowBytes,
                   ptrdiff_t stride, EdgeMode mode = EdgeMode::kFill, uint8_t outside = 0) const;
  void WriteChannel(const GRect& rect, const uint8_t* source, int channel, ptrdiff_t rowBytes,
                    ptrdiff_t stride);

  TiledChannel ExtractChannel(int channel) const;
  // Where `source` does not reach, the channel becomes 0.
  void WriteChannelFrom(const TiledChannel& source, int channel);
  void FillFromIndexedChannel(const TiledChannel& indices, std::span<const NativeQuad, 256> palette,
                              const GRect& sourceRect, GPoint destination,
                              LProgressScope& progress);
  void FillFromGrayChannel(const TiledChannel& gray, const GRect& sourceRect, GPoint destination,
                           LProgressScope& progress);

  // --- Alpha. The answers are exact, and kept until a write may have changed them.

  // The bounds of the pixels whose alpha is above 0, or above 127.
  GRect GetVisibleBounds() const;
  GRect GetHalfOpaqueBounds() const;
  bool IsFullyTransparent() const;
  bool IsAlphaAtMostIn(const GRect& rect, uint8_t level) const;
  // Shrinks the buffer to its visible bounds and answers them.
  GRect TrimToVisible();

  // The same bounds and the same pixels.
  bool operator==(const NativeQuadTileBuffer& other) const;

  // --- The stored form

  void Write(SWriteStream& stream) const;
  // A failure leaves the buffer as it was.
  void Read(SReadStream& stream);

 private:
  struct Rep;

  Quellmark::auto_ref<Rep> rep_;
  GRect bounds_;
};

}  // namespace gvf
