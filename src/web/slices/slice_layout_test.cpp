/*
 * Tests how a slice list fills its free space with automatic slices, numbers what it holds and
 * flattens nested lists into pieces. Small cases compare exact rectangles and numbers, while the
 * random test paints the flat layout pixel by pixel and compares it with a separate brute-force
 * model. The last test fills a list up to its limit. The lists are built through the public calls
 * that create and update slices, and the results are read back from the same list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/random.h"
#include "web/slices/slice_list.h"
#include "web/slices/slice_name_helper.h"
#include "web/slices/slice_tree_walker.h"
#include "web/text/file_name_components.h"

namespace gvf {
namespace {

constexpr GRect kCanvas{0, 0, 100, 100};

// The namer is built from `components`, and members are initialized in the order of their
// declaration, so `components` must stay first.
struct SimpleNamer {
  SliceFileNameComponents components;
  Dellmot::SimpleSliceNameHelper namer{components};
};

SliceList ListOf(const GRect& bounds, EAutoSliceMethod method = EAutoSliceMethod::kFavorNeither) {
  SliceList list;
  list.SetBounds(bounds);
  list.SetAutoSliceMethod(method);
  return list;
}

// The default slice is left out although it counts as automatic, since it spans the whole list and
// is not one of the filling rectangles.
std::vector<GRect> AutomaticRects(const SliceList& list) {
  std::vector<GRect> rects;
  for (const Slice& slice : list) {
    if (slice.IsAutomatic() && !slice.IsDefaultSlice()) rects.push_back(slice.GetBounds());
  }
  return rects;
}

TEST(AutomaticSlices, FillAroundOneSliceByEachMethod) {
  struct Case {
    EAutoSliceMethod method;
    std::vector<GRect> expected;
  };
  // The user slice takes 1,600 of the 10,000 pixels, so each set of rectangles must add up to
  // 8,400. For the first method that is 2,000 + 1,600 + 3,200 + 1,600. The order matters too, as
  // the vectors are compared element by element.
  const Case cases[] = {
      {EAutoSliceMethod::kFavorNeither,
       {{0, 0, 100, 20}, {0, 20, 20, 100}, {60, 20, 100, 100}, {20, 60, 60, 100}}},
      {EAutoSliceMethod::kFavorRowspan,
       {{0, 0, 20, 100}, {20, 0, 60, 20}, {20, 60, 60, 100}, {60, 0, 100, 100}}},
      {EAutoSliceMethod::kFavorColspan,
       {{0, 0, 100, 20}, {0, 20, 20, 60}, {60, 20, 100, 60}, {0, 60, 100, 100}}},
  };
  for (const Case& c : cases) {
    SliceList list = ListOf(kCanvas, c.method);
    list.NewUserSlice(ESliceType::kImage, {20, 20, 60, 60});
    EXPECT_EQ(AutomaticRects(list), c.expected) << static_cast<int>(c.method);

    std::vector<int32_t> ids;
    for (const Slice& slice : list) ids.push_back(slice.GetID());
    // Sorting brings equal IDs together, so looking at neighbours finds any repeat.
    std::ranges::sort(ids);
    EXPECT_EQ(std::ranges::adjacent_find(ids), ids.end()) << "automatic slices share an ID";
  }
}

TEST(AutomaticSlices, HiddenOrCoveringContentLeavesOnlyTheDefaultSlice) {
  SliceList hidden = ListOf(kCanvas);
  Slice slice = hidden.NewUserSlice(ESliceType::kImage, {10, 10, 30, 30});
  slice.SetVisible(false);
  // `slice` is a copy, so hiding it has no effect on the list until it is handed back.
  hidden.UpdateSlice(slice);
  // The two slices are the default one and the hidden one. The hidden one stays in the list but
  // has number 0, and no automatic slices are made around it.
  ASSERT_EQ(hidden.GetSlices().size(), 2u);
  EXPECT_EQ(hidden.GetSlice(kDefaultSliceID).GetBounds(), kCanvas);
  EXPECT_EQ(hidden.GetSlice(slice.GetID()).GetNumber(), 0);

  SliceList covering = ListOf(kCanvas);
  const Slice whole = covering.NewUserSlice(ESliceType::kImage, kCanvas);
  EXPECT_TRUE(AutomaticRects(covering).empty());
  ASSERT_EQ(covering.GetLayout().size(), 1u);
  EXPECT_EQ(covering.GetLayout().front().GetID(), whole.GetID());
}

TEST(SliceNumbers, FollowTopThenLeft) {
  SliceList list = ListOf(kCanvas);
  // In an empty list the stored default slice has number 0, while the piece that stands for it in
  // the layout is numbered 1.
  EXPECT_EQ(list.GetSlice(kDefaultSliceID).GetNumber(), 0);
  ASSERT_EQ(list.GetLayout().size(), 1u);
  EXPECT_EQ(list.GetLayout().front().GetNumber(), 1);

  const Slice a = list.NewUserSlice(ESliceType::kImage, {0, 0, 50, 50});
  const Slice b = list.NewUserSlice(ESliceType::kImage, {50, 0, 100, 50});
  const Slice c = list.NewUserSlice(ESliceType::kImage, {0, 50, 50, 100});
  EXPECT_EQ(list.GetSlice(a.GetID()).GetNumber(), 1);
  EXPECT_EQ(list.GetSlice(b.GetID()).GetNumber(), 2);
  EXPECT_EQ(list.GetSlice(c.GetID()).GetNumber(), 3);
  const std::vector<GRect> automatic = AutomaticRects(list);
  // The three squares of 50 leave a single free quarter at the lower right, so one automatic slice
  // is expected, and it comes last with number 4.
  ASSERT_EQ(automatic.size(), 1u);
  for (const Slice& slice : list) {
    if (slice.IsAutomatic() && !slice.IsDefaultSlice()) {
      EXPECT_EQ(slice.GetNumber(), 4);
    }
  }
  EXPECT_EQ(list.GetSlice(a.GetID()).GetBaseName(), UnicodeString("User"));
}

// Which content slice a brute-force model puts at each pixel of a list: the first in walk order
// that is shown and covers it, 0 where none does; inside a table, what its own list puts there.
void ModelOwners(const SliceList& list, std::vector<int32_t>& owners) {
  // Kept apart from `owners` because 0 cannot show that a pixel is claimed: a table claims its
  // whole rectangle, including the pixels where its own list puts nothing. Without this, a later
  // slice could show through such a gap.
  std::vector<bool> placed(owners.size(), false);
  ForEachWalkedSlice(list, SliceDescend::kSets, slice_filter::kEveryOrigin,
                     [&](const Slice& slice) {
                       if (slice.IsAutomatic() || !list.IsEffectivelyVisible(slice.GetID())) return;
                       std::vector<int32_t> nested;
                       if (slice.IsTable()) {
                         // The nested result covers the whole canvas too, so the same pixel index
                         // fits both vectors and no offset for the table is needed.
                         nested.assign(owners.size(), 0);
                         ModelOwners(slice.GetNestedList(), nested);
                       }
                       const GRect rect = slice.GetBounds() & list.GetBounds();
                       for (int32_t y = rect.top; y < rect.bottom; ++y) {
                         for (int32_t x = rect.left; x < rect.right; ++x) {
                           // Rows follow one another, so x 3, y 2 is pixel 203. This relies on the
                           // list bounds lying within the canvas, which begins at 0, 0; the
                           // clipping above then keeps every index in range.
                           const size_t pixel = static_cast<size_t>(y * kCanvas.right + x);
                           if (placed[pixel]) continue;
                           placed[pixel] = true;
                           owners[pixel] = slice.IsTable() ? nested[pixel] : slice.GetID();
                         }
                       }
                     });
}

std::vector<int32_t> ModelOwners(const SliceList& list) {
  std::vector<int32_t> owners(static_cast<size_t>(kCanvas.Area()), 0);
  ModelOwners(list, owners);
  return owners;
}

TEST(SliceLayout, CoversEachPixelOnceWithEarlierSlicesWinning) {
  // The fixed seed makes each run produce the same lists, so the trial number in a failure message
  // is enough to find the case again.
  Random random(7);
  for (int trial = 0; trial < 40; ++trial) {
    SliceList list = ListOf(kCanvas, static_cast<EAutoSliceMethod>(trial % 3));
    const int32_t count = random.Int(1, 8);
    for (int32_t index = 0; index < count; ++index) {
      // A left edge of at most 50 and a width of at most 40 keep these slices at or before 90,
      // clear of the table that begins at 92. The set and its members end at 90 for the same
      // reason.
      const int32_t left = random.Int(-10, 50);
      const int32_t top = random.Int(-10, 90);
      const int32_t width = random.Int(1, 40);
      const int32_t height = random.Int(1, 40);
      Slice slice = list.NewUserSlice(ESliceType::kImage, {left, top, left + width, top + height});
      if (random.OneIn(6)) {
        slice.SetVisible(false);
        list.UpdateSlice(slice);
      }
    }
    if (trial % 3 == 2) {
      // Tables lie apart from everything else.
      const Slice table = list.NewUserSlice(ESliceType::kTable, {92, 0, 100, 100});
      for (int32_t member = 0; member < 3; ++member) {
        const int32_t top = random.Int(0, 90);
        list.NewUserSliceIn(table.GetID(), ESliceType::kImage, {94, top, 98, top + 10});
      }
    }
    if (trial % 2 == 1) {
      const Slice set = list.NewUserSlice(ESliceType::kSet, {0, 0, 90, 100});
      for (int32_t member = 0; member < 3; ++member) {
        const int32_t left = random.Int(0, 70);
        const int32_t top = random.Int(0, 80);
        list.NewUserSliceIn(set.GetID(), ESliceType::kImage, {left, top, left + 20, top + 20});
      }
    }

    // The value -1 marks a pixel that no piece has covered, while 0 stands for an automatic piece.
    // The model has no -1, so a gap in the layout fails the comparison below, and an overlap fails
    // inside the loop.
    std::vector<int32_t> owners(static_cast<size_t>(kCanvas.Area()), -1);
    const SliceList::Layout flat = list.GetFlatLayout();
    for (const Slice& piece : flat) {
      const GRect& rect = piece.GetBounds();
      ASSERT_TRUE(kCanvas.Contains(rect));
      for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
          int32_t& owner = owners[static_cast<size_t>(y * kCanvas.right + x)];
          ASSERT_EQ(owner, -1) << "trial " << trial << ": pixel " << x << "," << y << " twice";
          owner = piece.IsAutomatic() ? 0 : piece.GetID();
        }
      }
    }
    ASSERT_EQ(owners, ModelOwners(list)) << "trial " << trial;

    // Numbers run through the flat layout, a table's content in the table's place.
    for (size_t index = 0; index < flat.size(); ++index) {
      EXPECT_EQ(flat[index].GetNumber(), static_cast<int32_t>(index) + 1);
    }
    const SliceList::Layout& layout = list.GetLayout();
    EXPECT_TRUE(std::ranges::is_sorted(layout, SliceLess));
    for (const Slice& piece : flat) {
      if (piece.IsDefaultSlice()) continue;  // Numbered only in the layout.
      const Slice* slice = list.FindSlice(piece.GetID());
      ASSERT_NE(slice, nullptr);
      // A slice can appear as several pieces with different numbers; the slice itself must carry
      // the number of its first piece.
      const auto first = std::ranges::find(flat, piece.GetID(), &Slice::GetID);
      EXPECT_EQ(slice->GetNumber(), first->GetNumber());
    }
  }
}

TEST(SliceLayout, PiecesOfATableCarryItsOwnNestedList) {
  // The table reaches past the list, so its piece is clipped; the nested slices stay as they are.
  SliceList list = ListOf(kCanvas);
  const Slice table = list.NewUserSlice(ESliceType::kTable, {50, 50, 150, 150});
  list.NewUserSliceIn(table.GetID(), ESliceType::kImage, {60, 60, 70, 70});
  const SliceList nested = list.GetNestedListOf(table.GetID());
  for (const Slice& piece : list.GetFlatLayout()) {
    EXPECT_NE(list.FindSlice(piece.GetID()), nullptr) << "a piece of no slice of the list";
  }
  for (const Slice& slice : nested) {
    EXPECT_GT(slice.GetNumber(), 0) << slice.GetID();
  }
  EXPECT_EQ(nested.GetBounds(), table.GetBounds());
}

TEST(SliceLayout, UpdatesTwoThousandFiveHundredSlicesPromptly) {
  SliceList list = ListOf({0, 0, 30000, 30000});
  std::vector<GRect> rects;
  Random random(3);
  // One place is left for the default slice, which counts towards the limit. AutomaticRects does
  // not include it, so the count below comes out at exactly the limit, and one more slice must
  // then throw.
  for (int32_t index = 0; index < kMaxSlicesPerList - 1; ++index) {
    // An edge of at most 29,000 plus a size of at most 1,000 keeps each rectangle within the
    // 30,000 bounds.
    const int32_t left = random.Int(0, 29000);
    const int32_t top = random.Int(0, 29000);
    rects.push_back({left, top, left + random.Int(1, 1000), top + random.Int(1, 1000)});
  }
  Slice templateSlice;
  templateSlice.SetType(ESliceType::kImage);
  SimpleNamer holder;
  list.AddSlicesFromRects(templateSlice, rects, holder.namer, nullptr, false, nullptr, true,
                          nullptr);
  EXPECT_EQ(list.CountSlices(SliceCount::kOwn) - static_cast<int32_t>(AutomaticRects(list).size()),
            kMaxSlicesPerList);
  EXPECT_THROW(list.NewUserSlice(ESliceType::kImage, {0, 0, 5, 5}), std::bad_alloc);
}

}  // namespace
}  // namespace gvf
