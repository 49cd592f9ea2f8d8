// The adjustments that take at most one table, the same for every plane.

#pragma once

#include <cstdint>

#include "document/adjustments/adjustment_layer.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf {

// Its record is empty.
class CInvertAdjustmentLayer final : public Teluvar::CloneableAdjustment<CInvertAdjustmentLayer> {
 public:
  using CloneableAdjustment::CloneableAdjustment;

  AdjustmentKind GetAdjustmentKind() const override { return AdjustmentKind::kInvert; }

 private:
  void BuildTables() override {}
  void Apply(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination) const override;
};

// White from a level of luminance on, black below it.
class CThresholdAdjustmentLayer final
    : public Teluvar::CloneableAdjustment<CThresholdAdjustmentLayer> {
 public:
  using CloneableAdjustment::CloneableAdjustment;

  AdjustmentKind GetAdjustmentKind() const override { return AdjustmentKind::kThreshold; }
  int32_t GetRecordSize() const override { return 4; }

 private:
  void ReadParameters(SReadStream& stream, int64_t length) override;
  void WriteParameters(SWriteStream& stream) const override;
  void BuildTables() override;
  void Apply(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination) const override;

  int16_t level_ = 128;
  ByteTable table_{};
};

// Maps every colour plane through one table.
class C1dLutAdjustmentLayer : public Teluvar::AdjustmentLayer {
 public:
  using AdjustmentLayer::AdjustmentLayer;

 protected:
  void Apply(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination) const override;

  ByteTable table_ = IdentityTable();
};

// Reduces each plane to a number of evenly spaced levels; fewer than two count as two.
class CPosterizeAdjustmentLayer final
    : public Teluvar::CloneableAdjustment<CPosterizeAdjustmentLayer, C1dLutAdjustmentLayer> {
 public:
  using CloneableAdjustment::CloneableAdjustment;

  AdjustmentKind GetAdjustmentKind() const override { return AdjustmentKind::kPosterize; }
  int32_t GetRecordSize() const override { return 4; }

 private:
  void ReadParameters(SReadStream& stream, int64_t length) override;
  void WriteParameters(SWriteStream& stream) const override;
  void BuildTables() override;

  int16_t levels_ = 4;
};

class CBrightnessContrastAdjustmentLayer final
    : public Teluvar::CloneableAdjustment<CBrightnessContrastAdjustmentLayer,
                                          C1dLutAdjustmentLayer> {
 public:
  using CloneableAdjustment::CloneableAdjustment;

  AdjustmentKind GetAdjustmentKind() const override { return AdjustmentKind::kBrightnessContrast; }
  int32_t GetRecordSize() const override { return 8; }

 private:
  void ReadParameters(SReadStream& stream, int64_t length) override;
  void WriteParameters(SWriteStream& stream) const override;
  void BuildTables() override;
  void Apply(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination) const override;

  int16_t brightness_ = 0;  // In levels.
  int16_t contrast_ = 0;    // In percent.
  int16_t mean_ = 128;      // The level that the contrast turns about.
  bool lightnessOnly_ = false;
};

}  // namespace gvf
