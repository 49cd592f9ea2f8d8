/*
 * Checks how the core counts its starts and stops, and what a failure on either side leaves
 * behind. Three components in the fixture write to one shared log as the core runs them, and most
 * tests compare that log with the expected order. Others look at traces outside it: the
 * new-handler, the shutdown list, the colour spaces and the routine tables. Each fixture test
 * leaves the core stopped, because the next one counts its starts from zero.
 */
#include "core/core_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "color/spaces/registry.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/startup/initializer.h"
#include "foundation/startup/shutdown_list.h"
#include "paths/raster/mask_routine_table.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/kernels/display/display_routine_table.h"
#include "pixels/routines/environment/gestalt.h"

namespace gvf {
namespace {

// Logs "+name" when it starts and "-name" when it stops.
struct Component : SInitializer {
  Component(int32_t priority, std::string label, std::string& sharedLog)
      : SInitializer(priority), name(std::move(label)), log(sharedLog) {}

  void Initialize() override {
    // Throws ahead of the log entry, so a component that failed to start is missing from the log.
    if (failsToStart) ThrowCancel();
    log += "+" + name;
  }
  void Terminate() override {
    if (failsToStop) ThrowFailure();
    log += "-" + name;
  }

  std::string name;
  std::string& log;
  bool failsToStart = false;
  bool failsToStop = false;
};

class CoreLibraryTest : public testing::Test {
 protected:
  std::string TakeLog() { return std::exchange(log, {}); }

  // Declared before the components, which keep a reference to it, so that it outlives them.
  std::string log;
  // The two components of priority 0 show that equals start in the order of their construction,
  // while the one of 100 is built between them and still goes first.
  Component first{0, "first", log};
  Component urgent{100, "urgent", log};
  Component second{0, "second", log};
};

TEST_F(CoreLibraryTest, FirstStartAndLastStopRunTheComponentsByPriority) {
  { const Component gone(1, "gone", log); }
  CoreLibraryShutdown();
  CoreLibraryStartup();
  // No "+gone" here: a component that has been destroyed is no longer started. The stray stop
  // above has not upset the count either.
  EXPECT_EQ(TakeLog(), "+urgent+first+second");
  { const StCoreLibrary nested; }
  EXPECT_EQ(TakeLog(), "");
  CoreLibraryShutdown();
  EXPECT_EQ(TakeLog(), "-second-first-urgent");
}

TEST_F(CoreLibraryTest, AFailedStartUnwindsAndTheNextOneStartsAfresh) {
  second.failsToStart = true;
  EXPECT_THROW(CoreLibraryStartup(), CancelException);
  // The unwinding stops just the two that had started, in reverse order.
  EXPECT_EQ(TakeLog(), "+urgent+first-first-urgent");

  second.failsToStart = false;
  { const StCoreLibrary core; }
  // Had the failed start counted, this one would have been the second and would have run nothing.
  EXPECT_EQ(TakeLog(), "+urgent+first+second-second-first-urgent");
}

TEST_F(CoreLibraryTest, AFailureWhileUnwindingDoesNotHideTheFirst) {
  second.failsToStart = true;
  urgent.failsToStop = true;
  EXPECT_THROW(CoreLibraryStartup(), CancelException);
  // "-urgent" is missing because its stop threw before logging. The caller still gets the
  // exception of the failed start.
  EXPECT_EQ(TakeLog(), "+urgent+first-first");
}

TEST_F(CoreLibraryTest, AFailedStopStillTakesTheComponentsAway) {
  const std::new_handler before = std::get_new_handler();
  urgent.failsToStop = true;
  CoreLibraryStartup();
  EXPECT_NE(std::get_new_handler(), before);
  EXPECT_THROW(CoreLibraryShutdown(), Quellmark::AssertionFailedException);
  EXPECT_EQ(std::get_new_handler(), before);
  EXPECT_NO_THROW(StCoreLibrary{});
}

TEST_F(CoreLibraryTest, ShutdownClientsHearOfTheLastStopOnce) {
  struct Client final : ShutdownClient {
    explicit Client(std::string& sharedLog) : log(sharedLog) {}
    void Shutdown() override { log += " shutdown"; }
    void Unload() override { log += " unload"; }
    std::string& log;
  } client(log);

  CoreLibraryStartup();
  log.clear();
  // Added after the start, and the log below shows it called once the components have stopped.
  AddToShutdownList(&client);
  CoreLibraryShutdown();
  EXPECT_EQ(TakeLog(), "-second-first-urgent shutdown");
  EXPECT_FALSE(IsInShutdownList(&client));

  // The last stop took the client off the list, so it has to be added again. Unloading leaves it
  // there, which is why the run after it still reaches it.
  AddToShutdownList(&client);
  UnloadShutdownList();
  RunShutdownList();
  EXPECT_EQ(TakeLog(), " unload shutdown");
}

TEST_F(CoreLibraryTest, ColorSpacesAreRegisteredFromTheOuterStartToTheOuterStop) {
  {
    const StCoreLibrary outer;
    { const StCoreLibrary inner; }
    EXPECT_EQ(FindColorSpace(ImageMode::kDuotone, 8)->GetImageMode(), ImageMode::kGray);
  }
  EXPECT_THROW(FindColorSpace(ImageMode::kRGB, 8), Quellmark::OperationFailedException);
}

TEST_F(CoreLibraryTest, AStartPublishesTheRoutineTablesOfHigherModules) {
  const StCoreLibrary core;
  const BottleneckSuite expectedSuites[] = {
      {FourCC("blnd"), 3, kSlotCount<BlendLoopTable>, nullptr},
      {FourCC("path"), 12, kSlotCount<MaskRoutineTable>, nullptr},
      {FourCC("disp"), 3, kSlotCount<display::DisplayRoutineTable>, nullptr},
  };
  for (const BottleneckSuite& expected : expectedSuites) {
    uintptr_t answer = 0;
    ASSERT_TRUE(Gestalt(FourCC("8BXM"), expected.code, &answer)) << expected.count;
    // Gestalt answers with a number, which for these codes is the address of the published suite.
    const auto& suite = *reinterpret_cast<const BottleneckSuite*>(answer);
    EXPECT_EQ(suite.version, expected.version);
    EXPECT_EQ(suite.count, expected.count);
  }
}

// The fault that this guards against shows under the sanitizers.
TEST(CoreLibraryDeathTest, TheProcessMayEndWhileItIsStarted) {
  EXPECT_EXIT((CoreLibraryStartup(), std::exit(0)), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace gvf
