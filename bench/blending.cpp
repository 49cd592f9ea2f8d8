// Blending noise onto opaque noise under a mask of noise, by us and by pixman. Each works in its
// own layout, ours planar and pixman's interleaved, on pixels that it has just touched.

#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "bench/table.h"
#include "color/spaces/rgb_color_space.h"
#include "tests/support/owned_tile.h"

namespace gvf::bench {
namespace {

constexpr int kRuns = 40;
constexpr int32_t kSide = 256;
constexpr int32_t kPixels = kSide * kSide;

struct Mode {
  const char* name;
  BlendMode ours;
  pixman_op_t theirs;
  double reach;
};

constexpr Mode kModes[] = {
    {"normal", BlendMode::kNormal, PIXMAN_OP_OVER, 1},
    {"multiply", BlendMode::kMultiply, PIXMAN_OP_MULTIPLY, 3},
    {"screen", BlendMode::kScreen, PIXMAN_OP_SCREEN, 3},
    {"overlay", BlendMode::kOverlay, PIXMAN_OP_OVERLAY, 3},
    {"soft light", BlendMode::kSoftLight, PIXMAN_OP_SOFT_LIGHT, 3},
    {"colour dodge", BlendMode::kColorDodge, PIXMAN_OP_COLOR_DODGE, 3},
    {"hue", BlendMode::kHue, PIXMAN_OP_HSL_HUE, 2},
};

void BlendWithTiles(Run& run, BlendMode mode) {
  const GRect bounds(0, 0, kSide, kSide);
  Random random;
  OwnedTile source(bounds, Teluvar::RGBColorSpace::Instance(), /*hasTransparency=*/false);
  OwnedTile target = source;
  for (int plane = 0; plane < source.GetPlaneCount(); ++plane) {
    random.Fill({source.GetPlane(plane), kPixels});
    random.Fill({target.GetPlane(plane), kPixels});
  }
  std::vector<uint8_t> weights = random.Bytes(kPixels);
  MaskPlane mask(bounds, weights.data(), kSide);
  run.Time([&] { target.BlendTile(source, mask, mode); });
}

auto PixmanNoise(pixman_format_code_t format, Random& random) {
  std::unique_ptr<pixman_image_t, decltype(&pixman_image_unref)> image(
      pixman_image_create_bits(format, kSide, kSide, nullptr, 0), pixman_image_unref);
  random.Fill({reinterpret_cast<uint8_t*>(pixman_image_get_data(image.get())),
               static_cast<size_t>(pixman_image_get_stride(image.get())) * kSide});
  return image;
}

void BlendWithPixman(Run& run, pixman_op_t operation) {
  Random random;
  const auto source = PixmanNoise(PIXMAN_x8r8g8b8, random);
  const auto target = PixmanNoise(PIXMAN_x8r8g8b8, random);
  const auto mask = PixmanNoise(PIXMAN_a8, random);
  run.Time([&] {
    pixman_image_composite32(operation, source.get(), mask.get(), target.get(), 0, 0, 0, 0, 0, 0,
                             kSide, kSide);
  });
}

// The planes of BlendWithTiles, copied: what a blend would cost if it only had to move the bytes.
// Each side's planes start on pages of their own, as those of the system's tiles do. Where malloc
// happens to put two buffers would decide how fast the copy runs: with the target a few bytes past
// the source modulo a page, a processor's copy may take twelve times as long.
void CopyPlanes(Run& run) {
  constexpr int kPlanes = 3;
  constexpr size_t kPage = 4096;
  constexpr size_t kBytes = kPlanes * kPixels;
  static_assert(kPixels % kPage == 0);
  const auto pages = [] {
    const auto release = [](uint8_t* bytes) { std::free(bytes); };
    return std::unique_ptr<uint8_t, decltype(release)>(
        static_cast<uint8_t*>(std::aligned_alloc(kPage, kBytes)), release);
  };
  const auto source = pages();
  const auto target = pages();
  if (!source || !target) throw std::bad_alloc();
  Random random;
  random.Fill({source.get(), kBytes});
  random.Fill({target.get(), kBytes});
  run.Time([&] {
    for (int plane = 0; plane < kPlanes; ++plane) {
      std::memcpy(target.get() + plane * kPixels, source.get() + plane * kPixels, kPixels);
    }
    benchmark::DoNotOptimize(target.get());
  });
}

Comparison ComparePixelRates(const Measurement& ours, const Measurement& theirs) {
  return {kPixels / 1e6 / ours.seconds, kPixels / 1e6 / theirs.seconds, "Mpx/s"};
}

}  // namespace

void AddBlendingRows(Table& table) {
  for (const Mode& mode : kModes) {
    const std::string name = mode.name;
    Group& group = table.AddGroup("blend/" + name, kRuns);
    const Measurement& ours =
        group.AddSide("blend/" + name, [&](Run& run) { BlendWithTiles(run, mode.ours); });
    const Measurement& theirs = group.AddSide("blend/" + name + "/pixman",
                                              [&](Run& run) { BlendWithPixman(run, mode.theirs); });
    group.AddRow("`BlendTile` under a mask, " + name + ", against pixman",
                 {Reach::kAtLeast, mode.reach}, [&] { return ComparePixelRates(ours, theirs); });
    if (mode.ours == BlendMode::kNormal) {
      const Measurement& copy = group.AddSide("blend/memcpy", CopyPlanes);
      group.AddRow("the same, normal, against `memcpy` of its three planes", {Reach::kAtLeast, 0.2},
                   [&] { return ComparePixelRates(ours, copy); });
    }
  }
}

}  // namespace gvf::bench
