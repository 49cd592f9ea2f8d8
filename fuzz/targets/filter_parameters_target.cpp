/*
 * Runs one registered filter, picked by the input, over a small patterned picture with parameters
 * that the input has edited. ApplyFilterParameters draws everything from a single FuzzedInput, so
 * the order of the draws decides what each byte means: filter, edits, then the picture's mode,
 * transparency, selection and area. EditParameter makes one change per call to the filter's
 * default descriptor. The process aborts if the destination's colour space changes, or if a
 * refused Apply leaves different pixels.
 */
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

#include "color/spaces/registry.h"
#include "color/values/shared_color.h"
#include "filters/builtin/filter_parameters.h"
#include "filters/builtin/filter_registry.h"
#include "foundation/errors/exceptions.h"
#include "fuzz/targets/fuzzed_input.h"
#include "fuzz/targets/targets.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf::fuzz {
namespace {

constexpr int32_t kMaxEdits = 12;
constexpr int32_t kMaxListLength = 40;
constexpr int32_t kSide = 24;

constexpr ImageMode kModes[] = {ImageMode::kRGB, ImageMode::kGray, ImageMode::kCMYK,
                                ImageMode::kLab};

// Keys that the filters read, beside those of each filter's defaults.
const ActionKey kSharedKeys[] = {kRadiusKey,
                                 kAmountKey,
                                 kThresholdKey,
                                 kAngleKey,
                                 ActionKey("matrix"),
                                 ActionKey("scale"),
                                 ActionKey("offset"),
                                 ActionKey("distance"),
                                 ActionKey("horizontal"),
                                 ActionKey("vertical"),
                                 ActionKey("mode")};
const ActionKey kUnits[] = {
    kPixelsUnitKey,         kPercentUnitKey,          kNoneUnitKey,
    ActionKey("angleUnit"), ActionKey("densityUnit"), ActionKey::Transient("fuzzUnit")};

std::vector<Teluvar::Filter*> RegisteredFilters() {
  struct All : Teluvar::FilterVisitor {
    void Visit(Teluvar::Filter& filter) override { filters.push_back(&filter); }
    std::vector<Teluvar::Filter*> filters;
  } all;
  Teluvar::ForEachFilter(all);
  return all.filters;
}

// The filters' own enumerations, so that a value of another filter's type can be tried.
std::vector<ActionKey> EnumeratedValues(const std::vector<Teluvar::Filter*>& filters) {
  // One value that no filter has to supply keeps the list from being empty, since Choice must not
  // be given 0.
  std::vector<ActionKey> values{ActionKey::Transient("fuzzValue")};
  for (Teluvar::Filter* filter : filters) {
    TActionDescriptor defaults;
    filter->GetDefaultDescriptor(defaults);
    for (const auto& item : defaults.Items()) {
      const ActionKey key = item.first;
      if (item.second.GetKind() != TActionValue::Kind::kDescriptor) continue;
      Attempt<Quellmark::BaseException>([&] { values.push_back(defaults.GetEnumerated(key)); });
    }
  }
  return values;
}

enum class Edit : uint8_t {
  kInteger,
  kReal,
  kUnitReal,
  kBoolean,
  kEnumerated,
  kList,
  kErase,
  kCount
};

// Replaces, adds or removes one parameter, the value of any kind.
void EditParameter(FuzzedInput& in, TActionDescriptor& parameters,
                   const std::vector<ActionKey>& keys, const std::vector<ActionKey>& enumerations) {
  // Two bytes choose the edit: the key first, then the kind. With seven kinds, a second byte of 9
  // gives 9 % 7 = 2, a kUnitReal.
  const ActionKey key = keys[in.Choice(keys.size())];
  switch (static_cast<Edit>(in.Choice(static_cast<size_t>(Edit::kCount)))) {
    case Edit::kInteger:
      parameters.PutInteger(key, in.Integer());
      break;
    case Edit::kReal:
      // Any eight bytes make a double, so infinities and NaN come through as well.
      parameters.PutDouble(key, in.Real());
      break;
    case Edit::kUnitReal: {
      // The unit is drawn in a statement of its own because C++ leaves the order of argument
      // evaluation open; within one call the same bytes could give another unit and number.
      const ActionKey unit = in.Pick(kUnits);
      parameters.PutUnitDouble(key, unit, in.Real());
      break;
    }
    case Edit::kBoolean:
      parameters.PutBoolean(key, in.Flag());
      break;
    case Edit::kEnumerated: {
      // The type that the parameter has, if it is an enumeration.
      ActionKey type = key;
      // When this refuses, because the parameter is not an enumeration, the key itself stays as
      // the type.
      Attempt<Quellmark::BaseException>([&] { parameters.GetEnumerated(key, &type); });
      parameters.PutEnumerated(key, type, enumerations[in.Choice(enumerations.size())]);
      break;
    }
    case Edit::kList: {
      TActionList list;
      // From 0 to 39 integers of four bytes each: a byte of 45 gives 5 elements, and 0 an empty
      // list.
      const int32_t length = in.Byte() % kMaxListLength;
      for (int32_t i = 0; i < length; ++i) list.AppendInteger(in.Integer());
      parameters.PutList(key, list);
      break;
    }
    // Choice stops at kErase, so kCount is never drawn; its label only completes the switch.
    case Edit::kErase:
    case Edit::kCount:
      parameters.EraseKey(key);
      break;
  }
}

}  // namespace

