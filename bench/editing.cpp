// gvf-edit's outputs of one large document, each side a whole process: what a picture written
// from the composite costs beside a layered file of the same document, and what showing it in
// sRGB costs where its profile is sRGB's.

#include <string>

#include "bench/documents.h"
#include "bench/table.h"

namespace gvf::bench {
namespace {

// The photograph on a canvas of 8000 by 8000, whose new area is the background's white.
constexpr char kGrownCanvas[] = "8000,8000";

const Measurement& AddEditSide(Group& group, const std::string& output) {
  return AddProgramMemorySide(group, "edit/" + output,
                              {GVF_EDIT_PATH, kPhotoFile, "--canvas", kGrownCanvas, "-o", output},
                              output);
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
}

}  // namespace gvf::bench
