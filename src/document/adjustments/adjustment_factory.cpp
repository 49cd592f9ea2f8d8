// The one place that knows every adjustment, with its key and its class.

#include <algorithm>
#include <array>

#include "document/adjustments/adjustment_layer.h"
#include "document/adjustments/color_adjustments.h"
#include "document/adjustments/curves_layer.h"
#include "document/adjustments/gradient_map_layer.h"
#include "document/adjustments/hue_saturation_layer.h"
#include "document/adjustments/levels_layer.h"
#include "document/adjustments/photo_filter_layer.h"
#include "document/adjustments/simple_adjustments.h"
#include "style/blend_keys.h"

namespace gvf {
namespace {

using Teluvar::AdjustmentLayer;

// Gives every class a maker of the same signature, so that the table can hold plain function
// pointers.
template <class Layer>
std::unique_ptr<AdjustmentLayer> Make(CImage& image, LayerID id) {
  return std::make_unique<Layer>(image, id);
}

// The kind itself is not stored, since it is the index of the row. A row inserted, moved or
// dropped would give every row behind it the wrong kind.
struct Adjustment {
  uint32_t key;
  std::unique_ptr<AdjustmentLayer> (*make)(CImage& image, LayerID id);
};

// In the order of AdjustmentKind.
constexpr auto kAdjustments = std::to_array<Adjustment>({
    {FourCC("levl"), Make<CLevelsAdjustmentLayer>},
    {FourCC("curv"), Make<CCurvesAdjustmentLayer>},
    {FourCC("brit"), Make<CBrightnessContrastAdjustmentLayer>},
    {FourCC("blnc"), Make<CColorBalanceAdjustmentLayer>},
    {FourCC("hue "), Make<CHueSaturationAdjustmentLayer>},
    {FourCC("selc"), Make<CSelectiveColorAdjustmentLayer>},
    {FourCC("thrs"), Make<CThresholdAdjustmentLayer>},
    {FourCC("nvrt"), Make<CInvertAdjustmentLayer>},
    {FourCC("post"), Make<CPosterizeAdjustmentLayer>},
    {FourCC("hue2"), Make<CHueSaturationAdjustmentLayer>},
    {FourCC("mixr"), Make<CChannelMixerAdjustmentLayer>},
    {FourCC("grdm"), Make<CGradientMapAdjustmentLayer>},
    {FourCC("phfl"), Make<Teluvar::PhotoFilterAdjustmentLayer>},
});

// A kind outside the table makes at() throw std::out_of_range. That includes negative values,
// which become huge as size_t.
const Adjustment& AdjustmentOf(AdjustmentKind kind) {
  return kAdjustments.at(static_cast<size_t>(kind));
}

}  // namespace

uint32_t KeyOfAdjustment(AdjustmentKind kind) { return AdjustmentOf(kind).key; }

// The position of the match is the kind: "curv" is found in row 1, which is kCurves. "hue " and
// "hue2" share a class but sit in rows 4 and 9, so they give different kinds.
std::optional<AdjustmentKind> AdjustmentOfKey(uint32_t key) {
  const auto found = std::ranges::find(kAdjustments, key, &Adjustment::key);
  if (found == kAdjustments.end()) return std::nullopt;
  return static_cast<AdjustmentKind>(found - kAdjustments.begin());
}

namespace Teluvar {

bool AdjustmentLayerFactory::Accepts(uint32_t signature, uint32_t key) const {
  return signature == kEditorSignature && AdjustmentOfKey(key).has_value();
}

// Looks at the key alone; the signature is checked by Accepts. Reading also builds the tables, so
// the layer returned can be applied at once. If reading throws, the half-made layer is freed with
// its pointer.
std::unique_ptr<CLayer> AdjustmentLayerFactory::Create(CImage& image, const LayerRecordView& record,
                                                       SReadStream& stream, LayerID id) const {
  const std::optional<AdjustmentKind> kind = AdjustmentOfKey(record.key);
  if (!kind) return nullptr;
  std::unique_ptr<AdjustmentLayer> layer = AdjustmentOf(*kind).make(image, id);
  layer->ReadRecord(stream, record.position, record.length);
  // GetBounds depends on this colour: with 0 an active mask confines the layer to the mask's
  // bounds.
  layer->SetLayerMaskDefaultColor(record.maskDefaultColor);
  return layer;
}

}  // namespace Teluvar
}  // namespace gvf
