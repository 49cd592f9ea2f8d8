#pragma once

#include "color/adjustments/tone_tables.h"
#include "document/adjustments/adjustment_layer.h"
#include "document/adjustments/plane_mapping.h"

namespace gvf {

// An input range, a gamma and an output range for the master and for each channel. A record of an
// unknown version reads as neutral.
class CLevelsAdjustmentLayer final : public Teluvar::CloneableAdjustment<CLevelsAdjustmentLayer> {
 public:
  using CloneableAdjustment::CloneableAdjustment;

  AdjustmentKind GetAdjustmentKind() const override { return AdjustmentKind::kLevels; }
  int32_t GetRecordSize() const override { return 620; }

  const LevelsRecords& GetRecords() const { return records_; }

 private:
  void ReadParameters(SReadStream& stream, int64_t length) override;
  void WriteParameters(SWriteStream& stream) const override;
  void BuildTables() override;
  void Apply(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination) const override;

  LevelsRecords records_;
  PlaneTables tables_{};
};

}  // namespace gvf
