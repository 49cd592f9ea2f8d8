#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "paths/planar_map/base/growable_vector.h"
#include "paths/planar_map/exact/polyline_value.h"

// Every place where two monotone polylines meet, in exact fractions.
namespace gvf::planar {

// A monotone stretch of a polyline, from its point `first` to its point `last`.
struct MonotonePiece {
  int32_t SegmentCount() const { return last - first; }
  Polyline Points() const { return {points, static_cast<size_t>(last - first + 1)}; }

  // Indices count from the start of the whole polyline.
  GPoint At(int32_t index) const { return points[index - first]; }
  MonotonePiece Part(int32_t from, int32_t to) const { return {points + (from - first), from, to}; }

  const GPoint* points = nullptr;  // Point `first`, and those after it.
  int32_t first = 0;
  int32_t last = 0;
};

// One point, as a position on either polyline.
struct Intersection {
  PolylineValue onFirst;
  PolylineValue onSecond;
};

// In the order of the first polyline. A stretch along which both run is listed as its two ends.
using IntersectionList = Vector<Intersection>;

// Adds the meetings of two pieces to `list`. Returns its new length.
int32_t kplint(MonotonePiece first, MonotonePiece second, IntersectionList& list);

// Intersects the first segments of two pieces. Returns the number of entries written: 1 for a
// point, 2 for a common stretch.
int32_t kplsegint(const MonotonePiece& first, const MonotonePiece& second,
                  std::array<Intersection, 2>& entries);

// Insert and remove entries. They return the new length.
int32_t kplintpvlins(IntersectionList& list, std::span<const Intersection> entries, int32_t index);
int32_t kplintpvldel(IntersectionList& list, int32_t count, int32_t index);

// The last entry before a position on the first polyline, or -1.
int32_t kplintpvlpre1(const IntersectionList& list, const PolylineValue& position);

// The first entry, from `index` on, that lies after the position; or the length.
int32_t kplintpvlsuc(const IntersectionList& list, const PolylineValue& position, int32_t index);

// Merges in a point (one entry) or a stretch (two). Stretches swallow the points on them and join
// the stretches they touch. Returns the new length.
int32_t kplintpvlmrg(IntersectionList& list, std::span<const Intersection> entries);

// An intersection list that keeps its memory from one search to the next.
class IntersectionScratch {
 public:
  // The entries stay valid until the next call.
  std::span<const Intersection> Intersect(const MonotonePiece& first, const MonotonePiece& second);

  // Does nothing while a search is under way.
  void Release();

 private:
  IntersectionList list_;
  int32_t useCount_ = 0;
};

}  // namespace gvf::planar
