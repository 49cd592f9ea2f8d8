/*
 * Checks the started environment from the outside: the shared noise and lookup tables, the placing
 * of dither noise, the suites and values that Gestalt finds, error reporting, and block handles.
 * The tests run on the PixelTablesTest fixture and work on state shared by the whole process, such
 * as the noise cursor and the published records. Suites are looked up through Gestalt, as a client
 * would do it, and then compared with the routine tables they should expose.
 */
#include "pixels/routines/environment/environment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <ranges>
#include <span>
#include <vector>

#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "pixels/routines/environment/gestalt.h"
#include "pixels/routines/environment/noise.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/tables/shared_tables.h"
#include "tests/support/pixel_tables.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using Environment = PixelTablesTest;
using testing::ElementsAre;

// Gestalt's result is dropped on purpose: a failed query leaves the zero in place, so an unknown
// code comes back as null.
const BottleneckSuite* FindSuite(uint32_t code) {
  uintptr_t answer = 0;
  Gestalt(FourCC("8BXM"), code, &answer);
  return reinterpret_cast<const BottleneckSuite*>(answer);
}

TEST_F(Environment, StartUpBuildsTheSharedTables) {
  EXPECT_THAT(std::span(GetNoiseTableBase(), 8), ElementsAre(179, 48, 222, 107, 59, 39, 189, 17));
  EXPECT_EQ(GetNoiseTableEnd() - GetNoiseTableBase(), 12281);
  EXPECT_EQ(RowGranule(), 16);
  EXPECT_EQ(ScratchBudget(), 147456);
  EXPECT_EQ(HypotenuseTable().back(), 23170);
  for (int a = 0; a < 256; ++a) {
    ASSERT_EQ(IdentityTable()[a], a);
    ASSERT_EQ(ExpansionTable()[a], 257 * a);
    for (int b = 0; b < 256; ++b) {
      // The first argument is the numerator. Zero wins even over a zero divisor, a quotient of one
      // or more is held at 255, and halves round up: 1 over 2 is 127.5 and gives 128.
      ASSERT_EQ(Divide255(a, b), a == 0 ? 0 : b <= a ? 255 : std::lround(255.0 * a / b));
    }
  }
}

TEST_F(Environment, NoiseCursorStaysInsideTheCycle) {
  const uint8_t* base = GetNoiseTableBase();
  // The last byte of the cycle is the highest place that the cursor accepts. Starting the tables
  // again must rewind it.
  SetNoiseCursor(GetNoiseTableEnd() - 1);
  EXPECT_EQ(GetNoiseCursor(), GetNoiseTableEnd() - 1);
  StartPixelTables();
  EXPECT_EQ(GetNoiseCursor(), base);
  for (const uint8_t* outside : {GetNoiseTableEnd(), static_cast<const uint8_t*>(nullptr)}) {
    // The cursor first leaves the base, since otherwise a call that did nothing would pass as a
    // rewind.
    SetNoiseCursor(base + 5);
    SetNoiseCursor(outside);
    EXPECT_EQ(GetNoiseCursor(), base);
  }
}

// The bytes that a reader taking kBytes a sample gets for `count` samples from `place`, read in the
// runs that ForEachNoiseRun hands out; every byte must lie inside the table.
template <uint32_t kBytes>
std::vector<uint8_t> NoiseOfRow(NoisePlace place, int32_t count) {
  std::vector<uint8_t> bytes;
  const uint8_t* base = GetNoiseTableBase();
  ForEachNoiseRun<kBytes>(place, count, [&](int32_t first, int32_t length, const uint8_t* noise) {
    // Equal only if each run starts where the one before it ended, so this catches gaps, overlaps
    // and runs out of order.
    EXPECT_EQ(first * kBytes, bytes.size());
    EXPECT_GE(noise, base);
    // The bound is the full table, not the cycle: a run may start at byte 12280 and read up to
    // 4096 bytes, reaching into the part past the cycle.
    EXPECT_LE(noise + length * kBytes, base + kNoiseTableSize);
    EXPECT_EQ((noise - base) % kBytes, 0);
    bytes.insert(bytes.end(), noise, noise + length * kBytes);
  });
  EXPECT_EQ(bytes.size(), count * kBytes);
  return bytes;
}

