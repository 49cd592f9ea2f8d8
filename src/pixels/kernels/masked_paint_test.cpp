/*
 * Tests the mask painting, thresholding, bitmap, block and soft tip kernels through
 * kKernelRoutines. Most tests build a SourcePlanes, which registers its samples as the shared
 * kernel source; the kernels then find mask and colour planes there by index, while destinations
 * are passed as pointers. Results are checked against worked numbers, against a model that goes
 * sample by sample, or against a second run with the work cut up differently. Building another
 * SourcePlanes redirects the kernels to it, so the order of construction matters within a test.
 */
#include "pixels/kernels/masked_paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>
#include <vector>

#include "pixels/kernels/dithered_product.h"
#include "pixels/routines/environment/noise.h"
#include "pixels/transform/kernel_routine_table.h"
#include "tests/support/pixel_tables.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

// A kernel source of `planes` planes of rows x cols samples, each row padded by 3 bytes.
template <class Sample = uint8_t>
class SourcePlanes {
 public:
  // Hands the kernels the raw address of samples_, so the object must outlive the calls that use
  // it. The stride is given in bytes and the depth in bits: 37 columns of uint8_t make rows of 40
  // bytes at depth 8.
  SourcePlanes(int32_t planes, int32_t rows, int32_t cols, std::type_identity_t<Sample> fill = 0)
      : rows_(rows), rowSamples_(cols + 3), samples_(size_t(planes) * rows * rowSamples_, fill) {
    kKernelRoutines.setKernelSource(samples_.data(), rows, cols,
                                    uint32_t(rowSamples_ * sizeof(Sample)), 0, 8 * sizeof(Sample));
  }
  // x may run up to cols + 2, into the padding, which is 3 samples wide and so 6 bytes for
  // uint16_t.
  Sample& operator()(int32_t plane, int32_t y, int32_t x) {
    return samples_[(size_t(plane) * rows_ + y) * rowSamples_ + x];
  }
  Sample* Plane(int32_t plane) { return &(*this)(plane, 0, 0); }

 private:
  int32_t rows_;
  int32_t rowSamples_;
  std::vector<Sample> samples_;
};

using MaskedPaint = PixelTablesTest;

// The noise byte of the sample at column x and row y of the kernel source.
uint8_t NoiseOf(int32_t x, int32_t y) { return *NoiseAt({x, y}); }

TEST_F(MaskedPaint, FullMaskPaintsExactlyWhateverTheNoise) {
  Random random(1);
  SourcePlanes mask(1, 4, 37, 255);
  std::vector<uint8_t> dst = random.Bytes(4 * 40);
  // The arguments are mask plane, source row and column, rows, columns, destination, its row bytes
  // and the value. A width of 37 leaves a tail after whole words of 4 or 8 samples.
  kKernelRoutines.paintThroughMask8(0, 0, 0, 4, 37, dst.data(), 40, 77);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 37; ++x) EXPECT_EQ(dst[y * 40 + x], 77) << y << " " << x;
  }
}

