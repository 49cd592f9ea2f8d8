/*
 * Turns RGB pixels into palette indices by nearest colour, by error diffusion or by thresholds
 * from a repeating tile. MapPixel settles transparency and writes the index, while each method
 * supplies a function from colour to index. Threshold dithering computes the index if the palette
 * has a suitable size and the caller vouches for its layout; otherwise it picks from a mixture of
 * sixteen looked-up colours. Diffusion carries its errors from row to row in the caller's buffer.
 */
#include "pixels/routines/palette/index_mapping.h"

#include <algorithm>
#include <array>
#include <optional>

#include "foundation/math/rounding.h"
#include "pixels/routines/convert/error_diffusion.h"
#include "pixels/routines/environment/environment.h"
#include "pixels/routines/environment/noise.h"

namespace gvf::routines {
namespace {

constexpr auto kOrderedThresholds = [] {
  std::array<uint8_t, 64> ranks = {
      0,  32, 8,  40, 2,  34, 10, 42,  //
      48, 16, 56, 24, 50, 18, 58, 26,  //
      12, 44, 4,  36, 14, 46, 6,  38,  //
      60, 28, 52, 20, 62, 30, 54, 22,  //
      3,  35, 11, 43, 1,  33, 9,  41,  //
      51, 19, 59, 27, 49, 17, 57, 25,  //
      15, 47, 7,  39, 13, 45, 5,  37,  //
      63, 31, 55, 23, 61, 29, 53, 21,
  };
  for (uint8_t& rank : ranks) rank *= 4;
  return ranks;
}();

int32_t GrayOf(const PaletteColor& color) { return GrayOfRGB(color[0], color[1], color[2]); }

int32_t Nearest(const IndexedTarget& target, const PaletteColor& color) {
  return LookupPaletteIndex(target.palette, target.lookup, color);
}

// Writes one pixel: indexOf(colour), unless it takes the transparent index.
template <class IndexOf>
void MapPixel(const ColorSource& source, const IndexedTarget& target, int32_t y, int32_t x,
              IndexOf indexOf) {
  const std::optional<PaletteColor> color = source.At(y, x);
  const int32_t transparentIndex = target.palette.transparentIndex;
  // indexOf is not called for a pixel that takes the transparent index, so under diffusion such a
  // pixel neither receives error nor passes any on.
  RowAt(target.indices, y, target.rowBytes)[x] =
      !color && transparentIndex >= 0 ? transparentIndex : indexOf(color.value_or(source.matte));
}

// The same for all pixels, with indexAt(colour, y, x).
template <class IndexAt>
void MapPixels(const ColorSource& source, const IndexedTarget& target, int32_t rowsPerAbortTest,
               IndexAt indexAt) {
  for (int32_t y = 0; y < source.rows; ++y) {
    if (y % rowsPerAbortTest == 0) kCoreSuite.testAbort();
    for (int32_t x = 0; x < source.cols; ++x) {
      MapPixel(source, target, y, x,
               [&](const PaletteColor& color) { return indexAt(color, y, x); });
    }
  }
}

int32_t DiffusePixel(const IndexedTarget& target, PaletteColor color, DiffusionRow<3>& row,
                     int32_t x, int32_t amountPercent) {
  for (int k = 0; k < 3; ++k) {
    // The clamp keeps the colour within what the lookup can index. The error passed on is measured
    // from the clamped colour.
    color[k] = std::clamp(color[k] + row.ErrorAt(x, k) * amountPercent / 100, 0, kFull8);
  }
  const int32_t index = Nearest(target, color);
  const PaletteColor chosen = target.palette.At(index);
  for (int k = 0; k < 3; ++k) row.Spread(color[k] - chosen[k], x, k);
  return index;
}

// Dithers to a palette whose indices follow from the colours by arithmetic.
class UniformDither {
 public:
  // The transparent entry is not counted, so the computed indices suit a palette where it comes
  // after the colours.
  static std::optional<UniformDither> For(const Palette& palette) {
    const int32_t colors = palette.count - (palette.transparentIndex >= 0 ? 1 : 0);
    if (colors == kBlackAndWhite) return UniformDither(colors, 2);
    if (colors == Palette::kMaxColors) return UniformDither(colors, 6);
    for (int32_t levels = 2; levels <= 6; ++levels) {
      if (colors == levels * levels * levels) return UniformDither(colors, levels);
    }
    return std::nullopt;
  }

  int32_t IndexOf(const PaletteColor& color, int32_t threshold) const {
    const auto darkness = [&](int32_t value) {
      // With 6 levels, value 100 and threshold 60, (500 + 60) / 255 is 2 and the darkness 3; with
      // threshold 0 it is 4. The threshold is capped because 255 would lift pure black by a level.
      return levels_ - 1 - (value * (levels_ - 1) + std::min(threshold, kFull8 - 1)) / kFull8;
    };
    if (colors_ == kBlackAndWhite) return darkness(GrayOf(color));
    int32_t index = 0;
    // The components are digits in base `levels_`, red highest, so white, with no darkness, gets
    // index 0.
    for (int32_t component : color) index = index * levels_ + darkness(component);
    // Black is the last colour, also where others follow the cube.
    return index == levels_ * levels_ * levels_ - 1 ? colors_ - 1 : index;
  }

 private:
  static constexpr int32_t kBlackAndWhite = 2;

  UniformDither(int32_t colors, int32_t levels) : colors_(colors), levels_(levels) {}

