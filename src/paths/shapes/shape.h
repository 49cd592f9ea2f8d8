#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/double_rect.h"
#include "foundation/geometry/rect.h"
#include "foundation/geometry/rect_mapping.h"

namespace gvf {

class TiledChannel;

// An outline that can turn itself into 8-bit coverage: 0 outside, 255 inside. An inverted shape
// covers everything beyond its bounds. Rendering never changes a shape; it reports progress, and
// may throw for a cancel or for want of scratch memory.
class GVShape {
 public:
  virtual ~GVShape() = default;

  // The caller presets `bounds` to DoubleRect::Empty().
  virtual void GetBounds(DoubleRect& bounds, bool& inverted) const = 0;

  // The bounds, rounded outward to whole pixels.
  void GetIntegerBounds(VRect& bounds, bool& inverted) const;
  void GetMappedBounds(const RectMapping& mapping, VRect& bounds, bool& inverted) const;
  VRect& GetMappedOutsetBounds(const RectMapping& mapping, VRect& bounds) const;

  // Grows `rect` by the distance that soft edges can reach, and answers it.
  virtual VRect& OutsetForAntiAlias(VRect& rect) const;

  // Writes every pixel of `area`, whose top-left one is at `base`. `mapping` takes the shape's
  // coordinates to those of `area`; RectMapping() leaves them as they are.
  void RenderBuffer(uint8_t* base, const VRect& area, ptrdiff_t rowBytes,
                    const RectMapping& mapping, bool antiAlias) const;

  // Writes every pixel of the channel.
  void RenderChannel(TiledChannel& channel, bool antiAlias) const;

  // What the two above ask of a shape, for the part of their target that lies inside
  // `shapeBounds`, the shape's integer bounds in the target's coordinates. It is never empty.
  virtual void RenderInto(TiledChannel& channel, const VRect& area, const VRect& shapeBounds,
                          bool antiAlias) const;
  virtual void RenderBand(uint8_t* band, const VRect& bandRect, ptrdiff_t rowBytes,
                          const RectMapping& mapping, const VRect& shapeBounds,
                          bool antiAlias) const;
};

}  // namespace gvf
