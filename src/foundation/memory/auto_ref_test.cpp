/*
 * Counts living nodes through a reference to check when handles destroy their object, and checks
 * that MakeUnique copies just when the object is shared.
 */
#include "foundation/memory/auto_ref.h"

#include <gtest/gtest.h>

namespace gvf::Quellmark {
namespace {

struct Base {
  virtual ~Base() = default;
};

struct Node : Base {
  explicit Node(int& population) : alive(population) { ++alive; }
  ~Node() override { --alive; }

  int& alive;
  auto_ref<Node> next;
};

TEST(AutoRef, ObjectLivesUntilItsLastHandleOfAnyClassLetsGo) {
  int alive = 0;
  auto_ref<Base> base = MakeRef<Node>(alive);
  auto_ref<Node> node = DynamicRefCast<Node>(base);
  struct Other : Base {};
  // The failed cast gives a null view, so the new handle takes no count.
  EXPECT_EQ(DynamicRefCast<Other>(base).UseCount(), 0);
  EXPECT_EQ(base, node);

  base = node;
  node = std::as_const(node);
  EXPECT_EQ(base.UseCount(), 2);
  node.Reset();
  // The second reset finds an empty handle and must not lower the count that base still holds.
  node.Reset();
  EXPECT_EQ(alive, 1);
  base.Reset();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(auto_ref<Node>(static_cast<Node*>(nullptr)).UseCount(), 0);
}

TEST(AutoRef, TakesAHandleOutOfTheObjectThatItReleases) {
  int alive = 0;
  auto_ref<Node> head = MakeRef<Node>(alive);
  head->next = MakeRef<Node>(alive);
  // Assignment takes its argument by value, so the second node has two handles before the first
  // dies and drops its own.
  head = head->next;
  EXPECT_EQ(alive, 1);
  EXPECT_TRUE(head.IsUnique());
}

TEST(AutoRef, CopiesBeforeAChangeOnlyWhenShared) {
  auto_ref<int> number = MakeRef<int>(1);
  const int* address = number.get();
  number.MakeUnique() = 2;
  EXPECT_EQ(number.get(), address);

  const auto_ref<int> other = number;
  // Both handles share the 2, so the increment acts on a fresh copy.
  ++number.MakeUnique();
  EXPECT_EQ(*number, 3);
  EXPECT_EQ(*other, 2);
}

}  // namespace
}  // namespace gvf::Quellmark
