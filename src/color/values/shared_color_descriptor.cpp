// The descriptor form of a colour.

#include <algorithm>

#include "color/values/shared_color.h"
#include "foundation/math/rounding.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {
namespace {

// How a component relates to the number in the descriptor. The two factors are not exact
// reciprocals in floating point, so each direction has its own.
struct Scale {
  // Used in writing: the component times this is the number in the descriptor.
  double toValue;
  double toComponent;
  // The limits are in component units and apply after scaling, in reading alone.
  int32_t min;
  int32_t max;
  // Whether the 16 bits are taken as two's complement in writing, so that 65486 is an ink of -50.
  bool isSigned;
};

constexpr Scale kLevel = {0.0038910505836575876, 257, 0, 65535, false};
// A full turn is 65536 steps, so 360 degrees scales to one more than fits and is pinned to 65535.
constexpr Scale kDegrees = {0.0054931640625, 182.04444444444445, 0, 65535, false};
constexpr Scale kPercent = {0.0015259021896696422, 655.35, 0, 65535, false};
// Reaches from -99 to 199 percent, so that inks beyond the nominal range survive a round trip.
constexpr Scale kInk = {0.01, 100, -9900, 19900, true};
constexpr Scale kLightness = {0.01, 100, 0, kFullPercent, true};
constexpr Scale kChroma = {0.01, 100, -kLabChromaLimit, 12700, true};

struct Component {
  // Stays null in the slots past componentCount, which the loops never visit.
  const char* key = nullptr;
  Scale scale{};
};

struct Model {
  ColorRecordSpace space;
  const char* classKey;
  int componentCount;
  Component components[4];
};

constexpr Model kModels[] = {
    {ColorRecordSpace::kRGB, "_RGBC", 3, {{"_Rd__", kLevel}, {"_Grn_", kLevel}, {"_Bl__", kLevel}}},
    {ColorRecordSpace::kHSB,
     "_HSBC",
     3,
     {{"_H___", kDegrees}, {"_Strt", kPercent}, {"_Brgh", kPercent}}},
    {ColorRecordSpace::kCMYK,
     "_CMYC",
     4,
     {{"_Cyn_", kInk}, {"_Mgnt", kInk}, {"_Ylw_", kInk}, {"_Blck", kInk}}},
    {ColorRecordSpace::kLab,
     "_LbCl",
     3,
     {{"_Lmnc", kLightness}, {"_A___", kChroma}, {"_B___", kChroma}}},
    {ColorRecordSpace::kGray, "_Grsc", 1, {{"_Gry_", kInk}}},
};

constexpr char kBookKey[] = "_Bk__";
constexpr char kNameKey[] = "_Nm__";

void PutComponents(const ColorRecord& record, const Model& model, TActionDescriptor& descriptor) {
  descriptor.SetClass(model.classKey);
  for (int i = 0; i < model.componentCount; ++i) {
    const auto& [key, scale] = model.components[i];
    const int32_t component = scale.isSigned ? record.Signed(i) : record.components[i];
    descriptor.PutValue(TActionValue(component * scale.toValue), key);
  }
}

ColorRecord GetComponents(const TActionDescriptor& descriptor, const Model& model) {
  // Components that the model lacks stay zero, so they cannot make equal colours differ.
  ColorRecord record(model.space, 0);
  for (int i = 0; i < model.componentCount; ++i) {
    const auto& [key, scale] = model.components[i];
    // The product can fall just short of a whole number: 0.29 * 100 is 28.999999999999996, which
    // truncation would turn into 28.
    const int32_t component =
        RoundToInt32(descriptor.GetValue(key).GetDouble() * scale.toComponent);
    // A negative result keeps its low 16 bits: -12800 is held as 52736, and Signed restores it.
    record.components[i] = PinToRange(scale.min, component, scale.max);
  }
  return record;
}

UnicodeString StringOrEmpty(const TActionDescriptor& descriptor, ActionKey key) {
  const TActionValue value = descriptor.GetValue(key);
  return value.IsEmpty() ? UnicodeString() : value.GetString();
}

}  // namespace

TActionDescriptor SharedColor::ToDescriptor() const {
  TActionDescriptor descriptor;
  const Model* model = std::ranges::find(kModels, GetSpace(), &Model::space);
  // A space outside the table gets neither class nor components, and the descriptor carries at
  // most the book name.
  if (model != std::end(kModels)) PutComponents(GetRecord(), *model, descriptor);
  if (const auto& name = GetRep().bookName) {
    descriptor.PutValue(TActionValue(name->book), kBookKey);
    descriptor.PutValue(TActionValue(name->color), kNameKey);
  }
  return descriptor;
}

void SharedColor::FromDescriptor(const TActionDescriptor& descriptor) {
  const Model* model = std::ranges::find_if(
      kModels, [&](const Model& candidate) { return descriptor.IsClass(candidate.classKey); });
  // Built apart, so a component that throws leaves this colour untouched.
  SharedColor read(model == std::end(kModels) ? GetRecord() : GetComponents(descriptor, *model));
  // Missing names read as empty, and the fresh colour has none, so a descriptor without names
  // drops a former one.
  read.SetBookName(StringOrEmpty(descriptor, kBookKey), StringOrEmpty(descriptor, kNameKey));
  // Skipping an equal result keeps the block shared, along with its remembered conversion.
  if (read != *this) *this = read;
}

void SharedColor::FromDescriptor(const TActionValue& object) {
  FromDescriptor(object.GetDescriptorConst());
}

}  // namespace gvf
