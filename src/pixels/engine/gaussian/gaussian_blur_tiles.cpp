#include "pixels/engine/gaussian/gaussian_blur_tiles.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/memory/scratch_buffer.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/engine/gaussian/gaussian_passes.h"
#include "pixels/engine/gaussian/gaussian_state.h"

namespace gvf {
namespace {

using Teluvar::ImageTileArray;

// A band is at least this many samples across the direction of its pass and, along it, this many
// times the margins that it reads, so that they stay a small part of the work.
constexpr int32_t kBandSide = 64;
constexpr int64_t kMarginShare = 4;
constexpr int64_t kWholeLinesGrowth = 2;
constexpr int64_t kWholeColumnsWidth = 256;

// One channel's blur: the horizontal pass over the area grown by the margin above and below into
// a channel of its own, then the vertical pass from there into the result, each band by band
// through the same three buffers. Every output reads the same samples as in one pass over the
// whole area, so the bands never show.
class ChannelBlur {
 public:
  ChannelBlur(const GaussianState& state, bool useKernel, const GaussianBandPlan& plan)
      : state_(state),
        useKernel_(useKernel),
        margin_(GaussianMargin(state, useKernel)),
        plan_(plan),
        in_(plan.bufferBytes),
        scratch_(plan.bufferBytes),
        out_(plan.bufferBytes),
        line0_(static_cast<size_t>(plan.across.x) + 2 * margin_),
        line1_(line0_.size()) {}

  // The rows of `area`, and `margin` more above and below within the bounds, blurred across. The
  // channel that holds them is kept for the next channel of the same bounds, whose rows then
  // take the place of these in the same pages.
  const TiledChannel& BlurAcross(const TiledChannel& source, const GRect& area,
                                 LProgressScope& progress) {
    const GRect rows = RowsAcross(area, source.GetBounds());
    if (across_.GetBounds() != rows) across_ = TiledChannel(rows, 0);
    TiledChannel& across = across_;
    Advance advance(progress, rows);
    for (const GRect& band : RectTileIterator(rows, plan_.across.x, plan_.across.y)) {
      const GRect read(band.left - margin_, band.top, band.right + margin_, band.bottom);
      source.ReadPlane(read, in_.Data(), read.Width(), EdgeMode::kClamp);
      if (useKernel_) {
        BlurRows(in_.Data(), out_.Data(), band.Height(), band.Width(), read.Width(), band.Width(),
                 state_);
      } else {
        BoxBlurRows(in_.Data(), out_.Data(), band.Height(), band.Width(), read.Width(),
                    band.Width(), line0_.data(), line1_.data(), state_);
      }
      across.WritePlane(band, out_.Data(), band.Width());
      advance(band);
    }
    return across;
  }

  // `area` of `across` blurred down into `result`.
  void BlurDown(const TiledChannel& across, const GRect& area, TiledChannel& result,
                LProgressScope& progress) {
    Advance advance(progress, area);
    for (const GRect& band : RectTileIterator(area, plan_.down.x, plan_.down.y)) {
      const GRect read(band.left, band.top - margin_, band.right, band.bottom + margin_);
      across.ReadPlane(read, in_.Data(), read.Width(), EdgeMode::kClamp);
      if (useKernel_) {
        BlurColumns(in_.Data(), out_.Data(), band.Height(), band.Width(), read.Width(),
                    band.Width(), state_);
      } else {
        BoxBlurColumns(in_.Data(), out_.Data(), band.Height(), band.Width(), read.Width(),
                       band.Width(), scratch_.Data(), state_);
      }
      result.WritePlane(band, out_.Data(), band.Width());
      advance(band);
    }
  }

  GRect RowsAcross(const GRect& area, const GRect& bounds) const {
    return GRect(area.left, area.top - margin_, area.right, area.bottom + margin_)
        .Intersect(bounds);
  }

 private:
  // Progress by the pixels done of a walk.
  class Advance {
   public:
    Advance(LProgressScope& progress, const GRect& walk)
        : progress_(progress), total_(static_cast<double>(walk.Area())) {}
    void operator()(const GRect& band) {
      done_ += static_cast<double>(band.Area());
      progress_.SetProgress(done_ / total_);
    }

   private:
    LProgressScope& progress_;
    double total_;
    double done_ = 0;
  };

