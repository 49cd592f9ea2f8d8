// The Gaussian blur of an RGB picture's colour channels, at a narrow and a wide radius, and
// against libvips; and the blur filters on a picture smaller than their margin.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/pictures.h"
#include "bench/table.h"
#include "color/values/shared_color.h"
#include "filters/builtin/filter_parameters.h"
#include "filters/builtin/filter_registry.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/engine/gaussian/gaussian_blur_tiles.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf::bench {
namespace {

constexpr int kRuns = 7;
constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

void Blur(Run& run, float radius) {
  const Teluvar::ImageTileArray& picture = NoisePicture(kWidth, kHeight);
  LProgressScope progress;
  run.Time([&] {
    benchmark::DoNotOptimize(GaussianBlurTiles(picture, radius, picture.GetBounds(), progress));
  });
}

// Gaussian Blur, Unsharp Mask and High Pass, each through its filter, over a whole picture of
// 64 by 48, whose margin at radius 250 is some thirty times its width.
constexpr int32_t kSmallWidth = 64;
constexpr int32_t kSmallHeight = 48;
constexpr const char* kBlurFilters[] = {"Gaussian Blur", "Unsharp Mask", "High Pass"};

void FilterSmallPicture(Run& run, double radius) {
  const Teluvar::ImageTileArray& picture = NoisePicture(kSmallWidth, kSmallHeight);
  const GRect bounds = picture.GetBounds();
  const SharedColor black(uint8_t{0}, uint8_t{0}, uint8_t{0});
  const SharedColor white(uint8_t{255}, uint8_t{255}, uint8_t{255});
  std::vector<std::pair<Teluvar::Filter*, TActionDescriptor>> filters;
  for (const char* name : kBlurFilters) {
    Teluvar::Filter* filter = Teluvar::FindFilterByName(UnicodeString(name));
    if (!filter) throw std::runtime_error(std::string("no filter ") + name);
    TActionDescriptor parameters;
    filter->GetDefaultDescriptor(parameters);
    parameters.PutUnitDouble(kRadiusKey, kPixelsUnitKey, radius);
    filters.emplace_back(filter, parameters);
  }
  run.Time([&] {
    for (auto& [filter, parameters] : filters) {
      Teluvar::ImageTileArray result = picture;
      GRect changed;
      filter->Apply(parameters, bounds, picture, bounds, result, false, nullptr, black, white,
                    bounds, changed, nullptr);
      benchmark::DoNotOptimize(result);
    }
  });
}

const Measurement& AddBlurSide(Group& group, int radius) {
  return group.AddSide("blur/" + std::to_string(radius),
                       [radius](Run& run) { Blur(run, static_cast<float>(radius)); });
}

}  // namespace

void AddBlurRows(Table& table) {
  Group& group = table.AddGroup("blur", kRuns);
  const Measurement& wide = AddBlurSide(group, 100);
  const Measurement& narrow = AddBlurSide(group, 5);
  const VipsSides theirs(group, "gaussblur/5", VipsPicture(kWidth, kHeight), {"gaussblur", "5"});
  group.AddRow("`GaussianBlurTiles` on 4000 by 3000 RGB, radius 100, against radius 5",
               {Reach::kAtMost, 2.0}, [&] { return CompareTimes(wide, narrow); });
  group.AddRow(
      "`GaussianBlurTiles`, radius 5, against `vips gaussblur` with sigma 5 on a `.v` file in "
      "memory, `VIPS_CONCURRENCY=1`, less `vips copy`",
      {Reach::kAtMost, 1.0}, [&narrow, theirs] { return theirs.Against(narrow); });

  Group& small = table.AddGroup("blur-filters", kRuns);
  const Measurement& far =
      small.AddSide("blur-filters/250", [](Run& run) { FilterSmallPicture(run, 250); });
  const Measurement& near =
      small.AddSide("blur-filters/5", [](Run& run) { FilterSmallPicture(run, 5); });
  // Each box pass rounds its means, so its result repeats its edge only beyond the picture grown by
  // the passes so far: within that, the margin's corners vary in both directions and are worked
  // sample by sample, which is what keeps the bytes. The padded road took some 730 times as long.
  small.AddRow(
      "Gaussian Blur, Unsharp Mask and High Pass through their filters on 64 by 48 RGB, radius "
      "250, against radius 5",
      {Reach::kAtMost, 150.0}, [&far, &near] { return CompareTimes(far, near); });
}

}  // namespace gvf::bench
