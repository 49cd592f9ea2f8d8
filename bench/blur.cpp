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

void Blur(benchmark::State& state, float radius) {
  const Teluvar::ImageTileArray& picture = NoisePicture(kWidth, kHeight);
  for ([[maybe_unused]] auto pass : state) {
    LProgressScope progress;
    benchmark::DoNotOptimize(GaussianBlurTiles(picture, radius, picture.GetBounds(), progress));
  }
}

const Measurement& AddBlurTrial(Table& table, int radius) {
  return table.AddTrial("blur/" + std::to_string(radius), kRuns, [radius](benchmark::State& state) {
    Blur(state, static_cast<float>(radius));
  });
}

}  // namespace

void AddBlurRows(Table& table) {
  const Measurement& wide = AddBlurTrial(table, 100);
  const Measurement& narrow = AddBlurTrial(table, 5);
  const VipsTrial theirs(table, "gaussblur/5", VipsPicture(kWidth, kHeight), {"gaussblur", "5"});
  table.AddRow("`GaussianBlurTiles` on 4000 by 3000 RGB, radius 100, against radius 5",
               {Reach::kAtMost, 2.0}, [&] { return CompareTimes(wide, narrow); });
  table.AddRow(
      "`GaussianBlurTiles`, radius 5, against `vips gaussblur` with sigma 5 on a `.v` file in "
      "memory, `VIPS_CONCURRENCY=1`, less `vips copy`",
      {Reach::kAtMost, 1.0}, [&narrow, theirs] { return theirs.Against(narrow); });
}

}  // namespace gvf::bench
