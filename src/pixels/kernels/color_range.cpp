/*
 * Turns a sampled colour into a soft selection mask, at 8 bits or at the 16-bit depth, through
 * templates that both depths share. A prepare entry widens its byte inputs, builds trapezoid
 * ranges into one shared block and, given a second colour, narrows one side of one of them. A
 * select entry then walks the planes, and each pixel first has to pass the strict test on every
 * axis in use before its memberships lower a selection that starts at full. The ranges carry no
 * record of their depth or of which axes were built, so each select has to be paired with the
 * matching prepare.
 */
#include "pixels/kernels/color_range.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "foundation/math/rounding.h"
#include "pixels/kernels/range_division.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

// The block is shared by both depths, and each prepare overwrites the ranges it builds in place.
// Ranges it does not build keep the values of an earlier prepare.
ColorRangeSettings settings;

template <class Sample>
constexpr int32_t kFull = SampleTraits<Sample>::kFull;

// Maps 0..255 onto 0..32768 for the 16-bit depth with both ends exact: 0 gives 1 >> 1 = 0, 255
// gives 65536 >> 1 = 32768, and 128 gives 32897 >> 1 = 16448.
template <class Sample>
constexpr int32_t Widened(int32_t value) {
  if constexpr (sizeof(Sample) == 1) {
    return value;
  } else {
    return (value * 257 + 1) >> 1;
  }
}

// c * a / full, rounded as the depth's products are.
template <class Sample>
constexpr int32_t Premultiplied(int32_t c, int32_t a) {
  if constexpr (sizeof(Sample) == 1) {
    return Mul255(c, a);
  } else {
    return Mul32768(c, a);
  }
}

// Lays the bounds out symmetrically about the centre. Centre 100, tolerance 10 and fuzziness 20
// give 70, 90, 110 and 130.
template <class Sample>
void MakeChannelRangeOf(ColorRange& range, int32_t centre, int32_t tolerance, int32_t fuzziness,
                        bool limitToSamples) {
  // A ramp of at least 1 keeps the inner bounds strictly inside the outer ones. With fuzziness 0,
  // centre 100 and tolerance 10, the outer bounds are 89 and 111, so 90 and 110 still pass the
  // strict test and are fully selected.
  const int32_t ramp = fuzziness == 0 ? 1 : fuzziness;
  range.centre = centre;
  range.innerLow = centre - tolerance;
  range.innerHigh = centre + tolerance;
  range.outerLow = range.innerLow - ramp;
  range.outerHigh = range.innerHigh + ramp;
  // The centre is not pinned. The colour builders pass false because an unlimited outer low may be
  // negative, which lets a sample of 0 pass the strict test when the centre is near 0.
  if (limitToSamples) {
    for (int32_t* bound : {&range.outerLow, &range.innerLow, &range.innerHigh, &range.outerHigh})
      *bound = std::clamp(*bound, 0, kFull<Sample>);
  }
}

// The lower bounds are both 0, so there is no lower ramp, but a fourth value of 0 still fails the
// strict test and deselects the pixel. At 8 bits, k = 40, tolerance 10 and fuzziness 20 give a
// centre of 80, full membership up to 90 and none from 110. With k = 200 the centre is pinned to
// 255 and every non-zero sample has full membership.
template <class Sample>
void MakeFourthRangeOf(ColorRange& range, int32_t tolerance, int32_t k, int32_t fuzziness,
                       bool limitCentre) {
  range.outerLow = 0;
  range.innerLow = 0;
  range.centre = limitCentre ? std::min(2 * k, kFull<Sample>) : 2 * k;
  range.innerHigh = range.centre + tolerance;
  range.outerHigh = range.innerHigh + fuzziness;
}

