// Placing the sample when memory runs out, when the user cancels, and over and over again.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "host/runtime/placing.h"
#include "host/runtime/plug_in_library.h"
#include "platform/memory.h"
#include "samples/poster.h"
#include "tests/endurance/counted_heap.h"
#include "tests/endurance/sweep.h"

namespace gvf {
namespace {

using Planes = std::vector<std::vector<uint8_t>>;

// All that the user gets from placing the sample.
struct Result {
  Planes day;
  std::vector<QVString> layerNames;
  Planes night;

  bool operator==(const Result&) const = default;
};

constexpr auto kRunOnce = [](const auto& step) { step(); };

// The whole way through the host: the stored composite, the layer list, and a computed comp.
// Each step is handed to `run`, which may deal with its failure.
template <class Run = decltype(kRunOnce)>
Result Place(const std::vector<uint8_t>& file, IPlugIn& plugIn, const Run& run = {},
             const std::function<bool()>& cancelQuery = {}) {
  constexpr int32_t kBandRows = 16;
  std::optional<host::Host> host;
  std::unique_ptr<IQVStream> stream;
  std::optional<host::Placing> placing;
  Result result;

  run([&] { host.emplace(plugIn); });
  run([&] { host->SetCancelQuery(cancelQuery); });
  run([&] { stream = StreamUtil::CreatePointerStreamRead(file.data(), file.size()); });
  run([&] { placing.emplace(*host, *stream); });
  run([&] { placing->Open(); });
  run([&] { result.day = placing->ReadPlanes(kBandRows); });
  run([&] { placing->FetchLayers(); });
  run([&] {
    const ILayerList& layers = placing->GetLayers();
    result.layerNames.resize(layers.GetEntryCount());
    for (int32_t i = 0; i < layers.GetEntryCount(); ++i) {
      result.layerNames[i] = layers.GetEntry(i).name;
    }
  });
  run([&] { placing->ChooseComp(sample::kNightComp); });
  run([&] { placing->Open(); });
  run([&] { result.night = placing->ReadPlanes(kBandRows); });
  return result;
}

// Whether the step ends with the host's error, or with the host's own lack of memory.
bool Fails(const auto& step) {
  try {
    step();
    return false;
  } catch (const host::HostError&) {
    return true;
  } catch (const std::bad_alloc&) {
    return true;
  }
}

constexpr auto kRetryOnce = [](const auto& step) {
  if (Fails(step)) step();
};

class Endurance : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(expected_.day, expected_.night); }

  // `place` answers a Result, which is gone by the time that the blocks are counted.
  template <class Place>
  testing::AssertionResult IsRightAndLeaksNothing(const Place& place) const {
    const int64_t before = CountHeapBlocks();
    if (place() != expected_) return testing::AssertionFailure() << "the result is wrong";
    const int64_t leaked = CountHeapBlocks() - before;
    if (leaked != 0) return testing::AssertionFailure() << leaked << " blocks have leaked";
    return testing::AssertionSuccess();
  }

  const std::vector<uint8_t> file_ = sample::MakePosterFile(/*scale=*/0.04);
  // Placing it once also makes the tables that last as long as the library.
  const Result expected_ = Place(file_, *GetPlugIn());
};

// There are some twenty thousand allocations. The cases share them out, so as to run side by side,
// and take only a part of them unless GVF_FAIL_EVERY_ALLOCATION is set.
class OutOfMemory : public Endurance, public testing::WithParamInterface<int> {
 public:
  static constexpr int kCases = 8;

 protected:
  // Calls `place` with each of this case's allocations set to be the first of `failures` to fail.
  template <class Place>
  void Sweep(int64_t failures, const Place& place) const {
    SweepAllocations(GetParam(), kCases, [&](int64_t successes, bool& wasReached) {
      return IsRightAndLeaksNothing([&] {
        platform::StMemoryConditions memory;
        memory.successes = successes;
        memory.failures = failures;
        Result result = place();
        wasReached = memory.failures < failures;
        return result;
      });
    });
  }
};

TEST_P(OutOfMemory, OnceFailsAStepThatCanBeRepeated) {
  Sweep(1, [&] { return Place(file_, *GetPlugIn(), kRetryOnce); });
}

// Which has yet to make its lasting tables. Only operator new fails there.
TEST_P(OutOfMemory, OnceDoesNotSpoilAFreshlyLoadedLibrary) {
  Sweep(1, [&] {
    const host::PlugInLibrary library = [] {
      const platform::StMemoryConditions plenty;
      return host::PlugInLibrary(GVF_PLUGIN_PATH);
    }();
    return Place(file_, library.GetPlugIn(), kRetryOnce);
  });
}

// Also while the stack unwinds and the host lets go of everything.
TEST_P(OutOfMemory, ForGoodLeavesTheNextPlacingRight) {
  Sweep(INT64_MAX, [&] {
    Result result;
    const bool failed = Fails([&] { result = Place(file_, *GetPlugIn()); });
    const platform::StMemoryConditions plenty;
    return failed ? Place(file_, *GetPlugIn()) : std::move(result);
  });
}

INSTANTIATE_TEST_SUITE_P(Share, OutOfMemory, testing::Range(0, OutOfMemory::kCases));

TEST_F(Endurance, CancellingAtAnyStepSaysSoAndARetryIsRight) {
  int steps = 0;
  Place(file_, *GetPlugIn(), kRunOnce, [&] { return ++steps == 0; });
  ASSERT_GT(steps, 20);

  for (int cancelAt = 0; cancelAt < steps; ++cancelAt) {
    int asked = 0;
    int cancels = 0;
    const auto retry = [&](const auto& step) {
      if (!Fails(step)) return;
      cancels += host::Host::Current().GetErrorCode() == kHostUserCancelled;
      step();
    };
    ASSERT_TRUE(IsRightAndLeaksNothing([&] {
      return Place(file_, *GetPlugIn(), retry, [&] { return asked++ == cancelAt; });
    })) << "at step "
        << cancelAt;
    ASSERT_EQ(cancels, 1) << "at step " << cancelAt;
  }
}

// What the loaded library has from malloc is not counted, but LeakSanitizer sees it.
TEST_F(Endurance, AHundredRoundsOfLoadPlaceAndUnloadLeakNothing) {
  for (int round = 0; round < 100; ++round) {
    ASSERT_TRUE(IsRightAndLeaksNothing([&] {
      const host::PlugInLibrary library(GVF_PLUGIN_PATH);
      return Place(file_, library.GetPlugIn());
    })) << "in round "
        << round;
    ASSERT_EQ(dlopen(GVF_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
  }
}

}  // namespace
}  // namespace gvf
