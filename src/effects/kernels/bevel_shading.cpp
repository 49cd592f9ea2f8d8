/*
 * Lights a height field by taking the slope of each window of three by three heights and turning
 * it into a shade, then splits shades into highlight and shadow amounts. BevelLight supplies the
 * light terms and the shade of level ground. The 16-bit path shades first and splits later,
 * through SplitShading or SplitShadingToe, while ShadeHeights8 does both at once. The smooth path
 * first cuts pixels into thirds with Subsamples, shades those and averages nine of them. No sizes
 * are checked against the samples, so callers must supply the border heights that the windows
 * need.
 */
#include "effects/kernels/bevel_shading.h"

#include <array>
#include <cmath>
#include <vector>

#include "effects/kernels/toe_ramp.h"
#include "foundation/math/saturate.h"
#include "foundation/math/trigonometry.h"
#include "pixels/routines/vectorized.h"

namespace gvf::fx {
namespace {

constexpr int32_t kThirds = 3;

// Shades `count` windows, whose samples are `step` apart, from these three rows.
void ShadeRow(const int32_t* top, const int32_t* middle, const int32_t* bottom, ptrdiff_t step,
              ptrdiff_t count, LightTerms light, int32_t flat, uint16_t* shades) {
  Vectorized(
      [=](uint16_t* __restrict out) {
        for (ptrdiff_t x = 0; x < count; ++x) {
          const auto gradient = HeightGradient::Of(top + x, middle + x, bottom + x, step);
          // Scaling by 256 makes the shade 8.8, and the clamp keeps a bright slope from wrapping
          // in the 16-bit result. `flat` is not clamped.
          const int32_t shade =
              std::min(static_cast<int32_t>(gradient.Shade(light) * 256), kFull88);
          out[x] = static_cast<uint16_t>(gradient.IsLevel() ? flat : shade);
        }
      },
      shades);
}

// The subsamples of the last three rows of cells. A cell lies between four samples of the heights.
class Subsamples {
 public:
  Subsamples(SampleRows<const uint16_t> heights, int32_t cells, const ContourMapping* contour,
             const BevelTexture& texture)
      : heights_(heights),
        cells_(cells),
        contour_(contour),
        texture_(texture),
        values_(kThirds * kThirds * RowLength()) {}

  // The rows form a ring of three cell rows: cell row 4 takes the slot of cell row 1, so its third
  // 1 is row 4 of `values_`. What a pointer shows lasts until the cell row three further on is
  // filled.
  int32_t* Row(int32_t cellRow, int32_t third) {
    return &values_[(cellRow % kThirds * kThirds + third) * RowLength()];
  }

  void FillCellRow(int32_t cellRow) {
    FillHeights(cellRow);
    for (int32_t third = 0; third < kThirds; ++third) {
      // The contour must see the plain heights, and the texture is then cut into the mapped ones;
      // the other order would send the texture through the contour.
      if (contour_) ApplyContour(Row(cellRow, third));
      if (texture_.samples) ApplyTexture(texture_.samples[cellRow], Row(cellRow, third));
    }
  }

 private:
  size_t RowLength() const { return static_cast<size_t>(cells_) * kThirds; }

  void FillHeights(int32_t cellRow) {
    const uint16_t* above = heights_[cellRow];
    const uint16_t* below = heights_[cellRow + 1];
    const std::array<int32_t*, kThirds> rows = {Row(cellRow, 0), Row(cellRow, 1), Row(cellRow, 2)};
    for (int32_t cell = 0; cell < cells_; ++cell) {
      const auto top = SubsampleThirds(above[cell], above[cell + 1]);
      const auto bottom = SubsampleThirds(below[cell], below[cell + 1]);
      for (int32_t across = 0; across < kThirds; ++across) {
        const auto column = SubsampleThirds(top[across], bottom[across]);
        for (int32_t down = 0; down < kThirds; ++down)
          rows[down][cell * kThirds + across] = column[down];
      }
    }
  }

  void ApplyContour(int32_t* row) const {
    int32_t height = -1;
    int32_t mapped = 0;
    for (size_t x = 0; x < RowLength(); ++x) {
      // Repeated heights reuse the last lookup. The raw height is kept apart because row[x - 1]
      // has already been replaced by its mapped value.
      if (row[x] != height) mapped = contour_->ContourLookupExtended(height = row[x]);
      row[x] = mapped;
    }
  }

