/*
 * Implements the adjustments whose whole effect is an inversion or one byte table. Reading sets
 * the parameters, BuildTables turns them into table_, and Apply looks at the table rather than at
 * the levels, so a changed parameter shows once the table is rebuilt. Each WriteParameters writes
 * its fields in the order in which ReadParameters takes them.
 */
#include "document/adjustments/simple_adjustments.h"

#include <algorithm>

#include "color/adjustments/tone_tables.h"
#include "document/adjustments/plane_mapping.h"
#include "pixels/routines/tables/table_builders.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {

using Teluvar::ImageTile;

void CInvertAdjustmentLayer::Apply(const ImageTile& source, ImageTile& destination) const {
  InvertPlanes(destination, source);
}

void CThresholdAdjustmentLayer::ReadParameters(SReadStream& stream, int64_t) {
  level_ = stream.ReadInt16();
}

void CThresholdAdjustmentLayer::WriteParameters(SWriteStream& stream) const {
  stream.WriteInt16(level_);
}

void CThresholdAdjustmentLayer::BuildTables() { BuildThresholdTable(table_.data(), level_); }

void CThresholdAdjustmentLayer::Apply(const ImageTile& source, ImageTile& destination) const {
  // The colour space applies the table, since one level has to be judged per pixel and not plane
  // by plane.
  destination.GetColorSpace()->ApplyThreshold(source, destination, table_);
}

void C1dLutAdjustmentLayer::Apply(const ImageTile& source, ImageTile& destination) const {
  ApplyTableToAllPlanes(destination, source, table_);
}

void CPosterizeAdjustmentLayer::ReadParameters(SReadStream& stream, int64_t) {
  levels_ = stream.ReadInt16();
}

void CPosterizeAdjustmentLayer::WriteParameters(SWriteStream& stream) const {
  stream.WriteInt16(levels_);
}

void CPosterizeAdjustmentLayer::BuildTables() {
  // 32 levels are the top five bits, widened again the way five-bit pixel formats are.
  constexpr int kFiveBitLevels = 32;
  // Keeps the divisor below from being zero. levels_ itself is not changed, so a record is written
  // back with the number it was read with.
  const int levels = std::max<int>(levels_, 2);
  for (int i = 0; i < 256; ++i) {
    // With 4 levels, 100 falls in band 400 >> 8 = 1 and becomes 255 / 3 = 85, and 255 falls in
    // band 3 and stays 255. With 32 levels, 200 becomes 200 + 6 = 206, where the general formula
    // would give 205.
    table_[i] = static_cast<uint8_t>(
        levels == kFiveBitLevels ? (i & ~7) + (i >> 5) : ((i * levels) >> 8) * 255 / (levels - 1));
  }
}

void CBrightnessContrastAdjustmentLayer::ReadParameters(SReadStream& stream, int64_t) {
  brightness_ = stream.ReadInt16();
  contrast_ = stream.ReadInt16();
  mean_ = stream.ReadInt16();
  lightnessOnly_ = stream.ReadBool();
}

void CBrightnessContrastAdjustmentLayer::WriteParameters(SWriteStream& stream) const {
  stream.WriteInt16(brightness_);
  stream.WriteInt16(contrast_);
  stream.WriteInt16(mean_);
  stream.WriteBool(lightnessOnly_);
}

void CBrightnessContrastAdjustmentLayer::BuildTables() {
  BuildBrightnessContrastTable(brightness_, contrast_, mean_, table_);
}

void CBrightnessContrastAdjustmentLayer::Apply(const ImageTile& source,
                                               ImageTile& destination) const {
  // Replaces the inherited Apply, which would map every plane whatever lightnessOnly_ says.
  ApplyTable(destination, source, table_, lightnessOnly_);
}

}  // namespace gvf
