// Compositing a layer with a drop shadow. No file is read, so the time is all rendering.

#include "bench/table.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "host/runtime/placing.h"
#include "tests/support/effect_layers.h"

namespace gvf::bench {
namespace {

constexpr int kRuns = 25;
constexpr int32_t kSide = 2000;
constexpr int32_t kBandRows = host::Placing::kDefaultBandRows;

// The shape has edges everywhere: the renderer would skip the blur of a plain area.
void CompositeShadow(Run& run, double size) {
  CImage image(kSide, kSide, Teluvar::RGBColorSpace::Instance());
  CLayerFX effects = WithEffectOn(EffectIndex::kDropShadow);
  effects.SetDropShadowBlur(size);
  static const FlatPlane shape = Blobs(image.GetBounds(), /*radius=*/40);
  AddShapeLayer(image, shape, effects);

  OwnedTile band(GRect(0, 0, kSide, kBandRows), image.GetColorSpace(), /*hasTransparency=*/true);
  run.Time([&] {
    for (const GRect& rect : RectTileIterator(image.GetBounds(), kSide, kBandRows)) {
      band.SetBounds(rect);
      image.GetCompositeTile(band);
    }
  });
}

const Measurement& AddShadowSide(Group& group, int size) {
  return group.AddSide("shadow/" + std::to_string(size),
                       [size](Run& run) { CompositeShadow(run, size); });
}

}  // namespace

void AddDropShadowRow(Table& table) {
  Group& group = table.AddGroup("shadow", kRuns);
  const Measurement& wide = AddShadowSide(group, 100);
  const Measurement& narrow = AddShadowSide(group, 5);
  group.AddRow("drop shadow of size 100 on a layer of 2000², against size 5", {Reach::kAtMost, 1.4},
               [&] { return CompareTimes(wide, narrow); });
}

}  // namespace gvf::bench