// Without differences the three difference ranges are left untouched, so only a select that skips
// them may follow.
template <class Sample>
void BuildColorRangesOf(ColorRangeSettings& target, int32_t tolerance, int32_t c0, int32_t c1,
                        int32_t c2, int32_t k, int32_t fuzziness, bool withDifferences) {
  auto& r = target.ranges;
  const int32_t channels[3] = {c0, c1, c2};
  for (int i = 0; i < 3; ++i)
    MakeChannelRangeOf<Sample>(r[kRangeChannel0 + i], channels[i], tolerance, fuzziness, false);
  if (withDifferences) {
    // The index wraps to give c0 - c1, c1 - c2 and c2 - c0, the same order as the axis constants,
    // as AxisValue and SelectByRangesOf also assume.
    for (int i = 0; i < 3; ++i) {
      MakeChannelRangeOf<Sample>(r[kRangeDifference01 + i], channels[i] - channels[(i + 1) % 3],
                                 tolerance, fuzziness, false);
    }
  }
  MakeFourthRangeOf<Sample>(r[kRangeFourth], tolerance, k, fuzziness, true);
}

// The value of a colour on an axis of TrimColorRange.
int32_t AxisValue(const uint16_t* color, int axis) {
  if (axis < 3) return color[axis];
  const int i = axis - kRangeDifference01;
  return color[i] - color[(i + 1) % 3];
}

// Returns the lesser of the running selection and the membership of the value. It does not test
// the outer bounds itself: at or beyond them the numerator is 0 or negative, so callers here apply
// the strict test first.
template <class Sample>
Sample RangeMembershipOf(int32_t value, const ColorRange& range, Sample selection) {
  if (selection == 0) return selection;
  int32_t num;
  int32_t den;
  if (value < range.innerLow) {
    num = value - range.outerLow;
    den = range.innerLow - range.outerLow;
  } else if (value > range.innerHigh) {
    num = range.outerHigh - value;
    den = range.outerHigh - range.innerHigh;
  } else {
    return selection;
  }
  // Compares num / den with selection / full by cross-multiplying, so the division runs only when
  // it will lower the selection. At 8 bits, with a ramp from 70 to 90 and a value of 75, num is 5
  // and den 20: a selection of 50 stays, as 1275 >= 1000, while one of 255 drops to about a
  // quarter of full.
  if (int64_t{num} * kFull<Sample> >= int64_t{selection} * den) return selection;
  return static_cast<Sample>(RangeDivision<Sample>()(num, den));
}

template <class Sample>
Sample SelectByRangesOf(int32_t c0, int32_t c1, int32_t c2, int32_t fourth, bool withDifferences) {
  // Each tested value must lie strictly inside its range before memberships are taken, in this
  // order.
  constexpr int32_t kPlainAxes[] = {kRangeChannel0, kRangeChannel1, kRangeChannel2, kRangeFourth};
  constexpr int32_t kAllAxes[] = {kRangeChannel0,    kRangeChannel1,     kRangeChannel2,
                                  kRangeFourth,      kRangeDifference01, kRangeDifference12,
                                  kRangeDifference20};
  const std::span<const int32_t> axes =
      withDifferences ? std::span<const int32_t>(kAllAxes) : std::span<const int32_t>(kPlainAxes);
  const auto& r = settings.ranges;
  // Indexed by axis constant, so the differences come before the fourth value here although the
  // axis lists test the fourth value earlier.
  const int32_t values[kColorRangeCount] = {c0, c1, c2, c0 - c1, c1 - c2, c2 - c0, fourth};
  // Finishing this pass first means that a pixel outside any range costs no division, and that
  // every numerator in the second pass is above 0.
  for (const int32_t axis : axes) {
    if (!IsStrictlyInsideRange(values[axis], r[axis])) return 0;
  }
  Sample selection = kFull<Sample>;
  for (const int32_t axis : axes)
    selection = RangeMembershipOf<Sample>(values[axis], r[axis], selection);
  return selection;
}

