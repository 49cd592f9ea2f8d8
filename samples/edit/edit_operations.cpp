#include "samples/edit/edit_operations.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "document/image/image.h"
#include "samples/edit/settings_description.h"
#include "web/imagemaps/image_map.h"
#include "web/slices/slice_name_helper.h"
#include "web/slices/slice_tree_walker.h"
#include "web/text/file_name_components.h"

namespace gvf::edit {
namespace {

// Whole numbers separated by commas, exactly `count` of them.
std::vector<int32_t> ParseNumbers(std::string_view text, size_t count, const char* form) {
  std::vector<int32_t> numbers;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string_view part = text.substr(start, comma - start);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
      throw EditError("'" + std::string(text) + "' is not of the form " + form + ".");
    }
    numbers.push_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (numbers.size() != count) {
    throw EditError("'" + std::string(text) + "' is not of the form " + form + ".");
  }
  return numbers;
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
  RequireRoom(session.GetSlices(), 1);
  session.GetSlices().NewUserSlice(ESliceType::kImage, bounds);
}

void AddLayerSlice(EditSession& session, std::string_view argument) {
  const int32_t index = ParseNumbers(argument, 1, "INDEX").front();
  CImage& image = session.GetImage();
  if (index < 0 || index >= image.GetLayerCount()) {
    throw EditError("The file has no layer with the index " + std::to_string(index) + ".");
  }
  const CLayer& layer = image.GetLayer(index);
  const GRect bounds = layer.GetBounds() & image.GetBounds();
  if (bounds.IsEmpty()) {
    throw EditError("The layer with the index " + std::to_string(index) + " has no pixels.");
  }
  SliceList& slices = session.GetSlices();
  RequireRoom(slices, 1);
  Slice slice = slices.NewUserSlice(ESliceType::kImage, bounds);
  slice.SetAssociatedLayer(static_cast<int32_t>(layer.GetID()));
  slices.UpdateSlice(slice);
}

void DivideSlice(EditSession& session, std::string_view argument) {
  const std::vector<int32_t> numbers = ParseNumbers(argument, 3, "ID,ROWS,COLS");
  SliceList& slices = session.GetSlices();
  const Slice* slice = slices.FindSlice(numbers[0]);
  if (!slice)
    throw EditError("The document has no slice with the id " + std::to_string(numbers[0]) + ".");
  if (numbers[1] < 1 || numbers[2] < 1 || (numbers[1] < 2 && numbers[2] < 2)) {
    throw EditError("A slice is divided into at least 2 rows or 2 columns.");
  }
  RequireRoom(slices, static_cast<int32_t>(std::min<int64_t>(int64_t{numbers[1]} * numbers[2],
                                                             kMaxSlicesPerList + 1)));
  const SliceDivision division{numbers[1], 0, numbers[2], 0};
  RequireRoom(slices, slices.CountDividedPieces({numbers[0]}, division, kMaxSlicesPerList + 1));
  const SliceFileNameComponents components;
  Dellmot::SimpleSliceNameHelper namer(components);
  slices.DivideSlice(*slice, division, namer, nullptr, false, 0, nullptr, true, nullptr);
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
    const std::string_view quality = text.substr(second + 1);
    float value = 0;
    const auto [end, error] =
        std::from_chars(quality.data(), quality.data() + quality.size(), value);
    if (quality.empty() || error != std::errc() || end != quality.data() + quality.size() ||
        !(value >= 0 && value <= 100)) {
      throw EditError("The quality '" + std::string(quality) + "' is not a number from 0 to 100.");
    }
    fit.quality = value;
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
  for (const ImageMapRef& piece : pieces) session.GetImageMaps().AddShared(piece);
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

constexpr EditOperation kOperations[] = {
    {"--add-slice", "L,T,R,B", "add a user slice with these edges", AddSlice},
    {"--layer-slice", "INDEX", "add a slice that follows the layer at this index", AddLayerSlice},
    {"--divide-slice", "ID,ROWS,COLS", "divide a slice into equal rows and columns", DivideSlice},
    {"--fit-map", "INDEX:SHAPE[:Q]",
     "fit image maps (rect, circle or polygon, at quality Q) to a layer's pixels", FitMap},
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

}  // namespace

std::span<const EditOperation> EditOperations() { return kOperations; }

const EditOperation* FindEditOperation(std::string_view option) {
  for (const EditOperation& operation : kOperations) {
    if (option == operation.option) return &operation;
  }
  return nullptr;
}

namespace {

nlohmann::ordered_json DescribeImageMaps(EditSession& session) {
  nlohmann::ordered_json maps = nlohmann::ordered_json::array();
  for (const ImageMapRef& map : session.GetImageMaps()) {
    nlohmann::ordered_json entry;
    entry["id"] = map->GetID();
    entry["order"] = map->GetOrder();
    entry["name"] = std::string(map->GetName().UTF8View());
    entry["shape"] = ShapeName(map->GetShape());
    entry["pieces"] = PiecesOf(*map);
    maps.push_back(entry);
  }
  return maps;
}

}  // namespace

std::string DescribeSlices(EditSession& session) {
  using JSON = nlohmann::ordered_json;
  const SliceList& slices = session.GetSlices();
  const SliceFileNameComponents components;
  Dellmot::SimpleSliceNameHelper namer(components);
  JSON list = JSON::array();
  ForEachWalkedSlice(slices, SliceDescend::kSetsAndTables, slice_filter::kEverySlice,
                     [&](const Slice& slice) {
                       const GRect& b = slice.GetBounds();
                       JSON entry{{"id", slice.GetID()},
                                  {"number", slice.GetNumber()},
                                  {"name", std::string(slice.GetDisplayName(namer).UTF8View())},
                                  {"origin", OriginName(slice.GetOrigin())},
                                  {"type", static_cast<int32_t>(slice.GetType())},
                                  {"bounds", {b.left, b.top, b.right, b.bottom}},
                                  {"group", slice.GetGroupID()},
                                  {"visible", slice.IsVisible()},
                                  {"list", slices.GetOwnerListID(slice.GetID())}};
                       if (slice.IsLayerBased()) entry["layer"] = slice.GetAssociatedLayer();
                       list.push_back(entry);
                     });
  const GRect& bounds = slices.GetBounds();
  const JSON description{{"bounds", {bounds.left, bounds.top, bounds.right, bounds.bottom}},
                         {"baseName", std::string(slices.GetBaseName().UTF8View())},
                         {"slices", list},
                         {"imageMaps", DescribeImageMaps(session)}};
  JSON withSettings = description;
  withSettings.update(DescribeWebSettings(session.GetResources()));
  return withSettings.dump(2);
}

}  // namespace gvf::edit
