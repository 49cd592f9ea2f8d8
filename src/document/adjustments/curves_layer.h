#pragma once

#include <cstdint>
#include <map>

#include "document/adjustments/adjustment_layer.h"
#include "document/adjustments/plane_mapping.h"
#include "style/contours/contour.h"

namespace gvf {

// A tone curve for the master (entry 0) and for each channel. The record holds them either all as
// control points or all as tables, and is written in the form in which it was read.
class CCurvesAdjustmentLayer final : public Teluvar::CloneableAdjustment<CCurvesAdjustmentLayer> {
 public:
  using CloneableAdjustment::CloneableAdjustment;

  AdjustmentKind GetAdjustmentKind() const override { return AdjustmentKind::kCurves; }
  int32_t GetRecordSize() const override;

  // An entry in either form. The curve of a table is nine samples of it.
  ByteTable GetTable(int entry) const;
  Contour GetCurve(int entry) const;

 private:
  void ReadParameters(SReadStream& stream, int64_t length) override;
  void WriteParameters(SWriteStream& stream) const override;
  void BuildTables() override;
  void Apply(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination) const override;

  // Only the map of the record's form is used, and it holds only the entries that are not the
  // identity, so a record of a few bytes does not turn into 61 tables.
  bool isTableForm_ = false;
  std::map<int, ByteTable> storedTables_;
  std::map<int, Contour> storedCurves_;

  PlaneTables tables_{};
};

}  // namespace gvf
