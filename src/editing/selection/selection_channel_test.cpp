/*
 * Checks the editor's selection against a plain byte bitmap and against results worked out by
 * hand. The random test applies each operation to both the editor and a SelectionModel, then
 * compares pixels, channel bounds and level bounds after every step. The tests after it pin down
 * what the bitmap can't show: cached rectangles, constant masks, messages, Reselect and layer
 * sources. A second fixture builds on the first and checks the regions, scaled masks and outline
 * bits derived from a selection.
 */
#include "editing/selection/selection_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editing/image_editor.h"
#include "foundation/math/rounding.h"
#include "pixels/storage/tile/mask_plane.h"
#include "tests/support/documents.h"
#include "tests/support/random.h"

namespace gvf::Teluvar {
namespace {

constexpr GRect kDocument(0, 0, 40, 30);
// Wide enough for every selection that a test moves about.
constexpr GRect kArea(-48, -48, 88, 78);

// The selection as plain bytes over kArea, with the channel's bounds beside them.
struct SelectionModel {
  // One byte for each pixel of kArea, 136 by 126. Pixels outside `bounds` stay 0, which is what
  // the comparison expects a channel to read as there.
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kArea.Area(), 0);
  GRect bounds = kDocument;

  uint8_t& At(int32_t x, int32_t y) {
    // Rows start at kArea's corner, not at the origin: (0, 0) is at 48 * 136 + 48 = 6576. There is
    // no range check, so callers must stay inside kArea.
    return pixels[(y - kArea.top) * kArea.Width() + (x - kArea.left)];
  }
  template <class Visit>
  void ForEach(const GRect& rect, Visit visit) {
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
      for (int32_t x = rect.left; x < rect.right; ++x) visit(At(x, y));
    }
  }
  void Fill(const GRect& rect, uint8_t value) {
    // Clipped to the bounds, because a fill does not enlarge the selection channel.
    ForEach(rect & bounds, [&](uint8_t& pixel) { pixel = value; });
  }
  GRect BoundsAbove(uint8_t level) {
    GRect found;
    for (int32_t y = kArea.top; y < kArea.bottom; ++y) {
      for (int32_t x = kArea.left; x < kArea.right; ++x) {
        // Uniting 1 by 1 rectangles gives the tightest box without sharing any code with the
        // scanners under test.
        if (At(x, y) > level) found.UnionWith({x, y, x + 1, y + 1});
      }
    }
    return found;
  }
  // True for an empty rectangle, which lets the solid check in the random test pass when no solid
  // rectangle is reported.
  bool AllOf(const GRect& rect, uint8_t value) {
    bool all = true;
    ForEach(rect, [&](uint8_t pixel) { all = all && pixel == value; });
    return all;
  }
};

std::vector<uint8_t> ReadAll(const TiledChannel& channel) {
  std::vector<uint8_t> pixels(kArea.Area());
  // The read covers all of kArea, beyond the channel's bounds, so stray pixels outside the
  // document would show up as well.
  channel.ReadPlane(kArea, pixels.data(), kArea.Width());
  return pixels;
}

// A channel of random bytes over `rect`, and the same bytes in `values` (0 outside).
TiledChannel RandomChannel(const GRect& rect, Random& random, SelectionModel& values) {
  TiledChannel channel(rect, 0);
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    for (int32_t x = rect.left; x < rect.right; ++x) {
      // Runs of one value, so that constant pieces and exact levels both occur.
      const uint8_t value =
          random.Pick(std::vector<uint8_t>{0, 1, 127, 128, 200, 255, random.Byte()});
      // The model and the channel get the same byte, so any later difference comes from the
      // operation. The picks sit on both sides of the levels: 0 and 1, 127 and 128.
      values.At(x, y) = value;
      channel.SetPixel({x, y}, value);
    }
  }
  return channel;
}

class SelectionChannelTest : public DocumentTest {
 protected:
  // The image must be declared before the editor reference, since members are initialised in this
  // order and the editor is looked up from the image.
  CImage image{kDocument.Width(), kDocument.Height()};
  ImageEditor& editor = GetImageEditor(image);
};

