// The Gaussian blur of an RGB picture's colour channels, at a narrow and a wide radius, and
// against libvips.

#include "bench/pictures.h"
#include "bench/table.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/engine/gaussian/gaussian_blur_tiles.h"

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
}

}  // namespace gvf::bench
