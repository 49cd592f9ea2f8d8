/*
 * Blends a rectangle of 4-byte pixels with a source tile, a colour, or a colour under a mask. The
 * two public functions describe their input as a Job, and BlendByMode picks the row function for
 * the mode. That function hands Job::Run a kernel, which gets each source pixel with its weight as
 * the alpha and returns the new destination pixel. Row functions of their own exist where a mode
 * treats locked, transparent or fully weighted pixels in a special way.
 */
#include "pixels/blend/by_mode/interleaved_blend.h"

#include "foundation/errors/exceptions.h"
#include "pixels/blend/arithmetic/dissolve.h"
#include "pixels/blend/arithmetic/separable_modes.h"
#include "pixels/blend/arithmetic/tone_modes.h"
#include "pixels/blend/by_mode/pixel_kernels.h"
#include "pixels/blend/by_mode/pixel_rows.h"
#include "pixels/blend/loops/plane_walk.h"
#include "pixels/routines/planes/copy_fill.h"

namespace gvf::blend {
namespace {

constexpr NativeQuad OpaqueGray(uint8_t level) { return NativeQuad::FromRGB(level, level, level); }

// Job::WithColor keeps pointers to these grays, so they must outlive the job; temporaries in their
// place would dangle.
constexpr NativeQuad kDodgeShadowsColor = OpaqueGray(kDodgeShadowsGray<Depth8>);
constexpr NativeQuad kBurnHighlightsColor = OpaqueGray(kBurnHighlightsGray<Depth8>);

// The kind of source matters beyond where the data is read: fill, screen, clear and dissolve have
// rules that depend on it.
enum class Source { kPixels, kColor, kMaskedColor };

// A source tile, a colour and a colour under a mask differ only in where colour and weight are
// read.
struct Job {
  GRect rect;
  Source source;
  // A single colour is a row step and a column step of 0, so each position reads the same pixel.
  // The job owns none of its buffers.
  PixelRows<const NativeQuad> colors;
  StridedPlane<const uint8_t> weights;
  PixelRows<NativeQuad> dst;
  bool preserveAlpha;

  // Stores blend(source pixel with the weight as its alpha, destination pixel).
  template <class Blend>
  void Run(Blend blend) const {
    // The weight replaces the colour's alpha and is not multiplied by it. For a source tile the
    // weight is that same alpha, so nothing changes.
    const auto visit = [blend](NativeQuad color, uint8_t weight, NativeQuad& pixel) {
      pixel = blend(WithAlpha(color, weight), pixel);
    };
    ForEachPixel(rect.Height(), rect.Width(), visit, colors, weights, dst);
  }