  void ApplyTexture(const uint8_t* samples, int32_t* row) const {
    for (size_t x = 0; x < RowLength(); ++x)
      row[x] = texture_.TextureOffset(samples[x / kThirds], row[x]);
  }

  SampleRows<const uint16_t> heights_;
  int32_t cells_;
  const ContourMapping* contour_;
  BevelTexture texture_;
  // Must stay declared after `cells_`, since its initializer calls RowLength, which reads it.
  std::vector<int32_t> values_;
};

// The 8.8 amount of highlight or of shadow that a shade gives.
uint32_t AmountOf(uint16_t shade, const ShadeSplit& split) {
  // The shifts of 2 and 14 make 16, so a gain of 65536 is one to one. With midpoint 30000, shade
  // 31000 gives highlight 1000, and shade 29000 gives shadow 999, as shadow is counted from 29999.
  // The 64-bit product leaves room for large gains.
  const int64_t product =
      shade < split.midpoint
          ? int64_t{std::clamp(split.midpoint - 1, 0, kFull88) - shade} * (split.shadowGain >> 2)
          : (int64_t{shade} - split.midpoint) * (split.highlightGain >> 2);
  return static_cast<uint32_t>(std::clamp<int64_t>(product >> 14, 0, kFull88));
}

template <class Limit>
void SplitRows(SampleRows<const uint16_t> shades, SampleRows<uint8_t> highlights,
               SampleRows<uint8_t> shadows, int32_t rows, int32_t cols, ShadeSplit split,
               Limit limit) {
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      const uint16_t shade = shades[y][x];
      const auto amount = static_cast<uint8_t>(limit(AmountOf(shade, split), y, x) >> 8);
      highlights[y][x] = shade < split.midpoint ? 0 : amount;
      shadows[y][x] = shade < split.midpoint ? amount : 0;
    }
  }
}

}  // namespace

BevelLight::BevelLight(double angle, double altitude, double relief)
    : angle_(angle), altitude_(altitude), relief_(relief) {
  Update();
}

void BevelLight::Update() {
  // Keeps the flat shade within 16 bits: a light straight overhead gives 255.9 * 256, about 65510,
  // where 256 would give 65536 and wrap to 0.
  constexpr double kBrightness = 255.9;
  const double angle = angle_ * kRadiansPerDegree;
  const double altitude = altitude_ * kRadiansPerDegree;
  // A larger relief shortens the upright part of the normal, so slopes count for more. The default
  // relief of 6 gives 255, and k is then 65025.
  const double normalHeight = 1530 / relief_;
  terms_.x = SaturateCast<int32_t>(std::cos(angle) * std::cos(altitude) * kBrightness);
  terms_.y = SaturateCast<int32_t>(std::sin(angle) * std::cos(altitude) * kBrightness);
  terms_.k = SaturateCast<int32_t>(normalHeight * normalHeight);
  terms_.z = SaturateCast<int32_t>(normalHeight * std::sin(altitude) * kBrightness);
  flat_ = SaturateCast<int32_t>(std::sin(altitude) * kBrightness * 256);
}

int32_t BevelTexture::TextureOffset(uint8_t sample, int32_t height) const {
  // A sample of 128, not inverted, is 32768 in 8.8; a depth factor of 512 takes off 32768 * 512 >>
  // 10, or 16384, so height 20000 becomes 3616. The result may go below zero.
  const int64_t depth = (invert ? kFull8 - sample : sample) << 8;
  return SaturateCast<int32_t>(height - ((depth * depthFactor) >> 10));
}

void SubtractTexture(const FXPlane& heights, const BevelTexture& texture) {
  for (int32_t y = 0; y < heights.bounds.Height(); ++y) {
    int32_t* row = heights.Rows<int32_t>()[y];
    for (int32_t x = 0; x < heights.bounds.Width(); ++x) {
      row[x] = texture.TextureOffset(texture.samples[y][x], row[x]);
    }
  }
}

