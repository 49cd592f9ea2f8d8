/*
 * Converts a gradient to and from a keyed descriptor that holds a name, a form and either noise
 * settings or lists of stops. Writing takes the values from the public getters, scales fractions
 * to whole steps or percent, and leaves out the half that the form does not use. Reading scales
 * them back and fills a new gradient through its setters, which sort the stops and pin the noise
 * numbers. It looks for both halves whatever the form is, and absent items fall back to defaults.
 */
#include <vector>

#include "foundation/math/rounding.h"
#include "foundation/progress/progress_scope.h"
#include "streams/descriptors/enumerated_value.h"
#include "style/gradients/gradient.h"

namespace gvf::Teluvar {
namespace {

constexpr int32_t kPercent = 100;

// The same pairs serve both directions. GetEnum falls back to code 0, so a gradient without a form
// is made of stops, and a stop without a kind is a user stop.
constexpr EnumPair kFormPairs[] = {{GradientForm::kCustomStops, "_CstS"},
                                   {GradientForm::kColorNoise, "_ClNs"}};
constexpr EnumPair kKindPairs[] = {{ColorStopKind::kUser, "_UsrS"},
                                   {ColorStopKind::kForeground, "_FrgC"},
                                   {ColorStopKind::kBackground, "_BckC"}};
constexpr EnumPair kModelPairs[] = {{ColorRecordSpace::kRGB, "_RGBC"},
                                    {ColorRecordSpace::kHSB, "_HSBl"},
                                    {ColorRecordSpace::kLab, "_LbCl"}};
constexpr EnumTable kForms{"_GrdF", kFormPairs};
constexpr EnumTable kKinds{"_Clry", kKindPairs};
constexpr EnumTable kModels{"_ClrS", kModelPairs};

// --- Writing

template <class Enum>
void PutEnum(TActionDescriptor& descriptor, ActionKey key, const EnumTable& table, Enum value) {
  descriptor.PutValue(MakeEnumValue(table, static_cast<int32_t>(value)), key);
}

TActionDescriptor DescribePlace(ActionKey classKey, double location, double midpoint) {
  TActionDescriptor item(classKey);
  // Location 0.5 becomes half of kGradientRampLast, and midpoint 0.333 becomes 33, which reads
  // back as 0.33.
  item.PutInteger("_Lctn",
                  PinToRange(0, RoundToInt32(location * kGradientRampLast), kGradientRampLast));
  item.PutInteger("_Mdpn", PinToRange(0, RoundToInt32(midpoint * kPercent), kPercent));
  return item;
}

TActionDescriptor DescribeStop(const ColorStop& stop) {
  TActionDescriptor item = DescribePlace("_Clry", stop.location, stop.midpoint);
  PutEnum(item, "_Type", kKinds, stop.kind);
  item.PutDescriptor("_Clr_", stop.color.ToDescriptor());
  return item;
}

// Opacity 128 becomes (12800 + 127) / 255 = 50. Read back, 50 is 127.5, and both 127 and 128 give
// 50 again.
TActionDescriptor DescribeStop(const TransparencyStop& stop) {
  TActionDescriptor item = DescribePlace("_TrnS", stop.location, stop.midpoint);
  // To the nearest percent, which the reader takes back to the same percent: with the percent cut
  // short instead, every writing would take one more off the opacity.
  item.PutInteger("_Opct", (stop.opacity * kPercent + 255 / 2) / 255);
  return item;
}

template <class Stop>
void PutStops(TActionDescriptor& descriptor, ActionKey key, std::span<const Stop> stops) {
  // No item at all, which GetStops reads as an empty list again.
  if (stops.empty()) return;
  TActionList list;
  for (const Stop& stop : stops) list.AppendDescriptor(DescribeStop(stop));
  descriptor.PutList(key, list);
}

void PutBounds(TActionDescriptor& descriptor, ActionKey key, const GradientNoise::Bounds& bounds) {
  TActionList list;
  for (const uint16_t bound : bounds) {
    list.AppendInteger(bound * kPercent / GradientNoise::kFullBound);
  }
  descriptor.PutList(key, list);
}

void PutNoise(TActionDescriptor& descriptor, const GradientNoise& noise) {
  descriptor.PutBoolean("_ShTr", noise.addTransparency);
  descriptor.PutBoolean("_VctC", noise.restrictColors);
  PutEnum(descriptor, "_ClrS", kModels, noise.colorModel);
  descriptor.PutInteger("_RndS", noise.randomSeed);
  // The roughness goes under `_Smth`. The gradient's smoothness is not written, so a gradient read
  // back has that of a new one.
  descriptor.PutInteger("_Smth", noise.roughness);
  PutBounds(descriptor, "_Mnm_", noise.minimum);
  PutBounds(descriptor, "_Mxm_", noise.maximum);
}

// --- Reading

// Code 0 for a missing item too.
template <class Enum>
Enum GetEnum(const TActionDescriptor& descriptor, ActionKey key, const EnumTable& table) {
  TActionValue value;
  return Enum{FindDescriptorValue(descriptor, key, value) ? LookupEnumCode(table, value) : 0};
}

void ReadStopContent(const TActionDescriptor& item, ColorStop& stop) {
  // The kind comes first, as it decides whether a colour is read. Foreground and background stops
  // keep the default colour until ResolveColorKinds gives them theirs.
  stop.kind = GetEnum<ColorStopKind>(item, "_Type", kKinds);
  TActionValue color;
  if (stop.kind == ColorStopKind::kUser && FindDescriptorValue(item, "_Clr_", color)) {
    stop.color.FromDescriptor(color);
  }
}

void ReadStopContent(const TActionDescriptor& item, TransparencyStop& stop) {
  // Not times 2.55, which in doubles leaves 100% just short of opaque.
  stop.opacity = SaturateCast<uint8_t>(item.GetDouble("_Opct") * 255 / kPercent);
}

template <class Stop>
std::vector<Stop> GetStops(const TActionDescriptor& descriptor, ActionKey key) {
  std::vector<Stop> stops;
  TActionValue list;
  if (!FindDescriptorValue(descriptor, key, list)) return stops;
  for (const TActionValue& value : list.GetList()) {
    const TActionDescriptor item = value.GetDescriptor();
    Stop& stop = stops.emplace_back();
    // The divisor is a double, as integer division would turn every location before the end into
    // 0.
    stop.location =
        item.GetIntegerInRange("_Lctn", 0, kGradientRampLast) / double{kGradientRampLast};
    stop.midpoint = item.GetIntegerInRange("_Mdpn", 0, kPercent) / double{kPercent};
    ReadStopContent(item, stop);
  }
  return stops;
}

GradientNoise::Bounds BoundsOf(const TActionList& list) {
  GradientNoise::Bounds bounds;
  for (uint32_t i = 0; i < bounds.size(); ++i) {
    // From percent to a bound: 50 gives 50 * 32768 / 100 = 16384.
    bounds[i] = list.GetIntegerAtInRange(i, 0, kPercent) * GradientNoise::kFullBound / kPercent;
  }
  return bounds;
}

// Each item but the model, if absent, keeps the value set here or by GradientNoise. The roughness
// is taken as it comes, since SetNoise pins it.
GradientNoise NoiseOf(const TActionDescriptor& descriptor) {
  // These two defaults are not those of a new gradient.
  GradientNoise noise{.randomSeed = static_cast<int32_t>(GetTicks()), .restrictColors = false};
  noise.colorModel = GetEnum<ColorRecordSpace>(descriptor, "_ClrS", kModels);
  TActionValue value;
  if (FindDescriptorValue(descriptor, "_ShTr", value)) noise.addTransparency = value.GetBoolean();
  if (FindDescriptorValue(descriptor, "_VctC", value)) noise.restrictColors = value.GetBoolean();
  if (FindDescriptorValue(descriptor, "_RndS", value)) noise.randomSeed = value.GetInteger();
  if (FindDescriptorValue(descriptor, "_Smth", value)) noise.roughness = value.GetInteger();
  if (FindDescriptorValue(descriptor, "_Mnm_", value)) noise.minimum = BoundsOf(value.GetList());
  if (FindDescriptorValue(descriptor, "_Mxm_", value)) noise.maximum = BoundsOf(value.GetList());
  return noise;
}

}  // namespace

TActionValue Gradient::ToDescriptor() const {
  TActionDescriptor descriptor("_Grdn");
  descriptor.PutString("_Nm__", GetName());
  PutEnum(descriptor, "_GrdF", kForms, GetForm());
  if (IsNoise()) {
    PutNoise(descriptor, GetNoise());
  } else {
    PutStops(descriptor, "_Clrs", GetColorStops());
    PutStops(descriptor, "_Trns", GetTransparencyStops());
  }
  return TActionValue(descriptor);
}

Gradient Gradient::FromDescriptor(const TActionValue& value) {
  const TActionDescriptor descriptor = value.GetDescriptor();
  // A new body, so the setters that write in place reach no other handle, and an exception leaves
  // existing gradients alone.
  Gradient gradient;
  if (TActionValue name; FindDescriptorValue(descriptor, "_Nm__", name)) {
    gradient.SetName(name.GetString());
  }
  gradient.SetForm(GetEnum<GradientForm>(descriptor, "_GrdF", kForms));
  // Lists in any order will do, as the setter sorts them.
  gradient.SetColorStops(GetStops<ColorStop>(descriptor, "_Clrs"));
  gradient.SetTransparencyStops(GetStops<TransparencyStop>(descriptor, "_Trns"));
  gradient.SetNoise(NoiseOf(descriptor));
  return gradient;
}

}  // namespace gvf::Teluvar
