// Random image-map pieces for tests that hold a faster way of drawing them to Contains.

#pragma once

#include <memory>
#include <vector>

#include "tests/support/random.h"
#include "web/imagemaps/image_map_shapes.h"

namespace gvf {

// One to three pieces of one kind, their corners and vertices in `area`, right and bottom
// included: rectangles now and then the wrong way round, which hold nothing; polygons of up to
// `mostVertices`, now and then on the row or column of the vertex before, or on the vertex itself.
inline std::unique_ptr<CImageMapShapes> RandomImageMapPieces(Random& random, const GRect& area,
                                                             int32_t mostVertices) {
  const auto point = [&] {
    return GPoint{random.Int(area.left, area.right), random.Int(area.top, area.bottom)};
  };
  const int32_t pieces = random.Int(1, 3);
  switch (random.Int(0, 2)) {
    case 0: {
      auto rects = std::make_unique<CImageMapRectShapes>();
      for (int32_t i = 0; i < pieces; ++i) {
        const GRect corners(point().x, point().y, point().x, point().y);
        rects->Add(random.OneIn(4) ? corners : RectFromCorners(corners.TopLeft(), point()));
      }
      return rects;
    }
    case 1: {
      auto circles = std::make_unique<CImageMapCircleShapes>();
      for (int32_t i = 0; i < pieces; ++i) circles->Add(RectFromCorners(point(), point()));
      return circles;
    }
    default: {
      auto polygons = std::make_unique<CImageMapPolyShapes>();
      for (int32_t i = 0; i < pieces; ++i) {
        std::vector<GPoint> vertices;
        for (int32_t k = random.Int(0, mostVertices); k > 0; --k) {
          GPoint next = point();
          if (!vertices.empty() && random.OneIn(3)) next.y = vertices.back().y;
          if (!vertices.empty() && random.OneIn(4)) next.x = vertices.back().x;
          vertices.push_back(next);
        }
        polygons->Add(GPolygon(vertices));
      }
      return polygons;
    }
  }
}

}  // namespace gvf