// The common steps of the prepare entries, on colours already in the depth of the ranges.
template <class Sample>
void PrepareFrom(const uint16_t* color, int32_t k, int32_t tolerance, int32_t fuzziness,
                 const uint16_t* extra, int32_t extraCount, bool withDifferences) {
  BuildColorRangesOf<Sample>(settings, tolerance, color[0], color[1], color[2], k, fuzziness,
                             withDifferences);
  if (extraCount > 0) TrimColorRange(settings, color, extra, tolerance, fuzziness, withDifferences);
}

// Widens the inputs of a prepare entry and pins tolerance and fuzziness.
template <class Sample>
struct PrepareInputs {
  PrepareInputs(const uint8_t* colorBytes, const uint8_t* extraBytes, int channels, int32_t kByte,
                int32_t toleranceIn, int32_t fuzzinessIn)
      : k(Widened<Sample>(kByte)),
        tolerance(Widened<Sample>(std::clamp(toleranceIn, 0, 255))),
        fuzziness(Widened<Sample>(std::clamp(fuzzinessIn, 0, 255))) {
    for (int i = 0; i < channels; ++i) {
      color[i] = Widened<Sample>(colorBytes[i]);
      extra[i] = extraBytes ? Widened<Sample>(extraBytes[i]) : 0;
    }
  }

  // Unsigned 16 bits are needed because full at the deeper depth, 32768, does not fit a signed
  // 16-bit value.
  uint16_t color[4] = {};
  uint16_t extra[4] = {};
  int32_t k;
  int32_t tolerance;
  int32_t fuzziness;
};

// Hands the callback one pixel's samples and its fourth value. Without an extra plane that value
// is full, which still has to pass the fourth range: at 8 bits, k = 100, tolerance 10 and
// fuzziness 20 put the outer high at 230, so every pixel would get 0. At most four planes fit.
template <class Sample, class Compute>
void ForEachPixel(const Sample* const* planes, int planeCount, const Sample* extraPlane,
                  Sample* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                  ptrdiff_t dstRowBytes, Compute compute) {
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* row[4] = {};
    for (int k = 0; k < planeCount; ++k) row[k] = RowAt(planes[k], y, srcRowBytes);
    const Sample* fourth = extraPlane ? RowAt(extraPlane, y, srcRowBytes) : nullptr;
    Sample* out = RowAt(dst, y, dstRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      int32_t samples[4] = {};
      for (int k = 0; k < planeCount; ++k) samples[k] = row[k][x];
      out[x] = compute(samples, fourth ? int32_t{fourth[x]} : kFull<Sample>);
    }
  }
}

}  // namespace

ColorRangeSettings& CurrentColorRange() { return settings; }

// The outer bounds themselves are excluded, which is how a second colour placed exactly on a
// trimmed bound gets a selection of 0.
bool IsStrictlyInsideRange(int32_t value, const ColorRange& range) {
  return range.outerLow < value && value < range.outerHigh;
}

void MakeChannelRange8(ColorRange& range, int32_t centre, int32_t tolerance, int32_t fuzziness,
                       bool limitToSamples) {
  MakeChannelRangeOf<uint8_t>(range, centre, tolerance, fuzziness, limitToSamples);
}
void MakeChannelRange16(ColorRange& range, int32_t centre, int32_t tolerance, int32_t fuzziness,
                        bool limitToSamples) {
  MakeChannelRangeOf<uint16_t>(range, centre, tolerance, fuzziness, limitToSamples);
}
// With limiting off the full scale is never consulted, so this and the 16-bit form compute the
// same bounds.
void MakeDifferenceRange8(int32_t a, ColorRange& range, int32_t b, int32_t tolerance,
                          int32_t fuzziness) {
  MakeChannelRangeOf<uint8_t>(range, a - b, tolerance, fuzziness, false);
}
void MakeDifferenceRange16(int32_t a, ColorRange& range, int32_t b, int32_t tolerance,
                           int32_t fuzziness) {
  MakeChannelRangeOf<uint16_t>(range, a - b, tolerance, fuzziness, false);
}
void MakeFourthRange8(ColorRange& range, int32_t tolerance, int32_t k, int32_t fuzziness,
                      bool limitCentre) {
  MakeFourthRangeOf<uint8_t>(range, tolerance, k, fuzziness, limitCentre);
}
void MakeFourthRange16(ColorRange& range, int32_t tolerance, int32_t k, int32_t fuzziness,
                       bool limitCentre) {
  MakeFourthRangeOf<uint16_t>(range, tolerance, k, fuzziness, limitCentre);
}