TEST_F(MaskedPaint, WordShortcutsAgreeWithTheProductOfEachSample) {
  // Masks with empty and full words among partial ones, at every alignment of the row.
  Random random(6);
  const int32_t rows = 4, cols = 29;
  SourcePlanes planes(2, rows, cols);
  for (int32_t y = 0; y < rows; ++y) {
    // The padding is filled too, so a kernel that uses samples past the width meets live mask
    // values there instead of zeros.
    for (int32_t x = 0; x < cols + 3; ++x) {
      const int32_t kind = random.Int(0, 3);
      planes(0, y, x) = kind == 0 ? 0 : kind == 1 ? 255 : random.Byte();
      planes(1, y, x) = random.Byte();
    }
  }
  for (int32_t col = 0; col < 3; ++col) {
    const int32_t width = cols - col;
    // Results and models start from the same bytes. Rows stay cols bytes apart while the width
    // shrinks to 27, so comparing whole vectors also checks that bytes past the width are
    // untouched.
    std::vector<uint8_t> painted = random.Bytes(rows * cols), lighter = painted, blended = painted;
    std::vector<uint8_t> expectPainted = painted, expectLighter = painted, expectBlended = painted;
    kKernelRoutines.paintThroughMask8(0, 0, col, rows, width, painted.data(), cols, 99);
    kKernelRoutines.lightenThroughMask8(0, 0, col, rows, width, lighter.data(), cols, 99);
    kKernelRoutines.blendPlaneThroughMask8(0, 1, 0, col, rows, width, blended.data(), cols);
    // The model: every sample through the dithered product with the noise byte of its place.
    for (int32_t y = 0; y < rows; ++y) {
      const uint8_t* mask = &planes(0, y, col);
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t m = mask[x];
        if (m == 0) continue;
        // The destination block starts at x = 0 whatever col is, but the noise belongs to the
        // place in the source, hence col + x.
        const uint8_t n = NoiseOf(col + x, y);
        uint8_t& p = expectPainted[y * cols + x];
        uint8_t& l = expectLighter[y * cols + x];
        uint8_t& b = expectBlended[y * cols + x];
        p = kernels::DitherToward(p, 99, m, n);
        // Lightening adds a dithered part of the distance up to 99. Without the test, l = 100
        // would give a distance of -1.
        if (l < 99) l = uint8_t(l + kernels::DitheredProduct(99 - l, m, n));
        b = kernels::DitherToward(b, planes(1, y, col + x), m, n);
      }
    }
    EXPECT_EQ(painted, expectPainted) << col;
    EXPECT_EQ(lighter, expectLighter) << col;
    EXPECT_EQ(blended, expectBlended) << col;
  }
}

TEST_F(MaskedPaint, HalfMaskRoundsByTheNoiseByteOfEachPlace) {
  // Mask 128 from 0 toward 1 gives 1 exactly where the sample's noise byte is at least 127, along
  // a row that crosses several runs of the table.
  const int32_t cols = 20000;
  SourcePlanes mask(1, 2, cols, 128);
  std::vector<uint8_t> dst(cols, 0);
  // Source row 1 goes to the only row of dst, so taking the noise of row 0 by mistake would show.
  kKernelRoutines.paintThroughMask8(0, 1, 0, 1, cols, dst.data(), cols, 1);
  // 1 * 128 plus the noise byte first reaches 255 at 127. ASSERT stops at the first wrong sample
  // instead of reporting up to 20000.
  for (int32_t x = 0; x < cols; ++x) ASSERT_EQ(dst[x], NoiseOf(x, 1) >= 127 ? 1 : 0) << x;
}

// Each kind of reader, whatever it takes a sample, gives a block painted in pieces, cut at any
// columns and rows, the pixels of the block painted whole.
TEST_F(MaskedPaint, ABlockPaintedInPiecesIsTheBlockPaintedWhole) {
  Random random(9);
  constexpr int32_t kRows = 3, kCols = 4500;
  SourcePlanes planes(4, kRows, kCols);
  for (int32_t p = 0; p < 4; ++p) {
    for (int32_t y = 0; y < kRows; ++y) {
      for (int32_t x = 0; x < kCols; ++x) planes(p, y, x) = random.Byte();
    }
  }
  using Paint = void (*)(int32_t row, int32_t col, int32_t rows, int32_t cols, uint8_t * dst);
  // Lambdas without captures convert to the plain pointer Paint. row and col place the piece in
  // the source, while dst already points at the piece's first sample.
  const Paint kinds[] = {
      [](int32_t row, int32_t col, int32_t rows, int32_t cols, uint8_t* dst) {
        kKernelRoutines.paintThroughMask8(0, row, col, rows, cols, dst, kCols, 200);
      },
      [](int32_t row, int32_t col, int32_t rows, int32_t cols, uint8_t* dst) {
        kKernelRoutines.paintThroughMaskOpacity8(0, row, col, rows, cols, dst, kCols, 200, 90);
      },
      [](int32_t row, int32_t col, int32_t rows, int32_t cols, uint8_t* dst) {
        // The three destination planes lie 3 * 4500 = 13500 bytes apart in one buffer, so a
        // piece's offset in the first holds for the others.
        kKernelRoutines.blendColourPlanesThroughMask3(
            0, 1, row, col, rows, cols, dst, dst + kRows * kCols, dst + 2 * kRows * kCols, kCols);
      },
      [](int32_t row, int32_t col, int32_t rows, int32_t cols, uint8_t*) {
        // Ignores dst and writes plane 3 of the source, which is why painted appends that plane to
        // its result. A kind listed after this one would see the changed plane.
        kKernelRoutines.scalePlaneByOpacity8(1, 3, row, col, rows, cols, 77);
      },
  };
  for (const Paint paint : kinds) {
    const std::vector<uint8_t> before = random.Bytes(3 * kRows * kCols);
    const auto painted = [&](const std::vector<GRect>& pieces) {
      std::vector<uint8_t> dst = before;
      for (const GRect& r : pieces)
        paint(r.top, r.left, r.Height(), r.Width(), &dst[r.top * kCols + r.left]);
      for (int32_t y = 0; y < kRows; ++y) {
        for (int32_t x = 0; x < kCols; ++x) dst.push_back(planes(3, y, x));
      }
      return dst;
    };
    const std::vector<uint8_t> whole = painted({GRect(0, 0, kCols, kRows)});
    std::vector<GRect> pieces;
    for (int32_t y = 0; y < kRows; ++y) {
      for (int32_t left = 0; left < kCols;) {
        // A step of at least 1 keeps the loop moving, and the minimum ends the last piece of a row
        // exactly at column 4500.
        const int32_t right = std::min(kCols, left + random.Int(1, 2100));
        pieces.emplace_back(left, y, right, y + 1);
        left = right;
      }
    }
    // Reversed, the pieces run from the last row up and from right to left, so a result that
    // leaned on the piece painted before would differ.
    std::reverse(pieces.begin(), pieces.end());
    EXPECT_EQ(painted(pieces), whole) << &paint - kinds;
  }
}