template <uint32_t kBytes>
void ExpectRowsCutAnywhereToReadAlike(Random& random) {
  // Long enough to cross several runs, which hold 4096 samples at one byte each and 2048 at two.
  constexpr int32_t kCount = 9000;
  // Column -1 wraps to the last sample of a run, so its first run has length 1. From INT32_MAX -
  // 4000 the columns pass into the negative numbers after 4001 samples.
  for (const NoisePlace place :
       {NoisePlace{0, 0}, NoisePlace{-1, -1}, NoisePlace{-6000, 3}, NoisePlace{2040, 77},
        NoisePlace{INT32_MAX - 4000, INT32_MIN}, NoisePlace{INT32_MIN, INT32_MAX}}) {
    const std::vector<uint8_t> whole = NoiseOfRow<kBytes>(place, kCount);
    for (int32_t first = 0; first < kCount;) {
      const int32_t length = std::min(kCount - first, random.Int(1, 3000));
      const std::vector<uint8_t> piece = NoiseOfRow<kBytes>(place.Moved(first, 0), length);
      ASSERT_TRUE(std::equal(piece.begin(), piece.end(), whole.begin() + first * kBytes))
          << kBytes << " bytes a sample, " << place.x << ", " << place.y << " from " << first;
      // A lookup of one sample must agree with the row as well, whether or not a cut falls on a
      // run's start.
      const uint8_t* single = NoiseAt<kBytes>(place.Moved(first, 0));
      ASSERT_TRUE(std::equal(single, single + kBytes, whole.begin() + first * kBytes));
      first += length;
    }
  }
}

TEST_F(Environment, NoiseByPlaceReadsAlikeHoweverARowIsCut) {
  Random random(58);
  ExpectRowsCutAnywhereToReadAlike<1>(random);
  ExpectRowsCutAnywhereToReadAlike<2>(random);
}

// Neighbouring rows must be neither shifted copies of each other nor gathered in one part of the
// table: no step from a row's stretch to the next recurs, few are short, and every part is read.
TEST_F(Environment, NeighbouringRowsReadUnrelatedNoise) {
  const uint8_t* base = GetNoiseTableBase();
  std::array<int, 8> eighths{};
  std::map<ptrdiff_t, int> steps;
  int shortSteps = 0;
  // Row -501 only supplies the predecessor, so that each of the 1000 rows counted below has a
  // step.
  ptrdiff_t previous = NoiseAt({0, -501}) - base;
  for (int32_t y = -500; y < 500; ++y) {
    const ptrdiff_t start = NoiseAt({0, y}) - base;
    // Column 0 opens a run, so the offset is below the cycle and the index stays within 0 to 7;
    // 12280 * 8 / 12281 is 7.
    ++eighths[start * 8 / kNoiseCycle];
    ++steps[start - previous];
    shortSteps += std::abs(start - previous) < 64;
    previous = start;
  }
  EXPECT_LE(std::ranges::max(steps | std::views::values), 3);
  // Unrelated offsets would come this close in about one row of a hundred, some 10 of the 1000.
  // Likewise an eighth would get about 125 rows, so both limits leave room for chance.
  EXPECT_LT(shortSteps, 30);
  EXPECT_THAT(eighths, testing::Each(testing::Gt(90)));
  // Column 4096 begins the next run of the same row, which must hash to another stretch.
  EXPECT_NE(NoiseAt({0, 5}), NoiseAt({4096, 5}));
}

