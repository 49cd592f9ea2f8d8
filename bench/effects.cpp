// Compositing a layer with a drop shadow. No file is read, so the time is all rendering.

#include "bench/table.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "host/runtime/placing.h"
#include "tests/support/effect_layers.h"

namespace gvf::bench {
namespace {

// The machine's speed drifts by half over a whole run, and the two sizes are timed at different
// moments of it: enough runs of each that their medians meet the same drift.
constexpr int kRuns = 25;
constexpr int32_t kSide = 2000;
constexpr int32_t kBandRows = host::Placing::kDefaultBandRows;

// The shape has edges everywhere: the renderer would skip the blur of a plain area.
void CompositeShadow(benchmark::State& state, double size) {
  CImage image(kSide, kSide, Teluvar::RGBColorSpace::Instance());
  CLayerFX effects = WithEffectOn(EffectIndex::kDropShadow);
  effects.SetDropShadowBlur(size);
  static const FlatPlane shape = Blobs(image.GetBounds(), /*radius=*/40);
  AddShapeLayer(image, shape, effects);

  OwnedTile band(GRect(0, 0, kSide, kBandRows), image.GetColorSpace(), /*hasTransparency=*/true);
  for ([[maybe_unused]] auto pass : state) {
    for (const GRect& rect : RectTileIterator(image.GetBounds(), kSide, kBandRows)) {
      band.SetBounds(rect);
      image.GetCompositeTile(band);
    }
  }
}

const Measurement& AddShadowTrial(Table& table, int size) {
  return table.AddTrial("shadow/" + std::to_string(size), kRuns,
                        [size](benchmark::State& state) { CompositeShadow(state, size); });
}

}  // namespace

void AddDropShadowRow(Table& table) {
  const Measurement& wide = AddShadowTrial(table, 100);
  const Measurement& narrow = AddShadowTrial(table, 5);
  table.AddRow("drop shadow of size 100 on a layer of 2000², against size 5", {Reach::kAtMost, 1.4},
               [&] { return CompareTimes(wide, narrow); });
}

}  // namespace gvf::bench
