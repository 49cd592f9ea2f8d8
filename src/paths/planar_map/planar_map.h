#pragma once

#include <cstdint>
#include <memory>

#include "paths/planar_map/mesh/map_record.h"

// A planar map is the exact arrangement into which polylines and cubics with integer coordinates
// cut the plane. Every edge remembers which curves run along it. A square frame surrounds them all,
// and invisible construction edges tie them to it (trace/construction.h).
//
//   const LibraryScope library;
//   const MapPtr map(kpmcre(cacheBytes, flatness));
//   kpminskpl(map.get(), points, group, label);  // As often as needed, or kpminsbc3.
//   kpminc(map.get());
//   ... query/winding.h, query/geometry_output.h ...
//
// Everything fails by throwing a Failure. The library's state is process-wide, and it is not
// reentrant.
namespace gvf::planar {

// Start and end the library's units. No map may exist at either time.
void kpmini();
void kpmfin();

// Starts the library afresh, allocator and random numbers included, so that equal work gives equal
// results.
void StartPlanarMapLibrary();

// Returns all the library's memory to the system.
void EndPlanarMapLibrary();

class LibraryScope {
 public:
  LibraryScope() { StartPlanarMapLibrary(); }
  LibraryScope(const LibraryScope&) = delete;
  LibraryScope& operator=(const LibraryScope&) = delete;
  ~LibraryScope() { EndPlanarMapLibrary(); }
};

// An empty map in ranked mode. Its cubics are flattened to within `flatness`, at least 1, and the
// flattenings of all maps are kept within about `cacheBytes`.
PlanarMap* kpmcre(int32_t cacheBytes, int32_t flatness, ProgressHook progress = {});

// Destroys the map and its curves; also a map that a failure has left half changed.
int32_t kpmdes(PlanarMap* map);

struct MapDeleter {
  void operator()(PlanarMap* map) const { kpmdes(map); }
};
using MapPtr = std::unique_ptr<PlanarMap, MapDeleter>;

// Insert a curve, which belongs to the map. Coordinates lie from KPMPNTMINCD to KPMPNTMAXCD;
// `group` is 0 or above kpminfg; `label` is not negative. A curve that is refused leaves the map
// as it was; any other failure in incremental mode leaves it only fit to be destroyed.
Curve* kpminskpl(PlanarMap* map, Polyline points, int32_t group, int32_t label);
Curve* kpminsbc3(PlanarMap* map, const Cubic& controls, int32_t group, int32_t label);

// Traces the collected curves and switches to incremental mode, which the rest of this file needs.
// After a failure the map is only fit to be destroyed.
PlanarMap* kpminc(PlanarMap* map);

// The visible half-edge nearest to `point` among those that have the point's face on their left.
HalfEdge* kpmloc(PlanarMap* map, GPoint point);

// Erases, or shows again, the whole chain that runs through `edge`. Returns `isErased`.
bool kpmers(PlanarMap* map, HalfEdge* edge, bool isErased);

// Takes a curve out and destroys it. One that is a single point stays.
int32_t kpmdelcrv(PlanarMap* map, Curve* curve);

}  // namespace gvf::planar
