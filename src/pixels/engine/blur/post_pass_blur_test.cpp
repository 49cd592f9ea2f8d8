/*
 * Compares the blur's roads and entries with references worked out on flat copies of the planes,
 * mostly byte for byte. A test runs one road over a rect, reads the destination back and checks it
 * against the expected plane. VRect gives rows before columns while the flat planes take x before
 * y, so rects go through SwapRectAxes on the way. The box passes share one current plan held
 * behind kFilterKernels, so tests that call a road directly plan the boxes first.
 */
#include "pixels/engine/blur/post_pass_blur.h"

#include <gtest/gtest.h>

#include <new>
#include <numeric>
#include <vector>

#include "foundation/errors/support_codes.h"
#include "pixels/engine/blur/gaussian_kernel.h"
#include "pixels/engine/blur/plane_filters.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/storage/buffer/vm_buffer_budget.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/plane_pixels.h"

namespace gvf {
namespace {

using PostPassBlurTest = PixelStorageTest;

// The loop runs over `a` and indexes `b` alike, so `b` needs at least as many pixels; empty planes
// give 0.
int32_t LargestDifference(const FlatPlane& a, const FlatPlane& b) {
  int32_t largest = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    largest = std::max(largest, std::abs(a.pixels[i] - b.pixels[i]));
  }
  return largest;
}

TEST(GaussianKernel, SmallRadiiGetTheExactWeights) {
  struct Case {
    Fixed radius;
    std::vector<int32_t> weights;
  };
  // 0x8000 is half a pixel, and 0x20000 is the last radius with an exact kernel. Each row of
  // weights is symmetric and sums to 256, as 55 + 146 + 55 does.
  const Case cases[] = {
      {0, {256}},
      {0x8000, {55, 146, 55}},
      {0x10000, {2, 18, 60, 96, 60, 18, 2}},
      {0x20000, {2, 7, 17, 30, 43, 58, 43, 30, 17, 7, 2}},
  };
  for (const Case& c : cases) {
    const GaussianKernel kernel = BuildGaussianKernel(c.radius);
    const std::vector<int32_t> weights(kernel.weights.begin(),
                                       kernel.weights.begin() + 2 * kernel.halfWidth + 1);
    EXPECT_EQ(weights, c.weights) << c.radius;
    EXPECT_EQ(GaussianBlurMargin(c.radius, false), kernel.halfWidth);
  }
  for (Fixed radius = 0x1000; radius <= 0x20000; radius += 0x1234) {
    const GaussianKernel kernel = BuildGaussianKernel(radius);
    // The sum runs over the whole weight array, not just the used part, so entries past the kernel
    // must add nothing. A total other than 256 would brighten or darken flat areas.
    EXPECT_EQ(std::accumulate(kernel.weights.begin(), kernel.weights.end(), 0), 256) << radius;
  }
  // One step of 1/65536 pixel beyond two pixels, the margin comes from the box plan and no longer
  // from a kernel's half width.
  EXPECT_EQ(GaussianBlurMargin(0x20001, true), kFilterKernels.planGaussianBoxes(0x20001, true));
}

TEST_F(PostPassBlurTest, RadiusZeroCopiesOrGivesTheMiddle) {
  const VRect bounds(0, 0, 50, 60);
  const FlatPlane source = NoiseOf(bounds, 1);
  const VRect rect(5, 6, 45, 50);
  const PixelPlaneRef blurred = MakeBlankPlane(bounds);
  GaussianBlurPlane({PlaneOf(source), kEdgeReplicate}, blurred, rect, 0, false, {});
  FlatPlane expected(SwapRectAxes(bounds));
  expected.Paste(source, SwapRectAxes(rect));
  EXPECT_EQ(PixelsOf(*blurred), expected);
  const PixelPlaneRef high = MakeBlankPlane(bounds);
  HighPassPlane({PlaneOf(source), kEdgeReplicate}, high, rect, 0, false, {});
  expected = FlatPlane(SwapRectAxes(bounds));
  // At radius zero the blur equals the source, so source - blur + 128 is 128 at each pixel of the
  // rect.
  expected.Fill(SwapRectAxes(rect), 128);
  EXPECT_EQ(PixelsOf(*high), expected);
}

// The separate road by its definition: the box passes of the current plan along one axis from the
// source into the rect grown along that axis (within the bounds), which is read beyond its edges as
// its edge pixels, then along the other axis into the rect. The first axis is the one whose grown
// rect is smaller.
FlatPlane SeparateBoxes(const FlatPlane& source, const VRect& rect, int32_t margin) {
  const VRect bounds = SwapRectAxes(source.bounds);
  const VRect vertical =
      VRect(rect.top - margin, rect.left, rect.bottom + margin, rect.right) & bounds;
  const VRect horizontal =
      VRect(rect.top, rect.left - margin, rect.bottom, rect.right + margin) & bounds;
  // For rows 20 to 479 and columns 10 to 439 of a 500 by 450 plane, with a margin of 52 or more,
  // the clipped areas are 460 * 450 = 207000 and 500 * 430 = 215000, so the columns go first. A
  // tie goes to the rows.
  const bool columnsFirst = horizontal.Area() < vertical.Area();
  const auto pass = [margin](const FlatPlane& from, const VRect& to, bool columns) {
    const VRect read = columns ? VRect(to.top - margin, to.left, to.bottom + margin, to.right)
                               : VRect(to.top, to.left - margin, to.bottom, to.right + margin);
    const FlatPlane input = from.Read(SwapRectAxes(read), EdgeMode::kClamp, 0);
    // The passes work through the output's margins as well.
    FlatPlane output(input.bounds);
    // The routines are given the first pixel of the result, which lies `margin` rows or `margin`
    // pixels into the buffers, so that the context before it is there to read.
    const ptrdiff_t first = columns ? margin * input.RowBytes() : margin;
    const auto routine =
        columns ? kFilterKernels.runPlannedColumnBoxes8 : kFilterKernels.runPlannedRowBoxes8;
    routine(input.Bytes() + first, output.Bytes() + first, to.Height(), to.Width(),
            input.RowBytes(), output.RowBytes());
    FlatPlane result(SwapRectAxes(to));
    result.Paste(output, result.bounds);
    return result;
  };
  const FlatPlane between = pass(source, columnsFirst ? horizontal : vertical, columnsFirst);
  FlatPlane result = source;
  result.Paste(pass(between, rect, !columnsFirst), SwapRectAxes(rect));
  return result;
}

// The three roads of a large radius: one two-dimensional pass, and separate passes whose column
// pass is buffered or banded. The separate passes round differently from the two-dimensional
// ones, but only a little; the banded column pass equals the buffered one exactly.
TEST_F(PostPassBlurTest, TheRoadsOfALargeRadiusAgree) {
  const VRect bounds(0, 0, 500, 450);
  const FlatPlane source = NoiseOf(bounds, 2);
  const Fixed radius = 30 << kFixedBits;
  const int32_t margin = GaussianBlurMargin(radius, false);
  // The bound makes the small budget below rule out the two-dimensional road: 700000 / 12 is
  // 58333, whose root is about 241, while five margins come to at least 260.
  ASSERT_GE(margin, 52);
  const CNullPostPass none;

  // Columns first, then rows first.
  for (const VRect rect : {VRect(20, 10, 480, 440), VRect(5, 60, 495, 390)}) {
    const PixelPlaneRef twoD = PlaneOf(source);
    // RunBoxKindOfPass is called directly here, so the pass's set-up and the plan are made by hand
    // first, both for the same radius.
    none.SetUp(radius);
    kFilterKernels.planGaussianBoxes(radius, false);
    RunBoxKindOfPass(none, {PlaneOf(source), kEdgeReplicate}, twoD, rect, margin, {});

    const PixelPlaneRef separate = PlaneOf(source);
    {
      const StVMBufferBudget small(700'000);  // a twelfth's root is below five margins
      GaussianBlurPlane({PlaneOf(source), kEdgeReplicate}, separate, rect, radius, false, {});
    }
    // The reference runs on the plan that GaussianBlurPlane has just left current, so no other
    // radius may be planned between the two calls.
    EXPECT_EQ(PixelsOf(*separate), SeparateBoxes(source, rect, margin)) << rect.DebugText();
    EXPECT_LE(LargestDifference(PixelsOf(*twoD), PixelsOf(*separate)), 3);
    EXPECT_NE(PixelsOf(*separate), source);
  }

  const VRect rect(20, 10, 480, 440);
  const PixelPlaneRef buffered = PlaneOf(source);
  const PixelPlaneRef banded = PlaneOf(source);
  kFilterKernels.planGaussianBoxes(radius, false);
  BlurColumnsBuffered(none.bandKind, {PlaneOf(source), kEdgeReplicate}, buffered, rect, margin, {});
  BlurColumnsBanded(none.bandKind, {PlaneOf(source), kEdgeReplicate}, banded, rect, margin, {});
  EXPECT_EQ(PixelsOf(*buffered), PixelsOf(*banded));
}

// The road over the picture against the padded road that it stands in for, for each pass, with
// and without a mask, on pictures smaller than the margin, a part of one, and one taller than the
// destination's bands, which the road works band by band at the widest radii, also in place.
TEST_F(PostPassBlurTest, BoxesOverThePictureGiveThePaddedRoadsBytes) {
  const StVMBufferBudget ample(int64_t{1} << 31);  // two-dimensional boxes at every radius
  const CNullPostPass none;
  const CHighPass high;
  const CUnsharpMask unsharp(180, 4);
  struct Case {
    VRect bounds;
    VRect rect;
  };
  const Case cases[] = {{VRect(0, 0, 1, 1), VRect(0, 0, 1, 1)},
                        {VRect(0, 0, 24, 24), VRect(0, 0, 24, 24)},
                        {VRect(0, 0, 48, 64), VRect(5, 3, 41, 60)},
                        {VRect(10, 20, 410, 60), VRect(10, 20, 410, 60)}};
  uint64_t seed = 10;
  for (const Case& c : cases) {
    const FlatPlane source = NoiseOf(c.bounds, ++seed);
    FlatPlane maskPixels = NoiseOf(c.bounds, ++seed);
    const GRect area = SwapRectAxes(c.bounds);
    // The top third of the mask is full, the bottom third empty and the middle noise. A picture
    // one row high has thirds of 0 rows and keeps its noise.
    maskPixels.Fill(GRect(area.left, area.top, area.right, area.top + area.Height() / 3), 255);
    maskPixels.Fill(GRect(area.left, area.bottom - area.Height() / 3, area.right, area.bottom), 0);
    for (const int32_t radius : {5, 67, 68, 88, 150, 250}) {
      const Fixed fixed = radius << kFixedBits;
      // The list names its element type because pointers to three different classes leave none to
      // deduce.
      for (const CPostPass* pass :
           std::initializer_list<const CPostPass*>{&none, &high, &unsharp}) {
        const PixelPlaneRef mask = pass == &unsharp ? PlaneOf(maskPixels) : PixelPlaneRef();
        const PixelPlaneRef padded = PlaneOf(source);
        pass->SetUp(fixed);
        const int32_t margin = kFilterKernels.planGaussianBoxes(fixed, false);
        RunBoxKindOfPass(*pass, {PlaneOf(source), kEdgeReplicate}, padded, c.rect, margin, mask);
        const PixelPlaneRef over = PlaneOf(source);
        // Where the margin exceeds the rect's height, the road over the picture must be judged
        // worthwhile; otherwise the comparison below could pass on the padded road alone.
        if (radius >= 67 && c.rect.Height() < margin) {
          EXPECT_TRUE(BoxesOverPicturePay({PlaneOf(source), kEdgeReplicate}, over, c.rect, margin))
              << radius << " " << c.rect.DebugText();
        }
        BlurWithPostPass(pass, {PlaneOf(source), kEdgeReplicate}, over, c.rect, fixed, false, mask);
        EXPECT_EQ(PixelsOf(*over), PixelsOf(*padded)) << radius << " " << c.rect.DebugText();
        // In place, a later band must not read source pixels that an earlier band's result has
        // already replaced. The 400-row picture spans more than one band, so such a mix-up would
        // show in the bytes.
        if (c.rect.Height() > over->GetBandHeight() && radius == 150) {
          const PixelPlaneRef inPlace = PlaneOf(source);
          EXPECT_TRUE(BoxesOverPicturePay({inPlace, kEdgeReplicate}, inPlace, c.rect, margin));
          BlurWithPostPass(pass, {inPlace, kEdgeReplicate}, inPlace, c.rect, fixed, false, mask);
          EXPECT_EQ(PixelsOf(*inPlace), PixelsOf(*padded)) << radius << " in place";
        }
      }
    }
  }
}

TEST_F(PostPassBlurTest, PostPassesCombineAndMasksLimitThem) {
  const VRect bounds(0, 0, 300, 260);
  const FlatPlane source = NoiseOf(bounds, 3);
  const Fixed radius = 40 << kFixedBits;
  const StVMBufferBudget small(700'000);
  FlatPlane maskPixels = NoiseOf(bounds, 4);
  maskPixels.Fill(GRect(0, 0, 100, 300), 0);
  maskPixels.Fill(GRect(100, 0, 200, 300), 255);

  const PixelPlaneRef blurred = PlaneOf(source);
  // Both filters run with the same budget, radius and pass setting, so the blur inside the high
  // pass is the one measured here on its own.
  GaussianBlurPlane({PlaneOf(source), kEdgeReplicate}, blurred, bounds, radius, true, {});
  const FlatPlane blur = PixelsOf(*blurred);

  const PixelPlaneRef high = PlaneOf(source);
  const PixelPlaneRef mask = PlaneOf(maskPixels);
  HighPassPlane({PlaneOf(source), kEdgeReplicate}, high, bounds, radius, true, mask);
  const FlatPlane result = PixelsOf(*high);
  ForEachPoint(source.bounds, [&](GPoint p) {
    // The high pass moves a zero difference to 128 and clips: a source of 200 over a blur of 50
    // gives 278, stored as 255.
    const int32_t combined = std::clamp(source[p] - blur[p] + 128, 0, 255);
    if (maskPixels[p] == 0) {
      ASSERT_EQ(result[p], source[p]);
    } else if (maskPixels[p] == 255) {
      ASSERT_EQ(result[p], combined);
    }
  });
}

TEST_F(PostPassBlurTest, RowsLongerThanTheLimitAndOtherFailuresBecomeCodes) {
  const VRect wide(0, 0, 4, 40'000);
  const PixelPlaneRef plane = MakeBlankPlane(wide);
  // This calls the row pass directly, so the failure on rows of 40000 pixels arrives as an
  // exception; the entry below turns its own failure into kSupportMemoryFull.
  EXPECT_THROW(BlurRows(23, {plane, kEdgeReplicate}, MakeBlankPlane(wide), wide, 10, {}),
               std::bad_alloc);
  const StVMBufferBudget small(100'000);
  EXPECT_EQ(GaussianBlurEntry({plane, kEdgeReplicate}, MakeBlankPlane(wide), wide, 60 << kFixedBits,
                              false, {}),
            kSupportMemoryFull);
  // The plane is as wide as before, but a rect of 40 columns at a radius of one pixel succeeds
  // under the same budget.
  EXPECT_EQ(GaussianBlurEntry({plane, kEdgeReplicate}, MakeBlankPlane(wide), {0, 0, 4, 40}, 0x10000,
                              false, {}),
            kSupportNoError);
  // The commands get the failure back as the exception it was.
  EXPECT_THROW(GaussianBlurThroughTable({plane, kEdgeReplicate}, MakeBlankPlane(wide), wide,
                                        60 << kFixedBits, false, {}),
               std::bad_alloc);
  EXPECT_EQ(GaussianMarginThroughTable(60 << kFixedBits, false),
            GaussianBlurMargin(60 << kFixedBits, false));
}

TEST_F(PostPassBlurTest, OneKindFiltersCopyAtRadiusZero) {
  const VRect bounds(0, 0, 40, 40);
  const FlatPlane source = NoiseOf(bounds, 5);
  const VRect rect(4, 4, 36, 36);
  FlatPlane copied(SwapRectAxes(bounds));
  copied.Paste(source, SwapRectAxes(rect));
  // Each filter starts on a blank destination, so pixels outside `rect` must stay blank to equal
  // `copied`.
  const auto run = [&](auto filter) {
    const PixelPlaneRef destination = MakeBlankPlane(bounds);
    filter(EdgedPlaneRef{PlaneOf(source), kEdgeReplicate}, destination);
    return PixelsOf(*destination);
  };
  EXPECT_EQ(
      run([&](const EdgedPlaneRef& s, const PixelPlaneRef& d) { MedianPlane(s, d, rect, 0, {}); }),
      copied);
  EXPECT_EQ(
      run([&](const EdgedPlaneRef& s, const PixelPlaneRef& d) { BoxBlurPlane(s, d, rect, 0, {}); }),
      copied);
  // A threshold of 0 would divide 0 by 0: the pixel alone counts.
  EXPECT_EQ(run([&](const EdgedPlaneRef& s, const PixelPlaneRef& d) {
              SelectiveBlurPlane(s, d, rect, 3 << kFixedBits, 0, {});
            }),
            copied);
  const FlatPlane selective = run([&](const EdgedPlaneRef& s, const PixelPlaneRef& d) {
    SelectiveBlurPlane(s, d, rect, 2 << kFixedBits, 100, {});
  });
  // A real radius and threshold must change something, or a filter that merely copies would pass
  // the checks above.
  EXPECT_NE(selective, copied);
  const FlatPlane median =
      run([&](const EdgedPlaneRef& s, const PixelPlaneRef& d) { MedianPlane(s, d, rect, 1, {}); });
  EXPECT_NE(median, copied);
}

}  // namespace
}  // namespace gvf
