// The adjustments that trade one colour channel against another. Percentages beyond their usual
// range are used as they are.

#pragma once

#include <array>
#include <cstdint>

#include "document/adjustments/adjustment_layer.h"
#include "pixels/storage/tile/adjustment_tables.h"

namespace gvf {

// Tints shadows, midtones and highlights separately.
class CColorBalanceAdjustmentLayer final
    : public Teluvar::CloneableAdjustment<CColorBalanceAdjustmentLayer> {
 public:
  using CloneableAdjustment::CloneableAdjustment;

  AdjustmentKind GetAdjustmentKind() const override { return AdjustmentKind::kColorBalance; }
  int32_t GetRecordSize() const override { return 20; }

 private:
  void ReadParameters(SReadStream& stream, int64_t length) override;
  void WriteParameters(SWriteStream& stream) const override;
  void BuildTables() override;
  void Apply(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination) const override;

  Teluvar::ColorBalanceValues values_{};
  bool preserveLuminosity_ = false;
  Teluvar::ColorBalanceTables tables_{};
};

// Changes the amount of each ink within nine ranges of colour: reds, yellows, greens, cyans, blues,
// magentas, whites, neutrals and blacks.
class CSelectiveColorAdjustmentLayer final
    : public Teluvar::CloneableAdjustment<CSelectiveColorAdjustmentLayer> {
 public:
  using CloneableAdjustment::CloneableAdjustment;

  AdjustmentKind GetAdjustmentKind() const override { return AdjustmentKind::kSelectiveColor; }
  int32_t GetRecordSize() const override { return 84; }

  const Teluvar::SelectiveColorTables& GetTables() const { return tables_; }

 private:
  // Cyan, magenta, yellow and black, in percent.
  using Inks = std::array<int16_t, 4>;

  void ReadParameters(SReadStream& stream, int64_t length) override;
  void WriteParameters(SWriteStream& stream) const override;
  void BuildTables() override;
  void Apply(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination) const override;

  // 0: the percentages are of the ink that is there. Otherwise they are of full ink.
  int16_t method_ = 0;
  std::array<Inks, 9> ranges_{};
  Teluvar::SelectiveColorTables tables_{};
};

// Makes each channel a weighted sum of all channels and a constant.
class CChannelMixerAdjustmentLayer final
    : public Teluvar::CloneableAdjustment<CChannelMixerAdjustmentLayer> {
 public:
  using CloneableAdjustment::CloneableAdjustment;

  AdjustmentKind GetAdjustmentKind() const override { return AdjustmentKind::kChannelMixer; }
  int32_t GetRecordSize() const override { return 44; }

 private:
  void ReadParameters(SReadStream& stream, int64_t length) override;
  void WriteParameters(SWriteStream& stream) const override;
  void BuildTables() override;
  void Apply(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination) const override;

  // The first output then makes a gray, and the others are not used.
  bool monochrome_ = false;
  std::array<Teluvar::MixerRow, 4> percentages_ = {
      {{100, 0, 0, 0, 0}, {0, 100, 0, 0, 0}, {0, 0, 100, 0, 0}, {0, 0, 0, 100, 0}}};
  Teluvar::MixerCoefficients coefficients_{};
};

}  // namespace gvf
