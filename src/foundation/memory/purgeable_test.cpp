/*
 * Runs a list of touchable nodes beside a std::list of pointers and demands the same order after
 * each random step, then searches the default purge list for a block of a given cost.
 */
#include "foundation/memory/purgeable.h"

#include <gtest/gtest.h>

#include <array>
#include <list>

#include "tests/support/random.h"

namespace gvf {
namespace {

TEST(TouchList, AgreesWithAStandardListUnderRandomOperations) {
  Random random(1);
  LTouchList list;
  std::array<LTouchableNode, 4> nodes;
  std::list<LTouchableNode*> model;
  for (LTouchableNode& node : nodes) node.SetList(&list);

  for (int step = 0; step < 500; ++step) {
    LTouchableNode& node = nodes[random.Int(0, 3)];
    // The model drops the node first; cases 0 to 2 then put it back where the operation should
    // leave it.
    const bool wasLinked = model.remove(&node) > 0;
    switch (random.Int(0, 3)) {
      case 0:
        node.Touch(LTouchableNode::End::kOldest);
        model.push_front(&node);
        break;
      case 1:
        node.TouchNewest();
        model.push_back(&node);
        break;
      case 2:
        // Setting the same list again moves a linked node to the newest end and leaves an unlinked
        // one out.
        node.SetList(&list);
        if (wasLinked) model.push_back(&node);
        break;
      default:
        node.Unlink();
    }
    std::list<LTouchableNode*> walked;
    for (LTouchableNode* it = list.Oldest(); it; it = it->Newer()) walked.push_back(it);
    ASSERT_EQ(walked, model) << "step " << step;
    ASSERT_EQ(list.Newest(), model.empty() ? nullptr : model.back());
  }

  nodes[0].LinkNewest();
  list.Clear();
  // After Clear a node no longer belongs to the list, so this link leaves it empty.
  nodes[0].LinkNewest();
  EXPECT_EQ(list.Oldest(), nullptr);
}

TEST(Purgeable, FindsTheOldestReusableBlockOfACost) {
  struct Block : LPurgeable {
    Block(int32_t bytes, bool canReuse) : cost(bytes), reusable(canReuse) { SetPurgeable(true); }
    void Purge() override {}
    int32_t PurgeCost() const override { return cost; }
    void* ReusableBlock() override { return reusable ? this : nullptr; }

    int32_t cost;
    bool reusable;
  };
  Block blocks[] = {{8, true}, {16, false}, {16, true}, {16, true}};
  EXPECT_EQ(FindPurgeable(16, defaultPurgeList), &blocks[2]);
  blocks[2].PurgeNow();
  EXPECT_EQ(FindPurgeable(16, defaultPurgeList), &blocks[3]);
  // The cost must match exactly: blocks of 8 and 16 do not serve a request for 4.
  EXPECT_EQ(FindPurgeable(4, defaultPurgeList), nullptr);
}

}  // namespace
}  // namespace gvf
