// The Gaussian blur of an RGB picture's colour channels, at a narrow and a wide radius, and
// against libvips; and the blur filters on a picture smaller than their margin, against the same
// filters on a picture of the size that the margin grows it to.

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/pictures.h"
#include "bench/table.h"
#include "color/values/shared_color.h"
#include "filters/builtin/filter_parameters.h"
#include "filters/builtin/filter_registry.h"
#include "foundation/math/fixed.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/engine/blur/post_pass_blur.h"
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

// Gaussian Blur, Unsharp Mask and High Pass, each through its filter, over a whole picture.
constexpr const char* kBlurFilters[] = {"Gaussian Blur", "Unsharp Mask", "High Pass"};

void FilterPicture(Run& run, int32_t width, int32_t height, double radius) {
  const Teluvar::ImageTileArray& picture = NoisePicture(width, height);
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

// What the three filters read around what they filter at `radius`, as their commands ask for it.
int32_t FilterMargin(double radius) {
  return GaussianMarginThroughTable(static_cast<Fixed>(std::trunc(radius * kFixedOne)), false);
}

// A picture smaller than the margin of the wide radius: 64 by 48.
constexpr int32_t kSmallWidth = 64;
constexpr int32_t kSmallHeight = 48;
constexpr double kWideFilterRadius = 250;
constexpr double kNarrowFilterRadius = 5;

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
  const int32_t margin = FilterMargin(kWideFilterRadius);
  const int32_t grownWidth = kSmallWidth + 2 * margin;
  const int32_t grownHeight = kSmallHeight + 2 * margin;
  const Measurement& far = small.AddSide("blur-filters/250", [](Run& run) {
    FilterPicture(run, kSmallWidth, kSmallHeight, kWideFilterRadius);
  });
  const Measurement& grown =
      small.AddSide("blur-filters/5-grown", [grownWidth, grownHeight](Run& run) {
        FilterPicture(run, grownWidth, grownHeight, kNarrowFilterRadius);
      });
  // The wide blur works each box pass over the small picture grown by the passes so far, and only
  // where the later passes read. Each pass rounds its means, so its result repeats its edge only
  // beyond that grown picture: within it, the margin's corners vary in both directions and are
  // worked sample by sample, which is what keeps the bytes. So it is held to the same filters at a
  // narrow radius over a picture of the size that the whole margin grows the small one to: box
  // passes of the same kind over more samples, beside which the fixed cost is small on any
  // machine. Counted in box outputs, the wide blur makes 0.18 of the narrow one's and took 0.13 of
  // its time; the band padded by the whole margin makes 0.58 of them and took 0.52 of its time
  // (once some 730 times that of radius 5 on the small picture). The reach lies between, at more
  // than twice the ratio.
  small.AddRow(
      "Gaussian Blur, Unsharp Mask and High Pass through their filters on 64 by 48 RGB, radius "
      "250, against radius 5 on " +
          std::to_string(grownWidth) + " by " + std::to_string(grownHeight) +
          " RGB, the size of that picture grown by the margin at radius 250 (" +
          std::to_string(margin) + ")",
      {Reach::kAtMost, 0.3}, [&far, &grown] { return CompareTimes(far, grown); });
}

}  // namespace gvf::bench
