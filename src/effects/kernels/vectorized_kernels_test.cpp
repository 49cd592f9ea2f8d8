/*
 * Runs the effect kernels on randomly sized and filled planes and hands the bytes they wrote to
 * ExpectTwinsAgree. Each lambda draws its input from the generator it is given and from nothing
 * else, so equal generators give equal planes. Where a kernel needs planes of related sizes, the
 * later ones are sized from the first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "effects/kernels/bevel_shading.h"
#include "effects/kernels/distance_maps.h"
#include "effects/kernels/finishing.h"
#include "tests/support/vector_twins.h"

namespace gvf::fx {
namespace {

template <class Sample>
SampleRows<Sample> RowsOf(TwinPlane<Sample>& plane) {
  return {plane.first, plane.rowBytes};
}

TEST_F(VectorTwins, EffectKernelsAgreeWithTheBaseline) {
  ExpectTwinsAgree("ShadeHeights16", [](Random& random) {
    const BevelLight light(random.Int(0, 359), random.Int(0, 90), random.Int(1, 20));
    TwinPlane<uint16_t> shades(random);
    // The kernel gets the size of the shades, while the heights have two rows and two columns
    // more.
    TwinPlane<int32_t> heights(random, shades.rows + 2, shades.cols + 2);
    for (int32_t y = 0; y < heights.rows; ++y) {
      for (int32_t x = 0; x < heights.cols; ++x) RowsOf(heights)[y][x] = random.Int(0, 1 << 18);
    }
    ShadeHeights16(RowsOf(heights), RowsOf(shades), shades.rows, shades.cols, light.Terms(),
                   light.Flat());
    return shades.Bytes();
  });
  ExpectTwinsAgree("DifferencePlanes", [](Random& random) {
    TwinPlane<uint16_t> a(random);
    TwinPlane<uint16_t> b(random, a.rows, a.cols);
    TwinPlane<uint8_t> result(random, a.rows, a.cols);
    DifferencePlanes(RowsOf(a), RowsOf(b), RowsOf(result), a.rows, a.cols, random.Bool());
    return result.Bytes();
  });
  ExpectTwinsAgree("ToeConvertToMask", [](Random& random) {
    TwinPlane<uint16_t> values(random, random.Int(1, 3), TwinLength(random) + 1);
    TwinPlane<uint16_t> limits(random, values.rows, values.cols);
    TwinPlane<uint8_t> coverage(random, values.rows, values.cols);
    const GRect bounds = {0, 0, values.cols, values.rows};
    MaskPlane mask(bounds, coverage.first, coverage.rowBytes);
    // A threshold of 0 is among the draws; ToeRamp then divides by 1 and limits nothing, as no
    // limit is below 0.
    ToeConvertToMask(random.Int(0, 40000), {bounds, values.first, values.rowBytes, 16},
                     {bounds, limits.first, limits.rowBytes, 16}, mask);
    return coverage.Bytes();
  });
  ExpectTwinsAgree("ChokeMask8, ChokeMask16", [](Random& random) {
    const Fixed size = random.Int(0, 8 << 16);
    const int32_t margin = DistanceMargin(size);
    TwinPlane<uint8_t> choked(random, random.Int(0, 12), random.Int(0, 300));
    // The mask is larger than the result by twice the margin of this size in both directions, and
    // the result may have no rows or no columns.
    TwinPlane<uint8_t> mask(random, choked.rows + 2 * margin, choked.cols + 2 * margin,
                            TwinFill::kMask);
    TwinPlane<uint8_t> map8(random, mask.rows, mask.cols);
    TwinPlane<uint16_t> map16(random, mask.rows, mask.cols);
    TwinPlane<uint8_t> distances(random, choked.rows, choked.cols);
    const DistanceJob job = {RowsOf(mask), mask.rows, mask.cols, size};
    ChokeMask8(job, RowsOf(map8), RowsOf(choked));
    // Taken now, because ChokeMask16 writes its result into the same plane.
    std::vector<uint8_t> bytes = choked.Bytes();
    ChokeMask16(job, random.Bool(), RowsOf(map16), RowsOf(distances), RowsOf(choked));
    AppendAll(bytes, choked.Bytes());
    AppendAll(bytes, distances.Bytes());
    return bytes;
  });
}

}  // namespace
}  // namespace gvf::fx