TEST_F(SelectionChannelTest, AgreesWithABitmapUnderRandomOperations) {
  Random random(7);
  SelectionModel model;
  // Reaching 12 pixels past the document on each side makes channels that overlap its edge or miss
  // it, so selections grow beyond the document.
  const GRect reach = kDocument.GrownBy(12);
  for (int step = 0; step < 400; ++step) {
    const int operation = random.Int(0, 7);
    const GRect rect = random.RectIn(reach);
    switch (operation) {
      case 0: {
        const uint8_t value = random.Pick(std::vector<uint8_t>{0, 100, 200, 255});
        editor.FillSelectionRect(rect, value);
        model.Fill(rect, value);
        break;
      }
      case 1:
        editor.InvertSelection();
        // Mirrors the cut in InvertSelection: the new model has the document's bounds, and pixels
        // the old bounds did not hold count as 0 before the inversion.
        if (!kDocument.Contains(model.bounds)) {
          SelectionModel cut;
          for (int32_t y = kDocument.top; y < kDocument.bottom; ++y) {
            for (int32_t x = kDocument.left; x < kDocument.right; ++x) {
              cut.At(x, y) = model.bounds.ContainsPoint({x, y}) ? model.At(x, y) : 0;
            }
          }
          model = cut;
        }
        model.ForEach(model.bounds, [](uint8_t& pixel) { pixel = 255 - pixel; });
        break;
      case 2: {
        // A move shifts by at most 4 pixels, so the step is skipped when 4 more on any side would
        // leave kArea and make At index outside the vector. A left edge of -45 is refused, one of
        // -44 is not.
        if (!kArea.Contains(model.bounds.GrownBy(4))) break;
        const GPoint offset{random.Int(-4, 4), random.Int(-4, 4)};
        editor.MoveSelectionBy(offset);
        SelectionModel moved;
        const GRect from = model.bounds;
        for (int32_t y = from.top; y < from.bottom; ++y) {
          for (int32_t x = from.left; x < from.right; ++x) {
            moved.At(x + offset.x, y + offset.y) = model.At(x, y);
          }
        }
        // The bounds are the union of the document and the moved channel, as MoveSelectionBy
        // builds them.
        moved.bounds = kDocument | (from + offset);
        model = moved;
        break;
      }
      case 3:
      case 4:
      case 5:
      case 6: {
        SelectionModel values;
        const TiledChannel channel = RandomChannel(rect, random, values);
        // Operations 3 to 6 map onto the mode numbers 1 to 4, from kReplace to kIntersect.
        const auto mode = static_cast<CombineMode>(operation - 2);
        editor.SetSelection(channel, mode, kSelectionEdited, true);
        if (mode == CombineMode::kReplace) {
          // Replacing drops the old bounds: the result covers the document and the new channel,
          // and nothing of the earlier selection.
          values.bounds = kDocument | rect;
          model = values;
          break;
        }
        model.bounds.UnionWith(rect);
        // An intersection also clears what lies outside the source, so the model visits its whole
        // bounds; for add and subtract the source's rectangle is enough.
        const GRect area = mode == CombineMode::kIntersect ? model.bounds : rect;
        for (int32_t y = area.top; y < area.bottom; ++y) {
          for (int32_t x = area.left; x < area.right; ++x) {
            // Held as int so that sums and differences can leave the byte range before they are
            // clamped: 200 + 100 is 300 and becomes 255, 100 - 200 is -100 and becomes 0.
            const int source = values.At(x, y);
            uint8_t& pixel = model.At(x, y);
            pixel = mode == CombineMode::kAdd        ? std::min(255, pixel + source)
                    : mode == CombineMode::kSubtract ? std::max(0, pixel - source)
                                                     : std::min<int>(pixel, source);
          }
        }
        break;
      }
      default:
        if (random.Bool()) {
          editor.SelectAll();
          model = SelectionModel();
          model.Fill(kDocument, 255);
        } else {
          editor.Deselect();
          model = SelectionModel();
        }
        break;
    }
    ASSERT_EQ(editor.GetSelection().GetBounds(), model.bounds) << "step " << step;
    ASSERT_EQ(ReadAll(editor.GetSelection()), model.pixels) << "step " << step;
    ASSERT_EQ(editor.GetSelectionBounds(kCoverageLevel), model.BoundsAbove(0)) << "step " << step;
    ASSERT_EQ(editor.GetSelectionBounds(kHalfLevel), model.BoundsAbove(127)) << "step " << step;
    const GRect solid = editor.GetSelectionBounds(kSolidLevel);
    // The solid rectangle can't be compared exactly in general, since a scan reports it only for a
    // wholly 255 channel while a fill may cache a smaller one. It must never cover a pixel below
    // 255, and it must be complete when everything is selected.
    ASSERT_TRUE(model.AllOf(solid, 255)) << "step " << step;
    if (!model.BoundsAbove(0).IsEmpty() && model.AllOf(model.bounds, 255)) {
      ASSERT_EQ(solid, model.bounds) << "step " << step;
    }
    // 64 has no cached rectangle, so this takes the scanning path; 200 below makes
    // AnySelectionAbove search the pieces unless a solid rectangle already answers it.
    ASSERT_EQ(editor.GetSelectionBounds(64), model.BoundsAbove(64)) << "step " << step;
    ASSERT_EQ(editor.AnySelectionAbove(200), !model.BoundsAbove(200).IsEmpty()) << "step " << step;
  }
}