TEST_F(MaskedPaint, LightenNeverLowersAndOpacityZeroChangesNothing) {
  Random random(2);
  SourcePlanes mask(1, 2, 16);
  for (int32_t y = 0; y < 2; ++y) {
    // Setting the low bit keeps each mask byte at 1 or above, so no sample is left out for an
    // empty mask.
    for (int32_t x = 0; x < 16; ++x) mask(0, y, x) = random.Byte() | 1;
  }
  std::vector<uint8_t> dst = random.Bytes(2 * 16);
  const std::vector<uint8_t> before = dst;
  kKernelRoutines.lightenThroughMask8(0, 0, 0, 2, 16, dst.data(), 16, 128);
  for (size_t i = 0; i < dst.size(); ++i) {
    EXPECT_GE(dst[i], before[i]);
    // A sample at 60 may end anywhere from 60 to 128, while one at 200 has to stay at 200.
    EXPECT_LE(dst[i], std::max<uint8_t>(before[i], 128));
  }
  const std::vector<uint8_t> lightened = dst;
  // Paints the value 0, so an opacity that leaked through would darken samples.
  kKernelRoutines.paintThroughMaskOpacity8(0, 0, 0, 2, 16, dst.data(), 16, 0, 0);
  EXPECT_EQ(dst, lightened);
}

TEST_F(MaskedPaint, SixteenBitPaintMixesToNearest) {
  SourcePlanes<uint16_t> mask(1, 1, 3);
  mask(0, 0, 0) = 0;
  mask(0, 0, 1) = 16384;
  mask(0, 0, 2) = 32768;
  uint16_t dst[3] = {1000, 1000, 1000};
  // The row stride of 6 is in bytes. Full is 32768, so the middle sample goes half way: 1000 +
  // 2000 * 16384 / 32768 = 2000.
  kKernelRoutines.paintThroughMask16(0, 0, 0, 1, 3, dst, 6, 3000);
  EXPECT_EQ(dst[0], 1000);
  EXPECT_EQ(dst[1], 2000);
  EXPECT_EQ(dst[2], 3000);
  uint16_t faded[3] = {1000, 1000, 1000};
  // Half opacity on the full mask of the last sample gives the same 2000 as the half mask did.
  kKernelRoutines.paintThroughMaskOpacity16(0, 0, 0, 1, 3, faded, 6, 3000, 16384);
  EXPECT_EQ(faded[2], 2000);
  uint16_t lighter[3] = {5000, 5000, 5000};
  kKernelRoutines.lightenThroughMask16(0, 0, 0, 1, 3, lighter, 6, 3000);
  EXPECT_EQ(lighter[2], 5000);
}

