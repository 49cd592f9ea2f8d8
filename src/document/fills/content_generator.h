// What a fill layer shows: a solid colour, a gradient or a pattern, rendered on demand.

#pragma once

#include <cstdint>

#include "color/values/shared_color.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/geometry/double_point.h"
#include "foundation/math/fixed.h"
#include "streams/descriptors/action_descriptor.h"
#include "style/effects/effect_limits.h"
#include "style/gradients/gradient_rendering.h"
#include "style/patterns/pattern.h"

namespace gvf {

class CLayer;

namespace Teluvar {

enum class GeneratorKind : int32_t { kSolidColor = 0, kPattern = 1, kGradient = 2 };

// Layers share a generator with their clones, so each call says which layer it is for.
class LayerContentGenerator {
 public:
  virtual ~LayerContentGenerator() = default;

  // That of the tagged block in which the generator is stored.
  virtual uint32_t GetKey() const = 0;
  virtual GeneratorKind GetGeneratorKind() const = 0;

  // Both overwrite all that they are given. `channel` may be kTransparencyIndex.
  virtual void RenderTile(const CLayer& layer, ImageTile& tile) const = 0;
  virtual void RenderChannel(const CLayer& layer, MaskPlane& plane, int channel) const = 0;

  // Whether every pixel is known to be opaque.
  virtual bool IsOpaque() const = 0;
  // Whether the content spans the layer's shape, and so changes with its masks.
  virtual bool IsAlignedWithLayer() const { return false; }

  // The descriptor that was set is given back until the generator is changed, so items that it does
  // not know are not lost. An item of the wrong kind throws the assertion exception.
  void SetDescriptor(const TActionValue& value);
  const TActionValue& GetDescriptor() const;

 protected:
  void ForgetDescriptor() { descriptor_.Clear(); }

 private:
  virtual void ReadFields(const TActionDescriptor& descriptor) = 0;
  virtual TActionDescriptor WriteFields() const = 0;

  mutable TActionValue descriptor_;
};

class SolidColorGenerator final : public LayerContentGenerator {
 public:
  static constexpr uint32_t kKey = FourCC("SoCo");

  explicit SolidColorGenerator(const SharedColor& color = SharedColor()) : color_(color) {}

  SharedColor GetColor() const { return color_; }
  void SetColor(const SharedColor& color);

  uint32_t GetKey() const override { return kKey; }
  GeneratorKind GetGeneratorKind() const override { return GeneratorKind::kSolidColor; }
  void RenderTile(const CLayer& layer, ImageTile& tile) const override;
  void RenderChannel(const CLayer& layer, MaskPlane& plane, int channel) const override;
  bool IsOpaque() const override { return true; }

 private:
  void ReadFields(const TActionDescriptor& descriptor) override;
  TActionDescriptor WriteFields() const override;

  SharedColor color_;
};

struct GradientGeneratorSettings {
  Gradient gradient;
  GradientStyle style = GradientStyle::kLinear;
  double angle = 0;      // In degrees.
  DoublePoint offset{};  // In percent of what the gradient spans.
  Fixed scale = kFixedHundredPercent;
  bool reverse = false;
  bool dither = false;
  bool align = true;  // Spans the layer's shape rather than the document.

  bool operator==(const GradientGeneratorSettings&) const = default;
};

// What its descriptor lacks takes the default.
class GradientGenerator final : public LayerContentGenerator {
 public:
  static constexpr uint32_t kKey = FourCC("GdFl");

  explicit GradientGenerator(const GradientGeneratorSettings& settings = {})
      : settings_(settings) {}

  const GradientGeneratorSettings& GetSettings() const { return settings_; }

  uint32_t GetKey() const override { return kKey; }
  GeneratorKind GetGeneratorKind() const override { return GeneratorKind::kGradient; }
  void RenderTile(const CLayer& layer, ImageTile& tile) const override;
  void RenderChannel(const CLayer& layer, MaskPlane& plane, int channel) const override;
  bool IsOpaque() const override { return settings_.gradient.IsOpaque(); }
  bool IsAlignedWithLayer() const override { return settings_.align; }

 private:
  void ReadFields(const TActionDescriptor& descriptor) override;
  TActionDescriptor WriteFields() const override;

  GradientLayout LayoutFor(const CLayer& layer) const;

  GradientGeneratorSettings settings_;
};

struct PatternGeneratorSettings {
  DoublePoint phase{};  // In pixels.
  Fixed scale = kFixedHundredPercent;
  bool align = true;  // The phase counts from the layer's effects reference point.

  bool operator==(const PatternGeneratorSettings&) const = default;
};

// A pattern without pixels is looked up in the layer's document when it is to be rendered, and is
// clear while the document lacks it. What the descriptor lacks stays as it is.
class PatternGenerator final : public LayerContentGenerator {
 public:
  static constexpr uint32_t kKey = FourCC("PtFl");

  explicit PatternGenerator(GVPatternRef pattern = Quellmark::MakeRef<GVPattern>(),
                            const PatternGeneratorSettings& settings = {});

  const PatternGeneratorSettings& GetSettings() const { return settings_; }

  uint32_t GetKey() const override { return kKey; }
  GeneratorKind GetGeneratorKind() const override { return GeneratorKind::kPattern; }
  void RenderTile(const CLayer& layer, ImageTile& tile) const override;
  void RenderChannel(const CLayer& layer, MaskPlane& plane, int channel) const override;
  bool IsOpaque() const override;

 private:
  void ReadFields(const TActionDescriptor& descriptor) override;
  TActionDescriptor WriteFields() const override;

  const PatternTiles& ResolvePattern(const CLayer& layer) const;
  DoublePoint PhaseFor(const CLayer& layer) const;

  mutable GVPatternRef pattern_;  // Never null.
  PatternGeneratorSettings settings_;
};

}  // namespace Teluvar
}  // namespace gvf