TEST_F(SelectionChannelTest, FillingAnEmptySelectionSetsTheBoundsWithoutAScan) {
  struct Case {
    uint8_t value;
    GRect solid, half, coverage;
  };
  const GRect inside(3, 4, 13, 9);
  const GRect clipped(30, 20, 40, 30);  // of (30, 20, 50, 50)
  // The solid rectangle is what shows that no scan ran: `inside` is only part of the 40 by 30
  // channel, and a scan would have left the solid rectangle empty. 200 is above 127 and sets the
  // half rectangle, 100 does not.
  for (const Case& row : {Case{255, inside, inside, inside}, Case{200, {}, inside, inside},
                          Case{100, {}, {}, inside}, Case{0, {}, {}, {}}}) {
    editor.Deselect();
    editor.FillSelectionRect(inside, row.value);
    EXPECT_EQ(editor.GetSelectionBounds(kSolidLevel), row.solid) << int{row.value};
    EXPECT_EQ(editor.GetSelectionBounds(kHalfLevel), row.half) << int{row.value};
    EXPECT_EQ(editor.GetSelectionBounds(kCoverageLevel), row.coverage) << int{row.value};
  }
  // Only the part inside the channel is cached.
  editor.Deselect();
  editor.FillSelectionRect({30, 20, 50, 50}, 255);
  EXPECT_EQ(editor.GetSelectionBounds(kSolidLevel), clipped);
  EXPECT_EQ(editor.GetSelectionBounds(kCoverageLevel), clipped);
}

TEST_F(SelectionChannelTest, MasksAnswerConstantsWhereTheyCan) {
  const auto maskOf = [&](const GRect& rect) {
    StScratchMaskPlane mask(rect);
    editor.GetSelectionMask(mask);
    // -1 stands for a mask that is not constant; no pixel value can equal it.
    return std::pair(mask.IsConstant(), mask.IsConstant() ? mask.GetValue() : -1);
  };
  editor.Deselect();
  EXPECT_EQ(maskOf({1, 1, 5, 5}), std::pair(true, 0));
  // An empty rectangle reads as fully selected even though nothing is selected.
  EXPECT_EQ(maskOf({}), std::pair(true, 255));
  editor.SelectAll();
  EXPECT_EQ(maskOf({1, 1, 5, 5}), std::pair(true, 255));
  EXPECT_TRUE(editor.IsSelectionSolid(kSolidLevel));
  // The fill makes the cache stale, and the next scan finds pixels other than 255. The mask below
  // spans both 0 and 255, so it can't be constant.
  editor.FillSelectionRect({0, 0, 2, 2}, 0);
  EXPECT_FALSE(editor.IsSelectionSolid(kSolidLevel));
  EXPECT_FALSE(maskOf({0, 0, 5, 5}).first);
}

