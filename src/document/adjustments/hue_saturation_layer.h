#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "document/adjustments/adjustment_layer.h"
#include "pixels/storage/tile/adjustment_tables.h"

namespace gvf {

// Shifts hue, saturation and lightness, overall and in six ranges of hue; or colorizes, giving
// every pixel one hue. The version in the record, not the key it came under, decides layout and
// key.
class CHueSaturationAdjustmentLayer final
    : public Teluvar::CloneableAdjustment<CHueSaturationAdjustmentLayer> {
 public:
  struct Settings {
    bool colorize = false;
    Teluvar::HueSaturationShift color = {.hue = 0, .saturation = 100};  // Hue from 0 to 359.
    Teluvar::HueSaturationShift master;
    // Reds, yellows, greens, cyans, blues, magentas.
    Teluvar::HueRanges ranges = {{{{315, 345, 15, 45}, {}},
                                  {{15, 45, 75, 105}, {}},
                                  {{75, 105, 135, 165}, {}},
                                  {{135, 165, 195, 225}, {}},
                                  {{195, 225, 255, 285}, {}},
                                  {{255, 285, 315, 345}, {}}}};
  };

  using CloneableAdjustment::CloneableAdjustment;

  AdjustmentKind GetAdjustmentKind() const override {
    return legacy_ ? AdjustmentKind::kLegacyHueSaturation : AdjustmentKind::kHueSaturation;
  }
  int32_t GetRecordSize() const override { return legacy_ ? 52 : 100; }

  const Settings& GetHueSettings() const { return settings_; }

 private:
  // The numbers of a version 1 record, all from -100 to 100. They do not survive the way to degrees
  // and back, so they are kept for writing.
  struct LegacyValues {
    using MasterAndRanges = std::array<int16_t, 7>;

    Teluvar::HueSaturationShift color;
    MasterAndRanges hues;
    MasterAndRanges saturations;
    MasterAndRanges lightnesses;
  };

  void ReadParameters(SReadStream& stream, int64_t length) override;
  void WriteParameters(SWriteStream& stream) const override;
  void BuildTables() override;
  void Apply(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination) const override;

  int16_t GetVersion() const;
  void ReadLegacyValues(SReadStream& stream);
  void ReadCurrentValues(SReadStream& stream);
  void WriteLegacyValues(SWriteStream& stream) const;
  void WriteCurrentValues(SWriteStream& stream) const;

  Settings settings_;
  std::optional<LegacyValues> legacy_;

  Teluvar::ColorizeTables colorizeTables_;
  Teluvar::HueSaturationTables shiftTables_;
};

}  // namespace gvf
