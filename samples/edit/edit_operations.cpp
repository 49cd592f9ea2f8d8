#include "samples/edit/edit_operations.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "document/animation/animation.h"
#include "document/image/image.h"
#include "samples/edit/settings_description.h"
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

void TweenFrames(EditSession& session, std::string_view argument) {
  const std::vector<int32_t> numbers = ParseNumbers(argument, 3, "FROM,TO,COUNT");
  Teluvar::Animation& animation = GetAnimation(session.GetImage());
  const int32_t frames = animation.GetFrameCount(kActiveFrameSet);
  const int32_t from = numbers[0];
  const int32_t to = numbers[1];
  if (from < 0 || from >= frames || to < 0 || to >= frames) {
    throw EditError("The document has frames 0 to " + std::to_string(frames - 1) + ".");
  }
  if (from != frames - 1 && to <= from) {
    throw EditError("A tween goes to a later frame, or from the last frame to the first.");
  }
  if (numbers[2] < 0) throw EditError("A tween inserts no fewer than 0 frames.");
  const Teluvar::Animation::TweenOptions options{
      .position = true, .opacity = true, .effects = true};
  animation.Tween(from, to, options, numbers[2], kActiveFrameSet);
}

constexpr EditOperation kOperations[] = {
    {"--add-slice", "L,T,R,B", "add a user slice with these edges", AddSlice},
    {"--layer-slice", "INDEX", "add a slice that follows the layer at this index", AddLayerSlice},
    {"--divide-slice", "ID,ROWS,COLS", "divide a slice into equal rows and columns", DivideSlice},
    {"--tween", "FROM,TO,COUNT", "make the frames between two frames of the animation",
     TweenFrames},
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

const EditOperation* FindEditOperation(std::string_view option) {
  for (const EditOperation& operation : kOperations) {
    if (option == operation.option) return &operation;
  }
  return nullptr;
}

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
                         {"slices", list}};
  JSON withSettings = description;
  withSettings.update(DescribeWebSettings(session.GetResources()));
  withSettings["frames"] = DescribeFrames(session.GetImage());
  return withSettings.dump(2);
}

}  // namespace gvf::edit
