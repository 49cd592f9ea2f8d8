#include "samples/edit/filter_operations.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "color/values/shared_color.h"
#include "document/layers/pixel_layer.h"
#include "editing/image_editor.h"
#include "filters/builtin/blur_filters.h"
#include "filters/builtin/convolution_filters.h"
#include "filters/builtin/dedust_filter.h"
#include "filters/builtin/diffuse_filter.h"
#include "filters/builtin/emboss_filter.h"
#include "filters/builtin/filter_registry.h"
#include "filters/builtin/motion_blur_filter.h"
#include "filters/builtin/noise_filters.h"
#include "filters/builtin/offset_filter.h"
#include "filters/builtin/radius_filters.h"
#include "host/cli/number_argument.h"
#include "pixels/storage/array/image_tile_array.h"
#include "samples/edit/edit_operations.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/descriptors/key_codes.h"

namespace gvf::edit {
namespace {

// What gvf-edit lets a parameter of a core filter take: the range that the filter's command
// brings the value into, in the one unit that the command reads it in, whole where the command
// uses whole values only, and for an enumeration the words that the command tells apart. A value
// beyond these would be clamped, truncated or read as another word by the filter; the editor
// refuses it instead. Where the filter sets no limit of its own, the limit is the editor's choice
// of what the filter can honestly do, and the README states it.
struct ParameterRule {
  const char* filter;  // The filter's event key.
  const char* key;
  double lo = 0;
  double hi = 0;
  const char* unit = "";  // "px", "%", "deg" or none.
  bool whole = false;
  std::vector<ActionKey> words = {};
};

// The unit words that a number may end with, and the unit keys that they stand for.
struct UnitSuffix {
  const char* suffix;
  const char* unit;
};
constexpr UnitSuffix kUnitSuffixes[] = {
    {"px", "pixelsUnit"}, {"%", "percentUnit"}, {"deg", "angleUnit"}};

const std::vector<ParameterRule>& ParameterRules() {
  static const std::vector<ParameterRule> rules = {
      {"gaussianBlur", "radius", kMinBlurRadius, kMaxBlurRadius, "px"},
      {"highPass", "radius", kMinBlurRadius, kMaxBlurRadius, "px"},
      {"unsharpMask", "amount", 0, kMaxUnsharpAmount, "%", true},
      // The filter uses the radius as it is read: the blur engine's range.
      {"unsharpMask", "radius", kMinBlurRadius, kMaxBlurRadius, "px"},
      {"unsharpMask", "threshold", 0, kMaxUnsharpThreshold, "", true},
      {"emboss", "angle", -kEmbossAngleLimit, kEmbossAngleLimit, "deg", true},
      {"emboss", "height", 1, kMaxEmbossHeight, "", true},
      {"emboss", "amount", 1, kMaxEmbossAmount, "", true},
      {"traceContour", "level", 0, kMaxContourLevel, "", true},
      {.filter = "traceContour", .key = "edge", .words = {kUpperEdgeKey, kLowerEdgeKey}},
      {"mosaic", "cellSize", kMinCellSize, kMaxCellSize, "px", true},
      {.filter = "addNoise",
       .key = "distribution",
       .words = {kUniformDistributionKey, kGaussianDistributionKey}},
      // The filter takes any percent: up to the largest that its noise table holds.
      {"addNoise", "noise", 0, kMaxNoisePercent, "%"},
      {.filter = "addNoise", .key = "monochromatic"},
      {.filter = "diffuse",
       .key = "mode",
       .words = {kDiffuseNormalKey, kDiffuseDarkenOnlyKey, kDiffuseLightenOnlyKey,
                 kDiffuseAnisotropicKey}},
      {"motionBlur", "angle", -kMotionBlurAngleLimit, kMotionBlurAngleLimit, "deg", true},
      // The filter takes any distance: up to the longest that its 16-bit displacement holds. It
      // moves by whole pixels, so a fraction would be rounded.
      {"motionBlur", "distance", 0, kMaxMotionBlurDistance, "px", true},
      {"dustAndScratches", "radius", kMinDeDustRadius, kMaxDeDustRadius, "px", true},
      {"dustAndScratches", "threshold", 0, kMaxDeDustThreshold, "", true},
      {"custom", "matrix", -kCustomWeightLimit, kCustomWeightLimit, "", true},
      {"custom", "scale", kCustomScaleMin, kCustomScaleMax, "", true},
      {"custom", "offset", -kCustomOffsetLimit, kCustomOffsetLimit, "", true},
      {"median", "radius", kMinSquareRadius, kMaxSquareRadius, "px", true},
      {"maximum", "radius", kMinSquareRadius, kMaxSquareRadius, "px", true},
      {"minimum", "radius", kMinSquareRadius, kMaxSquareRadius, "px", true},
      {"offset", "horizontal", -kOffsetDistanceLimit, kOffsetDistanceLimit, "px", true},
      {"offset", "vertical", -kOffsetDistanceLimit, kOffsetDistanceLimit, "px", true},
      {.filter = "offset",
       .key = "fill",
       .words = {kOffsetBackgroundKey, kOffsetRepeatKey, kOffsetWrapKey}},
  };
  return rules;
}

// The parameter words of the core's filters, to list them as they are written rather than in the
// code form that descriptors keep.
std::string WordOf(ActionKey key) {
  for (const ParameterRule& rule : ParameterRules()) {
    if (SameActionKey(key, ActionKey(rule.key))) return rule.key;
  }
  return key.GetName();
}

// Null for a parameter that takes any value of its kind.
const ParameterRule* FindRule(ActionKey filter, ActionKey key) {
  for (const ParameterRule& rule : ParameterRules()) {
    if (SameActionKey(filter, ActionKey(rule.filter)) && SameActionKey(key, ActionKey(rule.key))) {
      return &rule;
    }
  }
  return nullptr;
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

// A number with its unit word taken off: the only word that it may carry is the rule's. It is a
// 32-bit whole number when the rule says so or the parameter (`whole`) holds one.
double ParseRuledNumber(std::string_view text, const std::string& name, const ParameterRule* rule,
                        bool whole = false) {
  std::string_view number = text;
  for (const UnitSuffix& suffix : kUnitSuffixes) {
    const std::string_view word(suffix.suffix);
    if (text.size() > word.size() && text.ends_with(word)) {
      if (!rule || word != rule->unit) {
        const std::string taken = rule && *rule->unit ? std::string(" is in ") + rule->unit
                                                      : std::string(" takes no unit");
        throw EditError(name + taken + ", not " + std::string(word) + ".");
      }
      number = text.substr(0, text.size() - word.size());
    }
  }
  if (whole || (rule && rule->whole)) {
    const host::NumberRange<int32_t> range =
        rule ? host::NumberRange<int32_t>{static_cast<int32_t>(rule->lo),
                                          static_cast<int32_t>(rule->hi), rule->unit}
             : host::kAnyNumber<int32_t>;
    return host::ParseNumber(name, number, range);
  }
  if (!rule) return host::ParseNumber(name, number, host::kAnyNumber<double>);
  return host::ParseNumber(name, number, host::NumberRange<double>{rule->lo, rule->hi, rule->unit});
}

int32_t ParseRuledWhole(std::string_view text, const std::string& name, const ParameterRule* rule) {
  return static_cast<int32_t>(ParseRuledNumber(text, name, rule, /*whole=*/true));
}

std::string WordList(const std::vector<ActionKey>& words) {
  std::string list;
  for (size_t i = 0; i < words.size(); ++i) {
    list += std::string(i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i].GetName();
  }
  return list;
}

// Replaces the item `key` of `parameters` by `text`, read as the kind of value it holds.
void SetParameter(TActionDescriptor& parameters, ActionKey filter, std::string_view keyText,
                  std::string_view text) {
  const std::string name(keyText);
  const ActionKey key(name.c_str());
  if (!parameters.HasKey(key)) {
    throw EditError("The filter has no parameter " + name + "; --filters lists them.");
  }
  const ParameterRule* rule = FindRule(filter, key);
  const TActionValue value = parameters.GetNormalizedValue(key);
  switch (value.GetKind()) {
    case TActionValue::Kind::kInteger:
      parameters.PutInteger(key, ParseRuledWhole(text, name, rule));
      break;
    case TActionValue::Kind::kBoolean:
      if (text != "true" && text != "false") {
        throw EditError(name + " is true or false, not '" + std::string(text) + "'.");
      }
      parameters.PutBoolean(key, text == "true");
      break;
    case TActionValue::Kind::kUnitDouble: {
      // The number is stored in the unit of the default, the one the filter reads.
      ActionKey unit;
      value.GetUnitDouble(&unit);
      parameters.PutUnitDouble(key, unit, ParseRuledNumber(text, name, rule));
      break;
    }
    case TActionValue::Kind::kList: {
      const size_t count = value.GetList().GetCount();
      // An empty text is no numbers, not one empty number.
      const std::vector<std::string_view> items =
          text.empty() ? std::vector<std::string_view>{} : Split(text, '/');
      if (items.size() != count) {
        throw EditError(name + " is " + std::to_string(count) + " numbers joined by '/', not " +
                        std::to_string(items.size()) + ".");
      }
      TActionList list;
      for (const std::string_view item : items)
        list.AppendInteger(ParseRuledWhole(item, name, rule));
      parameters.PutList(key, list);
      break;
    }
    case TActionValue::Kind::kDescriptor: {
      ActionKey type;
      parameters.GetEnumerated(key, &type);
      const std::string word(text);
      const ActionKey given(word.c_str());
      if (rule && std::ranges::none_of(
                      rule->words, [&](ActionKey known) { return SameActionKey(known, given); })) {
        throw EditError(name + " is " + WordList(rule->words) + ", not '" + word + "'.");
      }
      parameters.PutEnumerated(key, type, given);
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

nlohmann::ordered_json DefaultOf(const TActionDescriptor& parameters, ActionKey key) {
  const TActionValue value = parameters.GetValue(key);
  switch (value.GetKind()) {
    case TActionValue::Kind::kInteger:
      return value.GetInteger();
    case TActionValue::Kind::kBoolean:
      return value.GetBoolean();
    case TActionValue::Kind::kUnitDouble:
      return value.GetUnitDouble();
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

// The default, and what the parameter takes: its range and unit word, or its words.
nlohmann::ordered_json DescribeParameter(const TActionDescriptor& parameters, ActionKey filter,
                                         ActionKey key) {
  nlohmann::ordered_json value = DefaultOf(parameters, key);
  if (value.is_null()) return value;
  const ParameterRule* rule = FindRule(filter, key);
  // A whole count is shown as one, although the filter keeps it in a double.
  if (rule && rule->whole && value.is_number_float()) value = value.get<int32_t>();
  nlohmann::ordered_json entry{{"default", std::move(value)}};
  if (!rule || entry["default"].is_boolean()) return entry;
  if (!rule->words.empty()) {
    nlohmann::ordered_json words = nlohmann::ordered_json::array();
    for (const ActionKey& word : rule->words) words.push_back(word.GetName());
    entry["words"] = words;
    return entry;
  }
  if (rule->whole) {
    entry["range"] = {static_cast<int32_t>(rule->lo), static_cast<int32_t>(rule->hi)};
  } else {
    entry["range"] = {rule->lo, rule->hi};
  }
  if (*rule->unit) entry["unit"] = rule->unit;
  return entry;
}

struct FilterLister : Teluvar::FilterVisitor {
  void Visit(Teluvar::Filter& filter) override {
    UnicodeString name;
    ActionKey key;
    filter.GetKey(key);
    TActionDescriptor defaults;
    filter.GetDefaultDescriptor(defaults);
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (int32_t i = 0; i < static_cast<int32_t>(defaults.CountKeys()); ++i) {
      const ActionKey item = defaults.GetKeyAt(i);
      if (item.IsNull()) continue;
      // The class travels as an item of its own, which is no parameter.
      nlohmann::ordered_json value = DescribeParameter(defaults, key, item);
      if (!value.is_null()) parameters[WordOf(item)] = std::move(value);
    }
    filters.push_back({{"name", std::string(filter.GetName(name).UTF8View())},
                       {"key", key.GetName()},
                       {"parameters", parameters}});
  }
  nlohmann::ordered_json filters = nlohmann::ordered_json::array();
};

}  // namespace

void ApplyFilter(EditSession& session, std::string_view argument) {
  const size_t colon = argument.find(':');
  Teluvar::Filter& filter = FindFilter(argument.substr(0, colon));
  ActionKey key;
  TActionDescriptor parameters;
  filter.GetDefaultDescriptor(parameters);
  if (colon != std::string_view::npos) {
    for (const std::string_view setting : Split(argument.substr(colon + 1), ',')) {
      const size_t equals = setting.find('=');
      if (equals == std::string_view::npos) throw EditError("A parameter is KEY=VALUE.");
      SetParameter(parameters, filter.GetKey(key), setting.substr(0, equals),
                   setting.substr(equals + 1));
    }
  }

  Teluvar::PixelLayer& layer = TransformedLayer(session);
  if (layer.IsProtected(LockKind::kPixels, true)) throw EditError("The layer's pixels are locked.");
  const bool background = layer.IsBackground();
  // As in the editor, a layer first grows to the document, so that the filter sees it over the
  // whole canvas: a blur fades out past its old edges, Offset wraps around the canvas.
  if (!background) layer.ExpandToDocument();
  const Teluvar::ImageTileArray pixels = layer.GetTiles();
  Teluvar::ImageEditor& editor = Teluvar::GetImageEditor(session.GetImage());
  TiledChannel selection = editor.GetSelection();
  TiledChannel* const selected = editor.HasSelection() ? &selection : nullptr;
  const GRect canvas = background ? pixels.GetBounds() : session.GetImage().GetBounds();
  const GRect area = selected ? canvas & selection.GetNonZeroBounds() : canvas;
  // The filter's source is the canvas alone. A background has no transparency, as in the editor:
  // the filter sees its colours alone, and Offset fills with the background colour.
  Teluvar::ImageTileArray source = pixels;
  if (background || pixels.GetBounds() != canvas) {
    source = Teluvar::ImageTileArray(canvas, pixels.GetColorSpace(), 255, 0,
                                     pixels.HasTransparency() && !background);
    source.CopyRect(pixels, canvas, canvas);
  }
  // As in the editor: unless it is locked, the transparency is filtered with the colours.
  const bool editTransparency = !layer.IsProtected(LockKind::kTransparency, true);
  if (!filter.CanApply(area, source, editTransparency, selected, canvas)) {
    layer.TrimToContent();
    throw EditError("The filter cannot be applied to this layer.");
  }
  Teluvar::ImageTileArray filtered = source;
  GRect changed;
  LProgressScope progress(&session.GetProgress(), 1.0);
  filter.Apply(parameters, area, source, area, filtered, editTransparency, selected,
               SharedColor(uint8_t{0}, uint8_t{0}, uint8_t{0}),
               SharedColor(uint8_t{255}, uint8_t{255}, uint8_t{255}), canvas, changed, &progress);
  // The area alone goes back: beyond it, and beyond the canvas, the layer keeps its pixels, and a
  // background its transparency.
  Teluvar::ImageTileArray result = pixels;
  for (int channel = 0; channel < filtered.GetChannelCount(); ++channel) {
    const int index = channel < filtered.GetColorChannelCount() ? channel : kTransparencyIndex;
    result.ChannelAt(index).CopyRect(filtered.ChannelAt(index), area, area);
  }
  layer.SetTiles(result);
  // What the filter left transparent is not kept, as the editor does when it is done with a layer.
  if (!background) FinishLayerEdit(session, layer);
}

std::string DescribeFilters() {
  FilterLister lister;
  Teluvar::ForEachFilter(lister);
  return lister.filters.dump(2);
}

}  // namespace gvf::edit
