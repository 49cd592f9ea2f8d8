// Layers with a shape and effects, for tests that render them.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tests/support/documents.h"
#include "tests/support/effect_settings.h"

namespace gvf {

// With an anti-aliased edge. The centre is a corner between pixels.
inline FlatPlane Disc(GPoint center, int32_t radius) {
  FlatPlane disc((GRect() + center).GrownBy(radius + 1));
  ForEachPoint(disc.bounds, [&](GPoint point) {
    const double distance = std::hypot(point.x + 0.5 - center.x, point.y + 0.5 - center.y);
    disc[point] = static_cast<uint8_t>(255 * std::clamp(radius + 0.5 - distance, 0.0, 1.0));
  });
  return disc;
}

// Overlapping discs with some holes, cut off at the bounds.
inline FlatPlane Blobs(const GRect& bounds, int32_t radius) {
  FlatPlane blobs(bounds);
  Random random(5);
  for (int64_t count = bounds.Area() / (radius * radius * 3); count > 0; --count) {
    const GPoint place(random.Int(0, bounds.Width()), random.Int(0, bounds.Height()));
    const FlatPlane disc = Disc(bounds.TopLeft() + place, random.Int(2, radius));
    ForEachPoint(disc.bounds & bounds,
                 [&](GPoint point) { blobs[point] = std::max(blobs[point], disc[point]); });
  }
  return blobs;
}

// Mid gray, with `shape` as its transparency.
inline Teluvar::PixelLayer& AddShapeLayer(CImage& image, const FlatPlane& shape,
                                          const CLayerFX& effects = {}) {
  Teluvar::PixelLayer& layer = AddPixelLayer(image, shape.bounds, 128);
  layer.WriteTileRect(shape.bounds, kTransparencyIndex, shape.Bytes(), shape.RowBytes(), 1);
  layer.SetEffects(effects);
  return layer;
}

// Dark and light squares of four pixels.
inline Teluvar::GVPatternRef CheckerPattern() {
  Teluvar::ImageTileArray pixels(GRect(0, 0, 8, 8), Teluvar::RGBColorSpace::Instance(), 230, 255,
                                 false);
  pixels.FillRect({0, 0, 4, 4}, 40, 255);
  pixels.FillRect({4, 4, 8, 8}, 40, 255);
  const auto pattern = Quellmark::MakeRef<Teluvar::GVPattern>();
  pattern->SetTiles(pixels);
  return pattern;
}

// A channel's pixels over `rect`, with 0 outside its bounds.
inline FlatPlane PlaneOver(const GRect& rect, const TiledChannel& channel) {
  FlatPlane plane(rect);
  channel.ReadPlane(rect, plane.Bytes(), plane.RowBytes());
  return plane;
}

}  // namespace gvf
