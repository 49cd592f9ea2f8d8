/*
 * Checks the multi-plane engine through its anisotropic entry point, with a hand-run sequence of
 * the same kernels as the reference for a single piece. Larger planes are tested by what must stay
 * unchanged outside a selection, and the last test covers refused arguments and an absent
 * destination. The reference has to repeat the engine's row stride, margin and default parameters,
 * so a change to any of those must be made in both places.
 */
#include "pixels/engine/multiplane/multi_plane_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/errors/exceptions.h"
#include "pixels/engine/buffers/plane_buffer.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/storage/plane/grid_math.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/plane_pixels.h"

namespace gvf {
namespace {

using MultiPlaneFilterTest = PixelStorageTest;

// The default radius of MultiPlaneParams, which RunAnisotropicDiffuse leaves as it is.
constexpr int32_t kRadius = 5;

// One piece by hand: the destination's bytes with replicated edges, in rows of the engine's
// stride and at its place within an alignment unit, zeros elsewhere; loaded smoothed, diffused
// in slices, stored.
FlatPlane DiffuseOnePiece(const FlatPlane& pixels, const VRect& piece) {
  const VRect withMargin = piece + VRect(-kRadius, -kRadius, kRadius, kRadius);
  int32_t alignment = RowGranule();
  const int32_t stride = RowBytesFor(withMargin.Width(), 8, alignment);
  // The mask takes the remainder for an alignment that is a power of two, and keeps it from going
  // negative: a distance of -5 with an alignment of 16 gives 11.
  const int32_t offset = (withMargin.left - SwapRectAxes(pixels.bounds).left) & (alignment - 1);
  // The spare alignment - 1 bytes make room for the largest offset.
  const size_t size = size_t(withMargin.Height()) * stride + alignment - 1;
  std::vector<uint8_t> bytes(size, 0);
  const FlatPlane read = pixels.Read(SwapRectAxes(withMargin), EdgeMode::kClamp, 0);
  for (int32_t v = 0; v < withMargin.Height(); ++v) {
    std::copy_n(read.Bytes() + v * read.RowBytes(), read.RowBytes(),
                bytes.data() + offset + ptrdiff_t{v} * stride);
  }
  std::vector<int32_t> work(size, 0);
  std::vector<std::vector<int32_t>> extras(6, std::vector<int32_t>(size, 0));
  kFilterKernels.loadAccumulator8(bytes.data() + offset, work.data(), stride * withMargin.Height(),
                                  stride, true);
  // Skips the margin: five whole rows, then five samples.
  const ptrdiff_t start = ptrdiff_t{kRadius} * stride + kRadius;
  AdaptiveWork scratch;
  for (int32_t i = 0; i < 6; ++i) scratch[i] = extras[i].data() + start;
  // The engine's slice for a divisor of 1. The piece tested here is 78 by 101, and either side
  // taken as the width allows over 300 rows, so it runs as one slice.
  const int32_t slice = ((131072 / piece.Width()) >> 2);
  // Packed without padding, so the piece's width is passed as its stride.
  const std::vector<uint8_t> area(size_t(piece.Height()) * piece.Width(), 255);
  for (int32_t y = 0; y < piece.Height(); y += slice) {
    const int32_t rows = std::min(slice, piece.Height() - y);
    kFilterKernels.relaxAdaptive(work.data() + start + ptrdiff_t{y} * stride, rows, piece.Width(),
                                 stride, area.data() + ptrdiff_t{y} * piece.Width(), piece.Width(),
                                 40, scratch);
    for (int32_t*& s : scratch) s += rows * stride;
  }
  std::vector<uint8_t> out(size_t(piece.Height()) * stride);
  kFilterKernels.storeAccumulator8(work.data() + start, out.data(), area.data(), piece.Height(),
                                   piece.Width(), stride, piece.Width());
  // Starts from the input, so pixels outside the piece are expected to stay as they were.
  FlatPlane result = pixels;
  ForEachPoint(SwapRectAxes(piece), [&](GPoint p) {
    result[p] = out[size_t(p.y - piece.top) * stride + (p.x - piece.left)];
  });
  return result;
}

TEST_F(MultiPlaneFilterTest, OnePieceMatchesTheKernelsRunByHand) {
  const VRect bounds(0, 0, 100, 120);
  const FlatPlane pixels = NoiseOf(bounds, 1);
  const VRect area(12, 9, 90, 110);  // within one tile
  const PixelPlaneRef destination = PlaneOf(pixels);
  RunAnisotropicDiffuse({PlaneOf(pixels), kEdgeReplicate}, destination, area,
                        kKindAnisotropicDiffuse, 0, PixelPlaneRef());
  const FlatPlane result = PixelsOf(*destination);
  EXPECT_EQ(result, DiffuseOnePiece(pixels, area));
  // Guards against both sides agreeing merely because nothing was diffused.
  EXPECT_NE(result, pixels);
}

TEST_F(MultiPlaneFilterTest, TheSelectionBoundsLimitWhatChanges) {
  const VRect bounds(0, 0, 300, 300);
  const FlatPlane pixels = NoiseOf(bounds, 2);
  const PixelPlaneRef destination = PlaneOf(pixels);
  const VRect selected(50, 60, 250, 200);
  const PixelPlaneRef selection = MakeFilledPlane(255, selected);
  RunAnisotropicDiffuse({PlaneOf(pixels), kEdgeReplicate}, destination, bounds,
                        kKindAnisotropicDiffuse, 0, selection);
  const FlatPlane result = PixelsOf(*destination);
  FlatPlane outside = result;
  // Putting the original back inside the selection leaves only changes outside it, of which there
  // must be none.
  outside.Paste(pixels, SwapRectAxes(selected));
  EXPECT_EQ(outside, pixels);
  EXPECT_NE(result, pixels);
}

TEST_F(MultiPlaneFilterTest, WrongKindsAndRadiiAreRefusedAndNoDestinationDoesNothing) {
  const VRect bounds(0, 0, 20, 20);
  const PixelPlaneRef plane = MakeBlankPlane(bounds);
  EXPECT_THROW(RunAnisotropicDiffuse({plane, kEdgeReplicate}, plane, bounds, 34, 0, {}),
               Quellmark::AssertionFailedException);
  // Passes if it returns without throwing; the run ends before any buffers are set up.
  RunAnisotropicDiffuse({plane, kEdgeReplicate}, PixelPlaneRef(), bounds, kKindAnisotropicDiffuse,
                        0, {});
  MultiPlaneParams params;
  InitMultiPlaneParams(params);
  // Refused while the context is being built, before a piece is loaded.
  params.radius = 0;
  const MultiPlanePlanes planes{{}, {plane, kEdgeReplicate}, plane, {}, {}};
  EXPECT_THROW(RunMultiPlaneFilter(planes, bounds, params, 0, 0, 1),
               Quellmark::AssertionFailedException);
  PlaneBufferSet set;
  // One more than the seven extra buffers a set can hold.
  EXPECT_THROW(set.Setup({plane, kEdgeReplicate}, bounds, 1, true, true, 8),
               Quellmark::AssertionFailedException);
}

}  // namespace
}  // namespace gvf
