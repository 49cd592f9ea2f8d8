/*
 * Checks tile blending against a slow model that composites one pixel at a time in integer
 * arithmetic. Blended is that model: it picks the rule for a mode and borrows the mode's own
 * routines through ApplyMode, so the random tests exercise alpha, masks, margins and the choice of
 * rule rather than the mode formulas. ForEachCase supplies these tests with combinations of colour
 * space, mode and layout, and BlendUnder hands them a mask cut to kRect. The last two tests
 * compare single-pixel results with fixed numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "color/spaces/cmyk_color_space.h"
#include "color/spaces/gray_color_space.h"
#include "color/spaces/lab_color_space.h"
#include "color/spaces/rgb_color_space.h"
#include "color/values/shared_color.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/blend/blend_routine_set.h"
#include "pixels/storage/tile/image_tile.h"
#include "tests/support/owned_tile.h"
#include "tests/support/pixel_storage.h"

namespace gvf::Teluvar {
namespace {

using TileBlending = PixelStorageTest;

// Left, top, right, bottom: 37 columns by 7 rows. The first column is negative, so
// position-dependent modes such as dissolve also meet coordinates below zero.
constexpr GRect kRect(-3, 5, 34, 12);

// The arithmetic of compositing, in its plainest form.
int Product(int a, int b) { return (a * b + 127) / 255; }
// The test for zero comes first because whole can be zero too, when both alphas are empty.
// Share(128, 192) is 32736 / 192, which truncates to 170.
int Share(int part, int whole) {
  return part == 0 ? 0 : part >= whole ? 255 : (255 * part + whole / 2) / whole;
}
int Union(int a, int b) { return a + b - Product(a, b); }

// Planes a tile lacks stay 0 and a missing transparency stays 255, so the defaulted comparison
// works for tiles with fewer than four planes.
struct Pixel {
  std::array<uint8_t, 4> color{};
  int alpha = 255;

  void MixToward(const Pixel& source, int weight) {
    for (size_t i = 0; i < color.size(); ++i) {
      color[i] = (color[i] * (255 - weight) + source.color[i] * weight + 127) / 255;
    }
  }
  bool operator==(const Pixel&) const = default;
};

Pixel PixelAt(const ImageTile& tile, GPoint point) {
  Pixel pixel;
  for (int i = 0; i < tile.GetPlaneCount(); ++i) pixel.color[i] = SampleAt(tile, i, point);
  if (tile.HasTransparency()) pixel.alpha = SampleAt(tile, kTransparencyIndex, point);
  return pixel;
}

// What the mode's own routines make of one pixel. They have their own tests.
void ApplyMode(const ColorSpace& space, BlendMode mode, Pixel source, uint8_t weight,
               Pixel& pixel) {
  BlendRoutineSet routines = BuildBlendRoutineSet(mode, space.GetChannelCount());
  space.InitBlendParameters(mode, routines);
  // A mode that the space blends itself needs the channels together, so one-pixel tiles are laid
  // over the colour arrays. Channels with a null driver are skipped below.
  if (routines.blendedBySpace) {
    const GRect one(0, 0, 1, 1);
    ImageTile destination(one, &space, false, pixel.color.data(), 1);
    MaskPlane mask(one, &weight, 1);
    space.BlendNonSeparable(ImageTile(one, &space, false, source.color.data(), 1), mask,
                            destination, mode);
  }
  for (int i = 0; i < space.GetChannelCount(); ++i) {
    if (!routines.drivers[i]) continue;
    routines.drivers[i](
        {.rows = 1, .cols = 1, .src = &source.color[i], .dst = &pixel.color[i], .mask = &weight});
  }
}

struct Case {
  const ColorSpace* space;
  BlendMode mode;
  bool masked;
  bool transparent;
  bool sourceTransparent;
  int32_t margin;  // Around the tiles and the mask in their memory.
};

Pixel Blended(const Case& c, GPoint point, Pixel pixel, const Pixel& source, uint8_t weight) {
  const auto paint = [&] {
    // The new alpha must be stored first, since the colour share is measured against it. On an
    // opaque pixel the union stays 255 and the share equals the weight, so opaque tiles need no
    // rule of their own.
    pixel.alpha = Union(weight, pixel.alpha);
    pixel.MixToward(source, Share(weight, pixel.alpha));
  };
  switch (c.mode) {
    case BlendMode::kDissolve:
      // Dissolve rewrites the weight from the pixel's position and then paints as normal. The
      // weight is this function's own copy, so the caller's mask is not changed.
      if (c.masked) kBlendLoops.dissolveMask8(&weight, point.y, point.x, 1, 1, 1);
      [[fallthrough]];
    case BlendMode::kNormal:
      paint();
      break;
    case BlendMode::kClear:
      // Clearing lowers alpha and leaves the colour until alpha reaches 0, when the source's
      // colour moves in. A pixel that is already empty takes that colour only at full weight.
      if (!c.transparent || weight == 0 || (pixel.alpha == 0 && weight != 255)) break;
      pixel.alpha = Product(pixel.alpha, 255 - weight);
      if (pixel.alpha == 0) pixel.color = source.color;
      break;
    case BlendMode::kMaskedCopy:
      if (!c.sourceTransparent) {
        paint();
      } else {
        const int added = Product(source.alpha, weight);
        const int alpha = added + Product(pixel.alpha, 255 - weight);
        // At full weight the colour is copied even from an empty source pixel, where Share(0, 0)
        // would keep the old one.
        pixel.MixToward(source, weight == 255 ? 255 : Share(added, alpha));
        if (c.transparent) pixel.alpha = alpha;
      }
      break;
    default:
      if (c.mode != BlendMode::kBehind) ApplyMode(*c.space, c.mode, source, weight, pixel);
      // The modes in this range stop after their routines, with alpha unchanged. For the rest, the
      // source's plain colour fills the share that the weight adds to alpha; an opaque pixel gains
      // none.
      if (c.mode < BlendMode::kDodgeShadows || c.mode > BlendMode::kBurnHighlights) {
        const int alpha = Union(weight, pixel.alpha);
        pixel.MixToward(source, Share(alpha - pixel.alpha, alpha));
        pixel.alpha = alpha;
      }
  }
  return pixel;
}

// Every mode number, those not in use too, in each space and arrangement.
template <class Check>
void ForEachCase(Check check) {
  const ColorSpace* spaces[] = {RGBColorSpace::Instance(), CMYKColorSpace::Instance(),
                                LabColorSpace::Instance(), GrayColorSpace::Instance()};
  for (const ColorSpace* space : spaces) {
    for (int32_t mode = 12000; mode <= 12039; ++mode) {
      // The bits of variant are the fields of Case in order: 11 is 1 + 2 + 8, a masked blend on a
      // transparent tile from an opaque source, with a margin of 8. After a failure the outer
      // loops still turn but run no further variant.
      for (int variant = 0; variant < 16 && !testing::Test::HasFailure(); ++variant) {
        SCOPED_TRACE(testing::Message() << "image mode " << int(space->GetImageMode()) << ", blend "
                                        << mode << ", variant " << variant);
        check(Case{space, BlendMode(mode), bool(variant & 1), bool(variant & 2), bool(variant & 4),
                   variant & 8});
      }
    }
  }
}

// Blends through `blend` under a copy of `weights`, or under a constant 255.
template <class Blend>
void BlendUnder(const Case& c, FlatPlane weights, Blend blend) {
  // Blending may write to the mask, as dissolve does. The writes land in the by-value copy, so a
  // test can blend twice under the same weights.
  MaskPlane whole(weights.bounds, weights.Bytes(), weights.RowBytes());
  MaskSubPlane mask(whole, kRect);
  if (!c.masked) mask.SetConstant(255);
  blend(mask);
}

FlatPlane RandomWeights(const Case& c, Random& random) {
  FlatPlane weights(kRect.GrownBy(c.margin));
  for (uint8_t& weight : weights.pixels) weight = SampleOftenExtreme(random);
  return weights;
}

TEST_F(TileBlending, ATileBlendsLikeItsPixelsOneByOne) {
  Random random;
  ForEachCase([&](const Case& c) {
    const GRect whole = kRect.GrownBy(c.margin);
    const OwnedTile source(whole, c.space, c.sourceTransparent, random);
    const OwnedTile before(whole, c.space, c.transparent, random);
    const FlatPlane weights = RandomWeights(c, random);

    OwnedTile after = before;
    BlendUnder(c, weights, [&](MaskPlane& mask) {
      ImageTile(after, kRect).BlendTile(ImageTile(source, kRect), mask, c.mode);
    });

    int wrong = 0;
    // The walk covers the margin too, where the expected pixel is the old one, so a write outside
    // kRect counts as wrong.
    ForEachPoint(whole, [&](GPoint point) {
      Pixel expected = PixelAt(before, point);
      if (kRect.ContainsPoint(point)) {
        expected =
            Blended(c, point, expected, PixelAt(source, point), c.masked ? weights[point] : 255);
      }
      wrong += PixelAt(after, point) != expected;
    });
    EXPECT_EQ(wrong, 0);
  });
}

TEST_F(TileBlending, AColorBlendsLikeAFlatTile) {
  Random random;
  ForEachCase([&](const Case& c) {
    const SharedColor color{random.Byte(), random.Byte(), random.Byte()};
    OwnedTile flat(kRect, c.space, true, random);
    flat.FillWithColor(color);
    // Linear light skips a constant 128 as neutral, but lowers by one under a plane of it.
    if (c.mode == BlendMode::kLinearLight && std::ranges::count(flat.Bytes(), 128) > 0) return;
    const FlatPlane weights = RandomWeights(c, random);

    OwnedTile withTile(kRect.GrownBy(c.margin), c.space, c.transparent, random);
    OwnedTile withColor = withTile;
    BlendUnder(c, weights,
               [&](MaskPlane& mask) { ImageTile(withTile, kRect).BlendTile(flat, mask, c.mode); });
    BlendUnder(c, weights, [&](MaskPlane& mask) {
      ImageTile(withColor, kRect).BlendColor(color, mask, c.mode);
    });
    EXPECT_TRUE(withColor.Bytes() == withTile.Bytes());
  });
}

TEST_F(TileBlending, AModeActsOnlyOnTheShareThatWasThere) {
  const auto blend = [](BlendMode mode, uint8_t source, uint8_t destination) {
    PixelImageTile from(GrayColorSpace::Instance());
    PixelImageTile to(GrayColorSpace::Instance());
    from.Fill(source, 0);
    to.Fill(destination, 128);
    uint8_t weight = 128;
    MaskPlane mask(to.GetBounds(), &weight, 1);
    to.BlendTile(from, mask, mode);
    return std::pair<int, int>(*to.GetPlane(0), *to.GetTransparency());
  };
  // Union(128, 128) is 256 - 64 = 192 and Share(128, 192) is 170, so white over black gives 170.
  EXPECT_EQ(blend(BlendMode::kNormal, 255, 0), std::pair(170, 192));
  // Multiplying at weight 128 takes 100 to 89. The added alpha is 64 of 192, a share of 85, and
  // mixing 89 toward 200 by 85 gives 126.
  EXPECT_EQ(blend(BlendMode::kMultiply, 200, 100), std::pair(126, 192));
}

TEST_F(TileBlending, ABlendingRangeScalesTheMask) {
  ByteTable curve{};
  // The other entries are 0, so a lookup at a wrong level would empty the mask.
  curve[10] = 128;
  const auto reduced = [&](bool hasTransparency, bool ignoreTransparency) {
    PixelImageTile tile(GrayColorSpace::Instance(), hasTransparency);
    tile.Fill(10, 128);
    StScratchMaskPlane mask(tile.GetBounds());
    mask.SetConstant(200);
    tile.ChannelBlendRangeMask(mask, curve, ignoreTransparency, 0);
    return int{*mask.GetBase()};
  };
  EXPECT_EQ(reduced(true, true), 100);
  // Half alpha brings the factor from 128 about halfway back to 255, near 191, and 200 * 191 / 255
  // rounds to 150.
  EXPECT_EQ(reduced(true, false), 150);
  EXPECT_EQ(reduced(false, false), 200);
}

}  // namespace
}  // namespace gvf::Teluvar