TEST_F(MaskedPaint, ThresholdsAndConversions) {
  SourcePlanes planes(2, 1, 4);
  planes(0, 0, 0) = 9;
  planes(0, 0, 1) = 10;
  planes(0, 0, 2) = 11;
  planes(0, 0, 3) = 200;
  // Each sample becomes its excess over 10, held at 0: 9 gives 0 and not -1, 200 gives 190.
  kKernelRoutines.subtractThresholdPlane(0, 1, 10);
  EXPECT_EQ(planes(1, 0, 0), 0);
  EXPECT_EQ(planes(1, 0, 1), 0);
  EXPECT_EQ(planes(1, 0, 2), 1);
  EXPECT_EQ(planes(1, 0, 3), 190);

  uint8_t bits[2] = {0, 0xFF};
  // The comparison is inclusive, so 11 passes. With a bit offset of 3 counted from the high bit,
  // column 2 lands on 0x80 >> 5 = 0x04.
  kKernelRoutines.thresholdToBitmap(0, 11, 0, 0, 1, 4, bits, 3, 2, 1);
  EXPECT_EQ(bits[0], 0x04 | 0x02);  // columns 2 and 3 at bits 5 and 6
  // The last argument is the bit value written where the threshold is met, here 0, so this call
  // clears.
  kKernelRoutines.thresholdToBitmap(0, 10, 0, 1, 1, 1, bits, 3, 2, 0);
  EXPECT_EQ(bits[0], 0x04 | 0x02);  // the block starts at column 1: bit 3, already clear

  uint8_t dst[4] = {5, 5, 250, 5};
  kKernelRoutines.raiseWhereMaskAtLeast8(0, 10, 0, 0, 1, 4, dst, 4, 100);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), (std::vector<uint8_t>{5, 100, 250, 100}));
  kKernelRoutines.setWhereMaskAtLeast8(0, 11, 0, 0, 1, 4, dst, 4, 7);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), (std::vector<uint8_t>{5, 100, 7, 7}));

  const uint8_t bitmap[] = {0xA0};
  kKernelRoutines.bitmapToPlane(1, 0, 0, 1, 4, bitmap, 0, 1);
  EXPECT_EQ(planes(1, 0, 0), 0);
  EXPECT_EQ(planes(1, 0, 1), 255);
  EXPECT_EQ(planes(1, 0, 2), 0);
  uint8_t back[] = {0x0F};
  // Only the block's four bits are written: the high half becomes 1010 and the low half keeps its
  // 1111.
  kKernelRoutines.planeToBitmap(1, 0, 0, 1, 4, back, 0, 1);
  EXPECT_EQ(back[0], 0xAF);

  // From here on deep is the kernel source, at depth 16, and plane 0 means its plane.
  SourcePlanes<uint16_t> deep(1, 2, 2);
  kKernelRoutines.fillPlane(0, 255);
  EXPECT_EQ(deep(0, 1, 1), 32768);
  EXPECT_EQ(deep(0, 0, 4), 32768);  // the padding too: the whole plane stride
}

TEST_F(MaskedPaint, BlocksMoveInAndOutOfPlanes) {
  Random random(4);
  SourcePlanes planes(3, 5, 6);
  const std::vector<uint8_t> a = random.Bytes(2 * 8), b = random.Bytes(2 * 8),
                             c = random.Bytes(2 * 8);
  // Row 1, column 2 of the buffer b arrives at row 1 + 1, column 2 + 2 of plane 1.
  kKernelRoutines.storePlaneBlocks3(0, 1, 2, 2, 3, a.data(), b.data(), c.data(), 8, 8);
  EXPECT_EQ(planes(1, 2, 4), b[8 + 2]);
  std::vector<uint8_t> out(2 * 8, 0);
  kKernelRoutines.fetchPlaneBlock(2, 1, 2, 2, 3, out.data(), 8, 8);
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(out[y * 8 + x], x < 3 ? c[y * 8 + x] : 0);
  }
}

