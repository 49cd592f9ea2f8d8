/*
 * The tests read the constant routine table both as an array of addresses and through its named
 * slots. They check the slot layout, the kernel settings that calls share, and the suites
 * published through Gestalt. Source and weights set through one slot stay in force for later calls
 * through others, so the settings tests install what they need before they look at results.
 */
#include "pixels/transform/kernel_routine_table.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "pixels/routines/environment/gestalt.h"
#include "pixels/transform/startup.h"

namespace gvf {
namespace {

using SlotArray = std::array<uintptr_t, kKernelRoutineSlots>;

// The cast compiles only if the table is exactly as large as its 280 addresses, and at() throws
// for a number past the end.
uintptr_t SlotAt(size_t number) { return std::bit_cast<SlotArray>(kKernelRoutines).at(number); }

uintptr_t AddressOf(auto* routine) { return reinterpret_cast<uintptr_t>(routine); }

TEST(KernelRoutineTable, HoldsItsKernelsInSlotOrder) {
  for (size_t number = 0; number < kKernelRoutineSlots; ++number) {
    // Comparing the two conditions catches both a missing routine and an unexpected one in slots
    // 51 and 190, the two that must be empty.
    EXPECT_EQ(SlotAt(number) == 0, number == 51 || number == 190) << number;
  }
  // A few landmarks of the layout.
  const std::vector<std::pair<size_t, uintptr_t>> landmarks = {
      {0, AddressOf(kernels::NearestResample8)},  {4, AddressOf(kernels::SetKernelWeights)},
      {46, AddressOf(kernels::FillSpans32)},      {47, AddressOf(kernels::BlockSum8)},
      {52, AddressOf(kernels::SoftRoundTip8)},    {55, AddressOf(kernels::LoadKernelPlanes)},
      {98, AddressOf(kernels::GetKernelPlane)},   {99, AddressOf(kernels::PyramidBytesNeeded)},
      {119, AddressOf(kernels::ScanQuadSpans)},   {127, AddressOf(kernels::DitherByNoise16)},
      {145, AddressOf(kernels::BlendPlaneRun16)}, {180, AddressOf(RenderEllipseCoverage8)},
      {267, AddressOf(KernelPlaneIsEmpty)},       {273, AddressOf(GaussianBlurEntry)},
      {276, AddressOf(GaussianMarginEntry)},      {277, AddressOf(RunScalePlaneGuarded)},
      {278, AddressOf(RunRotatePlaneGuarded)},    {279, AddressOf(KernelPlaneOrigin)},
  };
  // Each landmark pins a slot by number, so a routine inserted or removed before it shows up here.
  for (const auto& [number, routine] : landmarks) EXPECT_EQ(SlotAt(number), routine) << number;
}

TEST(KernelRoutineTable, TrivialSlotsDoWhatTheySay) {
  kKernelRoutines.doNothing();
  EXPECT_FALSE(kKernelRoutines.answerFalse());
}

TEST(KernelSettings, SourceGivesEachPlaneItsStart) {
  std::vector<uint8_t> planes(3 * 100 * 256);
  // Both depths give the same step of 100 rows * 256 bytes = 25600, since it is counted in bytes.
  EXPECT_EQ(kKernelRoutines.setKernelSource(planes.data(), 100, 200, 256, 7, 16), 51200u / 2);
  EXPECT_EQ(kKernelRoutines.setKernelSource(planes.data(), 100, 200, 256, 7, 8), 25600u);
  uint8_t* start = nullptr;
  uint32_t rowBytes = 0;
  uint16_t depth = 0;
  // Reads back the source set last, the one with depth 8. Plane 2 starts two steps in, at 2 *
  // 25600 = 51200.
  EXPECT_EQ(kKernelRoutines.getKernelPlane(2, &start, &rowBytes, &depth), 256u);
  EXPECT_EQ(start, planes.data() + 51200);
  EXPECT_EQ(rowBytes, 256u);
  EXPECT_EQ(depth, 8);
}

TEST(KernelSettings, SixteenBitSourcesStartEveryRowOnAnEvenAddress) {
  // The alignment makes the base address even, so an offset of 1 is certain to be odd.
  alignas(4) std::array<uint8_t, 64> planes{};
  struct Case {
    size_t offset;
    uint32_t rowBytes;
    uint32_t depth;
    bool taken;
  };
  // A 16-bit kernel would read samples between those that the source addresses, or misaligned.
  const Case cases[] = {
      {0, 6, 16, true}, {0, 7, 16, false}, {1, 6, 16, false}, {1, 7, 8, true}, {0, 6, 8, true}};
  for (const Case& c : cases) {
    // A valid source with 4 row bytes goes in first. No case uses 4, so finding it afterwards
    // proves that a refused source changed nothing.
    kKernelRoutines.setKernelSource(planes.data(), 2, 2, 4, 0, 8);
    const auto set = [&] {
      kKernelRoutines.setKernelSource(planes.data() + c.offset, 2, 2, c.rowBytes, 0, c.depth);
    };
    // A refusal says why.
    std::string refusal = "none";
    try {
      set();
    } catch (const Quellmark::LogicStringException& failure) {
      // Taken from the exception, so that the wording is checked as well as the refusal.
      refusal = failure.GetKey().Format().UTF8();
    }
    // The message gives the row bytes also when the odd address is the cause, as with offset 1 and
    // 6 row bytes.
    EXPECT_EQ(refusal, c.taken ? "none"
                               : "A 16-bit kernel source needs an even base address and an even "
                                 "number of row bytes, here " +
                                     std::to_string(c.rowBytes) + ".")
        << c.offset << " " << c.rowBytes << " " << c.depth;
    uint8_t* start = nullptr;
    uint32_t rowBytes = 0;
    uint16_t depth = 0;
    kKernelRoutines.getKernelPlane(0, &start, &rowBytes, &depth);
    EXPECT_EQ(rowBytes, c.taken ? c.rowBytes : 4u);  // a refused source is not stored
  }
}

TEST(KernelSettings, WeightedKernelsUseTheWeightsInstalledLast) {
  // Two taps: one table takes the sample at the index, the other the one after it.
  std::array<int16_t, 256> first{};
  // All 128 phases get the same pair of weights, so the phase passed below has no effect on the
  // result.
  std::array<int16_t, 256> second{};
  for (int32_t p = 0; p < 128; ++p) {
    // 16384 is a weight of one, so the output equals a single source sample.
    first[2 * p] = 16384;
    second[2 * p + 1] = 16384;
  }
  const uint8_t row[] = {10, 20, 30, 40};
  const uint32_t index[] = {1};
  const uint8_t phase[] = {5};
  uint8_t out = 0;
  EXPECT_EQ(kKernelRoutines.setKernelWeights(2, first.data()), 2);
  kKernelRoutines.weightedResampleH8(row, &out, 1, 1, index, phase, 4, 1);
  // Index 1 with the first table picks row[1]; the second table shifts the pick to row[2], which
  // gives 30.
  EXPECT_EQ(out, 20);
  kKernelRoutines.setKernelWeights(2, second.data());
  kKernelRoutines.weightedResampleH8(row, &out, 1, 1, index, phase, 4, 1);
  EXPECT_EQ(out, 30);
  // The weight arrays end with this test, whereas an installation would outlast it, so it is
  // cleared.
  kKernelRoutines.setKernelWeights(0, nullptr);
}

TEST(KernelRoutineTable, IsPublishedAsFiveSuites) {
  // Publishing comes first, since the queries below depend on it.
  SPublishKernelRoutines().Initialize();
  struct Expected {
    uint32_t code;
    uint16_t version;
    uint16_t count;
    size_t firstSlot;
  };
  // The suites follow each other in the table except for slot 51: "rast" covers 47 to 50 and
  // "pntg" starts at 52.
  const Expected suites[] = {
      {FourCC("rsmp"), 3, 47, 0},    {FourCC("rast"), 3, 4, 47},   {FourCC("pntg"), 8, 94, 52},
      {FourCC("sele"), 4, 121, 146}, {FourCC("hilv"), 4, 15, 267},
  };
  for (const Expected& expected : suites) {
    uintptr_t answer = 0;
    // A failed query has to stop the test, because the answer is used as a pointer next.
    ASSERT_TRUE(Gestalt(FourCC("8BXM"), expected.code, &answer)) << expected.code;
    const auto* suite = reinterpret_cast<const BottleneckSuite*>(answer);
    EXPECT_EQ(suite->version, expected.version) << expected.code;
    // The loops below read as many entries as are expected, so a wrong count must stop the test
    // too.
    ASSERT_EQ(suite->count, expected.count) << expected.code;
    const auto* entries = static_cast<const uintptr_t*>(suite->entries);
    // Only "hilv" is cut short here: 280 - 267 leaves 13 slots for its 15 entries.
    const size_t own = std::min<size_t>(expected.count, kKernelRoutineSlots - expected.firstSlot);
    for (size_t i = 0; i < own; ++i) {
      EXPECT_EQ(entries[i], SlotAt(expected.firstSlot + i)) << expected.code << " " << i;
    }
    // The entries beyond the table, the last two of "hilv", must be published as zero.
    for (size_t i = own; i < expected.count; ++i) EXPECT_EQ(entries[i], 0u) << expected.code;
  }
}

}  // namespace
}  // namespace gvf
