#include "samples/edit/edit_operations.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "color/values/shared_color.h"
#include "document/animation/animation.h"
#include "document/image/image.h"
#include "document/image/image_limits.h"
#include "document/layers/pixel_layer.h"
#include "editing/image_editor.h"
#include "effects/stroke_paint.h"
#include "format/resources/image_resource_data.h"
#include "format/resources/iptc_record.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "foundation/text/string_key.h"
#include "foundation/text/system_text.h"
#include "host/cli/number_argument.h"
#include "pixels/transform/pixel_transform.h"
#include "platform/locale.h"
#include "samples/edit/distinct_names.h"
#include "samples/edit/filter_operations.h"
#include "samples/edit/settings_description.h"
#include "style/effects/layer_fx.h"
#include "web/data/doc_slice_name_helper.h"
#include "web/data/document_web_data.h"
#include "web/imagemaps/image_map.h"
#include "web/slices/slice_tree_walker.h"

namespace gvf::edit {
namespace {

// The sides of a document in pixels, and the levels of an 8-bit sample.
constexpr host::NumberRange<int32_t> kSides{1, kMaxImageSide};
constexpr host::NumberRange<int32_t> kLevels{0, 255};
// A selection value: 0 would select nothing.
constexpr host::NumberRange<int32_t> kSelectedLevels{1, 255};

// Whole numbers separated by commas, from `fewest` to `most` of them.
std::vector<int32_t> ParseNumbers(std::string_view text, size_t fewest, size_t most,
                                  const char* form) {
  std::vector<int32_t> numbers;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    numbers.push_back(
        host::ParseNumber(form, text.substr(start, comma - start), host::kAnyNumber<int32_t>));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (numbers.size() < fewest || numbers.size() > most) {
    throw EditError("'" + std::string(text) + "' is not of the form " + form + ".");
  }
  return numbers;
}

// Exactly `count` of them.
std::vector<int32_t> ParseNumbers(std::string_view text, size_t count, const char* form) {
  return ParseNumbers(text, count, count, form);
}

// "a", "a and b", "a, b and c".
std::string ListInWords(const std::vector<std::string>& items) {
  std::string list;
  for (size_t i = 0; i < items.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  }
  return list;
}

// "1 row", "2 rows".
std::string Counted(int32_t count, const char* thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// The key of the failure that `raise` throws.
template <class Raise>
Quellmark::StringKey KeyOf(const Raise& raise) {
  try {
    raise();
  } catch (const Quellmark::StringException& failure) {
    return failure.GetKey();
  }
  return {};
}

// Runs `work`, which changes the geometry as a typed value asks. Where the core refuses the change
// because a layer, a plane on the way or the canvas would grow beyond the sides that it writes,
// the value is what cannot be taken: it is refused as such, in the core's own words.
template <class Work>
void RefusingWhatGrowsTooLarge(const Work& work) {
  static const std::array<Quellmark::StringKey, 3> kTooLarge{
      KeyOf([] { ThrowSupportError(kSupportShapeTooBig); }),
      KeyOf([] { ThrowSupportError(kSupportResultTooBig); }), KeyOf([] { ThrowImageTooLarge(); })};
  try {
    work();
  } catch (const Quellmark::OperationFailedException& failure) {
    if (std::ranges::find(kTooLarge, failure.GetKey()) == kTooLarge.end()) throw;
    throw EditError(std::string(LocalizeKey(failure.GetKey()).UTF8View()) +
                    " A layer and the canvas may have at most " + std::to_string(kMaxImageSide) +
                    " pixels a side.");
  }
}

// Runs `work`, which adds frames or layers. Where the core refuses it because a file could not
// hold the layers, or the frames would then hold more layer states than they are read with, it is
// refused before any is made, in the core's own words.
template <class Work>
void RefusingWhatAFileCannotHold(const Work& work) {
  static const std::array<Quellmark::StringKey, 2> kCannotHold{
      KeyOf([] { ThrowTooManyLayers(); }), KeyOf([] { Teluvar::ThrowTooManyLayerStates(); })};
  try {
    work();
  } catch (const Quellmark::OperationFailedException& failure) {
    if (std::ranges::find(kCannotHold, failure.GetKey()) == kCannotHold.end()) throw;
    throw EditError(std::string(LocalizeKey(failure.GetKey()).UTF8View()));
  }
}

void RequireRoom(const SliceList& slices, int32_t more) {
  if (int64_t{slices.CountSlices(SliceCount::kOwn)} + more > kMaxSlicesPerList) {
    throw EditError("A document holds at most " + std::to_string(kMaxSlicesPerList) +
                    " slices, the automatic ones included.");
  }
}

void AddSlice(EditSession& session, std::string_view argument) {
  const std::vector<int32_t> edges = ParseNumbers(argument, 4, "L,T,R,B");
  const GRect bounds(edges[0], edges[1], edges[2], edges[3]);
  if (bounds.IsEmpty()) throw EditError("The slice " + std::string(argument) + " is empty.");
  if (!RectsOverlap(bounds, session.GetImage().GetBounds())) {
    throw EditError("The slice " + std::string(argument) + " lies outside the document.");
  }
  // Taken once: each taking brings the web data up to the document, a copy of all its layers.
  CImageDocData& webData = session.GetWebData();
  SliceList slices = webData.GetSliceList();
  RequireRoom(slices, 1);
  slices.NewUserSlice(ESliceType::kImage, bounds);
  webData.SetSliceList(slices, true);
}

void AddLayerSlice(EditSession& session, std::string_view argument) {
  const int32_t index = ParseNumbers(argument, 1, "INDEX").front();
  CImage& image = session.GetImage();
  if (index < 0 || index >= image.GetLayerCount()) {
    throw EditError("The file has no layer with the index " + std::to_string(index) + ".");
  }
  const CLayer& layer = image.GetLayer(index);
  if (layer.IsBoundingDivider()) {
    throw EditError("The layer with the index " + std::to_string(index) +
                    " only marks where a group ends.");
  }
  const GRect bounds = layer.GetContentBounds() & image.GetBounds();
  if (bounds.IsEmpty()) {
    throw EditError("The layer with the index " + std::to_string(index) + " has no pixels.");
  }
  CImageDocData& current = session.GetWebData();
  SliceList slices = current.GetSliceList();
  RequireRoom(slices, 1);
  Slice slice = slices.NewUserSlice(ESliceType::kImage, bounds);
  slice.SetAssociatedLayer(static_cast<int32_t>(layer.GetID()));
  slices.UpdateSlice(slice);
  current.SetSliceList(slices, true);
  // The layer's bounds as every refit takes them, effects and all, once the document's layers
  // are tied to the new slice.
  CImageDocData& webData = session.GetWebData();
  webData.GetChangedLayerIDSets().AddSlice(slice.GetID());
  ChangedLayerIDSets::RefitSlices(webData);
}

void DivideSlice(EditSession& session, std::string_view argument) {
  const std::vector<int32_t> numbers = ParseNumbers(argument, 3, "ID,ROWS,COLS");
  // Taken once: each taking brings the web data up to the document, a copy of all its layers.
  CImageDocData& webData = session.GetWebData();
  SliceList slices = webData.GetSliceList();
  const Slice* slice = slices.FindSlice(numbers[0]);
  if (!slice)
    throw EditError("The document has no slice with the id " + std::to_string(numbers[0]) + ".");
  if (numbers[1] < 1 || numbers[2] < 1 || (numbers[1] < 2 && numbers[2] < 2)) {
    throw EditError("A slice is divided into at least 2 rows or 2 columns.");
  }
  // Each row and column is a pixel or more: a larger count would be cut down to the pixels.
  const std::string named = "The slice with the id " + std::to_string(numbers[0]);
  const GRect& bounds = slice->GetBounds();
  if (bounds.IsEmpty()) throw EditError(named + " is empty; it cannot be divided.");
  const auto requireRoomFor = [&](int32_t count, int32_t pixels, const char* side,
                                  const char* piece) {
    if (count <= pixels) return;
    throw EditError(named + " is " + Counted(pixels, "pixel") + " " + side + ": it takes at most " +
                    Counted(pixels, piece) + ", not " + std::to_string(count) + ".");
  };
  requireRoomFor(numbers[1], bounds.Height(), "high", "row");
  requireRoomFor(numbers[2], bounds.Width(), "wide", "column");
  RequireRoom(slices, static_cast<int32_t>(std::min<int64_t>(int64_t{numbers[1]} * numbers[2],
                                                             kMaxSlicesPerList + 1)));
  const SliceDivision division{numbers[1], 0, numbers[2], 0};
  RequireRoom(slices, slices.CountDividedPieces({numbers[0]}, division, kMaxSlicesPerList + 1));
  Dellmot::ImageDocDataSliceNameHelper namer(webData);
  slices.DivideSlice(*slice, division, namer, nullptr, false, 0, nullptr, true, nullptr);
  webData.SetSliceList(slices, true);
}

// --- Editing operations, each through the editor's own

Teluvar::ImageEditor& EditorOf(EditSession& session) {
  return Teluvar::GetImageEditor(session.GetImage());
}

// Operations on the selected layers take the top one when the file selects none.
Teluvar::ImageEditor& EditorWithSelectedLayers(EditSession& session) {
  CImage& image = session.GetImage();
  if (image.GetLayerCount() == 0) throw EditError("The document has no layers.");
  Teluvar::ImageEditor& editor = EditorOf(session);
  if (editor.GetSelectedLayerCount() == 0) editor.SelectLayerAt(image.GetLayerCount() - 1);
  return editor;
}

GRect ParseRect(std::string_view argument, const std::vector<int32_t>& numbers) {
  const GRect rect(numbers[0], numbers[1], numbers[2], numbers[3]);
  if (rect.IsEmpty()) throw EditError("The rectangle " + std::string(argument) + " is empty.");
  if (rect.Width() > kMaxImageSide || rect.Height() > kMaxImageSide) {
    throw EditError("A rectangle is at most " + std::to_string(kMaxImageSide) + " pixels a side.");
  }
  return rect;
}

int32_t ParseCropMode(int32_t mode) {
  if (mode != Teluvar::kCropMove && mode != Teluvar::kCropDelete) {
    throw EditError("The mode is 1 (move the layers) or 2 (delete what lies outside), not " +
                    std::to_string(mode) + ".");
  }
  return mode;
}

void Select(EditSession& session, std::string_view argument) {
  const std::vector<int32_t> numbers = ParseNumbers(argument, 4, 5, "L,T,R,B[,VALUE]");
  const GRect rect = ParseRect(argument, numbers);
  // Nothing selected, by a value of 0 or a rectangle off the canvas, would leave what follows to
  // work on the whole layer.
  const int32_t value = host::RequireInRange(
      "The selection value", numbers.size() > 4 ? numbers[4] : 255, kSelectedLevels);
  const GRect canvas = session.GetImage().GetBounds();
  if (!RectsOverlap(rect, canvas)) {
    throw EditError("The rectangle lies wholly outside the canvas, 0,0," +
                    std::to_string(canvas.right) + "," + std::to_string(canvas.bottom) + ".");
  }
  Teluvar::ImageEditor& editor = EditorOf(session);
  editor.Deselect();
  editor.FillSelectionRect(rect, static_cast<uint8_t>(value));
}

void CropDocument(EditSession& session, std::string_view argument) {
  const std::vector<int32_t> numbers = ParseNumbers(argument, 4, 5, "L,T,R,B[,MODE]");
  const GRect rect = ParseRect(argument, numbers);
  const int32_t mode = ParseCropMode(numbers.size() > 4 ? numbers[4] : Teluvar::kCropDelete);
  LProgressScope progress;
  GPoint offset;
  // Far from the canvas, the offset would move a layer beyond the sides that it can have.
  RefusingWhatGrowsTooLarge([&] { EditorOf(session).Crop(rect, mode, offset, progress); });
}

void TrimDocument(EditSession& session, std::string_view argument) {
  const int32_t basis = ParseNumbers(argument, 1, "BASIS").front();
  if (basis < Teluvar::kTrimTransparency || basis > Teluvar::kTrimBottomRightColor) {
    throw EditError("The basis is 1 (transparency) or 2 to 5 (the colour of a corner).");
  }
  LProgressScope progress;
  GPoint offset;
  EditorOf(session).Trim(basis, Teluvar::kCropDelete, true, true, true, true, offset, progress);
}

void CropToSelection(EditSession& session, std::string_view argument) {
  const int32_t mode = ParseCropMode(ParseNumbers(argument, 1, "MODE").front());
  Teluvar::ImageEditor& editor = EditorOf(session);
  if (!editor.HasSelection()) throw EditError("Nothing is selected; give --select first.");
  LProgressScope progress;
  GPoint offset;
  editor.CropToSelection(mode, offset, progress);
}

// The anchor counts the nine places row by row from the top left; 4 is the centre.
void ResizeCanvas(EditSession& session, std::string_view argument) {
  const std::vector<int32_t> numbers = ParseNumbers(argument, 2, 4, "WIDTH,HEIGHT[,ANCHOR[,GRAY]]");
  const int32_t width = numbers[0];
  const int32_t height = numbers[1];
  const int32_t anchor = numbers.size() > 2 ? numbers[2] : 4;
  const int32_t gray = numbers.size() > 3 ? numbers[3] : 255;
  host::RequireInRange("The width", width, kSides);
  host::RequireInRange("The height", height, kSides);
  host::RequireInRange("The anchor", anchor, {0, 8});
  host::RequireInRange("The gray", gray, kLevels);
  const GRect bounds = session.GetImage().GetBounds();
  const GPoint offset{static_cast<int32_t>((int64_t{width} - bounds.Width()) * (anchor % 3) / 2),
                      static_cast<int32_t>((int64_t{height} - bounds.Height()) * (anchor / 3) / 2)};
  const int32_t level = gray * 257;
  LProgressScope progress;
  EditorOf(session).ResizeCanvas(
      width, height, offset, SharedColor(ColorRecordSpace::kRGB, level, level, level, 0), progress);
}

// The selected layers and those linked with them, the background among them made a layer.
LayerList LayersToMove(EditSession& session, Teluvar::ImageEditor& editor) {
  LayerList layers;
  editor.CollectSelectedAndLinked(editor.GetLayerState(), layers, /*groupsWhole=*/false);
  for (const CLayer* layer : layers) TurnBackgroundIntoLayer(session, *layer);
  return layers;
}

void NudgeLayers(EditSession& session, std::string_view argument) {
  const std::vector<int32_t> numbers = ParseNumbers(argument, 2, "DIRECTION,AMOUNT");
  if (numbers[0] < 1 || numbers[0] > 4) {
    throw EditError("The direction is 1 (up), 2 (right), 3 (down) or 4 (left), not " +
                    std::to_string(numbers[0]) + ".");
  }
  host::RequireInRange("The amount", numbers[1], {0, kMaxImageSide});
  Teluvar::ImageEditor& editor = EditorWithSelectedLayers(session);
  LayersToMove(session, editor);
  RefusingWhatGrowsTooLarge(
      [&] { editor.NudgeLayers(editor.GetLayerState(), numbers[0], numbers[1]); });
}

// The effects by their number in the effects record.
constexpr std::array<const char*, kEffectCount> kEffectNames{
    "drop shadow", "inner shadow", "outer glow",  "inner glow",    "bevel and emboss",
    "satin",       "stroke",       "colour fill", "gradient fill", "pattern fill"};

// What layers made of the effects cannot keep of the look, each said in words. Over the layer, a
// stroke takes the place of the layer's pixels, so that one that lets something through shows what
// lies beneath the layer; a layer made of it can only lie over them. A stroke emboss is painted
// over the stroke and what shows through it, with the bevel's own blend modes and opacities; in the
// stroke's layer it takes the stroke's, and alone it goes into none.
std::vector<std::string> StrokeReasons(const CLayerFX& effects,
                                       const std::function<bool(EffectIndex)>& taken,
                                       int32_t effect) {
  const bool strokeTaken = taken(EffectIndex::kStroke);
  std::vector<std::string> reasons;
  const bool embossed = effects.IsEffectOn(EffectIndex::kBevel) &&
                        effects.GetBevelStyle() == BevelStyle::kStrokeEmboss;
  if (strokeTaken && !IsStrokeOpaque(effects) &&
      effects.GetStrokeStyle() != StrokeStyle::kOutside) {
    reasons.push_back(
        " has a stroke over its pixels that is not opaque (by its opacity, blend mode or paint); "
        "as a layer it lies over the layer's pixels instead of taking their place");
  }
  // Beside the layer the stroke takes the place of the drop shadow that the layer conceals and of
  // the outer glow, which are painted before it; as layers they lie beneath it and show through.
  std::vector<std::string> replaced;
  if (effects.IsEffectOn(EffectIndex::kDropShadow) && effects.GetDropShadowLayerConceals()) {
    replaced.push_back(kEffectNames[static_cast<int32_t>(EffectIndex::kDropShadow)]);
  }
  if (effects.IsEffectOn(EffectIndex::kOuterGlow)) {
    replaced.push_back(kEffectNames[static_cast<int32_t>(EffectIndex::kOuterGlow)]);
  }
  if (!replaced.empty() && effects.IsEffectOn(EffectIndex::kStroke) && !IsStrokeOpaque(effects) &&
      effects.GetStrokeStyle() != StrokeStyle::kInside &&
      (strokeTaken || taken(EffectIndex::kDropShadow) || taken(EffectIndex::kOuterGlow))) {
    reasons.push_back(" has a stroke beside it that is not opaque, which takes the place of its " +
                      ListInWords(replaced) +
                      " where it lies; as layers, they show through the stroke");
  }
  if (strokeTaken && embossed && !IsStrokeOpaque(effects)) {
    reasons.push_back(
        " has a stroke emboss over a stroke that is not opaque, painted with the bevel's own "
        "blend modes and opacities; in the stroke's layer it takes the stroke's");
  }
  if (effect == static_cast<int32_t>(EffectIndex::kBevel) && embossed) {
    reasons.push_back(
        " has a stroke emboss, which is painted on its stroke: made a layer of its own it gives "
        "none, and is only switched off");
  }
  return reasons;
}

// The composite merges the layer with the effects beneath it as one. The drop shadow that the layer
// conceals, the outer glow and the outside of an outer bevel are hidden under the whole of the
// layer's shape, even where its pixels let them through, and under the whole of its bounds when its
// transparency does not shape it; at an opacity below 255 the layer and every effect beneath it are
// merged at that opacity together. Layers made of them lie beneath the layer and show through.
std::vector<std::string> BeneathReasons(const CLayer& layer, const CLayerFX& effects,
                                        const std::function<bool(EffectIndex)>& taken) {
  std::vector<std::string> hidden;
  if (taken(EffectIndex::kDropShadow) && effects.GetDropShadowLayerConceals()) {
    hidden.push_back(kEffectNames[static_cast<int32_t>(EffectIndex::kDropShadow)]);
  }
  if (taken(EffectIndex::kOuterGlow)) {
    hidden.push_back(kEffectNames[static_cast<int32_t>(EffectIndex::kOuterGlow)]);
  }
  const BevelStyle bevel = effects.GetBevelStyle();
  const bool outerBevel = bevel == BevelStyle::kOuterBevel || bevel == BevelStyle::kPillowEmboss;
  if (taken(EffectIndex::kBevel) && outerBevel) hidden.push_back("outer bevel");

  const LayerSettings& settings = layer.GetSettings();
  std::vector<std::string> reasons;
  if (!hidden.empty() &&
      (settings.GetFillOpacity() != 255 || layer.GetBlendMode() != BlendMode::kNormal ||
       !settings.GetTransparencyShapesLayer())) {
    const bool one = hidden.size() == 1;
    reasons.push_back(" hides its " + ListInWords(hidden) +
                      " under its shape, even where its pixels let " + (one ? "it" : "them") +
                      " through (by their fill opacity or blend mode, or where its transparency "
                      "does not shape it); as " +
                      (one ? "a layer beneath it, it shows" : "layers beneath it, they show") +
                      " through them");
  }
  const bool outerStroke =
      taken(EffectIndex::kStroke) && effects.GetStrokeStyle() != StrokeStyle::kInside;
  if (layer.GetOpacity() != 255 &&
      (!hidden.empty() || taken(EffectIndex::kDropShadow) || outerStroke)) {
    reasons.push_back(
        " has an opacity below 255, at which it is merged as one with its effects beneath it, "
        "which its opaque pixels hide; as layers beneath it, they show through it");
  }
  return reasons;
}

// Channel restrictions and underlying blending ranges hold for the layer's effects too; the layers
// made of them have neither. Clipping groups do not nest, so the parts that are to be clipped to a
// clipped layer are clipped to its group's base instead. The effects of a layer that knocks out are
// painted over what it lays bare; ordinary layers lay nothing bare.
std::vector<std::string> SettingsReasons(const CLayer& layer, const CLayerFX& effects,
                                         const std::function<bool(EffectIndex)>& taken) {
  const LayerSettings& settings = layer.GetSettings();
  std::vector<std::string> reasons;
  if (!settings.GetChannelRestrictions().IsEmpty()) {
    reasons.push_back(
        " keeps itself and its effects out of the channels that it is restricted from; the "
        "layers made of them change every channel");
  }
  if (settings.GetBlendRanges().IsNotDefault(BlendRangeSide::kDestination)) {
    reasons.push_back(
        " shows itself and its effects only where its blending ranges let it show over what lies "
        "beneath; the layers made of them have no blending ranges");
  }
  if (settings.GetKnockout() != Knockout::kNone) {
    reasons.push_back(
        " knocks out the layers beneath it, and paints its effects over what that lays bare; the "
        "layers made of them knock nothing out");
  }
  if (layer.IsClipped()) {
    std::vector<std::string> spread;
    for (const EffectIndex index :
         {EffectIndex::kInnerShadow, EffectIndex::kInnerGlow, EffectIndex::kSatin,
          EffectIndex::kColorFill, EffectIndex::kGradientFill, EffectIndex::kPatternFill}) {
      if (taken(index)) spread.push_back(kEffectNames[static_cast<int32_t>(index)]);
    }
    if (taken(EffectIndex::kStroke) && effects.GetStrokeStyle() != StrokeStyle::kOutside) {
      spread.push_back(kEffectNames[static_cast<int32_t>(EffectIndex::kStroke)]);
    }
    if (!spread.empty()) {
      reasons.push_back(" is clipped: the layers made of its " + ListInWords(spread) +
                        " are clipped to the base of its clipping group, not to it, and cover "
                        "that base beyond the layer");
    }
  }
  return reasons;
}

// Where the composite paints each effect that is on, and in which order there: beneath the layer
// (0), on its pixels (1) or over everything of it (2). A stroke and a bevel may paint in two
// places.
struct EffectPaint {
  EffectIndex effect;
  int32_t place;
  int32_t order;  // from the bottom, within its place
  bool interior;  // painted with the layer's body when it blends its interior effects as a group
};

std::vector<EffectPaint> WhereEffectsPaint(const CLayerFX& effects) {
  const auto on = [&](EffectIndex index) { return effects.IsEffectOn(index); };
  const BevelStyle bevel = effects.GetBevelStyle();
  const StrokeStyle stroke = effects.GetStrokeStyle();
  const bool whole = effects.IsCenteredStrokePass();
  const bool edgeGlow = effects.GetInnerGlowSource();
  using enum EffectIndex;
  const std::vector<std::pair<bool, EffectPaint>> all{
      {on(kDropShadow), {kDropShadow, 0, 0, false}},
      {on(kOuterGlow), {kOuterGlow, 0, 1, false}},
      {on(kStroke) && stroke != StrokeStyle::kInside && !whole, {kStroke, 0, 2, false}},
      {on(kBevel) && (bevel == BevelStyle::kOuterBevel || bevel == BevelStyle::kPillowEmboss),
       {kBevel, 0, 3, false}},
      {on(kPatternFill), {kPatternFill, 1, 0, true}},
      {on(kGradientFill), {kGradientFill, 1, 1, true}},
      {on(kColorFill), {kColorFill, 1, 2, true}},
      {on(kSatin), {kSatin, 1, edgeGlow ? 3 : 5, true}},
      {on(kInnerGlow), {kInnerGlow, 1, 4, true}},
      {on(kInnerShadow), {kInnerShadow, 1, 6, false}},
      {on(kStroke) && stroke != StrokeStyle::kOutside && !whole, {kStroke, 1, 7, false}},
      {on(kBevel) && (bevel == BevelStyle::kInnerBevel || bevel == BevelStyle::kPillowEmboss),
       {kBevel, 1, 8, false}},
      {on(kStroke) && whole, {kStroke, 2, 0, false}},
      {on(kBevel) && bevel == BevelStyle::kEmboss, {kBevel, 2, 1, false}},
  };
  std::vector<EffectPaint> paints;
  for (const auto& [when, paint] : all) {
    if (when) paints.push_back(paint);
  }
  return paints;
}

// One effect made layers while others stay the layer's own: those are painted as the layer is, over
// the layers beneath it and the layers clipped to it, under the layers above it (and under the
// clipped ones too when the layer blends its interior effects as a group, for those effects). Where
// that turns the order in which the composite paints the effects, the layers cannot keep it.
std::vector<std::string> OrderReasons(const CLayer& layer, const CLayerFX& effects,
                                      int32_t effect) {
  if (effect < 0) return {};
  const bool interiorAsGroup = layer.GetSettings().GetBlendInterior();
  const std::vector<EffectPaint> paints = WhereEffectsPaint(effects);
  std::set<int32_t> beneath, over;  // kept effects that the composite paints beneath or over it
  for (const EffectPaint& taken : paints) {
    if (static_cast<int32_t>(taken.effect) != effect) continue;
    for (const EffectPaint& kept : paints) {
      if (kept.effect == taken.effect || kept.place != taken.place) continue;
      const bool keptOnTop =
          taken.place == 0 || (taken.place == 1 && !(kept.interior && interiorAsGroup));
      if (keptOnTop && kept.order < taken.order) beneath.insert(static_cast<int32_t>(kept.effect));
      if (!keptOnTop && kept.order > taken.order) over.insert(static_cast<int32_t>(kept.effect));
    }
  }
  std::vector<std::string> reasons;
  const std::string name = kEffectNames[effect];
  for (const auto& [crossed, where, now] :
       {std::tuple{&beneath, "beneath", "over"}, std::tuple{&over, "over", "beneath"}}) {
    if (crossed->empty()) continue;
    std::vector<std::string> names;
    for (const int32_t index : *crossed) names.push_back(kEffectNames[index]);
    const bool one = names.size() == 1;
    reasons.push_back(" keeps its " + ListInWords(names) + ", which the composite paints " + where +
                      " its " + name + "; painted with the layer, " +
                      (one ? "it lies " : "they lie ") + now + " the layers made of the " + name);
  }
  return reasons;
}

void WarnEach(const std::string& named, std::string_view argument,
              const std::vector<std::string>& reasons) {
  for (const std::string& reason : reasons) {
    std::fputs(("gvf-edit: --effects-to-layers " + std::string(argument) + ": " + named + reason +
                ", so that the picture may change there.\n")
                   .c_str(),
               stderr);
  }
}

// The composite paints nothing of a layer that does not show, nor the effects of one whose effects
// are hidden; the layers made of them are shown.
std::vector<std::string> HiddenReasons(const CLayer& layer, bool effectsShown) {
  if (!layer.RequireImage().IsEffectivelyVisible(layer)) {
    return {
        " is hidden, or lies in a group or clipping group that is, and its effects with it; "
        "the layers made of them are shown"};
  }
  if (!effectsShown) return {" has its effects hidden; the layers made of them are shown"};
  return {};
}

void WarnOfWhatTheLayersCannotKeep(const std::string& named, std::string_view argument,
                                   const CLayer& layer, const CLayerFX& effects, int32_t effect,
                                   bool effectsShown) {
  const std::function<bool(EffectIndex)> taken = [&](EffectIndex index) {
    return (effect < 0 || effect == static_cast<int32_t>(index)) && effects.IsEffectOn(index);
  };
  std::vector<std::string> reasons = HiddenReasons(layer, effectsShown);
  if (!reasons.empty()) {
    WarnEach(named, argument, reasons);
    return;
  }
  reasons = StrokeReasons(effects, taken, effect);
  for (auto more : {BeneathReasons(layer, effects, taken), SettingsReasons(layer, effects, taken),
                    OrderReasons(layer, effects, effect)}) {
    reasons.insert(reasons.end(), more.begin(), more.end());
  }
  WarnEach(named, argument, reasons);
}

// EFFECT counts as the effects record does, 0 the drop shadow to 9 the pattern fill; -1 is all.
// An effect that is off would make no layer, and is refused with those that are on.
void EffectsToLayers(EditSession& session, std::string_view argument) {
  const std::vector<int32_t> numbers = ParseNumbers(argument, 1, 2, "INDEX[,EFFECT]");
  CImage& image = session.GetImage();
  if (numbers[0] < 0 || numbers[0] >= image.GetLayerCount()) {
    throw EditError("The file has no layer with the index " + std::to_string(numbers[0]) + ".");
  }
  const int32_t effect =
      host::RequireInRange("The effect", numbers.size() > 1 ? numbers[1] : -1,
                           {-1, static_cast<int32_t>(EffectIndex::kPatternFill)});
  const CLayer& layer = image.GetLayer(numbers[0]);
  const std::string named = "The layer with the index " + std::to_string(numbers[0]);
  const CLayerFX& effects = layer.GetEffects();
  if (!effects.HasAnyEffect()) throw EditError(named + " has no effect that is on.");
  if (layer.IsGroupLayer()) {
    throw EditError(named +
                    " is a group, whose effects the composite does not paint: layers made of them "
                    "would be painted from the group's own layer, which covers the whole canvas.");
  }
  if (effect >= 0 && !effects.IsEffectOn(static_cast<EffectIndex>(effect))) {
    std::vector<std::string> on;
    for (int32_t index = 0; index < kEffectCount; ++index) {
      if (effects.IsEffectOn(static_cast<EffectIndex>(index))) {
        on.push_back(std::to_string(index) + " (" + kEffectNames[index] + ")");
      }
    }
    throw EditError(named + " has no " + kEffectNames[effect] + " (" + std::to_string(effect) +
                    ") that is on; " +
                    (on.size() == 1 ? "the one that is on is " : "those that are on are ") +
                    ListInWords(on) + ".");
  }
  const CLayerFX taken = effects;  // the layer's own are switched off
  const bool effectsShown = layer.AreEffectsVisible();
  LProgressScope progress;
  // Layers that a file could not hold, or whose states the frames could not be read with, are
  // refused before any is made.
  RefusingWhatAFileCannotHold([&] {
    EditorOf(session).CreateLayersFromEffects(layer.GetID(), static_cast<EffectIndex>(effect),
                                              progress);
  });
  WarnOfWhatTheLayersCannotKeep(named, argument, layer, taken, effect, effectsShown);
}

void MergeVisible(EditSession& session, std::string_view /*argument*/) {
  Teluvar::ImageEditor& editor = EditorWithSelectedLayers(session);
  if (editor.GetSelectedLayerCount() != 1) throw EditError("Select one layer to merge into.");
  if (!editor.CanMergeVisible()) throw EditError("Fewer than two layers are visible.");
  LProgressScope progress;
  editor.MergeVisible(progress, /*deleteOthers=*/true);
}

// --- Pixel transforms of one layer

// Decimal numbers separated by `separator`, exactly `count` of them.
std::vector<double> ParseDecimals(std::string_view text, char separator, size_t count,
                                  const char* form) {
  std::vector<double> numbers;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    numbers.push_back(
        host::ParseNumber(form, text.substr(start, end - start), host::kAnyNumber<double>));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (numbers.size() != count) {
    throw EditError("'" + std::string(text) + "' is not of the form " + form + ".");
  }
  return numbers;
}

// The transforms hold an angle in hundredths of a degree, as a signed 32-bit number.
constexpr double kMaxDegrees = std::numeric_limits<int32_t>::max() / 100.0;
constexpr host::NumberRange<double> kDegreesRange{-kMaxDegrees, kMaxDegrees};

// A distortion that cannot be planned because its corners reach too far answers as one that would
// grow too large does; the core refuses that itself, for the pixels that the distortion takes.
void RequirePlanned(const Teluvar::DistortTransform& distortion, const char* otherwise) {
  RefusingWhatGrowsTooLarge([&] { distortion.RequireWithinLimits(GRect()); });
  if (!distortion.IsValid()) throw EditError(otherwise);
}

// Two scales in percent, an angle and two skews in degrees.
std::vector<double> ParseFreeTransform(std::string_view argument) {
  const std::vector<double> n = ParseDecimals(argument, ',', 5, "SX,SY,ANGLE,SKEWH,SKEWV");
  if (n[0] == 0 || n[1] == 0) throw EditError("A scale of 0 leaves no pixels.");
  host::RequireInRange("The angle", n[2], kDegreesRange);
  host::RequireInRange("The horizontal skew", n[3], kDegreesRange);
  host::RequireInRange("The vertical skew", n[4], kDegreesRange);
  return n;
}

// The pixel layers, by index, as "7, 8 and 15".
std::string PixelLayerList(CImage& image) {
  std::vector<std::string> indexes;
  for (int32_t index = 0; index < image.GetLayerCount(); ++index) {
    if (dynamic_cast<Teluvar::PixelLayer*>(&image.GetLayer(index))) {
      indexes.push_back(std::to_string(index));
    }
  }
  return indexes.empty() ? "none" : ListInWords(indexes);
}

void ChooseLayer(EditSession& session, std::string_view argument) {
  const int32_t index = ParseNumbers(argument, 1, "INDEX").front();
  if (index < 0 || index >= session.GetImage().GetLayerCount()) {
    throw EditError("The file has no layer with the index " + std::to_string(index) + ".");
  }
  if (dynamic_cast<Teluvar::PixelLayer*>(&session.GetImage().GetLayer(index)) == nullptr) {
    throw EditError("The layer with the index " + std::to_string(index) +
                    " has no pixels; the layers with pixels are " +
                    PixelLayerList(session.GetImage()) + ".");
  }
  session.SetTransformLayer(index);
}

struct InterpolationName {
  const char* name;
  int32_t kind;
};
constexpr InterpolationName kInterpolationNames[] = {
    {"nearest", 0}, {"bilinear", 1}, {"bicubic", 2}, {"smoother", 3}, {"sharper", 4},
};

int32_t ParseInterpolation(std::string_view argument) {
  for (const InterpolationName& entry : kInterpolationNames) {
    if (argument == entry.name) return entry.kind;
  }
  throw EditError("The interpolation is one of nearest, bilinear, bicubic, smoother, sharper.");
}

void ChooseInterpolation(EditSession& session, std::string_view argument) {
  session.SetInterpolation(ParseInterpolation(argument));
}

}  // namespace

Teluvar::PixelLayer& TransformedLayer(EditSession& session) {
  if (session.GetTransformLayer() < 0) throw EditError("Choose the layer first, with --layer.");
  return static_cast<Teluvar::PixelLayer&>(
      session.GetImage().GetLayer(session.GetTransformLayer()));
}

void TurnBackgroundIntoLayer(EditSession& session, const CLayer& layer) {
  // The layer that a background becomes shows what it showed, over the canvas: that may be too big.
  if (layer.IsBackground()) {
    RefusingWhatGrowsTooLarge([&] { session.GetImage().SetHasBackground(false); });
  }
}

void FinishLayerEdit(EditSession& session, CLayer& layer) {
  const Teluvar::StActivateSelectedLayer activate(EditorOf(session));
  layer.TrimToContent();
}

namespace {

// The layer that the transforms change, which a background may not be.
Teluvar::PixelLayer& LayerToTransform(EditSession& session) {
  Teluvar::PixelLayer& layer = TransformedLayer(session);
  TurnBackgroundIntoLayer(session, layer);
  return layer;
}

// What a transform of the chosen layer maps: where its content lies (the whole document for a layer
// that its transparency does not shape), however much of the document its pixels happen to be laid
// over: the selected layer is laid over all of it, and an edit of the whole document, a write or a
// read each leave the pixels around the content as they do. A turn is about the middle of these
// bounds, so that it does not hang on any of that.
GRect TransformedBounds(EditSession& session) {
  const Teluvar::PixelLayer& layer = LayerToTransform(session);
  const GRect content = layer.GetContentBounds();
  return content.IsEmpty() ? layer.GetBounds() : content;
}

// Transforms the layer's pixels and its mask; a failure leaves both as they were.
void TransformLayer(EditSession& session, const Teluvar::PixelTransform& transform) {
  Teluvar::PixelLayer& layer = LayerToTransform(session);
  LProgressScope progress(&session.GetProgress(), 1.0);
  // Opaque throughout, as a layer that was read with no transparency of its own is, and as it is
  // written: given its transparency before the transform, it leaves clear what it no longer covers,
  // as it does once written and read.
  Teluvar::ImageTileArray tiles = layer.GetTiles();
  if (!tiles.HasTransparency()) tiles = tiles.WithOpaqueTransparency();
  TiledChannel mask;
  const bool hasMask = layer.HasLayerMask();
  if (hasMask) mask = layer.GetLayerMaskTile();
  RefusingWhatGrowsTooLarge([&] {
    {
      LProgressScope pixels(&progress, hasMask ? 0.8 : 1.0);
      transform.TransformTileArray(tiles, session.GetInterpolation(), 255, pixels);
    }
    if (hasMask) {
      LProgressScope masking(&progress, 1.0);
      transform.TransformChannel(mask, session.GetInterpolation(), false,
                                 layer.GetLayerMaskDefaultColor(), masking);
    }
  });
  layer.SetTiles(tiles);
  if (hasMask) layer.SetLayerMask(mask);
  FinishLayerEdit(session, layer);
}

void Scale(EditSession& session, std::string_view argument) {
  const size_t by = argument.find('x');
  const std::vector<double> percents = by == std::string_view::npos
                                           ? ParseDecimals(argument, ',', 1, "PERCENT[xPERCENT]")
                                           : ParseDecimals(argument, 'x', 2, "PERCENT[xPERCENT]");
  const double across = percents.front() / 100;
  const double down = percents.back() / 100;
  if (across <= 0 || down <= 0 || across > 100 || down > 100) {
    throw EditError("A scale lies above 0 and at most 10000 percent.");
  }
  const GRect from = TransformedBounds(session);
  const double cx = (from.left + from.right) / 2.0;
  const double cy = (from.top + from.bottom) / 2.0;
  const double halfWidth = from.Width() * across / 2;
  const double halfHeight = from.Height() * down / 2;
  const GRect to(static_cast<int32_t>(std::lround(cx - halfWidth)),
                 static_cast<int32_t>(std::lround(cy - halfHeight)),
                 static_cast<int32_t>(std::lround(cx + halfWidth)),
                 static_cast<int32_t>(std::lround(cy + halfHeight)));
  if (to.IsEmpty()) throw EditError("The layer would have no pixels.");
  TransformLayer(session, Teluvar::ScalingTransform(from, to));
}

void Rotate(EditSession& session, std::string_view argument) {
  const double degrees = host::ParseNumber("The angle", argument, kDegreesRange);
  const GRect bounds = TransformedBounds(session);
  TransformLayer(session, Teluvar::PixelRotation(bounds, degrees));
}

void Flip(EditSession& session, std::string_view argument) {
  if (argument != "h" && argument != "v") throw EditError("A flip is h or v.");
  const GRect bounds = TransformedBounds(session);
  TransformLayer(session, Teluvar::PixelFlip(bounds, argument == "h", argument == "v"));
}

void Distort(EditSession& session, std::string_view argument) {
  const std::vector<double> n = ParseDecimals(argument, ',', 8, "X0,Y0,X1,Y1,X2,Y2,X3,Y3");
  const GRect bounds = TransformedBounds(session);
  const std::array<DoublePoint, 4> corners{DoublePoint(n[1], n[0]), DoublePoint(n[3], n[2]),
                                           DoublePoint(n[5], n[4]), DoublePoint(n[7], n[6])};
  const Teluvar::DistortTransform distortion(bounds, corners, 0);
  RequirePlanned(distortion, "These corners cannot be reached by a distortion.");
  TransformLayer(session, distortion);
}

void FreeTransform(EditSession& session, std::string_view argument) {
  const std::vector<double> n = ParseFreeTransform(argument);
  const GRect bounds = TransformedBounds(session);
  const Teluvar::DistortTransform distortion(bounds, n[0] / 100, n[1] / 100, n[2], n[3], n[4]);
  RequirePlanned(distortion, "This free transform cannot be carried out.");
  TransformLayer(session, distortion);
}

// The parts of "INDEX:SHAPE[:QUALITY]".
struct MapFit {
  int32_t index = 0;
  EImageMapShape shape = EImageMapShape::kRectangle;
  std::optional<float> quality;
};

MapFit ParseMapFit(std::string_view text) {
  constexpr const char* kForm = "INDEX:rect|circle|polygon[:QUALITY]";
  const auto fail = [&] {
    return EditError("'" + std::string(text) + "' is not of the form " + kForm + ".");
  };
  const size_t first = text.find(':');
  if (first == std::string_view::npos) throw fail();
  const size_t second = text.find(':', first + 1);
  MapFit fit;
  fit.index = ParseNumbers(text.substr(0, first), 1, "INDEX").front();
  const std::string_view shape =
      text.substr(first + 1, second == std::string_view::npos ? second : second - first - 1);
  using ShapeName = std::pair<std::string_view, EImageMapShape>;
  constexpr ShapeName kShapes[] = {{"rect", EImageMapShape::kRectangle},
                                   {"circle", EImageMapShape::kCircle},
                                   {"polygon", EImageMapShape::kPolygon}};
  const auto found = std::ranges::find(kShapes, shape, &ShapeName::first);
  if (found == std::end(kShapes)) throw fail();
  fit.shape = found->second;
  if (second != std::string_view::npos) {
    // Rectangles and circles are fitted whole: only a polygon's outline is thinned.
    if (fit.shape != EImageMapShape::kPolygon) {
      throw EditError("A quality is given for polygons only, not for " + std::string(shape) + ".");
    }
    fit.quality = host::ParseNumber<float>("The quality", text.substr(second + 1), {0, 100});
  }
  return fit;
}

// Fits maps of one shape to the layer and adds each piece as a plain image map.
void FitMap(EditSession& session, std::string_view argument) {
  const MapFit fit = ParseMapFit(argument);
  CImage& image = session.GetImage();
  if (fit.index < 0 || fit.index >= image.GetLayerCount()) {
    throw EditError("The file has no layer with the index " + std::to_string(fit.index) + ".");
  }
  const CLayer& layer = image.GetLayer(fit.index);
  const Quellmark::auto_ref<CLayerBasedImageMap> map = CreateLayerBasedImageMap(
      static_cast<int32_t>(fit.shape), static_cast<int32_t>(layer.GetID()));
  if (fit.quality) map->SetQuality(*fit.quality);
  const CImageMapList pieces = map->ExpandToImageMaps(&image);
  if (pieces.GetCount() == 0) {
    throw EditError("The layer with the index " + std::to_string(fit.index) +
                    " has no area to fit.");
  }
  // Taken once: each taking brings the web data up to the document, a copy of all its layers.
  CImageMapList& maps = session.GetImageMaps();
  for (const ImageMapRef& piece : pieces) maps.AddShared(piece);
}

const char* ShapeName(EImageMapShape shape) {
  switch (shape) {
    case EImageMapShape::kRectangle:
      return "rect";
    case EImageMapShape::kCircle:
      return "circle";
    case EImageMapShape::kPolygon:
      return "polygon";
  }
  return "unknown";
}

// Two corners of each rectangle or circle's box, or each polygon's vertices.
nlohmann::ordered_json PiecesOf(const CImageMap& map) {
  nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
  const CImageMapShapes& shapes = map.GetShapes();
  if (const auto* polygons = dynamic_cast<const CImageMapPolyShapes*>(&shapes)) {
    for (const GPolygon& polygon : polygons->GetPieces()) {
      nlohmann::ordered_json points = nlohmann::ordered_json::array();
      for (const GPoint& p : polygon.GetVertices()) points.push_back({p.x, p.y});
      pieces.push_back(points);
    }
    return pieces;
  }
  for (int32_t i = 0; i < shapes.GetCount(); ++i) {
    GRect b;
    shapes.GetBounds(b, i);
    pieces.push_back({b.left, b.top, b.right, b.bottom});
  }
  return pieces;
}

// The frames that one tween may add. Each holds a state of every layer, and each is put into the
// set on its own, so that a far larger count would cost minutes and gigabytes.
constexpr host::NumberRange<int32_t> kTweenCounts{0, 1000};

void TweenFrames(EditSession& session, std::string_view argument) {
  const std::vector<int32_t> numbers = ParseNumbers(argument, 3, "FROM,TO,COUNT");
  Teluvar::Animation& animation = GetAnimation(session.GetImage());
  const int32_t frames = animation.GetFrameCount(kActiveFrameSet);
  const int32_t from = numbers[0];
  const int32_t to = numbers[1];
  // The count is named first: it is wrong whatever the document holds.
  if (numbers[2] < 0) {
    throw EditError("The count " + std::to_string(numbers[2]) +
                    " is negative; a tween inserts 0 frames or more.");
  }
  host::RequireInRange("The count", numbers[2], kTweenCounts);
  // Then the frames: one frame alone has nothing to tween to, whichever positions are named.
  const Teluvar::Animation::TweenOptions options{
      .position = true, .opacity = true, .effects = true};
  if (!animation.CanTween(from, to, options, numbers[2], kActiveFrameSet)) {
    throw EditError("The animation has " + Counted(frames, "frame") +
                    "; a tween needs two frames or more.");
  }
  if (from < 0 || from >= frames || to < 0 || to >= frames) {
    throw EditError("The document has frames 0 to " + std::to_string(frames - 1) + ".");
  }
  if (from != frames - 1 && to <= from) {
    throw EditError("A tween goes to a later frame, or from the last frame to the first.");
  }
  // Frames that would not be read again are refused before any is made.
  RefusingWhatAFileCannotHold(
      [&] { animation.Tween(from, to, options, numbers[2], kActiveFrameSet); });
}

// --- Geometry of the whole document, and transforms of the selected layers

void ResizeImage(EditSession& session, std::string_view argument) {
  const size_t second = argument.find(',', argument.find(',') + 1);
  int32_t interpolation = session.GetInterpolation();
  if (second != std::string_view::npos) {
    interpolation = ParseInterpolation(argument.substr(second + 1));
    argument = argument.substr(0, second);
  }
  const std::vector<int32_t> size = ParseNumbers(argument, 2, "WIDTH,HEIGHT[,INTERPOLATION]");
  if (size[0] < 1 || size[1] < 1) throw EditError("A side is at least 1.");
  LProgressScope progress;
  RefusingWhatGrowsTooLarge(
      [&] { EditorOf(session).ResizeImage(size[0], size[1], interpolation, progress); });
}

void RotateCanvas(EditSession& session, std::string_view argument) {
  double degrees = host::ParseNumber("The angle", argument, kDegreesRange);
  LProgressScope progress;
  RefusingWhatGrowsTooLarge(
      [&] { EditorOf(session).RotateCanvas(degrees, session.GetInterpolation(), progress); });
}

void FlipCanvas(EditSession& session, std::string_view argument) {
  if (argument != "h" && argument != "v") throw EditError("A flip is h or v.");
  LProgressScope progress;
  if (argument == "h") {
    EditorOf(session).FlipCanvasHorizontal(progress);
  } else {
    EditorOf(session).FlipCanvasVertical(progress);
  }
}

// About the middle of the selected layers' bounds together.
void TransformLayers(EditSession& session, std::string_view argument) {
  const std::vector<double> n = ParseFreeTransform(argument);
  Teluvar::ImageEditor& editor = EditorWithSelectedLayers(session);
  LayerList layers;
  editor.CollectSelectedAndLinked(editor.GetLayerState(), layers, /*groupsWhole=*/false);
  GRect bounds;
  for (const CLayer* layer : layers) bounds.UnionWith(layer->GetBoundsWithMasks(true));
  if (bounds.IsEmpty()) throw EditError("The selected layers have no pixels.");
  const Teluvar::DistortTransform distortion(bounds, n[0] / 100, n[1] / 100, n[2], n[3], n[4]);
  RequirePlanned(distortion, "This free transform cannot be carried out.");
  LayersToMove(session, editor);
  LProgressScope progress;
  RefusingWhatGrowsTooLarge([&] {
    editor.TransformLayers(editor.GetLayerState(), distortion, session.GetInterpolation(),
                           progress);
  });
}

// The characters of a caption around the one at `index`, which stands in brackets, as in
// "Ünïcødé [海] ok"; `starts` holds where each character starts in `text`, and where the last
// ends. Dots stand for the rest of a longer caption.
std::string CharacterAmidOthers(std::string_view text, const std::vector<size_t>& starts,
                                size_t index) {
  constexpr size_t kAround = 10;
  const size_t count = starts.size() - 1;
  const size_t from = index > kAround ? index - kAround : 0;
  const size_t to = std::min(count, index + 1 + kAround);
  const auto part = [&](size_t first, size_t last) {
    return std::string(text.substr(starts[first], starts[last] - starts[first]));
  };
  return (from > 0 ? "..." : "") + part(from, index) + "[" + part(index, index + 1) + "]" +
         part(index + 1, to) + (to < count ? "..." : "");
}

// The caption is refused here, where it is typed, rather than changed when a save converts it or
// cut when the file is read again: the record holds text of the system code page alone, and no
// more of it than its caption field keeps. The first character that it cannot hold is named as
// typed, by its number and by its place among the characters around it, as in "海" (U+6D77),
// character 9 of the caption, in "Ünïcødé [海] ok".
void SetCaption(EditSession& session, std::string_view argument) {
  std::u32string characters;
  try {
    characters = DecodeWellFormedUTF8(argument);
  } catch (const Quellmark::OperationFailedException& failure) {
    throw EditError(std::string(LocalizeKey(failure.GetKey()).UTF8View()));
  }
  // Well-formed UTF-8 takes the fewest bytes that each character needs.
  std::vector<size_t> starts{0};
  for (const char32_t c : characters) {
    starts.push_back(starts.back() + (c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4));
  }
  const size_t room = IPTCCaptionRecord::LimitOf(IPTCCaptionRecord::kCaption);
  std::u16string units;
  size_t stored = 0;
  for (size_t index = 0; index < characters.size(); ++index) {
    const std::u16string unitsOfOne = UTF16OfCharacter(characters[index]);
    const bool held = SystemCodePageHolds(unitsOfOne);
    if (held) stored += SystemTextFromWide(unitsOfOne).size();
    if (held && stored <= room) {
      units += unitsOfOne;
      continue;
    }
    char number[sizeof "U+10FFFF"];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(characters[index]));
    const std::string named =
        "The caption record cannot hold \"" +
        std::string(argument.substr(starts[index], starts[index + 1] - starts[index])) + "\" (" +
        number + "), character " + std::to_string(index + 1) + " of the caption, in \"" +
        CharacterAmidOthers(argument, starts, index) + "\": it holds ";
    throw EditError(named + (held ? "at most " + std::to_string(room) + " bytes."
                                  : "only the characters of the system code page " +
                                        std::to_string(platform::SystemLocale().codePage) + "."));
  }
  session.GetWebData().SetGeneralText(CImageDocData::kCaptionText, UnicodeString(units));
}

constexpr EditOperation kOperations[] = {
    {"--add-slice", "L,T,R,B", "add a user slice with these edges", AddSlice},
    {"--layer-slice", "INDEX", "add a slice that follows the layer at this index", AddLayerSlice},
    {"--divide-slice", "ID,ROWS,COLS",
     "divide a slice into equal rows and columns, at most as many as it is pixels high and wide",
     DivideSlice},
    {"--fit-map", "INDEX:SHAPE[:Q]",
     "fit image maps (rect, circle or polygon, at quality Q: below) to a layer's pixels", FitMap},
    {"--select", "L,T,R,B[,VALUE]", "select this rectangle alone, at VALUE 1 to 255 (255)", Select},
    {"--crop", "L,T,R,B[,MODE]",
     "crop to the rectangle; mode 2 (the default) deletes what lies outside, even of the whole "
     "canvas, and effects then follow the layers' new edges; 1 only moves the layers",
     CropDocument},
    {"--trim", "BASIS",
     "trim away transparent edges (1), or edges of the colour of the top-left (2), top-right "
     "(3), bottom-left (4) or bottom-right (5) pixel; it crops as mode 2 does, deleting what lies "
     "outside the canvas even where it trims nothing",
     TrimDocument},
    {"--crop-to-selection", "MODE",
     "crop to the selection; mode 2 deletes what lies outside, as --crop's does, even of a "
     "selection of the whole canvas; 1 only moves the layers",
     CropToSelection},
    {"--canvas", "W,H[,ANCHOR[,GRAY]]",
     "resize the canvas, the old one at ANCHOR (below), a background's new area GRAY (255)",
     ResizeCanvas},
    {"--resize", "W,H[,INTERPOLATION]",
     "resample the document to this size; a picture opaque over the whole canvas stays opaque to "
     "its edges",
     ResizeImage},
    {"--rotate-canvas", "DEGREES", "rotate the whole document, clockwise, by any angle",
     RotateCanvas},
    {"--flip-canvas", "h|v", "mirror the whole document horizontally or vertically", FlipCanvas},
    {"--transform-layers", "SX,SY,ANGLE,SKEWH,SKEWV",
     "free-transform the selected (or top) layers and all linked with them", TransformLayers},
    {"--nudge", "DIRECTION,AMOUNT",
     "move the selected (or top) layers; 1 up, 2 right, 3 down, 4 left", NudgeLayers},
    {"--effects-to-layers", "INDEX[,EFFECT]",
     "turn a layer's effects, or the one EFFECT (below), into layers", EffectsToLayers},
    {"--merge-visible", "", "merge the visible layers into one", MergeVisible},
    {"--layer", "INDEX", "transform the pixel layer at this index with what follows", ChooseLayer},
    {"--interpolation", "KIND", "nearest, bilinear, bicubic (the default), smoother or sharper",
     ChooseInterpolation},
    {"--scale", "PERCENT[xPERCENT]", "scale the layer about its centre", Scale},
    {"--rotate", "DEGREES", "rotate the layer about its centre, clockwise", Rotate},
    {"--flip", "h|v", "mirror the layer horizontally or vertically", Flip},
    {"--distort", "X0,Y0,...,X3,Y3",
     "move the layer's corners (top-left, top-right, "
     "bottom-right, bottom-left) to these points",
     Distort},
    {"--free-transform", "SX,SY,ANGLE,SKEWH,SKEWV",
     "scale by percents, rotate and skew by degrees, about the layer's centre", FreeTransform},
    {"--tween", "FROM,TO,COUNT",
     "make COUNT (up to 1000) frames between two frames of the animation", TweenFrames},
    {"--filter", "NAME[:KEY=VALUE,...]",
     "apply a filter, by its name or event key, to the layer within the selection", ApplyFilter},
    {"--caption", "TEXT",
     "set the document's caption: characters of the system code page, up to 2000 bytes",
     SetCaption},
};

const char* OriginName(ESliceOrigin origin) {
  switch (origin) {
    case ESliceOrigin::kAutoGenerated:
      return "automatic";
    case ESliceOrigin::kLayerGenerated:
      return "layer";
    case ESliceOrigin::kUserGenerated:
      return "user";
  }
  return "unknown";
}

// The frames of the animation's shown set, each by ID and delay.
nlohmann::ordered_json DescribeFrames(const CImage& image) {
  const Teluvar::Animation& animation = GetAnimation(image);
  nlohmann::ordered_json frames = nlohmann::ordered_json::array();
  for (int32_t position = 0; position < animation.GetFrameCount(kActiveFrameSet); ++position) {
    const CFrameInfo frame = animation.GetFrame(position, kActiveFrameSet);
    frames.push_back({{"id", frame.GetID()}, {"delay", frame.GetDelay()}});
  }
  return frames;
}

}  // namespace

std::span<const EditOperation> EditOperations() { return kOperations; }

std::string ArgumentInMessage(std::string_view argument) {
  constexpr size_t kWhole = 80;
  constexpr size_t kShown = 60;
  // Characters are counted by the bytes that start one; a byte that continues one does not.
  size_t characters = 0;
  size_t end = argument.size();
  for (size_t at = 0; at < argument.size(); ++at) {
    if ((static_cast<uint8_t>(argument[at]) & 0xC0) == 0x80) continue;
    if (++characters == kShown + 1) end = at;
    if (characters > kWhole) return std::string(argument.substr(0, end)) + "...";
  }
  return std::string(argument);
}

const EditOperation* FindEditOperation(std::string_view option) {
  for (const EditOperation& operation : kOperations) {
    if (option == operation.option) return &operation;
  }
  return nullptr;
}

namespace {

// One map's entry of the description, but for its pieces, which PiecesOf gives: the key is there,
// in its place, with no value.
nlohmann::ordered_json DescribeImageMap(const CImageMap& map) {
  nlohmann::ordered_json entry;
  entry["id"] = map.GetID();
  entry["order"] = map.GetOrder();
  entry["name"] = std::string(map.GetName().UTF8View());
  entry["shape"] = ShapeName(map.GetShape());
  // A map that follows a layer is stored without pieces; they are fitted to the layer again.
  if (const auto* layerBased = dynamic_cast<const CLayerBasedImageMap*>(&map)) {
    entry["layer"] = layerBased->GetAssociatedLayer();
    entry["quality"] = layerBased->GetQuality();
  }
  entry["pieces"] = nullptr;
  return entry;
}

// The text of a value printed with an indent of 2 at the given depth, in the lines of a larger
// document: every line after the first starts with the depth's spaces. A value's text holds no
// line break but those between its lines.
std::string IndentedJSON(const nlohmann::ordered_json& value, int32_t depth) {
  const std::string text = value.dump(2);
  const std::string margin(static_cast<size_t>(depth) * 2, ' ');
  std::string indented;
  indented.reserve(text.size());
  for (const char c : text) {
    indented += c;
    if (c == '\n') indented += margin;
  }
  return indented;
}

// An object at the given depth as dump(2) prints it there, but that `writeValue` writes the value
// of `key`, in the same form.
void WriteJSONObject(const nlohmann::ordered_json& object, int32_t depth, std::string_view key,
                     const std::function<void()>& writeValue,
                     const std::function<void(std::string_view)>& write) {
  if (object.empty()) {
    write("{}");
    return;
  }
  const std::string margin(static_cast<size_t>(depth) * 2, ' ');
  bool first = true;
  for (const auto& [name, value] : object.items()) {
    write((first ? "{\n  " : ",\n  ") + margin + nlohmann::ordered_json(name).dump() + ": ");
    first = false;
    if (name == key) {
      writeValue();
    } else {
      write(IndentedJSON(value, depth + 1));
    }
  }
  write("\n" + margin + "}");
}

// The image maps' array at depth 1 of the description, a map at a time. Maps that share their
// pieces share their text, which is made once for a run of them.
void WriteImageMapDescriptions(const CImageMapList& maps,
                               const std::function<void(std::string_view)>& write) {
  if (maps.GetCount() == 0) {
    write("[]");
    return;
  }
  constexpr int32_t kMapDepth = 2;
  const CImageMapShapes* described = nullptr;
  std::string pieces;
  std::string text;
  const auto append = [&text](std::string_view part) { text += part; };
  bool first = true;
  for (const ImageMapRef& map : maps) {
    if (&map->GetShapes() != described) {
      pieces = IndentedJSON(PiecesOf(*map), kMapDepth + 1);
      described = &map->GetShapes();
    }
    text = first ? "[\n    " : ",\n    ";
    first = false;
    WriteJSONObject(
        DescribeImageMap(*map), kMapDepth, "pieces", [&] { append(pieces); }, append);
    write(text);
  }
  write("\n  ]");
}

// The caption as a save would store it: the document's own, as it now is, in the record's form.
std::string DescribeCaption(const CImageDocData& webData) {
  ImageResourceSet stored;
  WriteCaptionResource(webData, stored);
  IPTCCaptionRecord record;
  record.Read(StReadImageResource(stored.GetResourceOrEmpty(ResourceID::kCaptionRecord)).Stream());
  const UnicodeString caption =
      UnicodeStringFromSystemText(record.GetField(IPTCCaptionRecord::kCaption));
  return std::string(caption.UTF8View());
}

// As GetOwnerListID answers: -1 for an ID that no list holds.
int32_t OwnerListOf(const KeyedIndex<int32_t, int32_t>& owners, int32_t id) {
  const auto found = owners.find(id);
  return found == owners.end() ? -1 : found->second;
}

}  // namespace

void WriteDescription(EditSession& session, const std::function<void(std::string_view)>& write) {
  using JSON = nlohmann::ordered_json;
  // Taken once: each taking brings the web data up to the document, a copy of all its layers.
  CImageDocData& webData = session.GetWebData();
  const SliceList& slices = webData.GetSliceList();
  Dellmot::ImageDocDataSliceNameHelper namer(webData);
  DistinctNames names;
  const KeyedIndex<int32_t, int32_t> owners = slices.IndexOwnerListsByID();
  JSON list = JSON::array();
  ForEachWalkedSlice(
      slices, SliceDescend::kSetsAndTables, slice_filter::kEverySlice, [&](const Slice& slice) {
        const GRect& b = slice.GetBounds();
        // An automatic slice is made anew, under a new id, whenever the document is opened; the
        // document's own slice alone keeps its id.
        const bool keepsID = !slice.IsAutomatic() || slice.IsDefaultSlice();
        JSON entry{{"id", keepsID ? JSON(slice.GetID()) : JSON()},
                   {"number", slice.GetNumber()},
                   {"name", names.Give(std::string(slice.GetDisplayName(namer).UTF8View()))},
                   {"origin", OriginName(slice.GetOrigin())},
                   {"type", static_cast<int32_t>(slice.GetType())},
                   {"bounds", {b.left, b.top, b.right, b.bottom}},
                   {"group", slice.GetGroupID()},
                   {"visible", slice.IsVisible()},
                   {"list", OwnerListOf(owners, slice.GetID())}};
        if (slice.IsLayerBased()) entry["layer"] = slice.GetAssociatedLayer();
        list.push_back(entry);
      });
  const GRect& bounds = slices.GetBounds();
  const JSON description{{"bounds", {bounds.left, bounds.top, bounds.right, bounds.bottom}},
                         {"baseName", std::string(slices.GetBaseName().UTF8View())},
                         {"slices", list},
                         // Written in place of the empty array, a map at a time.
                         {"imageMaps", JSON::array()}};
  JSON withSettings = description;
  withSettings.update(DescribeWebSettings(webData));
  withSettings["frames"] = DescribeFrames(session.GetImage());
  withSettings["caption"] = DescribeCaption(webData);
  withSettings["thumbnail"] = CWGalvorineFormatEx::WritesThumbnail();
  WriteJSONObject(
      withSettings, 0, "imageMaps",
      [&] { WriteImageMapDescriptions(webData.GetMutableImageMapList(), write); }, write);
}

}  // namespace gvf::edit
