// Layers without pixels, which change the colours of what lies beneath them.

#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "document/layers/layer.h"
#include "document/layers/layer_factory.h"
#include "foundation/math/multiples.h"

namespace gvf {

enum class AdjustmentKind : int32_t {
  kLevels = 0,
  kCurves = 1,
  kBrightnessContrast = 2,
  kColorBalance = 3,
  kLegacyHueSaturation = 4,
  kSelectiveColor = 5,
  kThreshold = 6,
  kInvert = 7,
  kPosterize = 8,
  kHueSaturation = 9,
  kChannelMixer = 10,
  kGradientMap = 11,
  kPhotoFilter = 12,
};

// The key of the tagged block in which a kind is stored.
uint32_t KeyOfAdjustment(AdjustmentKind kind);
std::optional<AdjustmentKind> AdjustmentOfKey(uint32_t key);

// For a record of a version, or with a count, that cannot be read.
[[noreturn]] void ThrowUnknownAdjustmentFormat();

namespace Teluvar {

// An adjustment gets its parameters from a record and never changes them, so it builds its tables
// once, on reading. It cannot be applied before that.
class AdjustmentLayer : public CLayer {
 public:
  AdjustmentLayer(CImage& image, LayerID id);

  virtual AdjustmentKind GetAdjustmentKind() const = 0;

  // The record is the data of the tagged block. Both leave the stream where it was.
  void ReadRecord(SReadStream& stream, int64_t position, int64_t length);
  void WriteRecord(SWriteStream& stream, int64_t position) const;
  virtual int32_t GetRecordSize() const { return 0; }

  // Writes only the colour planes.
  void ApplyAdjustment(const ImageTile& source, ImageTile& destination) const final;

  // Those of the layer mask if it hides all that lies around it, else those of the document.
  GRect GetBounds() const override;
  GRect GetContentBoundsEx(bool) const override { return GetBounds(); }
  bool IsEmpty() const override { return GetBounds().IsEmpty(); }

  // As pixels the layer is opaque white, and only its mask can be stored.
  bool HasPixels() const override { return false; }
  void GetTile(ImageTile& tile) const override { tile.Fill(255, 255); }
  void ReadChannel(MaskPlane& plane, int) const override { plane.SetConstant(255); }
  void PutChannelTile(const MaskPlane& plane, int channel, ImageMode) override;

  bool HasTaggedBlock() const override { return true; }
  uint32_t GetTaggedBlockKey() const override { return KeyOfAdjustment(GetAdjustmentKind()); }
  uint32_t GetTaggedBlockSize() const override { return GetRecordSize(); }
  void WriteTaggedBlock(SWriteStream& stream) const override;

 protected:
  // Records of varying size fill a multiple of 4 bytes.
  static constexpr int32_t PaddedRecordSize(int64_t size) {
    return static_cast<int32_t>(RoundUpToMultiple(size, 4));
  }

 private:
  // Both start at the record's first byte and may leave out the padding at its end.
  virtual void ReadParameters(SReadStream& /*stream*/, int64_t /*length*/) {}
  virtual void WriteParameters(SWriteStream& /*stream*/) const {}

  virtual void BuildTables() = 0;
  virtual void Apply(const ImageTile& source, ImageTile& destination) const = 0;

  bool tablesBuilt_ = false;
};

// Gives the class of an adjustment its Clone.
template <class Derived, class Base = AdjustmentLayer>
class CloneableAdjustment : public Base {
 public:
  using Base::Base;

  std::unique_ptr<CLayer> Clone() const final {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// Create answers null for a key that it does not accept.
class AdjustmentLayerFactory final : public LayerFactory {
 public:
  LayerType GetLayerKind() const override { return LayerType::kAdjustment; }
  bool Accepts(uint32_t signature, uint32_t key) const override;
  std::unique_ptr<CLayer> Create(CImage& image, const LayerRecordView& record, SReadStream& stream,
                                 LayerID id) const override;
};

}  // namespace Teluvar

using InitAdjustmentLayer = TLayerFactoryInitializer<Teluvar::AdjustmentLayerFactory>;

}  // namespace gvf