TEST(SoftRoundTip, FollowsItsCurveAndItsZones) {
  const auto& curve = kernels::SoftTipCurve();
  const std::pair<int32_t, uint16_t> rows[] = {{0, 65280},  {64, 63709}, {256, 44214}, {512, 13737},
                                               {768, 1958}, {1000, 97},  {1023, 4}};
  for (const auto& [i, value] : rows) EXPECT_EQ(curve[i], value) << i;

  // A tip whose centre is at sample (0, 0): the core is full, far samples are 0.
  uint16_t tip[3][40];
  kKernelRoutines.softRoundTip16(&tip[0][0], 3, 40, sizeof tip[0], 2, 2, 1, 1, 1, 0,
                                 kernels::kSoftTipRamp, 40000);
  EXPECT_EQ(tip[0][0], 32768);
  EXPECT_LE(tip[0][20], 32768);
  uint8_t far[1][1];
  // This sample lies 4 * 70000 = 280000 units out, far beyond the 65536 where the tip ends.
  kKernelRoutines.softRoundTip8(&far[0][0], 1, 1, 1, 2, 2 - 4 * 70000, 1, 1, 1, 0,
                                kernels::kSoftTipCurve, 1000);
  EXPECT_EQ(far[0][0], 0);
}

TEST(SoftRoundTip, RampDepthIsExact) {
  // A sample 65411 units out along the first axis: q = 125 * 65536 / 8192 = 1000 into the edge.
  constexpr int32_t kPhase = 2 - 65411;
  uint16_t deep = 0;
  kKernelRoutines.softRoundTip16(&deep, 1, 1, 2, 2, kPhase, 4, 1, 1, 0, kernels::kSoftTipRamp,
                                 8192);
  // The ramp is linear in q: 1000 * 32768 / 65536 = 500.
  EXPECT_EQ(deep, 500);
  uint8_t shallow = 0;
  kKernelRoutines.softRoundTip8(&shallow, 1, 1, 1, 2, kPhase, 4, 1, 1, 0, kernels::kSoftTipRamp,
                                8192);
  EXPECT_EQ(shallow, 3);  // ceil(255 * 1000 / 65536) - 1
  // Starting from 7 shows that the kernel does write the 0; the same sample gave 500 with the
  // ramp.
  uint16_t none = 7;
  kKernelRoutines.softRoundTip16(&none, 1, 1, 2, 2, kPhase, 4, 1, 1, 0, 9, 8192);
  EXPECT_EQ(none, 0);
}

TEST_F(MaskedPaint, SoftTipCurveTakesANoiseByteForEachEdgeSample) {
  // Three samples 65411, 65415 and 65419 units out; with a softness of 250 they lie about half
  // way into the edge, where the curve is near 13737.
  constexpr int32_t kPhase = 2 - 65411;
  constexpr uint16_t kSoftness = 250;
  const auto& curve = kernels::SoftTipCurve();
  // q grows from the rim inward while the table falls from 65280 at the core to 4, so the index
  // runs against q, one entry for 64 steps: q = 32768 gives 512.
  const auto curveAt = [&](uint32_t q) { return curve[((65536 - q) >> 6) & 1023]; };
  uint32_t depths[3];
  // The first sample is 125 units inside the rim: 125 * 65536 / 250 = 32768. The others, 121 and
  // 117 inside, truncate to 31719 and 30670.
  for (uint32_t j = 0; j < 3; ++j) depths[j] = (65536 - (65411 + 4 * j)) * 65536 / kSoftness;
  uint16_t deep[3] = {};
  kKernelRoutines.softRoundTip16(deep, 1, 3, 6, 2, kPhase, 4, 1, 1, 0, kernels::kSoftTipCurve,
                                 kSoftness);
  // Scaling by 128 / 255 takes the curve's top of 65280 to 32768; 13737 becomes 6895.
  EXPECT_EQ(deep[0], (13737 * 128 + 127) / 255);
  // Each sample takes the noise byte of its place in the tip.
  uint8_t shallow[3] = {};
  kKernelRoutines.softRoundTip8(shallow, 1, 3, 3, 2, kPhase, 4, 1, 1, 0, kernels::kSoftTipCurve,
                                kSoftness);
  for (int32_t j = 0; j < 3; ++j) {
    EXPECT_EQ(deep[j], (curveAt(depths[j]) * 128 + 127) / 255) << j;
    // The noise decides the rounding: 13737 = 53 * 256 + 169, so the first sample is 54 from a
    // noise byte of 87 on and 53 below it.
    EXPECT_EQ(shallow[j], (curveAt(depths[j]) + NoiseOf(j, 0)) >> 8) << j;
  }
}

}  // namespace
}  // namespace gvf
