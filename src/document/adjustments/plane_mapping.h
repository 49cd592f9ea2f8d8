// Maps each colour plane of a tile into the same plane of another of the same size and space. The
// transparency is left alone.

#pragma once

#include <array>

#include "color/adjustments/tone_tables.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf {

void ApplyTableToAllPlanes(Teluvar::ImageTile& destination, const Teluvar::ImageTile& source,
                           const ByteTable& table);

// With `lightnessOnly`, in a space that has that option, only the first plane is written.
void ApplyTable(Teluvar::ImageTile& destination, const Teluvar::ImageTile& source,
                const ByteTable& table, bool lightnessOnly);

void InvertPlanes(Teluvar::ImageTile& destination, const Teluvar::ImageTile& source);

// A table for each plane, as ImageTile::ApplyChannelTables takes them.
using PlaneTables = std::array<ByteTable, Teluvar::ImageTile::kMaxColorPlanes>;

// Those of the tables built for curves or levels that are ever applied.
PlaneTables PlaneTablesOf(const ToneTables& built);

}  // namespace gvf
