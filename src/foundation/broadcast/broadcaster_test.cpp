#include "foundation/broadcast/broadcaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace gvf {
namespace {

constexpr MessageID kChanged = 1;

// Listeners a, b and c on one broadcaster, and d on none. Each logs its name when it hears of a
// change, and a cross when the broadcaster dies.
class BroadcasterTest : public testing::Test {
 protected:
  struct Listener : SListener {
    Listener(char letter, std::string& sharedLog) : name(letter), log(sharedLog) {}
    void ListenToMessage(MessageID id, void*) override {
      log += id == kBroadcasterDied ? '+' : name;
      if (const auto action = std::exchange(once, nullptr)) action();
    }

    char name;
    std::string& log;
    std::function<void()> once;
  };

  BroadcasterTest() {
    for (Listener* listener : {&a, &b, &c}) broadcaster->AddListener(listener);
  }

  std::string Broadcast() {
    log.clear();
    broadcaster->BroadcastMessage(kChanged);
    return log;
  }

  std::string log;
  Listener a{'a', log}, b{'b', log}, c{'c', log}, d{'d', log};
  std::unique_ptr<SBroadcaster> broadcaster = std::make_unique<SBroadcaster>();
};

TEST_F(BroadcasterTest, KeepsOneLinkEachWay) {
  broadcaster->AddListener(&a);
  broadcaster->RemoveListener(&d);
  EXPECT_THROW(broadcaster->AddListener(nullptr), Quellmark::NullPointerException);
  EXPECT_THROW(broadcaster->RemoveListener(nullptr), Quellmark::NullPointerException);
  EXPECT_EQ(Broadcast(), "abc");
  EXPECT_EQ(a.CountBroadcasters(), 1);
}

TEST_F(BroadcasterTest, RemovingItselfOrAnEarlierListenerSkipsNobody) {
  a.once = [&] { broadcaster->RemoveListener(&a); };
  c.once = [&] { broadcaster->RemoveListener(&b); };
  broadcaster->AddListener(&d);
  EXPECT_EQ(Broadcast(), "abcd");
  EXPECT_EQ(Broadcast(), "cd");
}

TEST_F(BroadcasterTest, RemovedListenersAreNotCalledAndAddedOnesAre) {
  a.once = [&] { broadcaster->RemoveListener(&b); };
  c.once = [&] { broadcaster->AddListener(&d); };
  EXPECT_EQ(Broadcast(), "acd");
}

TEST_F(BroadcasterTest, ANestedBroadcastKeepsTheOuterOneValid) {
  a.once = [&] { broadcaster->BroadcastMessage(kChanged); };
  b.once = [&] {
    broadcaster->RemoveListener(&a);
    broadcaster->RemoveListener(&b);
  };
  EXPECT_EQ(Broadcast(), "aabcc");
}

TEST_F(BroadcasterTest, OnlyTheUnguardedFormLetsAnExceptionOut) {
  b.once = ThrowCancel;
  EXPECT_THROW(broadcaster->BroadcastMessageUnguarded(kChanged), CancelException);
  EXPECT_EQ(log, "ab");
  b.once = ThrowCancel;
  EXPECT_EQ(Broadcast(), "abc");
}

TEST_F(BroadcasterTest, DestroyedInMidBroadcastItFailsCleanly) {
  b.once = [&] { broadcaster.reset(); };
  EXPECT_THROW(Broadcast(), Quellmark::NullPointerException);
  EXPECT_EQ(log, "ab+++");
  EXPECT_EQ(c.CountBroadcasters(), 0);
}

TEST_F(BroadcasterTest, TheLastListenerMayDestroyIt) {
  c.once = [&] { broadcaster.reset(); };
  EXPECT_EQ(Broadcast(), "abc+++");
}

TEST_F(BroadcasterTest, ADestroyedListenerLeavesEveryBroadcaster) {
  SBroadcaster other;
  auto doomed = std::make_unique<Listener>('x', log);
  other.AddListener(doomed.get());
  broadcaster->AddListener(doomed.get());
  a.once = [&] { doomed.reset(); };
  EXPECT_EQ(Broadcast(), "abc");
  EXPECT_EQ(other.CountListeners(), 0);
}

TEST_F(BroadcasterTest, ScopesSwitchEitherSideOffAndBackAgain) {
  {
    const StStopBroadcasting silence(*broadcaster);
    {
      const StChangeBroadcasting exception(*broadcaster, true);
      const StChangeListening deaf(b, false);
      EXPECT_EQ(Broadcast(), "ac");
    }
    EXPECT_EQ(Broadcast(), "");
  }
  EXPECT_EQ(Broadcast(), "abc");
}

}  // namespace
}  // namespace gvf
