// Replacing and counting the bytes of a tile's colour planes.

#include "foundation/errors/exceptions.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/sample_math.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf::Teluvar {

// The mask selects and does not blend: a weight of 1 inverts as fully as 255, turning 10 into 245.
// The transparency plane is left alone.
void ImageTile::InvertUnderMask(MaskPlane& mask) {
  if (mask.IsKnownConstant(0)) return;
  const uint8_t* weights = mask.GetBase();
  const int32_t columns = Columns();
  for (int i = 0; i < planeCount_; ++i) {
    for (int32_t y = 0; y < Rows(); ++y) {
      uint8_t* row = RowAt(planes_[i], y, rowBytes_);
      const uint8_t* weight = RowAt(weights, y, mask.GetRowBytes());
      for (int32_t x = 0; x < columns; ++x) row[x] = weight[x] != 0 ? 255 - row[x] : row[x];
    }
  }
}

// Table i serves plane i, and spare tables are ignored. The loop sizes come from this tile, so
// source must have at least as many rows, columns and planes.
void ImageTile::ApplyChannelTables(const ImageTile& source, std::span<const ByteTable> tables) {
  Require(std::ssize(tables) >= planeCount_);
  for (int i = 0; i < planeCount_; ++i) {
    kPixelRoutines.mapPlaneThroughTable(source.GetPlane(i), planes_[i], Rows(), Columns(),
                                        source.rowBytes_, rowBytes_, tables[i].data());
  }
}

void ImageTile::ApplyPlaneTables(std::span<const ByteTable> tables, const void* gray, int depth,
                                 ptrdiff_t grayRowBytes) {
  if (depth != 8 && depth != 16) return;
  Require(std::ssize(tables) >= planeCount_);
  const ptrdiff_t sampleBytes = depth / 8;
  // The tables have one entry per byte value, so a 16-bit sample is looked up by its second byte,
  // the high one in little-endian order: 300 is stored as 44, 1 and picks entry 1. With 8 bits the
  // offset is 0.
  const uint8_t* highBytes = static_cast<const uint8_t*>(gray) + sampleBytes - 1;
  const int32_t columns = Columns();

  for (int i = 0; i < planeCount_; ++i) {
    const ByteTable& table = tables[i];
    for (int32_t y = 0; y < Rows(); ++y) {
      uint8_t* row = RowAt(planes_[i], y, rowBytes_);
      const uint8_t* indices = RowAt(highBytes, y, grayRowBytes);
      for (int32_t x = 0; x < columns; ++x) row[x] = table[indices[x * sampleBytes]];
    }
  }
}

void ImageTile::ApplyGradientMap(const ImageTile& source, const GradientMapRamps& ramps,
                                 bool dither) {
  space_->ApplyGradientMap(source, *this, ramps, dither);
}

// Counts are added to what the counters hold, so the caller clears them first and can then gather
// several tiles. Value 5 in plane 1 lands in counter 261. Fully transparent pixels are skipped;
// faint ones count in full.
void ImageTile::Histogram(std::span<uint32_t> counters, uint64_t& pixelCount) const {
  constexpr int kLevels = 256;
  Require(std::ssize(counters) >= planeCount_ * kLevels);
  const int32_t columns = Columns();
  for (int32_t y = 0; y < Rows(); ++y) {
    for (ptrdiff_t x = 0, at = y * rowBytes_; x < columns; ++x, ++at) {
      if (transparency_ && transparency_[at] == 0) continue;
      for (int i = 0; i < planeCount_; ++i) ++counters[i * kLevels + planes_[i][at]];
      ++pixelCount;
    }
  }
}

}  // namespace gvf::Teluvar