// Fills whichever block it is given, but the select functions read only the shared one, so pass
// CurrentColorRange() for the result to affect them.
void BuildColorRanges8(ColorRangeSettings& target, int32_t tolerance, int32_t c0, int32_t c1,
                       int32_t c2, int32_t k, int32_t fuzziness, bool withDifferences) {
  BuildColorRangesOf<uint8_t>(target, tolerance, c0, c1, c2, k, fuzziness, withDifferences);
}
void BuildColorRanges16(ColorRangeSettings& target, int32_t tolerance, int32_t c0, int32_t c1,
                        int32_t c2, int32_t k, int32_t fuzziness, bool withDifferences) {
  BuildColorRangesOf<uint16_t>(target, tolerance, c0, c1, c2, k, fuzziness, withDifferences);
}

// Scales the distance to the extra colour in the proportion of tolerance to fuzziness. With p =
// 100, q = 115, tolerance 10 and fuzziness 20, the share is 15 / 30, so the inner high moves from
// 110 to 105 and the outer high from 130 to 115. The opposite side and all other axes keep their
// bounds.
void TrimColorRange(ColorRangeSettings& target, const uint16_t* color, const uint16_t* extra,
                    int32_t tolerance, int32_t fuzziness, bool withDifferences) {
  int axis = -1;
  int32_t largest = 0;
  for (int candidate = 0; candidate < (withDifferences ? 6 : 3); ++candidate) {
    const int32_t difference = std::abs(AxisValue(color, candidate) - AxisValue(extra, candidate));
    // On a tie the lowest axis wins, so a plain channel is preferred to a difference. A difference
    // wins when two channels move apart: from (100, 100, 0) to (110, 90, 0) each channel changes
    // by 10 but c0 - c1 by 20.
    if (difference > largest) {
      largest = difference;
      axis = candidate;
    }
  }
  const int32_t reach = tolerance + fuzziness;
  // Also guards the division below: a reach of 0 always returns here, since the largest difference
  // is never negative.
  if (axis < 0 || largest >= reach) return;
  const double share = static_cast<double>(largest) / reach;
  const int32_t p = AxisValue(color, axis);
  const int32_t q = AxisValue(extra, axis);
  const int32_t inner = RoundToInt32(tolerance * share);
  ColorRange& range = target.ranges[axis];
  // With fuzziness 0 the inner and outer bounds both land on q, leaving no ramp; the strict test
  // then cuts off at q and the zero-width ramp is never divided by.
  if (q > p) {
    range.innerHigh = p + inner;
    range.outerHigh = q;
  } else {
    range.innerLow = p - inner;
    range.outerLow = q;
  }
}

uint8_t RangeMembership8(int32_t value, const ColorRange& range, uint8_t selection) {
  return RangeMembershipOf<uint8_t>(value, range, selection);
}
uint16_t RangeMembership16(int32_t value, const ColorRange& range, uint16_t selection) {
  return RangeMembershipOf<uint16_t>(value, range, selection);
}

uint8_t SelectByRanges8(int32_t c0, int32_t c1, int32_t c2, int32_t fourth, bool withDifferences) {
  return SelectByRangesOf<uint8_t>(c0, c1, c2, fourth, withDifferences);
}
uint16_t SelectByRanges16(int32_t c0, int32_t c1, int32_t c2, int32_t fourth,
                          bool withDifferences) {
  return SelectByRangesOf<uint16_t>(c0, c1, c2, fourth, withDifferences);
}