  // Paints with `gray` instead; unless there is a mask or a source tile, at its alpha.
  Job WithColor(const NativeQuad& gray) const {
    Job job = *this;
    job.colors = {&gray, 0, 0};
    // With a mask or a tile the weights stay as they are, so the gray is still applied at the
    // strength of each pixel.
    if (source == Source::kColor) job.weights = {&gray.alpha, 0, 0};
    return job;
  }
};

// A pixel whose alpha is locked is blended as if it were opaque.
template <PixelKernel kKernel>
NativeQuad PreservingAlpha(NativeQuad src, NativeQuad dst) {
  // Taken as opaque, the destination gains no coverage and the weight is used undiluted. In normal
  // mode, 200 at a weight of 51 over 100 gives 120, whether the locked alpha is 10 or 250.
  return WithAlpha(kKernel(src, WithAlpha(dst, kFull8)), dst.alpha);
}

template <PixelKernel kKernel>
void BlendRows(const Job& job) {
  job.Run([preserve = job.preserveAlpha](NativeQuad src, NativeQuad dst) {
    return preserve ? PreservingAlpha<kKernel>(src, dst) : kKernel(src, dst);
  });
}

// Normal, multiply and screen leave a locked pixel that is wholly transparent as it is.
template <PixelKernel kKernel>
void BlendVisibleRows(const Job& job) {
  if (!job.preserveAlpha) return BlendRows<kKernel>(job);
  job.Run([](NativeQuad src, NativeQuad dst) {
    return dst.alpha == 0 ? dst : PreservingAlpha<kKernel>(src, dst);
  });
}

void OverRows(const Job& job) {
  // An opaque colour without mask or lock replaces the whole pixel, alpha included, so the
  // destination need not be read. Either a mask or a lock makes the result depend on it.
  if (job.source == Source::kColor && job.colors.first->alpha == kFull8 && !job.preserveAlpha) {
    return Fill32Rect(job.rect.Height(), job.rect.Width(), job.colors.first->Word(),
                      job.dst.rowBytes, job.dst.first);
  }
  BlendVisibleRows<BlendPixelNormal>(job);
}

void MultiplyRows(const Job& job) { BlendVisibleRows<BlendPixel<Multiply<Depth8>>>(job); }

// Screening with a colour alone does give that colour to the locked, transparent pixels.
void ScreenRows(const Job& job) {
  constexpr PixelKernel kScreen = BlendPixel<Screen<Depth8>>;
  // Dodge shadows without a mask also arrives as a kColor job, so its gray reaches the locked,
  // transparent pixels in the same way.
  if (job.source != Source::kColor || !job.preserveAlpha) return BlendVisibleRows<kScreen>(job);
  job.Run([](NativeQuad src, NativeQuad dst) {
    const bool takesColor = dst.alpha == 0 && src.alpha != 0;
    // The pixel stays transparent and only its hidden colour changes. At a weight of 0 it is left
    // as it was.
    return takesColor ? WithAlpha(src, 0) : PreservingAlpha<kScreen>(src, dst);
  });
}

// A colour that clears at full weight stays behind in the emptied pixels.
void ClearRows(const Job& job) {
  // Clearing lowers nothing but the alpha, so a lock leaves no work.
  if (job.preserveAlpha) return;
  job.Run([leavesColor = job.source != Source::kPixels](NativeQuad src, NativeQuad dst) {
    // Below full weight the destination keeps its colour: a weight of 51 takes an alpha of 255 to
    // 204. At 255 a painted colour is stored with an alpha of 0, whereas a tile leaves the old
    // colour.
    return leavesColor && src.alpha == kFull8 ? WithAlpha(src, 0) : BlendPixelClear(src, dst);
  });
}

// Takes or leaves whole pixels; the weight decides whether a pixel is taken, not how far it is
// mixed.
void DissolveRows(const Job& job) {
  // The lock counts only for a masked colour. Pixels taken from a tile or from a bare colour
  // become opaque even when it is set.
  const bool keepsAlpha = job.preserveAlpha && job.source == Source::kMaskedColor;
  for (int32_t y = 0; y < job.rect.Height(); ++y) {
    // The pattern is looked up by the image's row and column, while the buffers are read from
    // their own first pixel.
    const DissolveRow dissolve(job.rect.top + y);
    for (int32_t x = 0; x < job.rect.Width(); ++x) {
      if (!dissolve.TakesSource(job.rect.left + x, job.weights.At(y, x))) continue;
      NativeQuad& pixel = job.dst.At(y, x);
      pixel = WithAlpha(job.colors.At(y, x), keepsAlpha ? pixel.alpha : kFull8);
    }
  }
}

template <template <class> class Mode>
void SeparableRows(const Job& job) {
  BlendRows<BlendPixel<Mode<Depth8>>>(job);
}

template <template <class, Division> class Mode>
void WholeColorRows(const Job& job) {
  BlendRows<BlendPixel<Mode<Depth8, Division::kTruncated>>>(job);
}

// For tools that work on the destination as seen over white. They read only the source's weight,
// not its colour, and also act on transparent pixels.
template <class Mode>
void OverWhiteRows(const Job& job) {
  BlendRows<TonePixel<Mode, WhiteMatte<uint8_t>>>(job);
}

// Sends the job to the rows of its mode. A mode without a case reaches the default and leaves the
// destination untouched.
void BlendByMode(const Job& job, BlendMode mode) {
  using enum BlendMode;
  // clang-format off
  switch (mode) {
    case kNormal:          return OverRows(job);
    case kMultiply:        return MultiplyRows(job);
    case kScreen:          return ScreenRows(job);
    case kClear:           return ClearRows(job);
    case kDissolve:        return DissolveRows(job);
    // Under a lock this changes nothing: the destination counts as opaque, and no source shows
    // from behind it.
    case kBehind:          return BlendRows<BlendPixelBehind>(job);

    case kDarken:          return SeparableRows<Darken>(job);
    case kLighten:         return SeparableRows<Lighten>(job);
    case kOverlay:         return SeparableRows<Overlay>(job);
    case kHardLight:       return SeparableRows<HardLight>(job);
    case kSoftLight:       return SeparableRows<SoftLight>(job);
    case kDifference:      return SeparableRows<Difference>(job);
    case kExclusion:       return SeparableRows<Exclusion>(job);
    case kColorDodge:      return SeparableRows<ColorDodge>(job);
    case kColorBurn:       return SeparableRows<ColorBurn>(job);
    case kLinearBurn:      return SeparableRows<LinearBurn>(job);
    case kLinearDodge:     return SeparableRows<LinearDodge>(job);
    case kLinearLight:     return SeparableRows<LinearLight>(job);
    case kVividLight:      return SeparableRows<VividLight>(job);
    case kPinLight:        return SeparableRows<PinLight>(job);

    case kHue:             return WholeColorRows<HueOp>(job);
    case kSaturation:      return WholeColorRows<SaturationOp>(job);
    case kColor:           return WholeColorRows<ColorOp>(job);
    case kLuminosity:      return WholeColorRows<LuminosityOp>(job);

    case kDodgeShadows:    return ScreenRows(job.WithColor(kDodgeShadowsColor));
    // The source's colour is used only where the destination is wholly transparent and unlocked;
    // elsewhere its alpha alone sets the strength.
    case kDodgeMidtones:   return BlendRows<DodgePixel<DodgeMidtones<Depth8>>>(job);
    case kDodgeHighlights: return BlendRows<DodgePixel<DodgeHighlights<Depth8>>>(job);
    case kBurnShadows:     return OverWhiteRows<BurnShadows<Depth8>>(job);
    case kBurnMidtones:    return OverWhiteRows<BurnMidtones<Depth8>>(job);
    // A multiply by a fixed gray. It follows the multiply rules, so locked, transparent pixels
    // stay as they are.
    case kBurnHighlights:  return MultiplyRows(job.WithColor(kBurnHighlightsColor));
    case kDesaturate:      return OverWhiteRows<DesaturateOp<Depth8>>(job);
    case kSaturate:        return OverWhiteRows<SaturateOp<Depth8, Division::kTruncated>>(job);

    default:               return;
  }
  // clang-format on
}

}  // namespace
}  // namespace gvf::blend

