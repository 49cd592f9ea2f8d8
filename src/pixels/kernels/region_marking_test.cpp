/*
 * Checks the region marking kernels through the kKernelRoutines table. MarkRegions is compared
 * with a simple flood fill on random planes and with small planes worked out by hand; the growing,
 * seeding and isolated-pixel kernels are checked on short lines with known results.
 */
#include "pixels/kernels/region_marking.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/errors/exceptions.h"
#include "pixels/transform/kernel_routine_table.h"
#include "tests/support/padded_plane.h"
#include "tests/support/random.h"

namespace gvf::kernels {
namespace {

using Markers8 = RegionMarkers<uint8_t>;

// A plain flood fill from every seed over 4-connected candidates, and the bounds of what it took.
bool FloodFill(PaddedPlane<uint8_t>& plane, CRect& bounds) {
  // Holds pixels still to be tried, including ones outside the plane; the checks are made when a
  // pixel is popped.
  std::vector<std::pair<int32_t, int32_t>> pending;
  bool found = false;
  plane.ForEach([&](int32_t y, int32_t x) {
    if (plane(y, x) == Markers8::kSeed) pending.emplace_back(y, x);
  });
  // Seeds become candidates first, so that a seed is taken by the same test as other pixels and
  // two seeds in one region do not block each other.
  for (const auto& [y, x] : pending) plane(y, x) = Markers8::kCandidate;
  while (!pending.empty()) {
    const auto [y, x] = pending.back();
    pending.pop_back();
    if (y < 0 || y >= plane.rows || x < 0 || x >= plane.cols) continue;
    if (plane(y, x) != Markers8::kCandidate) continue;
    plane(y, x) = Markers8::kFilled;
    const CRect pixel(y, x, y + 1, x + 1);
    bounds = found ? (bounds | pixel) : pixel;
    found = true;
    pending.insert(pending.end(), {{y - 1, x}, {y + 1, x}, {y, x - 1}, {y, x + 1}});
  }
  return found;
}

TEST(MarkRegions, AgreesWithAFloodFillWhateverTheStackSize) {
  Random random(31);
  for (int trial = 0; trial < 120; ++trial) {
    const int32_t rows = random.Int(1, 16);
    const int32_t cols = random.Int(1, 16);
    PaddedPlane<uint8_t> plane(random, rows, cols);
    plane = plane.With([&](int32_t, int32_t) {
      // Of 20 equally likely picks, 12 give a candidate, 1 a seed and 7 a wall below 127.
      const int32_t pick = random.Int(0, 19);
      return pick < 12 ? Markers8::kCandidate : pick < 13 ? Markers8::kSeed : random.Int(0, 126);
    });
    PaddedPlane<uint8_t> expected = plane;
    // A rectangle no fill can produce, so the comparison also shows that the bounds are left alone
    // when there is no seed.
    const CRect untouched(-5, -5, -4, -4);
    CRect expectedBounds = untouched;
    const bool expectedFound = FloodFill(expected, expectedBounds);
    // Each third trial has room for a single entry, which forces spills and rescans.
    const int32_t entries = trial % 3 == 0 ? 1 : random.Int(1, 400);
    // The 19 bytes are too few for another entry and must be ignored; the last one lets the
    // scratch start one byte in, at an address unsuited to SegmentEntry.
    std::vector<uint8_t> scratch(entries * sizeof(SegmentEntry) + 19 + 1);
    CRect bounds = untouched;
    const bool found =
        kKernelRoutines.markRegions8(plane.Data(), rows, cols, plane.RowBytes(), &bounds,
                                     scratch.data() + 1, static_cast<int32_t>(scratch.size() - 1));
    ASSERT_EQ(found, expectedFound) << trial;
    ASSERT_EQ(plane, expected) << trial;
    ASSERT_EQ(bounds, expectedBounds) << trial;
  }
}

TEST(MarkRegions, FillsABlockAndRefusesScratchWithoutRoomForOneEntry) {
  constexpr uint8_t C = Markers8::kCandidate;
  // Four rows of five samples, 10 bytes each: a 3 by 3 block with its seed in the middle, touching
  // the bottom edge.
  std::vector<uint16_t> plane = {0,     0,     0,     0,     0,  //
                                 0,     16320, 16320, 16320, 0,     0,     16320, 32639,
                                 16320, 0,     0,     16320, 16320, 16320, 0};
  std::vector<uint8_t> scratch(64);
  CRect bounds;
  EXPECT_TRUE(kKernelRoutines.markRegions16(plane.data(), 4, 5, 10, &bounds, scratch.data(), 64));
  EXPECT_EQ(bounds, CRect(1, 1, 4, 4));
  EXPECT_EQ(std::count(plane.begin(), plane.end(), 32768), 9);
  std::vector<uint8_t> none = {C, C, 0};
  // 20 bytes are exactly one entry, so this is accepted; without a seed the bounds keep their
  // earlier value. With 19 bytes the capacity is 0 and the call throws.
  EXPECT_FALSE(kKernelRoutines.markRegions8(none.data(), 1, 3, 3, &bounds, scratch.data(), 20));
  EXPECT_EQ(bounds, CRect(1, 1, 4, 4));
  EXPECT_THROW(kKernelRoutines.markRegions8(none.data(), 1, 3, 3, &bounds, scratch.data(), 19),
               Quellmark::AssertionFailedException);
}

TEST(RegionMarkers, GrowBoundariesAndSeedFromSourcesBitsAndIsolatedPixels) {
  std::vector<uint8_t> row = {0, 200, 0};
  kKernelRoutines.growBoundaryRows8(row.data(), 1, 3, 3);
  EXPECT_EQ(row, (std::vector<uint8_t>{128, 200, 128}));
  // The 0 has a full neighbour on both sides but is raised only once, to 128.
  row = {200, 0, 200, 10};
  kKernelRoutines.growBoundaryRows8(row.data(), 1, 4, 4);
  EXPECT_EQ(row, (std::vector<uint8_t>{200, 128, 200, 138}));
  // Row 1 is raised by row 2, but row 0 stays 0 since marks do not chain.
  std::vector<uint16_t> column = {0, 0, 20000, 100};
  kKernelRoutines.growBoundaryColumns16(column.data(), 4, 1, 2);
  EXPECT_EQ(column, (std::vector<uint16_t>{0, 16384, 20000, 16484}));

  constexpr uint8_t C = Markers8::kCandidate;
  constexpr uint8_t S = Markers8::kSeed;
  // The bright pixel sits on a wall (3), so the seed goes to its right neighbour. With a threshold
  // of 90 the same pixel is not above it.
  const std::vector<uint8_t> source = {0, 90, 0, 0};
  std::vector<uint8_t> marker = {C, 3, C, C};
  EXPECT_TRUE(kKernelRoutines.seedFromSource8(source.data(), marker.data(), 1, 4, 4, 4, 80));
  EXPECT_EQ(marker, (std::vector<uint8_t>{C, 3, S, C}));
  EXPECT_FALSE(kKernelRoutines.seedFromSource8(source.data(), marker.data(), 1, 4, 4, 4, 90));

  std::vector<uint8_t> line = {C, 9, C, 9, C, C};  // Every other sample: C, C, C.
  // Bits 0 and 2, counted from the high end of the byte, which are samples 0 and 4 at a step of 2.
  const uint8_t bits[] = {0xA0};
  kKernelRoutines.seedFromBits8(line.data(), bits, 3, 2);
  EXPECT_EQ(line, (std::vector<uint8_t>{S, 9, C, 9, S, C}));

  const std::vector<uint8_t> full = {255, 255, 0, 255, 255};
  const uint8_t previous[] = {0x08};  // Bit 4.
  // Bit 1 is set beforehand. Sample 0 gets marked, sample 1 is skipped as already marked, sample 2
  // is not full, and samples 3 and 4 are too close to bit 4 of the previous line.
  uint8_t isolated[] = {0x40};
  EXPECT_TRUE(kKernelRoutines.markIsolatedFull8(full.data(), previous, isolated, 5, 1));
  EXPECT_EQ(isolated[0], 0x80 | 0x40);
}

}  // namespace
}  // namespace gvf::kernels