template <class Sample>
void PrepareColorRange(const uint8_t* color, uint8_t k, int32_t tolerance, int32_t fuzziness,
                       const uint8_t* extra, int32_t extraCount) {
  settings.prepared = 1;
  // The caller's extra pointer is passed on only when the count is above 0, so it may be null
  // otherwise.
  const PrepareInputs<Sample> in(color, extraCount > 0 ? extra : nullptr, 3, k, tolerance,
                                 fuzziness);
  PrepareFrom<Sample>(in.color, in.k, in.tolerance, in.fuzziness, in.extra, extraCount, true);
}

// Leaves the difference ranges as they were, so it goes with SelectColorRangePlain;
// SelectColorRange would also test those left-over ranges.
template <class Sample>
void PrepareColorRangePlain(const uint8_t* color, uint8_t k, int32_t tolerance, int32_t fuzziness,
                            const uint8_t* extra, int32_t extraCount) {
  settings.prepared = 1;
  const PrepareInputs<Sample> in(color, extraCount > 0 ? extra : nullptr, 3, k, tolerance,
                                 fuzziness);
  PrepareFrom<Sample>(in.color, in.k, in.tolerance, in.fuzziness, in.extra, extraCount, false);
}

template <class Sample>
void PrepareColorRangeOverAlpha(const uint8_t* color, uint8_t k, int32_t tolerance,
                                int32_t fuzziness, const uint8_t* extra, int32_t extraCount) {
  settings.prepared = 1;
  PrepareInputs<Sample> in(color, extraCount > 0 ? extra : nullptr, 4, k, tolerance, fuzziness);
  // Multiplying after widening repeats what SelectColorRangeOverAlpha does to each pixel, so a
  // pixel equal to the sampled colour lands exactly on the range centres. At 8 bits, 200 with
  // alpha 128 becomes 100. Alpha serves only as a factor and gets no range of its own.
  for (int i = 0; i < 3; ++i) {
    in.color[i] = Premultiplied<Sample>(in.color[i], in.color[3]);
    in.extra[i] = Premultiplied<Sample>(in.extra[i], in.extra[3]);
  }
  PrepareFrom<Sample>(in.color, in.k, in.tolerance, in.fuzziness, in.extra, extraCount, true);
}

// Builds only the channel 0 and fourth ranges, the two that SelectGrayRange reads.
template <class Sample>
void PrepareGrayRange(uint8_t gray, uint8_t k, int32_t tolerance, int32_t fuzziness, uint8_t extra,
                      int32_t extraCount) {
  settings.prepared = 1;
  const uint8_t grayBytes[1] = {gray};
  const uint8_t extraBytes[1] = {extra};
  const PrepareInputs<Sample> in(grayBytes, extraBytes, 1, k, tolerance, fuzziness);
  auto& r = settings.ranges;
  MakeChannelRangeOf<Sample>(r[kRangeChannel0], in.color[0], in.tolerance, in.fuzziness, false);
  MakeFourthRangeOf<Sample>(r[kRangeFourth], in.tolerance, in.k, in.fuzziness, true);
  if (extraCount <= 0) return;
  // Only axis 0 differs: the other channels of both colours are 0.
  TrimColorRange(settings, in.color, in.extra, in.tolerance, in.fuzziness, false);
}

// Clears only the flag; the ranges stay as the last prepare left them.
void EndColorRange() { settings.prepared = 0; }

template <class Sample>
void SelectColorRange(const Sample* const* planes, const Sample* extra, Sample* dst, int32_t rows,
                      int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  ForEachPixel(planes, 3, extra, dst, rows, cols, srcRowBytes, dstRowBytes,
               [](const int32_t* c, int32_t fourth) {
                 return SelectByRangesOf<Sample>(c[0], c[1], c[2], fourth, true);
               });
}

