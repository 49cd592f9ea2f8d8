#pragma once

#include <cstdint>

#include "paths/planar_map/base/growable_vector.h"
#include "paths/planar_map/mesh/half_edge.h"

namespace gvf::planar {

struct BinGrid;
struct ReductionRecord;

enum class MapMode : int32_t {
  kRanked = 0,       // Inserted curves are collected, for kpminc to trace them all.
  kIncremental = 1,  // Each inserted curve is traced at once.
};

// The group of the frame.
inline constexpr int32_t kpminfg = 1;

// Polled once per step of a trace or a traversal. Its result is ignored; it stops the work by
// throwing.
struct ProgressHook {
  void Poll() const {
    if (callback) callback(argument);
  }

  int32_t (*callback)(void* argument) = nullptr;
  void* argument = nullptr;
};

// See planar_map.h.
struct PlanarMap {
  int32_t flatness = 1;
  ProgressHook progress;
  MapMode mode = MapMode::kRanked;
  bool mark = false;                             // Between traversals, that of every half-edge.
  HalfEdge* startEdge = nullptr;                 // On the outside of the frame's bottom.
  Vector<ReductionRecord>* collected = nullptr;  // Null once the map is built.
  BinGrid* bins = nullptr;
  Curve* arclessCurves = nullptr;  // Inserted curves that are a single point.
  int32_t curveCount = 0;
  int32_t segmentCount = 0;
};

inline HalfEdge* kpmstaedg(const PlanarMap* m) { return KPM_GIVEN(m, "kpmstaedg", "m")->startEdge; }
inline MapMode kpmmod(const PlanarMap* m) { return KPM_GIVEN(m, "kpmmod", "m")->mode; }
inline int32_t kpmncrv(const PlanarMap* m) { return KPM_GIVEN(m, "kpmncrv", "m")->curveCount; }
inline int32_t kpmnpnt(const PlanarMap* m) { return KPM_GIVEN(m, "kpmnpnt", "m")->segmentCount; }

// Makes every half-edge count as unvisited. Returns the new mark.
inline bool kpmmrkflp(PlanarMap* m) { return KPM_GIVEN(m, "kpmmrkflp", "m")->mark ^= true; }

}  // namespace gvf::planar
