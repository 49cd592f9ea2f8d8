/*
 * Checks edge extension, strips, tables, matting and the kernel callbacks. The image tests run an
 * operation on a plane built from noise and compare the flattened result with one worked out pixel
 * by pixel. The callback tests work on handles and raw buffers, and provoke failures to see which
 * status comes back. The tick gate outlasts a single call, so the test that sets it also clears
 * it.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/plane/edge_extension.h"
#include "pixels/storage/plane/kernel_plane_callbacks.h"
#include "pixels/storage/plane/plane_masking.h"
#include "pixels/storage/plane/plane_values.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/plane_pixels.h"

namespace gvf {
namespace {

using PlaneServicesTest = PixelStorageTest;

TEST_F(PlaneServicesTest, EdgesExtendAsAClampedRead) {
  Random random(31);
  const GRect outer(0, 0, 400, 300);
  const FlatPlane inside = FlatPlane::Noise(GRect(150, 17, 391, 200), random);
  FlatPlane pixels = FlatPlane::Noise(outer, random);
  pixels.Paste(inside, inside.bounds);
  const PixelPlaneRef plane = PlaneOf(pixels);

  // Extending a rectangle to itself must change nothing, not even the noise around it.
  ExtendEdges(*plane, SwapRectAxes(inside.bounds), SwapRectAxes(inside.bounds));
  EXPECT_EQ(Flatten(plane->Channel()), pixels);

  // Each pixel outside the inner rectangle now repeats the nearest one on its border: the corner
  // (0, 0) takes the value at (150, 17).
  ExtendEdges(*plane, SwapRectAxes(inside.bounds), SwapRectAxes(outer));
  EXPECT_EQ(Flatten(plane->Channel()), inside.Read(outer, EdgeMode::kClamp, 0));
}

TEST_F(PlaneServicesTest, StripsLongerThanAScratchBlockAreCut) {
  Random random(34);
  constexpr int32_t kLong = 150'000;
  for (const bool rows : {true, false}) {
    const GRect bounds = rows ? GRect(0, 0, kLong, 3) : GRect(0, 0, 3, kLong);
    FlatPlane pixels = FlatPlane::Noise(bounds, random);
    const PixelPlaneRef plane = PlaneOf(pixels);
    if (rows) {
      // Plane rectangles run top, left, bottom, right, so this spreads row 0 over rows 1 and 2.
      ReplicateRowStrip(*plane, {0, 0, 1, kLong}, {1, 0, 3, kLong});
    } else {
      ReplicateColumnStrip(*plane, {0, 0, kLong, 1}, {0, 1, kLong, 3});
    }
    // The image can be changed in place, because the first row or column maps to itself and is the
    // only one read.
    ForEachPoint(bounds, [&](GPoint point) {
      pixels[point] = pixels[rows ? GPoint(point.x, 0) : GPoint(0, point.y)];
    });
    EXPECT_EQ(Flatten(plane->Channel()), pixels) << (rows ? "rows" : "columns");
  }
}

TEST_F(PlaneServicesTest, TablesMapPlanesAndKeepConstants) {
  Random random(32);
  FlatPlane pixels = FlatPlane::Noise(GRect(0, 0, 700, 500), random);
  pixels.Fill(GRect(0, 0, 384, 384), 100);
  const PixelPlaneRef plane = PlaneOf(pixels);
  plane->FillRect({0, 0, 384, 384}, 100);  // Whole tiles that hold no pixels.
  std::array<uint8_t, 256> table;
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  MapPlaneThroughTablePieces(*plane, table);
  ForEachPoint(pixels.bounds, [&](GPoint point) { pixels[point] = table[pixels[point]]; });
  EXPECT_EQ(Flatten(plane->Channel()), pixels);
  // The table turns 100 into 255 - 100 = 155, and the area must still answer as a constant.
  EXPECT_EQ(plane->IsConstantIn({0, 0, 384, 384}, /*scanPages=*/false), 155);
}

