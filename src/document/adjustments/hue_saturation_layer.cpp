/*
 * Converts a hue and saturation record to settings in degrees and back, and builds and applies the
 * tables for one of two modes. Both record layouts fill settings_, from which the tables are
 * built. A version 1 record also leaves its raw numbers in legacy_, and their presence decides the
 * layout that is written. The colorize flag selects the tables in BuildTables and again in Apply,
 * so it must not change between the two.
 */
#include "document/adjustments/hue_saturation_layer.h"

#include "color/adjustments/hue_tables.h"
#include "document/adjustments/record_words.h"
#include "foundation/math/saturate.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf {

using Teluvar::HueRange;
using Teluvar::HueSaturationShift;

namespace {

constexpr int16_t kLegacyVersion = 1;
constexpr int16_t kCurrentVersion = 2;

constexpr int16_t kHalfTurn = 180;
constexpr int16_t kFullTurn = 360;
// From one range to the next.
constexpr int16_t kSector = 60;

// Version 1 does not store where its ranges lie.
constexpr std::array<int16_t, 4> kLegacyPositions[] = {{300, 0, 1, 60},      {0, 60, 61, 120},
                                                       {60, 120, 121, 180},  {120, 180, 181, 240},
                                                       {180, 240, 241, 300}, {240, 300, 301, 0}};

// The braces matter: they fix evaluation from left to right, so hue, saturation and lightness are
// read in the order of the stream.
HueSaturationShift ReadShift(SReadStream& stream) {
  return {stream.ReadInt16(), stream.ReadInt16(), stream.ReadInt16()};
}

void WriteShift(SWriteStream& stream, const HueSaturationShift& shift) {
  WriteWords(stream, std::array{shift.hue, shift.saturation, shift.lightness});
}

// Stretches -100 to 100 onto the range from low to high: 50 becomes 90 on a scale of -180 to 180
// and 30 on one of -60 to 60, while 0 becomes 50 on a scale of 0 to 100.
int16_t FromLegacyScale(int16_t value, int16_t low, int16_t high) {
  return SaturateCast<int16_t>(MapRange(value, -100, 100, low, high));
}

}  // namespace

// The version is not stored by itself. It follows from legacy_, as do the adjustment kind and the
// record size.
int16_t CHueSaturationAdjustmentLayer::GetVersion() const {
  return legacy_ ? kLegacyVersion : kCurrentVersion;
}

void CHueSaturationAdjustmentLayer::ReadParameters(SReadStream& stream, int64_t) {
  const int16_t version = ReadVersion(stream, kCurrentVersion);
  settings_.colorize = stream.ReadBool();
  stream.Skip(1);
  if (version == kLegacyVersion) {
    ReadLegacyValues(stream);
  } else {
    ReadCurrentValues(stream);
  }
  // A turn is added only where it brings the hue into range, as writing takes one off only there.
  int16_t& hue = settings_.color.hue;
  // So -30 becomes 330 and -360 becomes 0, while -400 stays as it is.
  if (hue < 0 && hue >= -kFullTurn) hue += kFullTurn;
}

void CHueSaturationAdjustmentLayer::ReadLegacyValues(SReadStream& stream) {
  // Filling legacy_ is what marks the layer as version 1. The raw numbers stay there unchanged,
  // and the settings below are derived from them.
  LegacyValues& values = legacy_.emplace();
  values.color = ReadShift(stream);
  // This layout is grouped by component: seven hues, seven saturations, then seven lightnesses,
  // with the master first in each group.
  ReadWords(stream, values.hues);
  ReadWords(stream, values.saturations);
  ReadWords(stream, values.lightnesses);

  // Rescales only the hue, since saturation and lightness have the same scale in both versions.
  // The master's hue reaches half a turn, that of a range one sector.
  const auto shiftAt = [&](size_t index, int16_t maxHue) -> HueSaturationShift {
    return {FromLegacyScale(values.hues[index], -maxHue, maxHue), values.saturations[index],
            values.lightnesses[index]};
  };
  settings_.color = {FromLegacyScale(values.color.hue, -kHalfTurn, kHalfTurn),
                     FromLegacyScale(values.color.saturation, 0, 100),
                     FromLegacyScale(values.color.lightness, -100, 100)};
  settings_.master = shiftAt(0, kHalfTurn);
  for (size_t range = 0; range < settings_.ranges.size(); ++range) {
    // Index 0 belongs to the master, so the first range takes its shift from index 1.
    settings_.ranges[range] = {kLegacyPositions[range], shiftAt(range + 1, kSector)};
  }
}

void CHueSaturationAdjustmentLayer::ReadCurrentValues(SReadStream& stream) {
  // Without this, a layer that had held a version 1 record would go on reporting and writing that
  // version.
  legacy_.reset();
  settings_.color = ReadShift(stream);
  settings_.master = ReadShift(stream);
  for (HueRange& range : settings_.ranges) {
    ReadWords(stream, range.positions);
    range.shift = ReadShift(stream);
  }
}

void CHueSaturationAdjustmentLayer::WriteParameters(SWriteStream& stream) const {
  stream.WriteInt16(GetVersion());
  stream.WriteBool(settings_.colorize);
  stream.WriteByte(0);
  if (legacy_) {
    WriteLegacyValues(stream);
  } else {
    WriteCurrentValues(stream);
  }
}

// Requires legacy_ to hold a value, which WriteParameters checks. The raw numbers are written, not
// settings_, so a change to the settings alone does not reach the record.
void CHueSaturationAdjustmentLayer::WriteLegacyValues(SWriteStream& stream) const {
  WriteShift(stream, legacy_->color);
  WriteWords(stream, legacy_->hues);
  WriteWords(stream, legacy_->saturations);
  WriteWords(stream, legacy_->lightnesses);
}

void CHueSaturationAdjustmentLayer::WriteCurrentValues(SWriteStream& stream) const {
  // Reading turns a negative hue into one of the upper half-turn, and this turns it back. A hue
  // that no turn brings into range is written as it was read, rather than one turn nearer each
  // time.
  HueSaturationShift color = settings_.color;
  // So 330 goes back to -30, while 180 stays: a stored -180 comes out as 180, which is the same
  // angle.
  if (color.hue > kHalfTurn && color.hue < kFullTurn) color.hue -= kFullTurn;
  WriteShift(stream, color);
  WriteShift(stream, settings_.master);
  for (const HueRange& range : settings_.ranges) {
    WriteWords(stream, range.positions);
    WriteShift(stream, range.shift);
  }
}

void CHueSaturationAdjustmentLayer::BuildTables() {
  // Only the tables of the current mode are built. The others may be stale, which does no harm as
  // long as Apply tests the same flag.
  if (settings_.colorize) {
    GetColorSpace()->BuildColorizeTables(settings_.color, colorizeTables_);
  } else {
    GetColorSpace()->BuildHueSaturationTables(settings_.master, settings_.ranges, shiftTables_,
                                              GetVersion());
  }
}

void CHueSaturationAdjustmentLayer::Apply(const Teluvar::ImageTile& source,
                                          Teluvar::ImageTile& destination) const {
  if (settings_.colorize) {
    destination.GetColorSpace()->ApplyColorize(source, destination, colorizeTables_);
  } else {
    destination.GetColorSpace()->ApplyHueSaturation(source, destination, shiftTables_);
  }
}

}  // namespace gvf