TEST_F(Environment, PublishesTheRoutineTableInSlotOrder) {
  std::vector<uintptr_t> slots;
  for (const auto& [code, count] : {std::pair{FourCC("memo"), kSlotCount<routines::MemorySuite>},
                                    {FourCC("conv"), kSlotCount<routines::ConversionSuite>},
                                    {FourCC("file"), kSlotCount<routines::FileSuite>}}) {
    // Stops the test before the copy below could read past the end of a shorter suite.
    ASSERT_EQ(FindSuite(code)->count, count);
    slots.resize(slots.size() + count);
    std::memcpy(&slots[slots.size() - count], FindSuite(code)->entries, count * sizeof(uintptr_t));
  }
  // The index runs on through the three suites in the order listed, and exactly two slots are
  // empty. The routines checked below pin the order: an extra slot ahead of one of them would
  // shift it.
  for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i] == 0, i == 37 || i == 55) << i;
  EXPECT_EQ(slots[108], reinterpret_cast<uintptr_t>(kPixelRoutines.fillPlane32));
  EXPECT_EQ(slots[155], reinterpret_cast<uintptr_t>(kPixelRoutines.convert16To8));
  EXPECT_EQ(slots[207], reinterpret_cast<uintptr_t>(kPixelRoutines.packBitsDecodeRows));
  EXPECT_EQ(FindSuite(FourCC("core"))->count, kSlotCount<CoreSuite>);
}

TEST_F(Environment, GestaltAnswersOnlyWhatItKnows) {
  uintptr_t answer = 7;
  // A selector known to one creator must not be answered for the other.
  EXPECT_FALSE(Gestalt(FourCC("8BXM"), FourCC("vers"), &answer));
  EXPECT_FALSE(Gestalt(FourCC("othr"), FourCC("vers"), &answer));
  EXPECT_FALSE(Gestalt(FourCC("8BIM"), FourCC("none"), &answer));
  EXPECT_EQ(answer, 7u);

  // The answer is the address of the cursor variable itself, so a client that writes through it
  // moves the shared cursor.
  ASSERT_TRUE(Gestalt(FourCC("8BIM"), FourCC("nsep"), &answer));
  *reinterpret_cast<const uint8_t**>(answer) += 3;
  EXPECT_EQ(GetNoiseCursor(), GetNoiseTableBase() + 3);

  // Every core start publishes again, which must not fill the registry.
  for (uint16_t version = 1; version <= 100; ++version) {
    // A hundred rounds exceed the 16 records of a registry, so they succeed only if a repeated
    // code reuses its record.
    PublishSuite(SuiteOf(FourCC("test"), version, kCoreSuite));
    PublishSharedTable(FourCC("test"), &kCoreSuite);
  }
  EXPECT_EQ(FindSuite(FourCC("test"))->version, 100);
  ASSERT_TRUE(Gestalt(FourCC("8BIM"), FourCC("test"), &answer));
  EXPECT_EQ(answer, reinterpret_cast<uintptr_t>(&kCoreSuite));
}

TEST_F(Environment, FailuresOfInnerLoopsBecomeExceptions) {
  EXPECT_EQ(kCoreSuite.testAbort(), 0);
  EXPECT_THROW(kCoreSuite.throwCode(kSupportMemoryFull), std::bad_alloc);
  for (const auto& [kind, text] :
       {std::pair{FatalErrorKind::kVirtualMemory, "A fatal VM error occurred."},
        {FatalErrorKind::kGeneral, "A fatal error of type -7 occurred."}}) {
    // Caught by hand because the message is compared too. The type -7 shows up only in the general
    // error.
    try {
      kCoreSuite.fatalError(-7, kind);
      ADD_FAILURE();
    } catch (const Quellmark::OperationFailedException& failure) {
      EXPECT_EQ(failure.GetKey().Format(), UnicodeString(text));
    }
  }
}

TEST_F(Environment, BlockHandlesPointAtTheirData) {
  const BlockHandle handle = NewBlockHandle(100);
  std::memset(*handle, 0xFF, 100);
  EXPECT_EQ(*handle, reinterpret_cast<uint8_t*>(handle + 1));
  DisposeBlockHandle(handle);
  // Adding the leading pointer to this size would wrap round to a few bytes, so the request has to
  // be refused rather than met with a tiny block.
  EXPECT_EQ(NewBlockHandle(SIZE_MAX - 2), nullptr);
}

}  // namespace
}  // namespace gvf
