/*
 * Runs the byte routines of kPixelRoutines over the colour planes of a tile, one plane at a time.
 * The two table functions differ in how many planes they pass to MapPlanes; inversion needs no
 * table and has its own loop.
 */
#include "document/adjustments/plane_mapping.h"

#include <algorithm>

#include "pixels/routines/routine_table.h"

namespace gvf {

using Teluvar::ImageTile;

namespace {

void MapPlanes(ImageTile& destination, const ImageTile& source, const ByteTable& table,
               int planeCount) {
  // The destination's bounds set the size for both tiles, while each keeps its own row stride.
  const GRect& bounds = destination.GetBounds();
  for (int plane = 0; plane < planeCount; ++plane) {
    kPixelRoutines.mapPlane(source.GetPlane(plane), destination.GetPlane(plane), bounds.Height(),
                            bounds.Width(), source.GetRowBytes(), destination.GetRowBytes(),
                            table.data());
  }
}

}  // namespace

void ApplyTableToAllPlanes(ImageTile& destination, const ImageTile& source,
                           const ByteTable& table) {
  MapPlanes(destination, source, table, destination.GetPlaneCount());
}

void ApplyTable(ImageTile& destination, const ImageTile& source, const ByteTable& table,
                bool lightnessOnly) {
  // The other planes keep what the destination already held.
  const bool firstOnly = lightnessOnly && destination.GetColorSpace()->AdjustsLightnessOnly();
  MapPlanes(destination, source, table, firstOnly ? 1 : destination.GetPlaneCount());
}

void InvertPlanes(ImageTile& destination, const ImageTile& source) {
  const GRect& bounds = destination.GetBounds();
  for (int plane = 0; plane < destination.GetPlaneCount(); ++plane) {
    kPixelRoutines.invertPlane(source.GetPlane(plane), destination.GetPlane(plane), bounds.Height(),
                               bounds.Width(), source.GetRowBytes(), destination.GetRowBytes());
  }
}

PlaneTables PlaneTablesOf(const ToneTables& built) {
  PlaneTables tables;
  // The first built table is passed over: entry 0 here is entry 1 there, so `built` must hold at
  // least one table more than the result.
  std::copy_n(built.begin() + 1, tables.size(), tables.begin());
  return tables;
}

}  // namespace gvf
