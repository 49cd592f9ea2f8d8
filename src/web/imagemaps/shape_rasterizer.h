// Draws the fitted polygons and ellipses of an image map into an 8-bit channel, so that their
// area can join the selection. Pixels are sampled at their centres.

#pragma once

#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf {

class GPolygon;
class TiledChannel;

// One edge of the polygon filler's active list.
struct ActiveEdge {
  double x = 0;      // Where the edge crosses the current scanline's centre.
  double slope = 0;  // Change of x per scanline.
  int32_t edgeIndex = 0;
  int32_t direction = 1;  // +1 running downward, -1 upward.
};

// Fills the polygon with 255 for covered pixels, limited to `rect` (exclusive right and bottom).
// Rows of the rectangle that the polygon spans are written across its whole width. With
// `subsample`, each pixel takes sx by sy samples and their share of 255.
void ScanConvertPolygon(const GPolygon& polygon, const GRect& rect, TiledChannel& channel,
                        bool subsample, bool evenOdd, int32_t sx, int32_t sy);

// The ellipse inscribed in the rectangle, which must have width and height; without `smooth`
// every pixel is 0 or 255.
void RasterizeEllipse(const GRect& rect, TiledChannel& channel, bool smooth);

// Writes the first run of non-zero bytes of the row's right - left bytes, where it lies.
void WriteRowRun(int32_t y, int32_t left, int32_t right, const uint8_t* row, TiledChannel& channel);
// Writes pixels left to right, inclusive, of row y from a row that starts at the channel's left.
void WriteRowSpan(int32_t y, int32_t left, int32_t right, const uint8_t* row,
                  TiledChannel& channel);

}  // namespace gvf