  const GaussianState& state_;
  bool useKernel_;
  int32_t margin_;
  GaussianBandPlan plan_;
  StScratchBuffer in_;
  StScratchBuffer scratch_;
  StScratchBuffer out_;
  std::vector<uint8_t> line0_;
  std::vector<uint8_t> line1_;
  TiledChannel across_;
};

int32_t Fit(int64_t wanted, int64_t extent) {
  return static_cast<int32_t>(std::clamp<int64_t>(wanted, 1, std::max<int64_t>(extent, 1)));
}

// GaussianBlurChannel, through `blur`, which is made at the first channel that needs it and may be
// handed on to the next channel of the same bounds, with the `state` that it refers to.
void BlurChannel(const TiledChannel& source, float radius, const GRect& rect, GaussianState& state,
                 std::optional<ChannelBlur>& blur, TiledChannel& result, LProgressScope& progress) {
  const GRect area = rect.Intersect(source.GetBounds());
  const bool useKernel = SetupGaussian(radius, state);
  const int32_t margin = GaussianMargin(state, useKernel);
  // A constant channel blurs to itself on both roads.
  if (area.IsEmpty() || margin == 0 ||
      source.IsConstantIn(area.GrownBy(margin).Intersect(source.GetBounds()))) {
    progress.SetProgress(1.0);
    return;
  }
  if (!blur) blur.emplace(state, useKernel, PlanGaussianBands(area, margin));
  // The share of the progress of each pass is that of the pixels that it writes.
  const auto rows = static_cast<double>(blur->RowsAcross(area, source.GetBounds()).Area());
  const double acrossShare = rows / (rows + static_cast<double>(area.Area()));
  const double start = progress.GetProgress();
  LProgressScope acrossScope(&progress, start + (1.0 - start) * acrossShare);
  const TiledChannel& across = blur->BlurAcross(source, area, acrossScope);
  LProgressScope downScope(&progress, 1.0);
  blur->BlurDown(across, area, result, downScope);
}

}  // namespace

int32_t GaussianBlurMargin(float radius) {
  GaussianState state;
  return GaussianMargin(state, SetupGaussian(radius, state));
}

GaussianBandPlan PlanGaussianBands(const GRect& area, int32_t margin) {
  const int64_t span = 2 * int64_t{std::max(margin, 0)};
  const int64_t width = area.Width();
  int64_t capacity = std::max<int64_t>(kScratchBlockSize, (kMarginShare + 1) * span * kBandSide);
  // Buffers that the margins have grown anyway grow on, within a bound, to take whole rows, whose
  // margins are then read once, and whole columns of bands wide enough for long vector loops.
  if (capacity > kScratchBlockSize) {
    const int64_t whole =
        std::max((width + span) * kBandSide, (area.Height() + span) * kWholeColumnsWidth);
    capacity = std::max(capacity, std::min(whole, kWholeLinesGrowth * capacity));
  }
  const int64_t height = area.Height() + span;  // The rows of the horizontal pass, at most.
  GaussianBandPlan plan;
  plan.across.x = Fit(capacity / kBandSide - span, width);
  plan.across.y = Fit(capacity / (plan.across.x + span), height);
  plan.down.y = Fit(capacity / kBandSide - span, area.Height());
  plan.down.x = Fit(capacity / (plan.down.y + span), width);
  plan.bufferBytes = static_cast<size_t>(capacity);
  return plan;
}

void GaussianBlurChannel(const TiledChannel& source, float radius, const GRect& rect,
                         TiledChannel& result, LProgressScope& progress) {
  GaussianState state;
  std::optional<ChannelBlur> blur;
  BlurChannel(source, radius, rect, state, blur, result, progress);
}

ImageTileArray GaussianBlurTiles(const ImageTileArray& source, float radius, const GRect& rect,
                                 LProgressScope& progress) {
  ImageTileArray result = source;
  const int channels = source.GetColorChannelCount();
  GaussianState state;
  std::optional<ChannelBlur> blur;
  for (int channel = 0; channel < channels; ++channel) {
    LProgressScope scope(&progress, static_cast<double>(channel + 1) / channels);
    BlurChannel(source.ChannelAt(channel), radius, rect, state, blur, result.ChannelAt(channel),
                scope);
  }
  return result;
}

}  // namespace gvf
