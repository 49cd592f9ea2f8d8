#include "foundation/progress/progress_scope.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

#include "platform/clock.h"

namespace gvf {
namespace {

using testing::DoubleEq;
using testing::ElementsAre;

// Watches the outermost scope while the clock stands at tick 0.
class ProgressTest : public testing::Test, public SListener {
 protected:
  ProgressTest() { root.AddListener(this); }

  void ListenToMessage(MessageID id, void*) override {
    if (id == LProgressScope::kCaptionMessage) ++captions;
    if (id != LProgressScope::kProgressMessage) return;
    reports.push_back(root.GetProgress());
    if (const auto action = std::exchange(once, nullptr)) action();
  }

  void SetTicks(uint32_t ticks) { clock.milliseconds = (ticks * 50 + 2) / 3; }

  platform::StFixedClock clock;
  std::vector<double> reports;
  int captions = 0;
  std::function<void()> once;
  LProgressScope root;
};

TEST_F(ProgressTest, ReportsOnARiseAPauseTheEndAndAChangeOfKind) {
  const struct {
    uint32_t tick;
    double value;
    bool reported;
  } steps[] = {
      {0, 0.05, false}, {0, 0.1, false},   {0, 0.11, true}, {30, 0.12, false},
      {31, 0.12, true}, {61, 0.13, false}, {61, -1, true},  {61, -1, false},
      {61, 0.95, true}, {61, 0.5, false},  {61, 1, true},   {61, 1, false},
  };
  for (const auto& step : steps) {
    reports.clear();
    SetTicks(step.tick);
    root.SetProgress(step.value);
    EXPECT_EQ(reports, std::vector<double>(step.reported, step.value)) << &step - steps;
  }
}

TEST_F(ProgressTest, TimedReportsGoOnWhenTheTickCountWraps) {
  clock.milliseconds = UINT32_MAX / 3;
  root.SetProgress(0.01);
  clock.milliseconds += 1000;
  root.SetProgress(0.02);
  EXPECT_THAT(reports, ElementsAre(0.01, 0.02));
}

TEST_F(ProgressTest, AChildCoversTheSliceFromTheLastReportedValue) {
  root.SetProgress(0.2);
  root.SetProgress(0.25);
  LProgressScope child(&root, 0.6);
  child.SetProgress(0.5);
  child.SetProgress(LProgressScope::kIndeterminate);
  EXPECT_THAT(reports, ElementsAre(0.2, DoubleEq(0.4), -1));
}

TEST_F(ProgressTest, AChildOfAnIndeterminateScopeOnlyPulsesIt) {
  root.SetProgress(LProgressScope::kIndeterminate);
  LProgressScope child(&root);
  SetTicks(6);
  child.SetProgress(0.5);
  EXPECT_EQ(reports.size(), 1u);
  SetTicks(7);
  child.SetProgress(0.9);
  EXPECT_THAT(reports, ElementsAre(-1, -1));
}

TEST_F(ProgressTest, ACaptionRisesOnlyThroughScopesThatTakeIt) {
  const Quellmark::StringKey caption("$$$/A=Reading");
  root.SetTakesChildCaptions(true);
  LProgressScope middle(&root);
  LProgressScope child(&middle, 1.0, caption);
  EXPECT_EQ(captions, 0);

  middle.SetTakesChildCaptions(true);
  child.SetCaption(caption);
  child.SetCaption(caption);
  EXPECT_EQ(captions, 1);
  EXPECT_EQ(root.GetCaption(), caption);
}

TEST_F(ProgressTest, TheCurrentScopeTakesACaption) {
  const Quellmark::StringKey caption("$$$/A=Filtering");
  SetProgressCaption(caption);
  GVProgressScope scope(&root);
  root.SetTakesChildCaptions(true);
  SetProgressCaption(caption);
  EXPECT_EQ(scope.GetCaption(), caption);
  EXPECT_EQ(root.GetCaption(), caption);
}

TEST_F(ProgressTest, NestedStepsDivideWhatRemains) {
  const GVProgressScope scope(&root);
  int32_t done = 0;
  PushProgressStep(1, done, 2);
  for (int32_t step = 0; step < 2; ++step) {
    PushProgressFraction(step, 2);
    PopProgressRange();
  }
  PopProgressRange();
  PushProgressRange(7.0);
  PopProgressRange();
  EXPECT_THAT(reports, ElementsAre(0.25, 0.5, 1.0));
  EXPECT_EQ(done, 1);
}

TEST_F(ProgressTest, TinyAndEmptyStepsStayInRange) {
  const GVProgressScope scope(&root);
  int32_t done = 0;
  PushProgressStep(1, done, 100'000);
  SetTicks(31);
  PopProgressRange();
  PushProgressStep(0, done, done);
  PopProgressRange();
  EXPECT_THAT(reports, ElementsAre(0.0001, 1.0));
}

TEST_F(ProgressTest, RangesTooDeepToStoreStillBalance) {
  const GVProgressScope scope(&root);
  PushProgressRange(0.5);
  for (int depth = 1; depth < 25; ++depth) PushProgressRest();
  for (int depth = 25; depth > 19; --depth) PopProgressRange();
  EXPECT_THAT(reports, ElementsAre());
  for (int depth = 19; depth >= 0; --depth) PopProgressRange();  // One too many.
  EXPECT_THAT(reports, ElementsAre(0.5));
  EXPECT_EQ(scope.GetDepth(), 0);
}

TEST_F(ProgressTest, ACancelGetsOutAndAReportWithinAReportIsIgnored) {
  GVProgressScope scope(&root);
  once = ThrowCancel;
  SetTicks(31);
  EXPECT_THROW(TickProgress(), CancelException);
  once = [&] { scope.Report(0.9); };
  scope.Report(0.5);
  EXPECT_THAT(reports, ElementsAre(0.0, 0.5));
}

TEST_F(ProgressTest, AClosedGateHoldsTicksBack) {
  const GVProgressScope scope(&root);
  SetTicks(31);
  SetTickGate([] { return false; });
  EXPECT_FALSE(TickProgress());
  SetTickGate(nullptr);
  EXPECT_THAT(reports, ElementsAre());
}

TEST_F(ProgressTest, AnInnerScopeLeavesNoCurrentOneButWorkIsStillCounted) {
  const GVProgressScope outer(&root);
  { const GVProgressScope inner(&root); }
  EXPECT_FALSE(HasProgressScope());

  int64_t done = 0;
  PushProgressArea(VRect(0, 0, 100'000, 100'000), done, int64_t{1} << 40);
  EXPECT_EQ(done, 10'000'000'000);
  EXPECT_EQ(outer.GetDepth(), 0);
}

}  // namespace
}  // namespace gvf
