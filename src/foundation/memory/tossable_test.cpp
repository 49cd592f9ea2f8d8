/*
 * Fails allocations on purpose and logs which caches are tossed, then checks that the new handler
 * throws and is replaced by the former one after its scope.
 */
#include "foundation/memory/tossable.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/memory.h"

namespace gvf {
namespace {

class Cache : public CTossable {
 public:
  explicit Cache(std::function<void()> toss) : toss_(std::move(toss)) { SetTossable(true); }
  void Toss() override { toss_(); }

 private:
  std::function<void()> toss_;
};

TEST(Tossable, AFailedAllocationTossesEveryCacheWhateverTheyDo) {
  std::string log;
  std::optional<Cache> victim;
  Cache throwing([&] {
    log += 't';
    throw 1;
  });
  Cache busy([&] { log += 'b'; });
  busy.SetTossable(false);
  Cache destroying([&] {
    log += 'd';
    victim.reset();
  });
  // Made after the cache that destroys it, so it is the very object the walk would visit next.
  victim.emplace([&] { log += 'v'; });
  Cache reentering([&] {
    log += 'r';
    CTossable::TossAll();
  });

  platform::StMemoryConditions conditions;
  conditions.failures = 2;
  EXPECT_EQ(TryNewArray(1, true), nullptr);
  EXPECT_THROW(TryNewArray(1, false), std::bad_alloc);
  // Each of the two failures logs t, d and r: busy is not tossable, victim is gone, and the nested
  // TossAll does nothing.
  EXPECT_EQ(log, "tdrtdr");
}

TEST(Tossable, NewHandlerTossesAndThrowsInsteadOfRetrying) {
  int tosses = 0;
  Cache cache([&] { ++tosses; });
  const std::new_handler before = std::get_new_handler();
  {
    const StFoundationNewHandler handler;
    EXPECT_THROW(std::get_new_handler()(), std::bad_alloc);
  }
  EXPECT_EQ(tosses, 1);
  EXPECT_EQ(std::get_new_handler(), before);
}

}  // namespace
}  // namespace gvf