TEST_F(SelectionChannelTest, ReselectRestoresTheOldSelectionOnce) {
  int messages = 0;
  struct Counter : SListener {
    int* count;
    explicit Counter(int* count) : count(count) {}
    void ListenToMessage(MessageID id, void*) override {
      *count += id == kSelectionEdited || id == kSelectionChanged;
    }
  } counter(&messages);
  image.AddListener(&counter);

  editor.FillSelectionRect({2, 2, 9, 9}, 255);
  const TiledChannel selected = editor.GetSelection();
  editor.Deselect();
  ASSERT_TRUE(editor.CanReselect());
  editor.Reselect();
  EXPECT_TRUE(editor.GetSelection().EqualIn(selected, kDocument));
  // Reselect clears the saved selection, and there is a current one again; either would be enough
  // to refuse.
  EXPECT_FALSE(editor.CanReselect());
  editor.Deselect();
  EXPECT_TRUE(editor.CanReselect());

  // Replacing the selection by itself changes nothing, and says nothing.
  messages = 0;
  editor.SelectAll();
  editor.SetSelection(editor.GetSelection(), CombineMode::kReplace, kSelectionEdited, true);
  // The one message is from SelectAll. SetSelection sees that both channels share their storage
  // and returns before broadcasting.
  EXPECT_EQ(messages, 1);

  // Intersecting with an empty channel clears it.
  editor.SetSelection(TiledChannel(), CombineMode::kIntersect, kSelectionEdited, true);
  EXPECT_FALSE(editor.HasSelection());
  // The listener is a local object, so it is removed before it goes out of scope.
  image.RemoveListener(&counter);
}

TEST_F(SelectionChannelTest, NudgesAndLayerSources) {
  editor.FillSelectionRect({10, 10, 12, 12}, 255);
  // The moves build on each other: (10, 10) goes left to (7, 10), up to (7, 7), right to (10, 7)
  // and down to (10, 10) again.
  for (const auto& [direction, corner] :
       {std::pair(0, GPoint(7, 10)), std::pair(1, GPoint(7, 7)), std::pair(2, GPoint(10, 7)),
        std::pair(3, GPoint(10, 10))}) {
    editor.NudgeSelection(direction, 3);
    EXPECT_EQ(editor.GetSelectionBounds(kCoverageLevel).TopLeft(), corner) << direction;
  }

  PixelLayer& layer = AddPixelLayer(image, {5, 6, 15, 16});
  editor.LoadSelectionFromLayer(layer.GetID(), CombineMode::kReplace, kSelectionEdited);
  EXPECT_EQ(editor.GetSelectionBounds(kCoverageLevel), GRect(5, 6, 15, 16));
  // The layer is smaller than the document, so the new channel is 0 around it and the scan finds
  // no solid rectangle.
  EXPECT_TRUE(editor.GetSelectionBounds(kSolidLevel).IsEmpty());
  EXPECT_EQ(FailureOf([&] { editor.LoadSelectionFromLayerMask(layer.GetID(), CombineMode::kAdd); }),
            "NoLayerMask");
  EXPECT_EQ(
      FailureOf([&] { editor.LoadSelectionFromLayer(9999, CombineMode::kAdd, kSelectionEdited); }),
      "BadLayerID");

  // A layer without masks lets everything through.
  TiledChannel channel;
  MakeLayerMaskChannel({0, 0, 4, 4}, layer, channel);
  EXPECT_EQ(channel.IsConstantIn(channel.GetBounds()), 255);
}

}  // namespace
}  // namespace gvf::Teluvar

