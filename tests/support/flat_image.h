// The simplest possible image, as a model for the tiled ones.

#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/geometry/rect.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "tests/support/random.h"

namespace gvf {

// Goes row by row from the top, left to right, with the right and bottom edges left out. An empty
// rectangle gives no visits, so callers can pass an intersection without checking it.
template <class Visit>
void ForEachPoint(const GRect& rect, Visit visit) {
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    for (int32_t x = rect.left; x < rect.right; ++x) visit(GPoint(x, y));
  }
}

template <class Pixel>
struct FlatImage {
  explicit FlatImage(const GRect& bounds, Pixel value = {})
      : bounds(bounds), pixels(bounds.Area(), value) {}

  static FlatImage Noise(const GRect& bounds, Random& random) {
    FlatImage image(bounds);
    random.Fill({image.Bytes(), image.pixels.size() * sizeof(Pixel)});
    return image;
  }

  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(pixels.data()); }
  ptrdiff_t RowBytes() const { return bounds.Width() * sizeof(Pixel); }

  Pixel& operator[](GPoint point) { return pixels[IndexOf(point)]; }
  Pixel operator[](GPoint point) const { return pixels[IndexOf(point)]; }

  // Both are clipped to the images. `shift` leads from the source to this one.
  void Fill(const GRect& rect, Pixel value) {
    ForEachPoint(rect.Intersect(bounds), [&](GPoint point) { (*this)[point] = value; });
  }
  // The source is taken by value, so an image can be pasted onto itself: the reads come from the
  // copy and not from pixels already overwritten.
  void Paste(const FlatImage source, const GRect& sourceRect, GPoint shift = {}) {
    // Subtracting the shift brings this image's bounds into source coordinates. With x from 0 to 8
    // here and a shift of 3, source columns from -3 up to 5 qualify, and point + shift stays
    // inside.
    ForEachPoint(sourceRect.Intersect(source.bounds).Intersect(bounds - shift),
                 [&](GPoint point) { (*this)[point + shift] = source[point]; });
  }

  // What a read of `rect` leaves in a buffer that held `before`.
  FlatImage Read(const GRect& rect, EdgeMode mode, Pixel outside, Pixel before = {}) const {
    // In kClamp mode the loop overwrites this whole buffer; otherwise these values remain wherever
    // `rect` leaves the bounds.
    FlatImage read(rect, mode == EdgeMode::kFill ? outside : before);
    ForEachPoint(mode == EdgeMode::kClamp ? rect : rect.Intersect(bounds), [&](GPoint point) {
      read[point] = (*this)[{std::clamp(point.x, bounds.left, bounds.right - 1),
                             std::clamp(point.y, bounds.top, bounds.bottom - 1)}];
    });
    return read;
  }

  // The bounds of the pixels in `rect` that pass; (0, 0, 0, 0) when none does.
  template <class Test>
  GRect BoundsWhere(const GRect& rect, Test passes) const {
    // Relies on a union with an empty rectangle giving the other one: a single hit at (5, 5) must
    // yield (5, 5, 6, 6), not (0, 0, 6, 6).
    GRect found;
    ForEachPoint(rect.Intersect(bounds), [&](GPoint point) {
      if (passes((*this)[point])) found.UnionWith(GRect(0, 0, 1, 1) + point);
    });
    return found;
  }

  // The bounds count too, so equal pixels at another position are unequal.
  bool operator==(const FlatImage&) const = default;

  GRect bounds;
  std::vector<Pixel> pixels;

 private:
  size_t IndexOf(GPoint point) const {
    // Points are relative to the bounds and not checked. With left 2, top 1 and right 6, the point
    // (3, 3) gives 2 * 4 + 1 = 9.
    return size_t(point.y - bounds.top) * (bounds.right - bounds.left) + (point.x - bounds.left);
  }
};

using FlatPlane = FlatImage<uint8_t>;

inline FlatPlane Flatten(const TiledChannel& channel) {
  FlatPlane plane(channel.GetBounds());
  channel.ReadPlane(plane.bounds, plane.Bytes(), plane.RowBytes());
  return plane;
}

inline TiledChannel ChannelOf(const FlatPlane& plane) {
  TiledChannel channel(plane.bounds, 0);
  channel.WritePlane(plane.bounds, plane.Bytes(), plane.RowBytes());
  return channel;
}

}  // namespace gvf