namespace gvf {

void BlendPixelsByMode(const GRect& rect, const NativeQuad* src, ptrdiff_t srcRowBytes,
                       NativeQuad* dst, ptrdiff_t dstRowBytes, BlendMode mode, bool preserveAlpha) {
  if (rect.Width() < 1 || rect.Height() < 1) return;
  // The weights are the alpha bytes of the source tile itself, one every 4 bytes, with the tile's
  // row step.
  const uint8_t* alphas = reinterpret_cast<const uint8_t*>(src) + offsetof(NativeQuad, alpha);
  blend::BlendByMode({.rect = rect,
                      .source = blend::Source::kPixels,
                      .colors = {src, srcRowBytes},
                      .weights = {alphas, srcRowBytes, sizeof(NativeQuad)},
                      .dst = {dst, dstRowBytes},
                      .preserveAlpha = preserveAlpha},
                     mode);
}

void BlendColorByMode(const GRect& rect, NativeQuad color, const uint8_t* mask,
                      ptrdiff_t maskRowBytes, ptrdiff_t maskStep, NativeQuad* dst,
                      ptrdiff_t dstRowBytes, BlendMode mode, bool preserveAlpha) {
  // The job points at the `color` parameter, so it must not outlive this call. Steps of 0 repeat
  // that one pixel and its alpha.
  blend::Job job = {.rect = rect,
                    .source = blend::Source::kColor,
                    .colors = {&color, 0, 0},
                    .weights = {&color.alpha, 0, 0},
                    .dst = {dst, dstRowBytes},
                    .preserveAlpha = preserveAlpha};
  if (mask != nullptr) {
    // This check precedes the choice of mode, so it throws even for modes that would do nothing.
    if (dst == nullptr) ThrowNullPointer();
    job.source = blend::Source::kMaskedColor;
    // From here on the colour's own alpha no longer counts; the mask alone gives the weight.
    job.weights = {mask, maskRowBytes, maskStep};
  }
  blend::BlendByMode(job, mode);
}

}  // namespace gvf
