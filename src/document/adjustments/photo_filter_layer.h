#pragma once

#include <cstdint>
#include <memory>

#include "document/adjustments/adjustment_layer.h"
#include "pixels/storage/tile/adjustment_tables.h"

namespace gvf::Teluvar {

// Shows the image as through coloured glass, by scaling its colours in XYZ. That takes the colour
// engine; where the engine fails, other than for lack of memory, the layer changes nothing.
class PhotoFilterAdjustmentLayer final : public CloneableAdjustment<PhotoFilterAdjustmentLayer> {
 public:
  using CloneableAdjustment::CloneableAdjustment;

  AdjustmentKind GetAdjustmentKind() const override { return AdjustmentKind::kPhotoFilter; }
  int32_t GetRecordSize() const override { return 20; }

 private:
  void ReadParameters(SReadStream& stream, int64_t length) override;
  void WriteParameters(SWriteStream& stream) const override;
  void BuildTables() override;
  void Apply(const ImageTile& source, ImageTile& destination) const override;

  struct Transforms;
  std::shared_ptr<const Transforms> FindTransforms() const;

  PhotoFilterColor color_{};
  int32_t density_ = 50;  // In percent.
  bool preserveLuminosity_ = true;

  PhotoFilterColor thinnedColor_{};
  mutable std::shared_ptr<const Transforms> transforms_;  // Null until first needed.
};

}  // namespace gvf::Teluvar