void ShadeHeights16(SampleRows<const int32_t> heights, SampleRows<uint16_t> shades, int32_t rows,
                    int32_t cols, const LightTerms& light, int32_t flat) {
  for (int32_t y = 0; y < rows; ++y) {
    ShadeRow(heights[y], heights[y + 1], heights[y + 2], 1, cols, light, flat, shades[y]);
  }
}

void ShadeHeights8(SampleRows<const int32_t> heights, SampleRows<uint8_t> highlights,
                   SampleRows<uint8_t> shadows, int32_t rows, int32_t cols, const LightTerms& light,
                   int32_t flat8) {
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < cols; ++x) {
      const auto gradient =
          HeightGradient::Of(heights[y] + x, heights[y + 1] + x, heights[y + 2] + x);
      // Shades here are on the 8-bit scale, so `flat8` must be too; BevelLight::Flat is 256 times
      // larger.
      const int32_t shade =
          gradient.IsLevel() ? flat8 : static_cast<int32_t>(gradient.Shade(light));
      highlights[y][x] = HighlightOfShade(shade);
      shadows[y][x] = ShadowOfShade(shade);
    }
  }
}

void ShadeHeightsSmooth(SampleRows<const uint16_t> heights, SampleRows<uint16_t> shades,
                        int32_t rows, int32_t cols, const LightTerms& light, int32_t flat,
                        const ContourMapping* contour) {
  ShadeHeightsSmoothTextured(heights, shades, rows, cols, light, flat, contour, {});
}

void ShadeHeightsSmoothTextured(SampleRows<const uint16_t> heights, SampleRows<uint16_t> shades,
                                int32_t rows, int32_t cols, const LightTerms& light, int32_t flat,
                                const ContourMapping* contour, const BevelTexture& texture) {
  if (rows < 1 || cols < 1) return;
  // Two more cells than results each way give every subsample a neighbour one whole pixel off on
  // both sides. As n cells need n + 1 samples, this takes three extra heights.
  Subsamples subsamples(heights, cols + 2, contour, texture);
  const ptrdiff_t length = ptrdiff_t{cols} * kThirds;
  std::vector<uint16_t> fine(kThirds * length);

  subsamples.FillCellRow(0);
  subsamples.FillCellRow(1);
  for (int32_t y = 0; y < rows; ++y) {
    // Only the newest cell row is computed; it replaces cell row y - 1, which is no longer needed.
    subsamples.FillCellRow(y + 2);
    for (int32_t third = 0; third < kThirds; ++third) {
      // The three rows are the same third of successive cell rows and the samples are kThirds
      // apart, so the slope is still measured over whole pixels.
      ShadeRow(subsamples.Row(y, third), subsamples.Row(y + 1, third), subsamples.Row(y + 2, third),
               kThirds, length, light, flat, &fine[third * length]);
    }
    for (int32_t x = 0; x < cols; ++x) {
      int32_t sum = 0;
      for (int32_t i = 0; i < kThirds * kThirds; ++i) {
        sum += fine[i / kThirds * length + x * kThirds + i % kThirds];
      }
      shades[y][x] = static_cast<uint16_t>(sum / (kThirds * kThirds));
    }
  }
}

void SplitShading(SampleRows<const uint16_t> shades, SampleRows<uint8_t> highlights,
                  SampleRows<uint8_t> shadows, int32_t rows, int32_t cols,
                  const ShadeSplit& split) {
  SplitRows(shades, highlights, shadows, rows, cols, split,
            [](uint32_t amount, int32_t, int32_t) { return amount; });
}

void SplitShadingToe(SampleRows<const uint16_t> shades, SampleRows<const uint16_t> limits,
                     SampleRows<uint8_t> highlights, SampleRows<uint8_t> shadows, int32_t rows,
                     int32_t cols, int32_t toeThreshold, const ShadeSplit& split) {
  // The ramp is built once, in the capture, and `limits` is read at the same row and column as the
  // shade.
  SplitRows(shades, highlights, shadows, rows, cols, split,
            [toe = ToeRamp(toeThreshold), limits](uint32_t amount, int32_t y, int32_t x) {
              return toe.Limit(amount, limits[y][x]);
            });
}

}  // namespace gvf::fx
