#include "pixels/routines/environment/environment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>
#include <span>

#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "pixels/routines/environment/gestalt.h"
#include "pixels/routines/environment/noise.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/tables/shared_tables.h"
#include "tests/support/pixel_tables.h"

namespace gvf {
namespace {

using Environment = PixelTablesTest;
using testing::ElementsAre;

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
      ASSERT_EQ(Divide255(a, b), a == 0 ? 0 : b <= a ? 255 : std::lround(255.0 * a / b));
    }
  }
}

TEST_F(Environment, NoiseCursorStaysInsideTheCycle) {
  const uint8_t* base = GetNoiseTableBase();
  SetNoiseCursor(GetNoiseTableEnd() - 1);
  ConsumeNoiseRow(10, [](int32_t, int32_t length, const uint8_t*) { EXPECT_EQ(length, 10); });
  EXPECT_EQ(GetNoiseCursor(), base + 9);
  StartPixelTables();
  EXPECT_EQ(GetNoiseCursor(), base);
  for (const uint8_t* outside : {GetNoiseTableEnd(), static_cast<const uint8_t*>(nullptr)}) {
    SetNoiseCursor(base + 5);
    SetNoiseCursor(outside);
    EXPECT_EQ(GetNoiseCursor(), base);
  }
}

// Where a reader that wraps only past the end may have left it.
TEST_F(Environment, ARestoredNoiseCursorMayStandAtTheEnd) {
  const uint8_t* base = GetNoiseTableBase();
  const uint8_t* end = GetNoiseTableEnd();
  SetNoiseCursor(end - 1);
  ConsumeNoiseRow(1, [](int32_t, int32_t, const uint8_t*) {});
  ASSERT_EQ(GetNoiseCursor(), end);
  for (const auto& [restored, expected] : {std::pair<const uint8_t*, const uint8_t*>{end, end},
                                           {base + 7, base + 7},
                                           {end + 1, base},
                                           {nullptr, base}}) {
    SetNoiseCursor(base + 5);
    RestoreNoiseCursor(restored);
    EXPECT_EQ(GetNoiseCursor(), expected) << static_cast<const void*>(restored);
  }
}

TEST_F(Environment, PublishesTheRoutineTableInSlotOrder) {
  std::vector<uintptr_t> slots;
  for (const auto& [code, count] : {std::pair{FourCC("memo"), kSlotCount<routines::MemorySuite>},
                                    {FourCC("conv"), kSlotCount<routines::ConversionSuite>},
                                    {FourCC("file"), kSlotCount<routines::FileSuite>}}) {
    ASSERT_EQ(FindSuite(code)->count, count);
    slots.resize(slots.size() + count);
    std::memcpy(&slots[slots.size() - count], FindSuite(code)->entries, count * sizeof(uintptr_t));
  }
  for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i] == 0, i == 37 || i == 55) << i;
  EXPECT_EQ(slots[108], reinterpret_cast<uintptr_t>(kPixelRoutines.fillPlane32));
  EXPECT_EQ(slots[155], reinterpret_cast<uintptr_t>(kPixelRoutines.convert16To8));
  EXPECT_EQ(slots[207], reinterpret_cast<uintptr_t>(kPixelRoutines.packBitsDecodeRows));
  EXPECT_EQ(FindSuite(FourCC("core"))->count, kSlotCount<CoreSuite>);
}

TEST_F(Environment, GestaltAnswersOnlyWhatItKnows) {
  uintptr_t answer = 7;
  EXPECT_FALSE(Gestalt(FourCC("8BXM"), FourCC("vers"), &answer));
  EXPECT_FALSE(Gestalt(FourCC("othr"), FourCC("vers"), &answer));
  EXPECT_FALSE(Gestalt(FourCC("8BIM"), FourCC("none"), &answer));
  EXPECT_EQ(answer, 7u);

  ASSERT_TRUE(Gestalt(FourCC("8BIM"), FourCC("nsep"), &answer));
  *reinterpret_cast<const uint8_t**>(answer) += 3;
  EXPECT_EQ(GetNoiseCursor(), GetNoiseTableBase() + 3);

  // Every core start publishes again, which must not fill the registry.
  for (uint16_t version = 1; version <= 100; ++version) {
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
  EXPECT_EQ(NewBlockHandle(SIZE_MAX - 2), nullptr);
}

}  // namespace
}  // namespace gvf
