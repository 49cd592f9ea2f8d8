// gvf-edit's outputs of one large document, each side a whole process: what a picture written
// from the composite costs beside a layered file of the same document, and what showing it in
// sRGB costs where its profile is sRGB's. And gathering linked layers, in this process, at eight
// times the layers against once.

#include <malloc.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bench/documents.h"
#include "bench/table.h"
#include "editing/image_editor.h"
#include "tests/support/documents.h"

namespace gvf::bench {
namespace {

// The photograph on a canvas of 8000 by 8000, whose new area is the background's white.
constexpr char kGrownCanvas[] = "8000,8000";

const Measurement& AddEditSide(Group& group, const std::string& output) {
  return AddProgramMemorySide(group, "edit/" + output,
                              {GVF_EDIT_PATH, kPhotoFile, "--canvas", kGrownCanvas, "-o", output},
                              output);
}

// --- Layers of one pixel in one link group, all but the bottom one selected

constexpr int32_t kFewLinkedLayers = 1'000;
constexpr int32_t kGrowth = 8;

// What --nudge and --transform-layers do first: the selected layers gathered with all linked to
// them.
const Measurement& AddLinkedSide(Group& group, int32_t count) {
  return group.AddSide("linked/" + std::to_string(count), [count](Run& run) {
    CImage image(64, 64);
    std::vector<LayerID> selected;
    for (int32_t i = 0; i < count; ++i) {
      CLayer& layer = AddPixelLayer(image, {i % 64, i / 64 % 64, i % 64 + 1, i / 64 % 64 + 1});
      layer.SetDragGroup(1);
      if (i > 0) selected.push_back(layer.GetID());
    }
    Teluvar::ImageEditor& editor = Teluvar::GetImageEditor(image);
    editor.SetLayerState(LayerState(std::move(selected)));
    LayerList layers;
    malloc_trim(0);
    run.Time([&] { editor.CollectSelectedAndLinked(editor.GetLayerState(), layers, false); });
    if (std::ssize(layers) != count) throw std::runtime_error("linked layers were left out");
  });
}

}  // namespace

void AddEditingRows(Table& table) {
  Group& group = table.AddGroup("edit/memory", kMemoryRuns);
  const Measurement& layered = AddEditSide(group, "grown.gvf");
  const Measurement& jpeg = AddEditSide(group, "grown.jpg");
  const Measurement& png = AddEditSide(group, "grown.png");
  const auto peaks = [&](const Measurement& picture) {
    return [&] { return Comparison{picture.peakBytes / 1e6, layered.peakBytes / 1e6, "MB"}; };
  };
  group.AddRow(
      "`gvf-edit photo.jpg --canvas 8000,8000 -o OUT.jpg`, its peak memory, against "
      "`-o OUT.gvf` of the same",
      {Reach::kAtMost, 1.2}, peaks(jpeg));
  group.AddRow("the same with `-o OUT.png`", {Reach::kAtMost, 1.2}, peaks(png));

  Group& shown = table.AddGroup("edit/srgb", kProgramRuns);
  const Measurement& plain = AddProgramSide(
      shown, "edit/plain.png", {GVF_EDIT_PATH, kPhotoFile, "-o", "plain.png"}, {}, "plain.png");
  const Measurement& srgb = AddProgramSide(
      shown, "edit/srgb.png", {GVF_EDIT_PATH, kSRGBPhotoFile, "-o", "srgb.png"}, {}, "srgb.png");
  shown.AddRow(
      "`gvf-edit photo-srgb.jpg -o OUT.png`, the photograph with a profile of sRGB, against "
      "`gvf-edit photo.jpg -o OUT.png`, the same without one",
      {Reach::kAtMost, 1.1}, [&] { return CompareTimes(srgb, plain); });

  Group& linked = table.AddGroup("edit/linked", kProgramRuns);
  const Measurement& many = AddLinkedSide(linked, kFewLinkedLayers * kGrowth);
  const Measurement& few = AddLinkedSide(linked, kFewLinkedLayers);
  linked.AddRow(
      "gathering 8,000 layers of one link group, all but one selected, with all linked to them, "
      "against 1,000",
      {Reach::kAtMost, 10}, [&] { return CompareTimes(many, few); });
}

}  // namespace gvf::bench