  int32_t colors_;
  int32_t levels_;
};

// Dithers to any palette: finds sixteen palette colours whose mean is near the wanted one, and lets
// the threshold pick among them from dark to light.
class MixtureDither {
 public:
  explicit MixtureDither(const IndexedTarget& target)
      : target_(target), reach_(ReachFor(target.palette.count)) {}

  int32_t IndexOf(const PaletteColor& color, int32_t threshold) {
    // A run of one colour is mixed once. The initial -1 equals no pixel, so the first call mixes.
    if (color != mixedColor_) Mix(color);
    return mixture_[threshold >> 4] & 0xFF;
  }

 private:
  // How far from the wanted colour to look, so that a mixture is not of wildly different ones.
  static int32_t ReachFor(int32_t colors) {
    // The limits are the sizes of cubes with 6, 5, 4 and 3 levels, and each reach is about half a
    // step of such a cube: 255 / 5 / 2 is 25.
    if (colors >= 216) return 25;
    if (colors >= 125) return 32;
    if (colors >= 64) return 42;
    return colors >= 27 ? 64 : 127;
  }

  // Each pick aims at the colour plus half the error built up so far, so later picks make up for
  // earlier ones. For gray 128 in black and white the aims run 128, 64, 128, 65 and so on, giving
  // eight whites and eight blacks; thresholds below 128 then pick black.
  void Mix(const PaletteColor& color) {
    mixedColor_ = color;
    PaletteColor error = {};
    for (size_t i = 0; i < mixture_.size(); ++i) {
      PaletteColor aim;
      for (int k = 0; k < 3; ++k) {
        aim[k] = std::clamp(color[k] + std::clamp(error[k] >> 1, -reach_, reach_), 0, kFull8);
      }
      const int32_t index = Nearest(target_, aim);
      const PaletteColor chosen = target_.palette.At(index);
      // The first aim is the colour itself, so an exact match fills the whole mixture and is not
      // dithered.
      if (i == 0 && chosen == color) return mixture_.fill(index);
      for (int k = 0; k < 3; ++k) error[k] += color[k] - chosen[k];
      mixture_[i] = GrayOf(chosen) << 8 | index;
    }
    std::sort(mixture_.begin(), mixture_.end());
  }

  const IndexedTarget& target_;
  int32_t reach_;
  PaletteColor mixedColor_ = {-1, -1, -1};
  std::array<uint16_t, 16> mixture_{};  // Gray in the high byte, index in the low.
};

}  // namespace

void MapToPaletteNearest(const ColorSource& source, const IndexedTarget& target) {
  MapPixels(source, target, 64,
            [&](const PaletteColor& color, int32_t, int32_t) { return Nearest(target, color); });
}

void MapToPaletteDiffusion(const ColorSource& source, const IndexedTarget& target, int32_t firstRow,
                           int16_t* errors, bool keepExactColors, int32_t amountPercent) {
  for (int32_t y = 0; y < source.rows; ++y) {
    if ((firstRow + y) % 16 == 0) kCoreSuite.testAbort();
    DiffusionRow<3> row(errors, source.cols, firstRow + y);
    for (int32_t i = 0; i < source.cols; ++i) {
      // Pixels must be visited in the order that DiffusionRow gives, because each passes error to
      // those still to come.
      const int32_t x = row.Column(i);
      MapPixel(source, target, y, x, [&](const PaletteColor& color) {
        if (keepExactColors) {
          const int32_t index = Nearest(target, color);
          // Returning here leaves the error row untouched. Other colours are looked up again,
          // since the added error can change the nearest index.
          if (target.palette.At(index) == color) return index;
        }
        return DiffusePixel(target, color, row, x, amountPercent);
      });
    }
  }
}

void MapToPaletteDithered(const ColorSource& source, const IndexedTarget& target, int32_t rowPhase,
                          int32_t colPhase, bool uniform, const ThresholdTile& tile) {
  const auto mapWith = [&](auto dither, int32_t rowsPerAbortTest) {
    MapPixels(source, target, rowsPerAbortTest,
              [&](const PaletteColor& color, int32_t y, int32_t x) {
                // FloorMod allows negative positions: with 8 rows, y + rowPhase of -1 reads row 7.
                const uint8_t* row =
                    RowAt(tile.thresholds, FloorMod(y + rowPhase, tile.rows), tile.rowBytes);
                return dither.IndexOf(color, row[FloorMod(x + colPhase, tile.cols)]);
              });
  };
  const std::optional<UniformDither> computed = UniformDither::For(target.palette);
  if (uniform && computed) {
    mapWith(*computed, 64);
  } else {
    // A mixture costs up to sixteen lookups for each change of colour, so the abort test comes
    // every 4 rows, not 64.
    mapWith(MixtureDither(target), 4);
  }
}

void MapToPalettePattern(const ColorSource& source, const IndexedTarget& target, int32_t rowPhase,
                         int32_t colPhase, bool uniform) {
  MapToPaletteDithered(source, target, rowPhase, colPhase, uniform,
                       {kOrderedThresholds.data(), 8, 8, 8});
}

void MapToPaletteNoise(const ColorSource& source, const IndexedTarget& target, int32_t rowPhase,
                       int32_t colPhase, bool uniform) {
  MapToPaletteDithered(source, target, rowPhase, colPhase, uniform,
                       {GetNoiseTableBase(), 128, 128, 128});
}

}  // namespace gvf::routines