void ApplyFilterParameters(Input input) {
  // Asked afresh each time: a core stop deletes the registered filters.
  const std::vector<Teluvar::Filter*> filters = RegisteredFilters();
  const std::vector<ActionKey> enumerations = EnumeratedValues(filters);
  FuzzedInput in(input);
  Teluvar::Filter& filter = *filters[in.Choice(filters.size())];

  TActionDescriptor parameters;
  filter.GetDefaultDescriptor(parameters);
  std::vector<ActionKey> keys(std::begin(kSharedKeys), std::end(kSharedKeys));
  // Keys are gathered before any edit, so a later edit can put back a parameter that an earlier
  // one erased.
  for (const auto& [key, value] : parameters.Items()) keys.push_back(key);
  const int32_t edits = in.Byte() % kMaxEdits;
  for (int32_t i = 0; i < edits; ++i) EditParameter(in, parameters, keys, enumerations);

  // A small picture, perhaps with a transparency and a selection, perhaps filtered to a smaller
  // area of the same picture.
  const Teluvar::ColorSpace* space = FindColorSpace(in.Pick(kModes), 8);
  const bool hasTransparency = in.Flag();
  // Without transparency the second flag is not read, so the draws that follow start one byte
  // earlier.
  const bool editTransparency = hasTransparency && in.Flag();
  const GRect bounds(0, 0, kSide, kSide);
  const Teluvar::ImageTileArray source = PatternedTiles(bounds, space, hasTransparency);
  std::optional<TiledChannel> selection;
  if (in.Flag()) {
    // The inset runs from 0 to 11, so the rectangle is never empty: a byte of 23 gives 11 and
    // GRect(11, 11, 19, 21).
    const int32_t inset = in.Byte() % (kSide / 2);
    selection.emplace(bounds, 0);
    selection->FillRect(GRect(inset, inset, kSide - inset / 2, kSide - inset / 3), 255);
    selection->SetPixel({1, 1}, in.Byte());
  }
  const GRect destinationArea = in.Flag() ? GRect(0, 0, kSide / 2, kSide / 3) : bounds;
  TiledChannel* mask = selection ? &*selection : nullptr;
  if (!filter.CanApply(bounds, source, editTransparency, mask, bounds)) return;

  // Starting as a copy of the source lets the source serve below as the record of what a refusal
  // must preserve.
  Teluvar::ImageTileArray destination = source;
  GRect changed;
  const SharedColor foreground(uint8_t{0}, uint8_t{0}, uint8_t{0});
  const SharedColor background(uint8_t{255}, uint8_t{255}, uint8_t{255});
  const bool applied = Attempt<Quellmark::BaseException>([&] {
    filter.Apply(parameters, bounds, source, destinationArea, destination, editTransparency, mask,
                 foreground, background, bounds, changed, nullptr);
  });
  // A refusal leaves the destination as it was.
  if (destination.GetColorSpace() != source.GetColorSpace()) std::abort();
  if (!applied && !destination.Equals(source)) std::abort();
}

}  // namespace gvf::fuzz