TEST_F(PlaneServicesTest, MattingUnderAMaskByKind) {
  Random random(33);
  const VRect bounds(0, 0, 200, 300);
  const FlatPlane source = FlatPlane::Noise(SwapRectAxes(bounds), random);
  const FlatPlane weights = FlatPlane::Noise(SwapRectAxes(bounds), random);

  PixelPlaneRef destination = MakeBlankPlane(bounds);
  // A full mask copies the source whatever the kind. A mask of zeros ignores the source: kind 3
  // gives white, and kind 0 the fill byte.
  MatteUnderMaskPlane(PlaneOf(source), destination, MakeFilledPlane(255, bounds), 3, 0);
  EXPECT_EQ(Flatten(destination->Channel()), source);
  MatteUnderMaskPlane(PlaneOf(source), destination, MakeFilledPlane(0, bounds), 3, 0);
  EXPECT_EQ(destination->IsConstantIn(bounds), 255);
  MatteUnderMaskPlane(PlaneOf(source), destination, MakeFilledPlane(0, bounds), 0, 17);
  EXPECT_EQ(destination->IsConstantIn(bounds), 17);

  // Divides a product of two bytes by 255 with rounding, using shifts alone. For 100 and 128, t is
  // 12928, t >> 8 is 50, and 12978 >> 8 gives 50, where the exact quotient is about 50.2.
  const auto scale = [](int32_t x, int32_t y) {
    const int32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
  };
  struct Case {
    int32_t kind;
    int32_t matte;
  };
  // Kind 0 has no matte, which -1 marks: a weight of 0 gives the fill 9, and any other weight
  // keeps the source.
  for (const Case c : {Case{1, 0}, Case{2, 128}, Case{3, 255}, Case{0, -1}}) {
    destination = MakeBlankPlane(bounds);
    MatteUnderMaskPlane(PlaneOf(source), destination, PlaneOf(weights), c.kind, 9);
    FlatPlane expected(source.bounds);
    ForEachPoint(source.bounds, [&](GPoint point) {
      const int32_t s = source[point], m = weights[point];
      if (c.matte < 0) {
        expected[point] = m == 0 ? 9 : s;
      } else {
        // The size of the distance is scaled and its sign put back, since shifting a negative
        // product would round another way. With matte 128, source 28 and weight 128, d is -100,
        // the scaled size 50 and the result 78.
        const int32_t d = s - c.matte;
        expected[point] = static_cast<uint8_t>(c.matte + (d < 0 ? -scale(-d, m) : scale(d, m)));
      }
    });
    EXPECT_EQ(Flatten(destination->Channel()), expected) << "kind " << c.kind;
  }
}

TEST_F(PlaneServicesTest, KernelReadsFillWithoutAPlane) {
  // Two rows of 12 bytes, each with four pixels 3 bytes apart.
  std::vector<uint8_t> buffer(24, 1);
  // Without a plane, a fill of -1 leaves the buffer alone and still reports success.
  EXPECT_EQ(KernelReadPlaneArea(buffer.data(), {0, 0, 2, 4}, 12, 3, nullptr, -1, false, false), 0);
  EXPECT_EQ(buffer, std::vector<uint8_t>(24, 1));
  const KernelPlaneHandle none;
  EXPECT_TRUE(KernelPlaneIsEmpty(&none));
  EXPECT_EQ(KernelReadPlaneArea(buffer.data(), {0, 0, 2, 4}, 12, 3, &none, 7, false, false), 0);
  // Only every third byte is written: byte 1 lies between pixels, and byte 21 = 12 + 3 * 3 is the
  // last pixel of the second row.
  EXPECT_EQ(buffer[0], 7);
  EXPECT_EQ(buffer[1], 1);
  EXPECT_EQ(buffer[21], 7);

  KernelPlaneHandle handle;
  KernelPlaneHandle::Assign(handle, {MakeFilledPlane(50, {0, 0, 1, 1}), 3}, true);
  EXPECT_EQ(handle.field, 3);
  // The plane is a single pixel, yet the pixel at row 1, column 3 reads 50 too.
  EXPECT_EQ(KernelReadPlaneArea(buffer.data(), {0, 0, 2, 4}, 12, 3, &handle, -1, false, false), 0);
  EXPECT_EQ(buffer[21], 50);
  VPoint origin;
  int32_t width = 0, height = 0;
  KernelPlaneOrigin(&handle, origin, width, height);
  // The width comes back as 384 for a plane 1 pixel wide, so it is no measure of the plane's
  // bounds.
  EXPECT_EQ(width, 384);
  KernelPlaneOrigin(nullptr, origin, width, height);
  EXPECT_EQ(width, 0);
}