namespace gvf::Teluvar {
namespace {

class SelectionShapesTest : public SelectionChannelTest {
 protected:
  // Soft rectangles over an empty selection.
  void SelectSomething(Random& random) {
    // Starting empty sends the first fill through the cached path. Later fills may overlap it and
    // force a scan; 60 stays below the half level, 128 is just above it.
    editor.Deselect();
    for (int i = 0; i < 4; ++i) {
      const GRect rect = random.RectIn(kDocument);
      editor.FillSelectionRect(rect, random.Pick(std::vector<uint8_t>{60, 128, 200, 255}));
    }
  }
  uint8_t Pixel(int32_t x, int32_t y) { return editor.GetSelection().GetPixel({x, y}); }
};

TEST_F(SelectionShapesTest, RegionsHoldThePixelsAboveTheLevel) {
  Random random(3);
  for (int trial = 0; trial < 20; ++trial) {
    SelectSomething(random);
    for (const uint8_t level : {uint8_t{0}, uint8_t{127}, uint8_t{199}}) {
      const VRegion region = editor.SelectionToRegion(level);
      // The rectangle reaches past the document's right edge, so the expected rows end at 40. They
      // hold the pixels above 127, whatever `level` is.
      const VRegion rows = editor.SelectionRowsToRegion({5, 3, 70, 25});
      // Two pixels beyond each edge are checked too, so a region that spills over the document
      // fails.
      for (int32_t y = -2; y < kDocument.bottom + 2; ++y) {
        for (int32_t x = -2; x < kDocument.right + 2; ++x) {
          ASSERT_EQ(region.ContainsPoint({x, y}), Pixel(x, y) > level) << x << "," << y;
          const bool inRows = GRect(5, 3, 40, 25).ContainsPoint({x, y}) && Pixel(x, y) > 127;
          ASSERT_EQ(rows.ContainsPoint({x, y}), inRows) << x << "," << y;
        }
      }
    }
    // At a scale each pixel takes the nearest source pixel, within the inward-rounded bounds.
    for (const double scale : {0.5, 1.5, 3.0}) {
      const VRegion region = editor.SelectionToScaledRegion(scale, 127);
      const GRect bounds = editor.GetSelectionBounds(kHalfLevel);
      // Rounding inwards keeps every target pixel over the source bounds. At 1.5, an extent from 5
      // to 15 becomes 8 to 22, and the pixels 8 and 21 read the source columns 5 and 14.
      const GRect scaled(CeilToInt32(bounds.left * scale), CeilToInt32(bounds.top * scale),
                         FloorToInt32(bounds.right * scale), FloorToInt32(bounds.bottom * scale));
      StScratchMaskPlane mask(scaled);
      editor.GetScaledSelectionMask(mask, scale);
      const uint8_t* row = mask.GetBaseKeepConstant();
      for (int32_t y = scaled.top; y < scaled.bottom; ++y, row += mask.GetRowBytes()) {
        for (int32_t x = scaled.left; x < scaled.right; ++x) {
          const uint8_t source = Pixel(FloorToInt32(x / scale), FloorToInt32(y / scale));
          ASSERT_EQ(region.ContainsPoint({x, y}), source > 127) << scale << " " << x << "," << y;
          ASSERT_EQ(row[x - scaled.left], source) << scale << " " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(SelectionShapesTest, SolidSelectionsScaleToTheirRectangle) {
  editor.SelectAll();
  EXPECT_TRUE(editor.SelectionToRegion(0).EqualsRect(kDocument));
  // 40 * 0.3 is 12 and 30 * 0.3 is 9.
  EXPECT_TRUE(editor.SelectionToScaledRegion(0.3, 0).EqualsRect({0, 0, 12, 9}));
}

TEST_F(SelectionShapesTest, TheOutlineIsTheInsideBorder) {
  constexpr ptrdiff_t kRowBytes = 8;
  const GRect view(0, 0, 40, 30);
  std::vector<uint8_t> bits(view.Height() * kRowBytes);
  editor.MakeSelectionOutline(view, 1, kRowBytes, bits.data());
  // With nothing selected every bit is set, including the 24 padding bits after the 40 columns of
  // each row.
  EXPECT_TRUE(std::all_of(bits.begin(), bits.end(), [](uint8_t byte) { return byte == 0xFF; }));

  editor.FillSelectionRect({5, 4, 15, 10}, 255);
  for (const float scale : {1.0f, 2.0f}) {
    editor.MakeSelectionOutline(view, scale, kRowBytes, bits.data());
    const GRect shown(5 * scale, 4 * scale, 15 * scale, 10 * scale);
    for (int32_t y = 0; y < view.Height(); ++y) {
      for (int32_t x = 0; x < view.Width(); ++x) {
        // The leftmost pixel is the highest bit of its byte: x = 10 is tested in byte 1 with 0x20.
        // A cleared bit marks the outline.
        const bool cleared = (bits[y * kRowBytes + (x >> 3)] & (0x80 >> (x & 7))) == 0;
        // The border is one view pixel wide at either scale. At 2 the selection is shown as (10,
        // 8, 30, 20), and the pixels on the edge of that rectangle count.
        const bool border = shown.ContainsPoint({x, y}) && !shown.GrownBy(-1).ContainsPoint({x, y});
        ASSERT_EQ(cleared, border) << scale << " " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace gvf::Teluvar