// Ignores the difference ranges even if they were built. After a prepare with differences, a trim
// that fell on a difference axis would therefore have no effect here.
template <class Sample>
void SelectColorRangePlain(const Sample* const* planes, const Sample* extra, Sample* dst,
                           int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                           ptrdiff_t dstRowBytes) {
  ForEachPixel(planes, 3, extra, dst, rows, cols, srcRowBytes, dstRowBytes,
               [](const int32_t* c, int32_t fourth) {
                 return SelectByRangesOf<Sample>(c[0], c[1], c[2], fourth, false);
               });
}

template <class Sample>
void SelectColorRangeOverAlpha(const Sample* const* planes, const Sample* extra, Sample* dst,
                               int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                               ptrdiff_t dstRowBytes) {
  // The fourth plane is used up as alpha in the products; the value tested against the fourth
  // range still comes from the extra plane, or is full.
  ForEachPixel(planes, 4, extra, dst, rows, cols, srcRowBytes, dstRowBytes,
               [](const int32_t* c, int32_t fourth) {
                 return SelectByRangesOf<Sample>(Premultiplied<Sample>(c[0], c[3]),
                                                 Premultiplied<Sample>(c[1], c[3]),
                                                 Premultiplied<Sample>(c[2], c[3]), fourth, true);
               });
}

template <class Sample>
void SelectGrayRange(const Sample* const* planes, const Sample* extra, Sample* dst, int32_t rows,
                     int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const auto& r = settings.ranges;
  // Follows the same two stages as SelectByRangesOf, strict tests first and then memberships, but
  // on two axes. The lambda states its return type because its returns mix a plain int 0 with
  // Sample.
  ForEachPixel(planes, 1, extra, dst, rows, cols, srcRowBytes, dstRowBytes,
               [&r](const int32_t* c, int32_t fourth) -> Sample {
                 if (!IsStrictlyInsideRange(c[0], r[kRangeChannel0]) ||
                     !IsStrictlyInsideRange(fourth, r[kRangeFourth]))
                   return 0;
                 const Sample selection =
                     RangeMembershipOf<Sample>(c[0], r[kRangeChannel0], kFull<Sample>);
                 return RangeMembershipOf<Sample>(fourth, r[kRangeFourth], selection);
               });
}

// The templates are defined here and only declared in the header, so each depth has to be
// instantiated explicitly for callers elsewhere to link. A further depth would need a line below
// as well as its own branches in Widened and Premultiplied, whose else branches assume a full of
// 32768.
#define GVF_COLOR_RANGE_DEPTH(Sample)                                                            \
  template void PrepareColorRange<Sample>(const uint8_t*, uint8_t, int32_t, int32_t,             \
                                          const uint8_t*, int32_t);                              \
  template void PrepareColorRangePlain<Sample>(const uint8_t*, uint8_t, int32_t, int32_t,        \
                                               const uint8_t*, int32_t);                         \
  template void PrepareColorRangeOverAlpha<Sample>(const uint8_t*, uint8_t, int32_t, int32_t,    \
                                                   const uint8_t*, int32_t);                     \
  template void PrepareGrayRange<Sample>(uint8_t, uint8_t, int32_t, int32_t, uint8_t, int32_t);  \
  template void SelectColorRange(const Sample* const*, const Sample*, Sample*, int32_t, int32_t, \
                                 ptrdiff_t, ptrdiff_t);                                          \
  template void SelectColorRangePlain(const Sample* const*, const Sample*, Sample*, int32_t,     \
                                      int32_t, ptrdiff_t, ptrdiff_t);                            \
  template void SelectColorRangeOverAlpha(const Sample* const*, const Sample*, Sample*, int32_t, \
                                          int32_t, ptrdiff_t, ptrdiff_t);                        \
  template void SelectGrayRange(const Sample* const*, const Sample*, Sample*, int32_t, int32_t,  \
                                ptrdiff_t, ptrdiff_t);
GVF_COLOR_RANGE_DEPTH(uint8_t)
GVF_COLOR_RANGE_DEPTH(uint16_t)
#undef GVF_COLOR_RANGE_DEPTH

}  // namespace gvf::kernels