TEST_F(PlaneServicesTest, PieceWalksTurnFailuresIntoCodes) {
  const KernelPlaneHandle handle{MakeBlankPlane({0, 0, 1000, 1000})};
  struct Case {
    int16_t answer;
    int16_t status;
  };
  // -128 and -108 pass through as they are, while an answer of 5 becomes the general failure -1.
  for (const Case c : {Case{0, 0}, Case{-128, -128}, Case{-108, -108}, Case{5, -1}}) {
    int32_t pieces = 0;
    struct User {
      int16_t answer;
      int32_t* pieces;
    } user{c.answer, &pieces};
    // The lambda captures nothing and gets its state through `data`, as a plain callback would.
    const auto routine = [](const VRect& piece, uint8_t* base, int32_t rowBytes, void* data) {
      auto& user = *static_cast<User*>(data);
      ++*user.pieces;
      base[(piece.Height() - 1) * rowBytes] = 1;
      return user.answer;
    };
    EXPECT_EQ(KernelForEachPlanePiece(&handle, {-10, -10, 500, 500}, routine, &user, true),
              c.status);
    // Cut to the plane, the rectangle covers 0 to 500 each way and splits at 384, which makes 2 *
    // 2 = 4 pieces. An answer other than 0 ends the walk after the first.
    EXPECT_EQ(pieces, c.answer == 0 ? 4 : 1);
  }
  // Only the walk that succeeded wrote its pieces back.
  EXPECT_EQ(handle.plane->GetPixel({383, 384}), 1);
  // The routine marks the first byte of a piece's last row: row 383 for the upper pieces, row 499
  // for the lower ones.
  EXPECT_EQ(handle.plane->GetPixel({499, 0}), 1);
}

// Gates of the next progress tick that fail in each way.
bool CancelAtTick() { throw CancelException(); }
bool RunOutAtTick() { throw std::bad_alloc(); }
bool FailAtTick() { throw std::runtime_error("tick"); }

TEST_F(PlaneServicesTest, CallbacksTurnExceptionsIntoStatuses) {
  const KernelPlaneHandle handle{MakeBlankPlane({0, 0, 20, 20})};
  std::vector<uint8_t> buffer(400, 1);
  const VRect rect(0, 0, 20, 20);
  const auto noWork = [](const VRect&, uint8_t*, int32_t, void*) -> int16_t { return 0; };
  struct Case {
    bool (*gate)();
    int16_t status;
  };
  // Cancelling gives -128, running out of memory -108, and the other exception -1. None of them
  // may leave the callback.
  for (const Case c : {Case{CancelAtTick, -128}, Case{RunOutAtTick, -108}, Case{FailAtTick, -1}}) {
    SetTickGate(c.gate);
    EXPECT_EQ(KernelReadPlaneArea(buffer.data(), rect, 20, 1, &handle, 0, false, true), c.status);
    EXPECT_EQ(KernelWritePlaneArea(buffer.data(), rect, 20, 1, &handle, false, true), c.status);
    EXPECT_EQ(KernelForEachPlanePiece(&handle, rect, noWork, nullptr, true), c.status);
    // A gate left in place would make later ticks throw as well.
    SetTickGate(nullptr);
  }
  // The same read now succeeds and replaces the 1 in the buffer with the blank plane's 0.
  EXPECT_EQ(KernelReadPlaneArea(buffer.data(), rect, 20, 1, &handle, 0, false, true), 0);
  EXPECT_EQ(buffer[0], 0);
}

}  // namespace
}  // namespace gvf
