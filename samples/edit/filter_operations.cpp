#include "samples/edit/filter_operations.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "color/values/shared_color.h"
#include "document/layers/pixel_layer.h"
#include "editing/image_editor.h"
#include "filters/builtin/filter_registry.h"
#include "pixels/storage/array/image_tile_array.h"
#include "samples/edit/edit_operations.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/descriptors/key_codes.h"

namespace gvf::edit {
namespace {

// The unit words that a number may end with.
struct UnitSuffix {
  const char* suffix;
  const char* unit;
};
constexpr UnitSuffix kUnitSuffixes[] = {
    {"px", "pixelsUnit"}, {"%", "percentUnit"}, {"deg", "angleUnit"}};

// The parameter words of the core's filters, to list them as they are written rather than in the
// code form that descriptors keep.
constexpr const char* kParameterWords[] = {
    "radius",   "amount",       "threshold",  "angle",         "height", "level",    "edge",
    "cellSize", "distribution", "noise",      "monochromatic", "mode",   "distance", "matrix",
    "scale",    "offset",       "horizontal", "vertical",      "fill"};

std::string WordOf(ActionKey key) {
  for (const char* word : kParameterWords) {
    if (SameActionKey(key, ActionKey(word))) return word;
  }
  return key.GetName();
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

double ParseNumber(std::string_view text, std::string_view key) {
  const std::string part(text);
  char* stop = nullptr;
  const double value = part.empty() ? 0 : std::strtod(part.c_str(), &stop);
  if (part.empty() || stop != part.c_str() + part.size() || !std::isfinite(value)) {
    throw EditError("The value of " + std::string(key) + " is not a number: '" + part + "'.");
  }
  return value;
}

int32_t WholeOf(double value, std::string_view key) {
  if (value != std::trunc(value) || std::abs(value) > 2147483647.0) {
    throw EditError("The value of " + std::string(key) + " is a whole number.");
  }
  return static_cast<int32_t>(value);
}

int32_t ParseWhole(std::string_view text, std::string_view key) {
  return WholeOf(ParseNumber(text, key), key);
}

// A number with its unit word taken off: the descriptor's own unit when it has none.
std::pair<double, ActionKey> ParseUnitNumber(std::string_view text, std::string_view key,
                                             ActionKey unit) {
  for (const UnitSuffix& suffix : kUnitSuffixes) {
    const std::string_view word(suffix.suffix);
    if (text.size() > word.size() && text.ends_with(word)) {
      return {ParseNumber(text.substr(0, text.size() - word.size()), key), ActionKey(suffix.unit)};
    }
  }
  return {ParseNumber(text, key), unit};
}

// Replaces the item `key` of `parameters` by `text`, read as the kind of value it holds.
void SetParameter(TActionDescriptor& parameters, std::string_view keyText, std::string_view text) {
  const std::string name(keyText);
  const ActionKey key(name.c_str());
  if (!parameters.HasKey(key)) {
    throw EditError("The filter has no parameter " + name + "; --filters lists them.");
  }
  const TActionValue value = parameters.GetNormalizedValue(key);
  switch (value.GetKind()) {
    case TActionValue::Kind::kInteger:
      // A whole number keeps no unit: a unit word after it only says what it counts.
      parameters.PutInteger(key, WholeOf(ParseUnitNumber(text, keyText, {}).first, keyText));
      break;
    case TActionValue::Kind::kBoolean:
      if (text != "true" && text != "false") throw EditError(name + " is true or false.");
      parameters.PutBoolean(key, text == "true");
      break;
    case TActionValue::Kind::kUnitDouble: {
      ActionKey unit;
      value.GetUnitDouble(&unit);
      const auto [number, given] = ParseUnitNumber(text, keyText, unit);
      parameters.PutUnitDouble(key, given, number);
      break;
    }
    case TActionValue::Kind::kList: {
      TActionList list;
      for (const std::string_view item : Split(text, '/'))
        list.AppendInteger(ParseWhole(item, keyText));
      parameters.PutList(key, list);
      break;
    }
    case TActionValue::Kind::kDescriptor: {
      ActionKey type;
      parameters.GetEnumerated(key, &type);
      const std::string word(text);
      parameters.PutEnumerated(key, type, ActionKey(word.c_str()));
      break;
    }
    default:
      throw EditError("gvf-edit cannot set the parameter " + name + ".");
  }
}

Teluvar::Filter& FindFilter(std::string_view nameOrKey) {
  const std::string text(nameOrKey);
  if (Teluvar::Filter* filter = Teluvar::FindFilterByName(UnicodeString(text.c_str()))) {
    return *filter;
  }
  if (Teluvar::Filter* filter = Teluvar::FindFilterByKey(ActionKey(text.c_str()))) {
    return *filter;
  }
  throw EditError("There is no filter named '" + text + "'; --filters lists them.");
}

nlohmann::ordered_json DescribeValue(const TActionDescriptor& parameters, ActionKey key) {
  const TActionValue value = parameters.GetValue(key);
  switch (value.GetKind()) {
    case TActionValue::Kind::kInteger:
      return value.GetInteger();
    case TActionValue::Kind::kBoolean:
      return value.GetBoolean();
    case TActionValue::Kind::kUnitDouble: {
      ActionKey unit;
      const double number = value.GetUnitDouble(&unit);
      return {{"value", number}, {"unit", unit.IsNull() ? "" : unit.GetName()}};
    }
    case TActionValue::Kind::kList: {
      nlohmann::ordered_json items = nlohmann::ordered_json::array();
      for (const TActionValue& item : value.GetList()) items.push_back(item.GetInteger());
      return items;
    }
    case TActionValue::Kind::kDescriptor:
      return parameters.GetEnumerated(key).GetName();
    default:
      return nullptr;
  }
}

struct FilterLister : Teluvar::FilterVisitor {
  void Visit(Teluvar::Filter& filter) override {
    UnicodeString name;
    ActionKey key;
    TActionDescriptor defaults;
    filter.GetDefaultDescriptor(defaults);
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (int32_t i = 0; i < static_cast<int32_t>(defaults.CountKeys()); ++i) {
      const ActionKey item = defaults.GetKeyAt(i);
      if (item.IsNull()) continue;
      // The class travels as an item of its own, which is no parameter.
      nlohmann::ordered_json value = DescribeValue(defaults, item);
      if (!value.is_null()) parameters[WordOf(item)] = std::move(value);
    }
    filters.push_back({{"name", std::string(filter.GetName(name).UTF8View())},
                       {"key", filter.GetKey(key).GetName()},
                       {"parameters", parameters}});
  }
  nlohmann::ordered_json filters = nlohmann::ordered_json::array();
};

}  // namespace

void ApplyFilter(EditSession& session, std::string_view argument) {
  const size_t colon = argument.find(':');
  Teluvar::Filter& filter = FindFilter(argument.substr(0, colon));
  TActionDescriptor parameters;
  filter.GetDefaultDescriptor(parameters);
  if (colon != std::string_view::npos) {
    for (const std::string_view setting : Split(argument.substr(colon + 1), ',')) {
      const size_t equals = setting.find('=');
      if (equals == std::string_view::npos) throw EditError("A parameter is KEY=VALUE.");
      SetParameter(parameters, setting.substr(0, equals), setting.substr(equals + 1));
    }
  }

  Teluvar::PixelLayer& layer = TransformedLayer(session);
  if (layer.IsProtected(LockKind::kPixels, true)) throw EditError("The layer's pixels are locked.");
  // As in the editor: unless it is locked, the transparency is filtered with the colours.
  const bool editTransparency = !layer.IsProtected(LockKind::kTransparency, true);
  const Teluvar::ImageTileArray source = layer.GetTiles();
  const GRect bounds = source.GetBounds();
  Teluvar::ImageEditor& editor = Teluvar::GetImageEditor(session.GetImage());
  TiledChannel selection = editor.GetSelection();
  const bool selected = editor.HasSelection();
  if (!filter.CanApply(bounds, source, editTransparency, selected ? &selection : nullptr, bounds)) {
    throw EditError("The filter cannot be applied to this layer.");
  }
  Teluvar::ImageTileArray result = source;
  GRect changed;
  LProgressScope progress(&session.GetProgress(), 1.0);
  filter.Apply(parameters, bounds, source, bounds, result, editTransparency,
               selected ? &selection : nullptr, SharedColor(uint8_t{0}, uint8_t{0}, uint8_t{0}),
               SharedColor(uint8_t{255}, uint8_t{255}, uint8_t{255}), bounds, changed, &progress);
  layer.SetTiles(result);
}

std::string DescribeFilters() {
  FilterLister lister;
  Teluvar::ForEachFilter(lister);
  return lister.filters.dump(2);
}

}  // namespace gvf::edit
