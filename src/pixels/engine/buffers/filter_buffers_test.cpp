/*
 * Takes the filter buffers through their working order and compares what they hold with a flat
 * model of the plane. Geometry comes first, since the allocation size follows from it, then the
 * memory, then the requests. An input buffer answers a request from a band accessor or from its
 * own memory, and the tests read it both ways. An output buffer is written under a lock and stored
 * afterwards, and the plane is then read back.
 */
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "pixels/engine/buffers/buffer_allocator.h"
#include "pixels/engine/buffers/input_buffer.h"
#include "pixels/engine/buffers/output_buffer.h"
#include "pixels/storage/plane/grid_math.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/plane_pixels.h"

namespace gvf {
namespace {

using FilterBuffersTest = PixelStorageTest;

// Not on the 384-pixel band grid's origin, so that bands, tiles and alignment all shift.
constexpr VRect kBounds(3, 5, 803, 905);

// What a buffer holding `request` must read, by the edge mode.
FlatPlane Expected(const FlatPlane& plane, const VRect& request, int16_t mode, uint8_t before) {
  const GRect rect = SwapRectAxes(request);
  if (mode == kEdgeReplicate) return plane.Read(rect, EdgeMode::kClamp, 0);
  if (mode == kEdgeLeaveBytes) return plane.Read(rect, EdgeMode::kLeave, 0, before);
  // Modes 0 to 255 are the fill byte itself; `before` counts for kEdgeLeaveBytes alone, where
  // pixels outside the plane keep the preset.
  return plane.Read(rect, EdgeMode::kFill, static_cast<uint8_t>(mode));
}

// Reads through the address and row step that GetAddress returns, so it serves for pixels in a
// band and in the buffer's own memory alike. The request must have been filled before, and the
// lock is held while the address is in use.
FlatPlane Held(CInputBuffer& input, const VRect& request) {
  FlatPlane held(SwapRectAxes(request));
  CPlaneBuffer::StLock lock(input);
  int32_t rowBytes = 0;
  const uint8_t* first = input.GetAddress(request.top, request.left, rowBytes);
  for (int32_t v = 0; v < request.Height(); ++v) {
    for (int32_t h = 0; h < request.Width(); ++h) {
      held[{request.left + h, request.top + v}] = first[ptrdiff_t{v} * rowBytes + h];
    }
  }
  return held;
}

// An input buffer of `rows` by `width` over the plane, its bytes preset to `before`.
void Prepare(CInputBuffer& input, int32_t rows, int32_t width, uint8_t before) {
  // The allocation size is known only once the geometry is set, and the preset bytes go in before
  // the first request so that bytes left alone can be told from bytes written.
  input.SetGeometry(rows, width, RowGranule());
  input.SetBuffer(MakeTVMBuffer(static_cast<uint32_t>(input.GetAllocationSize())));
  CPlaneBuffer::StLock lock(input);
  input.GetBuffer()->Fill(before);
}

TEST_F(FilterBuffersTest, GeometryFollowsTheAlignmentRule) {
  struct Case {
    int32_t width, alignment, rowBytes;
  };
  // Narrow rows lower the alignment: width 1 comes down to 1 and width 2 to 2, while 3 keeps 4 and
  // is padded to 4 bytes.
  for (const Case& c : {Case{1, 1, 1}, Case{2, 2, 2}, Case{3, 4, 4}, Case{101, 4, 104}}) {
    CPlaneBuffer buffer(MakeBlankPlane(kBounds));
    buffer.SetGeometry(10, c.width, 4);
    EXPECT_EQ(buffer.GetAlignment(), c.alignment) << c.width;
    EXPECT_EQ(buffer.GetRowBytes(), c.rowBytes) << c.width;
  }
  CPlaneBuffer buffer(MakeBlankPlane(kBounds));
  buffer.SetGeometry(10, 101, 4);
  // Ten rows of 104 bytes plus 3 spare ones, alignment - 1, which leave room to shift the start
  // into alignment.
  EXPECT_EQ(buffer.GetAllocationSize(), 1043);
  COutputBuffer output(MakeBlankPlane(kBounds), VRect());
  output.SetGeometry(10, 101, 4);
  // The area starts 5 pixels right of the plane's left edge, and 5 mod 4 is 1; counted from column
  // 0 it would be 10 mod 4, or 2.
  output.SetArea({3, kBounds.left + 5, 13, kBounds.left + 106});
  EXPECT_EQ(output.GetLeftOffset(), 1);

  // Width 0 would halve the alignment without end and divide by no row bytes.
  EXPECT_THROW(buffer.SetGeometry(10, 0, 4), Quellmark::AssertionFailedException);
  int32_t rows = 5;
  EXPECT_THROW(CPlaneBuffer::FitRows(1000, rows, 0, 4), Quellmark::AssertionFailedException);
  int32_t alignment = 4;
  EXPECT_EQ(RowBytesFor(1, 8, alignment), 1);
  EXPECT_EQ(alignment, 1);
}

TEST_F(FilterBuffersTest, FittingNarrowsRowsOrWidthToTheBudget) {
  int32_t rows = 20;
  // (1043 - 3) / 104 gives 10 rows; the 3 rows asked for next already fit and stay 3.
  CPlaneBuffer::FitRows(1043, rows, 101, 4);
  EXPECT_EQ(rows, 10);
  rows = 3;
  CPlaneBuffer::FitRows(1043, rows, 101, 4);
  EXPECT_EQ(rows, 3);

  int32_t width = 200;
  int32_t alignment = 4;
  CPlaneBuffer::FitWidth(1043, 10, width, alignment);
  EXPECT_EQ(width, 104);
  EXPECT_EQ(alignment, 4);
  // 7 rows in 20 bytes: width 2 fits only once the alignment has come down to 2.
  width = 50;
  alignment = 4;
  // At alignment 4, (20 - 3) / 7 leaves 2 bytes a row, too few for an aligned one; at alignment 2,
  // rows of 2 bytes need 14 + 1 = 15.
  CPlaneBuffer::FitWidth(20, 7, width, alignment);
  EXPECT_LE(int64_t{7} * ((width + alignment - 1) / alignment * alignment) + alignment - 1, 20);
  EXPECT_EQ(width, 2);
  width = 50;
  alignment = 4;
  // Seven rows of a single byte already need 7 bytes, so no width fits into 3.
  EXPECT_THROW(CPlaneBuffer::FitWidth(3, 7, width, alignment), std::bad_alloc);
}

TEST_F(FilterBuffersTest, AnArenaIsCarvedOnTheGranuleUntilItRunsOut) {
  const int32_t granule = RowGranule();
  std::vector<uint8_t> memory(4 * granule);
  uint8_t* const start =
      memory.data() + (granule - reinterpret_cast<uintptr_t>(memory.data()) % granule);
  // From start - 2, the first granule boundary is at start, with 10 bytes left after it.
  CBufferAllocator allocator(start - 2, 12);
  EXPECT_EQ(allocator.GetRemaining(), 10);
  const RCRef<TVMBuffer> first = allocator.Allocate(9);
  EXPECT_EQ(first->GetAddress(), start);
  EXPECT_FALSE(first->OwnsMemory());
  // The cursor moves by whole granules: with a granule of 4, 9 bytes take 12, and 10 - 12 leaves
  // -2, so even one byte more is refused.
  EXPECT_EQ(allocator.GetRemaining(), 10 - AlignUpToRowGranule(9));
  EXPECT_THROW(allocator.Allocate(1), std::bad_alloc);
  allocator.Reset();
  EXPECT_EQ(allocator.Allocate(4)->GetAddress(), start);

  CBufferAllocator fresh;
  const RCRef<TVMBuffer> owned = fresh.Allocate(100);
  EXPECT_TRUE(owned->OwnsMemory());
  EXPECT_THROW(fresh.Allocate(int64_t{1} << 32), std::bad_alloc);
}

TEST_F(FilterBuffersTest, RequestsReadAsTheEdgeModeSays) {
  const FlatPlane model = NoiseOf(kBounds, 1);
  const PixelPlaneRef plane = MakePlaneFromChannel(ChannelOf(model));
  const std::vector<VRect> requests = {
      {10, 20, 60, 90},       // inside one band
      {380, 370, 400, 420},   // across band lines
      {-20, -30, 40, 50},     // across the top left corner
      {790, 880, 830, 940},   // across the bottom right corner
      {850, 100, 870, 180},   // wholly below
      {100, -100, 140, -20},  // wholly left
      {-60, 920, -10, 1000},  // outside both axes
  };
  for (const int16_t mode : {kEdgeReplicate, int16_t{0}, int16_t{77}, kEdgeLeaveBytes}) {
    for (const VRect& request : requests) {
      CInputBuffer input({plane, mode}, request);
      Prepare(input, request.Height(), request.Width(), 0xA5);
      input.Fill(request);
      const FlatPlane expected = Expected(model, request, mode, 0xA5);
      ASSERT_EQ(Held(input, request), expected) << mode << " " << request.DebugText();
      // The own buffer gives the same bytes as a band accessor.
      CPlaneBuffer::StLock lock(input);
      int32_t rowBytes = 0;
      // Asking for the row address brings the pixels into the buffer's own memory and drops the
      // accessor.
      input.GetRowAddress(request.top, request.left, rowBytes);
      ASSERT_FALSE(input.HasAccessor());
      ASSERT_EQ(Held(input, request), expected) << mode << " " << request.DebugText();
    }
  }
}

TEST_F(FilterBuffersTest, RequestsInsideABandShareOneReadOfIt) {
  const FlatPlane model = NoiseOf(kBounds, 2);
  const PixelPlaneRef plane = MakePlaneFromChannel(ChannelOf(model));
  CInputBuffer input({plane, kEdgeReplicate}, kBounds);
  Prepare(input, 100, 100, 0);
  input.Fill({10, 20, 60, 90});
  ASSERT_TRUE(input.HasAccessor());
  EXPECT_EQ(input.GetAccessorRect(), plane->BandRectAt(10, 20));
  input.Fill({100, 100, 150, 150});
  EXPECT_EQ(input.GetAccessorRect(), plane->BandRectAt(10, 20));
  EXPECT_EQ(Held(input, {100, 100, 150, 150}), Expected(model, {100, 100, 150, 150}, -1, 0));
  // Rows 370 to 399 cross a band line, so no single band can serve the request; the -1 says that
  // the pixels have no one constant value.
  input.Fill({370, 100, 400, 150});
  EXPECT_FALSE(input.HasAccessor());
  EXPECT_EQ(input.ConstantValue(), -1);

  CInputBuffer flat({MakeFilledPlane(42, kBounds), kEdgeReplicate}, kBounds);
  Prepare(flat, 10, 10, 0);
  // Columns -5 to 4 lie left of the plane, which starts at column 5, and repeating the edge of a
  // flat plane still gives one value.
  flat.Fill({-5, -5, 5, 5});
  EXPECT_EQ(flat.ConstantValue(), 42);
}

TEST_F(FilterBuffersTest, ASlidingWindowKeepsWhatItHoldsAndReadsTheRest) {
  const FlatPlane model = NoiseOf(kBounds, 3);
  const PixelPlaneRef plane = MakePlaneFromChannel(ChannelOf(model));
  constexpr int32_t kMargin = 3;
  constexpr int32_t kBand = 50;
  const VRect area(kBounds.top, 40, kBounds.bottom, 700);
  const VRect margin(-kMargin, -kMargin, kMargin, kMargin);
  for (const int16_t mode : {kEdgeReplicate, int16_t{77}}) {
    CInputBuffer input({plane, mode}, area + margin);
    Prepare(input, kBand + 2 * kMargin, area.Width() + 2 * kMargin, 0);
    for (int32_t top = area.top; top < area.bottom; top += kBand) {
      // With 3 rows of margin on both sides, successive requests share 6 rows: the first spans
      // rows 0 to 55, the next 50 to 105.
      const VRect request =
          VRect(top, area.left, std::min(top + kBand, area.bottom), area.right) + margin;
      input.EnsureLoaded();  // nothing asked yet on the first band
      input.Fill(request);
      CPlaneBuffer::StLock lock(input);
      int32_t rowBytes = 0;
      input.GetRowAddress(request.top, request.left, rowBytes);
      ASSERT_EQ(Held(input, request), Expected(model, request, mode, 0)) << mode << " " << top;
    }
    // Sideways too, from beyond the left edge to beyond the right one: the next strip starts
    // inside what is held.
    for (int32_t left = 0; left < 880; left += 37) {
      const VRect request(100, left, 140, left + 80);
      input.Fill(request);
      CPlaneBuffer::StLock lock(input);
      int32_t rowBytes = 0;
      input.GetRowAddress(request.top, request.left, rowBytes);
      ASSERT_EQ(Held(input, request), Expected(model, request, mode, 0)) << mode << " " << left;
    }
    // A request larger than the buffer is refused, not written past its end.
    EXPECT_THROW(input.Fill({0, 0, 200, 50}), Quellmark::AssertionFailedException);
  }
}

TEST_F(FilterBuffersTest, StoringWritesOnlyTheBandInsideTheDestination) {
  const FlatPlane model = NoiseOf(kBounds, 4);
  const PixelPlaneRef destination = MakePlaneFromChannel(ChannelOf(model));
  const VRect margin(-2, -2, 2, 2);
  COutputBuffer output(destination, margin);
  const VRect band(780, 850, 830, 960);
  output.SetGeometry(band.Height() + 4, band.Width() + 4, RowGranule());
  output.SetBuffer(MakeTVMBuffer(static_cast<uint32_t>(output.GetAllocationSize())));
  output.SetArea(band);
  {
    CPlaneBuffer::StLock lock(output);
    for (int32_t v = band.top; v < band.bottom; ++v) {
      for (int32_t h = band.left; h < band.right; ++h) *output.PixelAddress(v, h) = (v + h) & 0xFF;
    }
  }
  output.Store();
  FlatPlane expected = model;
  // The plane's last row is 802 and its last column 904, so 23 rows by 55 columns of the band are
  // stored; the other pixels must keep their old values.
  ForEachPoint(SwapRectAxes(band & kBounds), [&](GPoint p) { expected[p] = (p.x + p.y) & 0xFF; });
  FlatPlane stored(SwapRectAxes(kBounds));
  destination->Channel().ReadPlane(stored.bounds, stored.Bytes(), stored.RowBytes());
  EXPECT_EQ(stored, expected);

  // The last pixel of the plane lies in the band and takes the 9, while the one just above the
  // band's corner stays as it was.
  output.FillStoreArea(9);
  EXPECT_EQ(destination->GetPixel({kBounds.bottom - 1, kBounds.right - 1}), 9);
  EXPECT_EQ(destination->GetPixel({band.top - 1, band.left}),
            (model[GPoint(band.left, band.top - 1)]));
}

}  // namespace
}  // namespace gvf
