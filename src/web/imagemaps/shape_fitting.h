// Fits shapes to the regions of a work mask: each region's bounding rectangle, the smallest
// circle around its outline, or its outline as a polygon thinned out under a tolerance. Regions
// are met row by row and erased once handled; the mask given is never changed.

#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "foundation/geometry/rect.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "web/imagemaps/image_map_shapes.h"

namespace gvf {

// Outlines longer than this are cut off.
inline constexpr int32_t kMaxFittedPolygonPoints = 32768;

struct FitCircle {
  double radius = 0;
  double x = 0;
  double y = 0;

  // On the circle counts as inside.
  bool IsInCircle(GPoint p) const;
};

std::vector<GRect> FitRectangles(const TiledChannel& mask, const GRect& scan);
std::vector<GEllipse> FitCircles(const TiledChannel& mask, const GRect& scan);
std::vector<GPolygon> FitPolygons(const TiledChannel& mask, const GRect& scan, float quality);

// The circle through the three points, or the largest double for collinear ones.
FitCircle Circumcircle(GPoint a, GPoint b, GPoint c);
FitCircle DiameterCircle(GPoint a, GPoint b);
// The smallest circle that holds the three points.
FitCircle CircleOfThree(GPoint a, GPoint b, GPoint c);
// The square around the smallest circle that holds the points (at least one), which are put in
// random order first.
GRect MinimumEnclosingCircle(std::vector<GPoint> points, std::minstd_rand& random);

// Drops the points that lie within the tolerance of the chords between those kept. Polygons of
// ten points or fewer, and those that would keep fewer than three, stay as they are.
void SimplifyPolygon(GPolygon& polygon, double tolerance);
// The distance from p to its foot on the line through a and c, the foot rounded to a pixel.
double ChordDistance(GPoint p, GPoint a, GPoint c);

}  // namespace gvf
