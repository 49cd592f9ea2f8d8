/*
 * Compares the banded runs with a reference that filters the whole image in a single call, and
 * drives the memory paths by swapping the VM page allocator for one that refuses pages. The sizes
 * asked of that allocator tell which band heights and strip widths a run tried. Reference and run
 * use the same shared kernel table, so a kind's parameters have to be set before either.
 */
#include "pixels/engine/runs/plane_filter_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/memory/vm_block_allocator.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/neighborhood/filter_kinds.h"
#include "pixels/storage/buffer/vm_buffer_budget.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/plane_pixels.h"

namespace gvf {
namespace {

using PlaneFilterRunTest = PixelStorageTest;

using Row8Routine = RowKernel<uint8_t>*;

constexpr int32_t kBoxRadius = 4;

void SetUpKind(int32_t kind) {
  if (kind != kKindBoxes) return;
  kFilterKernels.setKernelParameters(kKindBoxes, kBoxRadius, 0, 0);
  kFilterKernels.planSingleBox(kBoxRadius);
}

// The kind's routine run once over the whole area of a copy of the source whose edges are
// replicated by the margin: what any banding must reproduce.
FlatPlane WholeImageFilter(const FlatPlane& source, const VRect& area, int32_t kind,
                           const VRect& margin, Row8Routine routine) {
  // VRect goes by top and left first, the flat images by left and top, hence the swapped axes. The
  // margin must have top and left at or below zero.
  const GRect padded = SwapRectAxes(area + margin);
  const FlatPlane input = source.Read(padded, EdgeMode::kClamp, 0);
  FlatPlane result = source;
  FlatPlane output(SwapRectAxes(area));
  std::vector<uint8_t> scratch(size_t{4} * input.pixels.size() + kScratchBlockSize);
  kFilterKernels.setScratchRow(kind, 0, scratch.data());
  kFilterKernels.setBandOrigin(area.top, area.left);
  // Steps over the replicated margin to the area's first pixel; with a radius of 4 that is 4 rows
  // down and 4 bytes along.
  const uint8_t* first = input.Bytes() + (-margin.top) * input.RowBytes() + (-margin.left);
  routine(first, output.Bytes(), area.Height(), area.Width(), input.RowBytes(), output.RowBytes());
  // The scratch vector dies on return, so the table must not keep its address.
  kFilterKernels.setScratchRow(kind, 0, nullptr);
  result.Paste(output, output.bounds);
  return result;
}

void MixThroughMask(const FlatPlane& source, FlatPlane& filtered, const FlatPlane& mask) {
  kBlendLoops.mixTowardSource8(source.Bytes(), filtered.Bytes(), mask.Bytes(),
                               source.bounds.Height(), source.bounds.Width(), source.RowBytes(),
                               filtered.RowBytes(), mask.RowBytes());
}

TEST_F(PlaneFilterRunTest, BandedRunsEqualOneWholeImageFilter) {
  const VRect bounds(0, 0, 1000, 900);
  const FlatPlane source = NoiseOf(bounds, 1);
  const FlatPlane maskPixels = [&] {
    FlatPlane mask = NoiseOf(bounds, 2);
    // The mask holds 0 in the left third and 255 in the right one, with noise between, so both
    // extremes and partial mixing are covered.
    mask.Fill(GRect(0, 0, 300, 1000), 0);
    mask.Fill(GRect(600, 0, 900, 1000), 255);
    return mask;
  }();
  struct Case {
    const char* name;
    int32_t kind;
    bool masked, inPlace;
    int64_t budget;       // 0 for the default
    int32_t minimumRows;  // 0 for a whole run
  };
  const Case cases[] = {
      {"direct", kKindBlur, false, false, 0, 0},
      {"buffered", kKindBoxes, false, false, 0, 0},
      {"masked direct kind", kKindBlur, true, false, 0, 0},
      {"masked buffered kind", kKindBoxes, true, false, 0, 0},
      {"in place", kKindBlur, false, true, 0, 0},
      {"in place buffered", kKindBoxes, false, true, 0, 0},
      {"tiny budget", kKindBoxes, true, false, 40'000, 0},
      {"tiny budget, one-row bands", kKindBlur, false, false, 20'000, 1},
      {"tiny budget, buffered one-row bands", kKindBoxes, true, false, 60'000, 1},
  };
  const VRect area(0, 0, 1000, 900);
  for (const Case& c : cases) {
    const int32_t radius = c.kind == kKindBoxes ? kBoxRadius : 1;
    const VRect margin(-radius, -radius, radius, radius);
    SetUpKind(c.kind);
    Row8Routine routine =
        c.kind == kKindBoxes ? kFilterKernels.runPlannedBoxPasses8 : kFilterKernels.blur8;
    FlatPlane expected = WholeImageFilter(source, area, c.kind, margin, routine);
    if (c.masked) MixThroughMask(source, expected, maskPixels);

    const PixelPlaneRef plane = PlaneOf(source);
    const PixelPlaneRef destination = c.inPlace ? plane : MakeBlankPlane(bounds);
    const PixelPlaneRef mask = c.masked ? PlaneOf(maskPixels) : PixelPlaneRef();
    std::optional<StVMBufferBudget> budget;
    // Lasts for this case only. For 20'000 bytes and one buffer, the pass allows 20'000 / 3 =
    // 6'666 bytes; at 902 or more bytes a row that is at most 7 rows. A whole run keeps its
    // minimum of one destination band, however small the budget.
    if (c.budget) budget.emplace(c.budget);
    if (c.minimumRows) {
      RunPlaneFilterPass({plane, kEdgeReplicate}, destination, area, c.kind, margin.PinTo16Bit(),
                         mask, c.minimumRows);
    } else {
      RunPlaneFilter({plane, kEdgeReplicate}, destination, area, c.kind, margin.PinTo16Bit(), mask);
    }
    EXPECT_EQ(PixelsOf(*destination), expected) << c.name;
    if (!c.inPlace) {
      EXPECT_EQ(PixelsOf(*plane), source) << c.name;
    }
  }
}

TEST_F(PlaneFilterRunTest, OnlyTheAreaChangesAndTrivialKindsCopyOrFill) {
  const VRect bounds(0, 0, 300, 200);
  const FlatPlane source = NoiseOf(bounds, 3);
  const FlatPlane before = NoiseOf(bounds, 4);
  const VRect area(20, 30, 250, 170);
  struct Case {
    int32_t kind;
    CRect margin;
    bool copies;  // else fills with 128, or leaves alone
    bool changes;
  };
  // The first three have an empty margin and so take the copying or filling routines; kind 14 has
  // no routine, and the destination stays as it was.
  for (const Case& c :
       {Case{17, CRect(), true, true}, Case{19, CRect(), true, true},
        Case{18, CRect(), false, true}, Case{14, CRect(-1, -1, 1, 1), false, false}}) {
    const PixelPlaneRef destination = PlaneOf(before);
    RunPlaneFilter({PlaneOf(source), kEdgeReplicate}, destination, area, c.kind, c.margin,
                   PixelPlaneRef());
    FlatPlane expected = before;
    if (c.changes && c.copies) expected.Paste(source, SwapRectAxes(area));
    if (c.changes && !c.copies) expected.Fill(SwapRectAxes(area), 128);
    EXPECT_EQ(PixelsOf(*destination), expected) << c.kind;
  }
}

// VM pages that refuse to be as large as a limit, and remember the large ones asked for.
class LimitedPages final : private PtrVMBlockAllocator {
 public:
  explicit LimitedPages(size_t limit) : limit_(limit) {}
  std::vector<size_t> asked;

 private:
  void* Allocate(size_t size) override {
    // Noted before the refusal, so failed tries are on record too. Pages of up to a tile's size
    // are left out, which keeps the planes' own storage from mixing with the buffers.
    if (size > kTileBytes) asked.push_back(size);
    if (size >= limit_) throw std::bad_alloc();
    return PtrVMBlockAllocator::Allocate(size);
  }

  static constexpr size_t kTileBytes = 128 * 128;
  size_t limit_;
  // Last, so the allocator is installed once the other members are ready and removed before they
  // go.
  StVMBlockAllocator installed_{*this};
};

// The widths of the input buffers asked for, in the order first asked, for bands of `rows`.
std::vector<int64_t> InputWidths(const std::vector<size_t>& asked, int32_t rows) {
  std::vector<int64_t> widths;
  const int32_t granule = RowGranule();
  for (const size_t size : asked) {
    // Undoes the size of an input buffer, rows * rowBytes + granule - 1. The rows must include the
    // margin: a band of 384 with one row either side is 386.
    const int64_t rowBytes = (static_cast<int64_t>(size) - granule + 1) / rows;
    if (widths.empty() || widths.back() != rowBytes) widths.push_back(rowBytes);
  }
  return widths;
}

// Rounds up to whole granules: with a granule of 16, 386 becomes 400.
int64_t Aligned(int64_t width) {
  const int32_t granule = RowGranule();
  return (width + granule - 1) / granule * granule;
}

TEST_F(PlaneFilterRunTest, FailuresShrinkBandsThenStripsUntilTheSmallestFails) {
  const VRect bounds(0, 0, 384, 1920);  // five band columns
  const FlatPlane source = NoiseOf(bounds, 5);
  const CRect margin(-1, -1, 1, 1);
  {
    // Every try fails: whole, then strips of 3, 2 and 1 band columns, then the exception.
    const PixelPlaneRef destination = PlaneOf(source);
    // Even one band column needs at least 386 * 386 = 148'996 bytes, so each input buffer is
    // refused, while tile pages of 16'384 bytes are still granted.
    LimitedPages pages(40'000);
    EXPECT_THROW(RunPlaneFilter({PlaneOf(source), kEdgeReplicate}, destination, bounds, kKindBlur,
                                margin, PixelPlaneRef()),
                 std::bad_alloc);
    // Five columns of 384 with a pixel either side make 1922; strips of three, two and one make
    // 1154, 770 and 386.
    EXPECT_EQ(InputWidths(pages.asked, 386),
              (std::vector<int64_t>{Aligned(1922), Aligned(1154), Aligned(770), Aligned(386)}));
    EXPECT_EQ(PixelsOf(*destination), source);
  }
  {
    // Strips of two band columns fit.
    const PixelPlaneRef destination = MakeBlankPlane(bounds);
    // Between the 1154 of three columns and the 770 of two, so the first two tries fail and the
    // third succeeds.
    LimitedPages pages(386 * Aligned(1000));
    RunPlaneFilter({PlaneOf(source), kEdgeReplicate}, destination, bounds, kKindBlur, margin,
                   PixelPlaneRef());
    const FlatPlane expected =
        WholeImageFilter(source, bounds, kKindBlur, VRect(margin), kFilterKernels.blur8);
    EXPECT_EQ(PixelsOf(*destination), expected);
  }
  {
    // Bands as low as one row: 384, 345, 310, 279 rows.
    const VRect area(0, 0, 384, 100);
    const PixelPlaneRef destination = MakeBlankPlane(area);
    const int64_t rowBytes = Aligned(102);
    // With the margin, 310 rows take 312 and are refused; 279 take 281 and fit.
    LimitedPages pages(static_cast<size_t>(300 * rowBytes));
    RunPlaneFilterPass({PlaneOf(source), kEdgeReplicate}, destination, area, kKindBlur, margin,
                       PixelPlaneRef(), 1);
    std::vector<int64_t> rows;
    for (const size_t size : pages.asked) {
      rows.push_back((static_cast<int64_t>(size) - RowGranule() + 1) / rowBytes - 2);
    }
    EXPECT_EQ(rows, (std::vector<int64_t>{384, 345, 310, 279}));
  }
  {
    // Bands not held to the destination's band height come down to it in whole bands: 1000,
    // 768, 384 rows, and then the pass gives up.
    const VRect area(0, 0, 1000, 100);
    const PixelPlaneRef destination = MakeBlankPlane(area);
    const int64_t rowBytes = Aligned(102);
    const PixelPlaneRef plane = PlaneOf(source);
    // Refuses each page, tiles included, so the planes have to be built first.
    LimitedPages pages(1);
    // The kind asks for the full height, hence the first try at 1000 rows; the minimum of 384
    // stops the shrinking.
    EXPECT_THROW(RunPlaneFilterPass({plane, kEdgeReplicate}, destination, area, kKindFirstSpanning,
                                    margin, PixelPlaneRef(), 384),
                 std::bad_alloc);
    std::vector<int64_t> rows;
    for (const size_t size : pages.asked) {
      rows.push_back((static_cast<int64_t>(size) - RowGranule() + 1) / rowBytes - 2);
    }
    EXPECT_EQ(rows, (std::vector<int64_t>{1000, 768, 384}));
  }
  {
    // Nothing of an area outside the destination can be written: the failure is absorbed.
    const PixelPlaneRef destination = PlaneOf(source);
    const PixelPlaneRef plane = PlaneOf(source);
    LimitedPages pages(1);
    // Rows 500 to 600 lie below the destination's 384, so no band column remains to retry and the
    // run returns without an exception.
    RunPlaneFilter({plane, kEdgeReplicate}, destination, {500, 0, 600, 100}, kKindBlur, margin,
                   PixelPlaneRef());
    EXPECT_EQ(PixelsOf(*destination), source);
  }
}

// VM pages of which one, the `failing`th from now, is refused.
class OneFailingPage final : private PtrVMBlockAllocator {
 public:
  explicit OneFailingPage(int failing) : countdown_(failing) {}
  bool Failed() const { return countdown_ < 0; }

 private:
  void* Allocate(size_t size) override {
    // Counts from zero: with 4, four pages are granted, the fifth is refused and later ones pass.
    // The count is negative from the refusal on, which is what Failed tests.
    if (countdown_-- == 0) throw std::bad_alloc();
    return PtrVMBlockAllocator::Allocate(size);
  }

  int countdown_;
  StVMBlockAllocator installed_{*this};
};

// A failure part way through an in-place run is retried from the pixels as they were, not from
// those that the failed try had already filtered.
TEST_F(PlaneFilterRunTest, InPlaceRetriesReadTheUnfilteredPixels) {
  const VRect bounds(0, 0, 1152, 100);  // three bands
  const FlatPlane source = NoiseOf(bounds, 7);
  // No extent to the sides, so the in-place run takes the snapshot and may retry; a margin with
  // columns would get a single pass instead.
  const CRect margin(-2, 0, 2, 0);
  kFilterKernels.setKernelParameters(kKindColumnBox, 4, 0, 0);
  const PixelPlaneRef expected = MakeBlankPlane(bounds);
  RunPlaneFilter({PlaneOf(source), kEdgeReplicate}, expected, bounds, kKindColumnBox, margin,
                 PixelPlaneRef());
  // If the filter changed nothing, reading already filtered pixels would go unnoticed below.
  ASSERT_NE(PixelsOf(*expected), source);
  for (const int failing : {4, 6, 9}) {
    const PixelPlaneRef plane = PlaneOf(source);
    // Another holder of the tiles, as an undo copy would be: writing them takes new pages.
    const PixelPlaneRef sharing = MakePlaneFromChannel(plane->Channel());
    OneFailingPage pages(failing);
    RunPlaneFilter({plane, kEdgeReplicate}, plane, bounds, kKindColumnBox, margin, PixelPlaneRef());
    ASSERT_TRUE(pages.Failed()) << failing;
    EXPECT_EQ(PixelsOf(*plane), PixelsOf(*expected)) << failing;
    EXPECT_EQ(PixelsOf(*sharing), source) << failing;
  }
}

TEST_F(PlaneFilterRunTest, StripsCoverTheGridThenTheWiderRemainderFirst) {
  const VRect bounds(0, 0, 100, 1100);
  const FlatPlane source = NoiseOf(bounds, 6);
  const PixelPlaneRef destination = MakeBlankPlane(bounds);
  const VRect area(0, 100, 100, 1000);
  // Far above what the run asks for: nothing is refused, the pages just record sizes.
  LimitedPages pages(size_t{1} << 40);
  RunPlaneFilterInStrips(0, area, {PlaneOf(source), kEdgeReplicate}, destination, kKindBlur,
                         CRect(-1, -1, 1, 1), PixelPlaneRef(), 1, 384);
  // Columns 384 to 768 come first, then 100 to 384 (284) and 768 to 1000 (232), each with one more
  // pixel either side.
  EXPECT_EQ(InputWidths(pages.asked, 102),
            (std::vector<int64_t>{Aligned(386), Aligned(286), Aligned(234)}));
  FlatPlane expected =
      WholeImageFilter(source, area, kKindBlur, VRect(-1, -1, 1, 1), kFilterKernels.blur8);
  // The reference keeps source pixels outside the area, whereas the destination was blank there.
  expected.Fill(SwapRectAxes(VRect(0, 0, 100, 100)), 0);
  expected.Fill(SwapRectAxes(VRect(0, 1000, 100, 1100)), 0);
  EXPECT_EQ(PixelsOf(*destination), expected);
}

}  // namespace
}  // namespace gvf
