#pragma once

#include <vector>

#include "document/adjustments/adjustment_layer.h"
#include "style/gradients/gradient.h"

namespace gvf {

// Replaces each pixel by the colour that a gradient has at the pixel's luminance.
class CGradientMapAdjustmentLayer final
    : public Teluvar::CloneableAdjustment<CGradientMapAdjustmentLayer> {
 public:
  using CloneableAdjustment::CloneableAdjustment;

  AdjustmentKind GetAdjustmentKind() const override { return AdjustmentKind::kGradientMap; }
  int32_t GetRecordSize() const override;

 private:
  void ReadParameters(SReadStream& stream, int64_t length) override;
  void WriteParameters(SWriteStream& stream) const override;
  void BuildTables() override;
  void Apply(const Teluvar::ImageTile& source, Teluvar::ImageTile& destination) const override;

  bool reversed_ = false;
  bool dither_ = false;
  Teluvar::Gradient gradient_;
  std::vector<Teluvar::GradientRamp> ramps_;  // One for each colour channel.
};

}  // namespace gvf
