#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pixels/storage/grid/tile_entry.h"
#include "pixels/storage/quad/native_quad_tile_buffer.h"

namespace gvf {

inline constexpr NativeQuad kTransparentWhite = NativeQuad::FromRGB(255, 255, 255, 0);

// The tiles that copies of a buffer share, and what is known about their alpha. Rectangles count
// from the buffer's top-left corner. A fact that is absent is found again when it is asked for.
struct NativeQuadTileBuffer::Rep {
  // The kinds of pixel whose bounds are cached.
  enum Coverage { kVisible, kHalfOpaque, kCoverageCount };

  Rep(GPoint size, NativeQuad value);

  void NoteAlphaWritten(const GRect& rect);
  void NoteAlphaFilled(const GRect& rect, uint8_t alpha);
  void ForgetAlpha();

  GRect GetBounds(Coverage coverage);
  bool IsFullyTransparent();
  bool IsAlphaAtMostIn(const GRect& rect, uint8_t level) const;

  GRect extent;
  std::vector<NativeQuadTileEntry> tiles;
  std::array<std::optional<GRect>, kCoverageCount> bounds;
  std::optional<bool> isFullyTransparent;
};

}  // namespace gvf
