/*
 * Exercises image maps from single shapes up to whole lists and their stored forms. The shape
 * tests pin edge rules, rounding and wide arithmetic; the list tests compare IDs and order numbers
 * with a simple model or with the same edits done one at a time. Stored data is built by writing
 * integers, strings and floats through Bytes, wrapped by DataOf, then read back either as one
 * record or as a resource set under the two keys below. The list tests lean on copies of a list
 * keeping their own order numbers while the source is edited, so copies are taken before the edits
 * and checked after them.
 */
#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

#include "format/resources/image_resource_set.h"
#include "format/resources/resource_writers.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "platform/clock.h"
#include "streams/memory/vm_buffer.h"
#include "streams/ports/vm_buffer_port.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "tests/support/random.h"
#include "web/imagemaps/image_map_list.h"

namespace gvf {
namespace {

// Resources under this key hold a version, the records and, if present, a descriptor. The key
// below marks the older layer-based form, which is read when this one yields no maps.
constexpr uint32_t kMiml = FourCC("miml");
constexpr uint32_t kMimm = FourCC("mimm");

GPolygon Square10() { return GPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }

// The list's rule for IDs and order numbers, by brute force: the generator runs on a counter that
// starts at the clock, each draw is checked against every ID held, and a map's order number is
// its position.
struct ImageMapListModel {
  // The arithmetic stays in 64 bits: an ID below 2^31 times the inverse is about 3.0e18 at most,
  // under the int64 limit of about 9.2e18.
  static constexpr int64_t kModulus = 2147483647;
  static constexpr int64_t kInverseOfMultiplier = 1407677000;  // 16807 times this is 1 (mod M).

  int64_t seed = 0;
  std::vector<int32_t> ids;

  // The counter that gave `id`, the last one drawn, has since moved on by one.
  void FollowDraw(int32_t id) { seed = (id * kInverseOfMultiplier) % kModulus + 1; }

  int32_t Draw(int64_t ticks) {
    // The counter never lags behind the clock, but it may run ahead of it after many draws.
    seed = std::max(seed, ticks);
    for (;;) {
      // The counter moves on even when the candidate is turned down, so a rejected value is passed
      // over for good and the loop cannot try it twice in a row.
      const auto id = static_cast<int32_t>((16807 * seed++) % kModulus);
      if (id != kNoImageMapID && id != 0 && std::ranges::find(ids, id) == ids.end()) return id;
    }
  }
  // Looks at a candidate without moving the counter: 0 is the next one, 1 the one after. It does
  // not check whether the value is already held, so callers test that themselves.
  int32_t Upcoming(int32_t ahead) const {
    return static_cast<int32_t>((16807 * (seed + ahead)) % kModulus);
  }
};

// Rectangles hold all four edges, so (20, 20) is inside a box ending at 20. The circle has centre
// (5, 5) and radius 5: (10, 5) lies exactly on it, while (10, 6) gives 25 + 1 = 26 against 25 and
// is out. Polygons are half-open, holding the top and left edges but not the bottom and right
// ones.
TEST(ImageMapShapes, PointTestsFollowTheirEdgeRules) {
  const CImageMapRectShapes rects(GRect(10, 10, 20, 20));
  const CImageMapCircleShapes circles(GRect(0, 0, 10, 10));
  const CImageMapPolyShapes polygons(Square10());
  struct Case {
    const CImageMapShapes& shapes;
    GPoint point;
    bool inside;
  };
  const Case cases[] = {
      {rects, {20, 20}, true},    {rects, {21, 20}, false},   {circles, {10, 5}, true},
      {circles, {10, 6}, false},  {circles, {11, 5}, false},  {polygons, {5, 0}, true},
      {polygons, {5, 10}, false}, {polygons, {10, 5}, false}, {polygons, {0, 5}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shapes.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
  }
  // A polygon without vertices contains nothing, not even the origin.
  EXPECT_FALSE(CImageMapPolyShapes(GPolygon()).Contains({0, 0}));
  // A circle of no size holds its own point and nothing else.
  const CImageMapCircleShapes dot(GRect(4, 4, 4, 4));
  EXPECT_TRUE(dot.Contains({4, 4}));
  EXPECT_FALSE(dot.Contains({40, -7}));
}

TEST(ImageMapShapes, LargeCoordinatesNeitherOverflowNorWrap) {
  // The crossing's product passes 32 bits.
  const GPolygon wide({{-100000, 0}, {100000, 0}, {100000, 100000}, {-100000, 100000}});
  EXPECT_TRUE(wide.Contains({99999, 99999}));
  // The circle has centre (100000, 100000) and radius 100000, so its squared radius is 1e10. The
  // nearest corner of the first rectangle is 99000 away on both axes, giving about 1.96e10,
  // outside. The second one's is 60000 away on both, giving 7.2e9, inside.
  const GEllipse far(GRect(0, 0, 200000, 200000));
  EXPECT_FALSE(far.Intersects(GRect(199000, 199000, 199500, 199500)));
  EXPECT_TRUE(far.Intersects(GRect(160000, 160000, 160001, 160001)));
}

TEST(ImageMapShapes, TransformsRoundAndCirclesStayCircles) {
  CImageMapCircleShapes circles(GRect(0, 0, 10, 4));
  // Even the identity turns the 10 by 4 box into a true circle: the longer side wins and the
  // centre (5, 2) stays, so the box runs from 2 - 5 = -3 to 2 + 5 = 7 vertically.
  circles.Transform(AffineMatrix::Identity());
  GRect box;
  circles.GetBounds(box, 0);
  EXPECT_EQ(box, GRect(0, -3, 10, 7));

  CImageMapCircleShapes stretched(GRect(0, 0, 10, 4));
  // The scaled box would be 20 by 4; the result takes the longer side for both.
  stretched.Transform(AffineMatrix::Scale(2, 1));
  stretched.GetBounds(box, 0);
  EXPECT_EQ(box.Width(), 20);
  EXPECT_EQ(box.Height(), 20);

  CImageMapRectShapes rects(GRect(1, 2, 3, 4));
  // Here x' = -y + 0.5 and y' = x. For y of 2 and 4, x' is -1.5 and -3.5, which round away from
  // zero to -2 and -4.
  rects.Transform({0, 1, -1, 0, 0.5, 0});  // A quarter turn, then half a pixel: halves go out.
  rects.GetBounds(box, 0);
  EXPECT_EQ(box, GRect(-4, 1, -2, 3));

  CImageMapPolyShapes polygons(Square10());
  polygons.Offset({-5, 2});
  polygons.GetBounds(box, 0);
  EXPECT_EQ(box, GRect(-5, 2, 5, 12));
  CImageMapRectShapes empty;
  // The box still holds the polygon's bounds from above, so an empty result shows that GetBounds
  // also writes its output for a set with no pieces.
  empty.GetBounds(box, 0);
  EXPECT_EQ(box, GRect());
  // Comparing sets of different kinds is an error, not merely unequal, so callers must compare the
  // kind first.
  EXPECT_THROW((void)rects.IsEqual(polygons), std::bad_cast);
}

// A name that was never set, or was set to an empty string, is generated from the order number,
// padded to two digits: 3 gives 03, while 123 keeps its three. The fresh map at the top, with
// neither ID nor order set, has no name at all.
TEST(ImageMap, GeneratedNamesEqualityAndAssignment) {
  CImageMap map(GRect(0, 0, 5, 5));
  EXPECT_TRUE(map.GetName().IsEmpty());
  map.SetID(12345);
  map.SetOrder(3);
  EXPECT_EQ(map.GetName(), UnicodeString("ImageMap_03"));
  map.SetOrder(123);
  EXPECT_EQ(map.GetName(), UnicodeString("ImageMap_123"));
  map.SetName(UnicodeString("logo"));
  EXPECT_EQ(map.GetName(), UnicodeString("logo"));
  map.SetName(UnicodeString());
  EXPECT_EQ(map.GetName(), UnicodeString("ImageMap_123"));

  // ID and order match the first map, so the one-pixel taller rectangle is what makes the two
  // unequal.
  CImageMap moved(GRect(0, 0, 5, 6));
  moved.SetID(12345);
  moved.SetOrder(123);
  EXPECT_NE(map, moved);
  CImageMap circle(GEllipse(GRect(1, 1, 4, 4)));
  // Assignment replaces the kind of shape as well as its contents; a rectangle map becomes a
  // circle map.
  moved = circle;
  EXPECT_EQ(moved.GetShape(), EImageMapShape::kCircle);
  EXPECT_EQ(moved, circle);

  CRectangularImageMap layerBased(7);
  CImageMap plain;
  // Equality between a layer-based and a plain map is simply false in either direction, whereas
  // assigning a plain map to a layer-based one throws.
  EXPECT_FALSE(layerBased == plain);
  EXPECT_FALSE(plain == layerBased);
  EXPECT_THROW(layerBased = plain, std::bad_cast);
  // The first argument is the kind of shape and the second the layer. The default quality depends
  // on the kind: 2 for polygons (kind 2) and 80 for rectangles (kind 0). Kind 3 does not exist and
  // fails an assertion.
  EXPECT_FLOAT_EQ(CreateLayerBasedImageMap(2, 1)->GetQuality(), 2.0f);
  EXPECT_FLOAT_EQ(CreateLayerBasedImageMap(0, 1)->GetQuality(), 80.0f);
  EXPECT_THROW(CreateLayerBasedImageMap(3, 1), Quellmark::AssertionFailedException);
}

// --- Stored forms

std::vector<uint8_t> Bytes(auto write) {
  VMBuffer buffer;
  {
    VMBufferPort port(&buffer, true);
    SWriteStream stream(port);
    write(stream);
    stream.Flush();
  }
  std::vector<uint8_t> bytes(buffer.GetSize());
  buffer.Read(0, buffer.GetSize(), bytes.data());
  return bytes;
}

ImageResourceData DataOf(const std::vector<uint8_t>& bytes) { return ImageResourceData(bytes); }

// Writes one map as a record and reads it back. Having no bytes left over shows that the reader
// consumes exactly what the writer produced, which matters because records lie back to back in a
// list.
ImageMapRef RecordRoundTrip(const CImageMap& map) {
  const std::vector<uint8_t> bytes = Bytes([&](SWriteStream& s) { WriteImageMap(map, s); });
  StReadImageResource reader(DataOf(bytes));
  ImageMapRef read = ReadImageMap(reader.Stream());
  EXPECT_EQ(reader.Stream().BytesLeft(), 0);
  return read;
}

TEST(ImageMapForms, BothFormsKeepTheFirstPieceAndTheFields) {
  // Two pieces go in, but a record and a descriptor each have room for one, so the second is lost
  // on a round trip.
  CImageMapRectShapes two(GRect(1, 2, 3, 4));
  two.Add(GRect(5, 6, 7, 8));
  CImageMap map(two);
  map.SetID(99);
  map.SetURL(UnicodeString("https://example.test/"));
  map.SetAltTag(UnicodeString("alt"));
  map.SetVisible(false);
  for (const ImageMapRef& read :
       {RecordRoundTrip(map), ImageMapFromDescriptor(ImageMapToDescriptor(map))}) {
    EXPECT_EQ(read->GetShapeCount(), 1);
    GRect bounds;
    read->GetBounds(bounds);
    EXPECT_EQ(bounds, GRect(1, 2, 3, 4));
    EXPECT_EQ(read->GetID(), 99);
    EXPECT_EQ(read->GetURL(), UnicodeString("https://example.test/"));
    // The map had no name of its own. Its generated name must not come back as a set one, or it
    // would stop following the order number.
    EXPECT_FALSE(read->HasName());
  }
  // Only the descriptor keeps the visible flag.
  EXPECT_FALSE(ImageMapFromDescriptor(ImageMapToDescriptor(map))->IsVisible());

  // A layer of -1 stands for no layer: the descriptor leaves the key out, and reading a descriptor
  // without the key gives -1 again.
  CPolygonalImageMap polygonal(-1, 33.0f);
  polygonal.SetID(5);
  const TActionDescriptor d = ImageMapToDescriptor(polygonal);
  EXPECT_FALSE(d.HasKey("associatedLayer"));
  const ImageMapRef back = ImageMapFromDescriptor(d);
  EXPECT_EQ(back->GetAssociatedLayer(), -1);
  EXPECT_FLOAT_EQ(dynamic_cast<CLayerBasedImageMap&>(*back).GetQuality(), 33.0f);
  const ImageMapRef record = RecordRoundTrip(polygonal);
  // The read map may differ from the original only if their order numbers differ too.
  EXPECT_TRUE(*record == polygonal || record->GetOrder() != polygonal.GetOrder());

  CImageMap emptyPolygon(EImageMapShape::kPolygon);
  // A polygon map made from the kind alone comes back from its record with one piece.
  EXPECT_EQ(RecordRoundTrip(emptyPolygon)->GetShapeCount(), 1);
}

TEST(ImageMapForms, DescriptorDefaultsAndOddVertexLists) {
  TActionDescriptor d;
  d.PutInteger("imageMapID", 4);
  d.PutRect16("bounds", {1, 1, 2, 2});
  // Without an origin key the map is taken as user-based, and without a shape key the bounds are
  // enough to build it.
  EXPECT_EQ(ImageMapFromDescriptor(d)->GetOrigin(), EImageMapOrigin::kUserBased);

  TActionDescriptor polygon;
  polygon.PutInteger("imageMapID", 4);
  polygon.PutEnumerated("shape", "EImageMapShape", "polygon");
  TActionList items;
  // Vertices are stored as flat pairs. Seven numbers make (0, 0), (5, 0) and (5, 5); the unpaired
  // 9 is dropped, which leaves three vertices.
  for (int32_t value : {0, 0, 5, 0, 5, 5, 9}) items.AppendInteger(value);
  polygon.PutList("polygonVertices", items);
  const ImageMapRef map = ImageMapFromDescriptor(polygon);
  EXPECT_EQ(dynamic_cast<const CImageMapPolyShapes&>(map->GetShapes()).GetAt(0).GetCount(), 3);

  TActionDescriptor unknown;
  // An origin that is present but unknown reads as layer-based, unlike a missing one. No quality
  // is given, so the polygon default of 2 applies.
  unknown.PutEnumerated("origin", "EImageMapOrigin", "sideways");
  unknown.PutEnumerated("shape", "EImageMapShape", "polygon");
  unknown.PutInteger("imageMapID", 4);
  const ImageMapRef layerBased = ImageMapFromDescriptor(unknown);
  EXPECT_TRUE(layerBased->IsLayerBased());
  EXPECT_FLOAT_EQ(dynamic_cast<CLayerBasedImageMap&>(*layerBased).GetQuality(), 2.0f);

  TActionDescriptor noID;
  noID.PutRect16("bounds", {1, 1, 2, 2});
  // The ID is the one key here without a default.
  EXPECT_ANY_THROW(ImageMapFromDescriptor(noID));
}

TEST(ImageMapForms, BadRecordsThrowTheirOwnErrors) {
  // id, user-based, layer, then a shape that does not exist, or a polygon of a negative count
  // followed by four empty strings.
  const auto cases = {std::vector<int32_t>{1, 1, -1, 7}, std::vector<int32_t>{1, 1, -1, 2, -1},
                      std::vector<int32_t>{1, 1, -1, 2, -1, 0, 0, 0, 0}};
  for (const std::vector<int32_t>& words : cases) {
    const auto bad = Bytes([&](SWriteStream& s) {
      for (int32_t v : words) s.WriteInt32(v);
    });
    StReadImageResource reader(DataOf(bad));
    EXPECT_THROW(ReadImageMap(reader.Stream()), Quellmark::OperationFailedException)
        << words.size();
  }

  // A polygon that claims a billion vertices.
  const auto huge = Bytes([](SWriteStream& s) {
    // The count fits in an int32, but nothing follows it. The reader has to fail on the missing
    // data instead of trusting the number.
    for (int32_t v : {1, 1, -1, 2, 2000000000}) s.WriteInt32(v);
  });
  StReadImageResource hugeReader(DataOf(huge));
  EXPECT_ANY_THROW(ReadImageMap(hugeReader.Stream()));
}

// --- The list

TEST(ImageMapList, IdsOrderAndCopyOnWrite) {
  CImageMapList list;
  const int32_t first = list.AddRectangle({0, 0, 4, 4});
  // Order numbers count from 1 and follow the position in the list.
  EXPECT_EQ(list.GetMap(first)->GetOrder(), 1);
  EXPECT_EQ(list.GetMap(first)->GetName(), UnicodeString("ImageMap_01"));
  const int32_t second = list.AddCircle(GEllipse({0, 0, 4, 4}));
  EXPECT_NE(first, second);

  const CImageMapList copy = list;
  EXPECT_EQ(copy, list);
  list.AddPolygon(Square10());
  EXPECT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.GetMap(second), list.GetMap(second));

  list.Remove(first);
  // Removing the first map renumbers the second in this list from 2 to 1 while the copy still sees
  // 2. One shared object could not give both answers, so the list must detach a map before
  // renumbering it.
  EXPECT_EQ(list.GetMap(second)->GetOrder(), 1);
  EXPECT_EQ(copy.GetMap(second)->GetOrder(), 2);
  // Removing an ID that is not held does nothing, but inserting before such an ID is a broken
  // precondition and throws.
  list.Remove(12345);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_THROW(list.InsertBefore(Quellmark::MakeRef<CImageMap>(), 12345),
               Quellmark::AssertionFailedException);
}

// Compares one bulk removal with the same removals done singly, on lists with repeated IDs. An ID
// given once removes only the first map that holds it: from [A, B, A], removing A leaves [B, A],
// and removing A twice leaves [B].
TEST(ImageMapList, RemovingEachAtOnceLeavesWhatRemovingOneAfterAnotherLeaves) {
  Random random(11);
  // IDs and order numbers, in order.
  const auto contents = [](const CImageMapList& list) {
    std::vector<std::pair<int32_t, int32_t>> held;
    for (const ImageMapRef& map : list) held.emplace_back(map->GetID(), map->GetOrder());
    return held;
  };
  for (int32_t trial = 0; trial < 100; ++trial) {
    CImageMapList list;
    for (int32_t i = 0; i < 12; ++i) {
      // A map given again takes a new ID in both places, which two maps then share.
      if (i > 0 && random.Int(0, 3) == 0) {
        list.AddShared(list.GetAt(random.Int(0, list.GetCount() - 1)));
      } else {
        list.AddRectangle({0, 0, 1, 1});
      }
    }
    std::vector<int32_t> ids;
    for (int32_t k = random.Int(0, 8); k > 0; --k) {
      // The IDs may repeat, and about one in five is the made-up 12345, so duplicates and unknown
      // IDs are covered as well.
      ids.push_back(
          random.Int(0, 4) == 0 ? 12345 : list.GetAt(random.Int(0, list.GetCount() - 1))->GetID());
    }
    const CImageMapList before = list;
    // Taken before the removals, so that a renumbering leaking into the maps of the copy shows up
    // at the end of the trial.
    const auto held = contents(before);
    CImageMapList oneAfterAnother = list;
    for (const int32_t id : ids) oneAfterAnother.Remove(id);
    list.RemoveEach(ids);
    ASSERT_EQ(contents(list), contents(oneAfterAnother)) << "trial " << trial;
    EXPECT_EQ(contents(before), held);
  }
}

TEST(ImageMapList, DrawsAndNumbersAsTheBruteForceRuleUnderRandomEdits) {
  // The clock must be fixed before the first draw, since the list's generator and the model both
  // start from its ticks.
  const platform::StFixedClock clock(1'000'000'000);
  const int64_t ticks = GetTicks();
  ImageMapListModel model;
  CImageMapList list;
  // The first ID is taken from the list as it is, and the counter is worked back from it. From
  // then on the model predicts each draw before the list makes it.
  model.FollowDraw(list.AddRectangle({0, 0, 1, 1}));
  model.ids = {list.GetAt(0)->GetID()};
  Random random(7);
  std::vector<CImageMapList> copies;
  // Where the list finds a map by its ID: a map given twice holds one ID in two places.
  const auto someMap = [&](int32_t count) {
    const auto id = model.ids[random.Int(0, count - 1)];
    return static_cast<int32_t>(std::ranges::find(model.ids, id) - model.ids.begin());
  };
  for (int32_t step = 0; step < 3000; ++step) {
    const int32_t count = list.GetCount();
    const int32_t operation = random.Int(0, 19);
    // An empty list can only grow, because the other operations need a map to act on.
    if (operation < 12 || count == 0) {
      const int32_t expected = model.Draw(ticks);
      ASSERT_EQ(list.AddRectangle({0, 0, 2, 2}), expected) << "step " << step;
      model.ids.push_back(expected);
    } else if (operation < 14) {
      // The new map takes the position of the one found, which moves up by one along with those
      // behind it.
      const int32_t before = someMap(count);
      const int32_t expected = model.Draw(ticks);
      ASSERT_EQ(list.InsertBefore(Quellmark::MakeRef<CImageMap>(), model.ids[before]), expected);
      model.ids.insert(model.ids.begin() + before, expected);
    } else if (operation < 16) {
      const int32_t at = someMap(count);
      // The erased ID becomes free, but the counter does not go back for it.
      list.Remove(model.ids[at]);
      model.ids.erase(model.ids.begin() + at);
    } else if (operation < 18) {
      // A map that takes an ID the generator is about to give, which the next draw must pass over.
      const int32_t at = someMap(count);
      CImageMap taking(GRect{0, 0, 3, 3});
      taking.SetID(model.Upcoming(random.Int(0, 2)));
      // An ID already in the list would break the lookup by first position, so the step is skipped
      // before either side has changed.
      if (std::ranges::find(model.ids, taking.GetID()) != model.ids.end()) continue;
      const int32_t how = random.Int(0, 2);
      if (how == 0) {
        // Only the ID of this map matches the one in the list, so the replacement must find its
        // target by ID and not by content.
        CImageMap old;
        old.SetID(model.ids[at]);
        list.ReplaceWith(old, taking);
      } else if (how == 1) {
        // The ID changes through the map itself, with no call on the list, and the next draw must
        // still notice it.
        list.GetMap(model.ids[at])->SetID(taking.GetID());
      } else {
        // Assigned over in place, keeping its order number, with no other ID set since the list
        // last drew one: the ID that the next draw would give.
        taking.SetID(model.Upcoming(1));
        if (std::ranges::find(model.ids, taking.GetID()) != model.ids.end()) continue;
        // Assignment copies the order number too, so it is set to the target's position
        // beforehand; otherwise the check at the end of the step would fail.
        taking.SetOrder(at + 1);
        const int32_t expected = model.Draw(ticks);
        ASSERT_EQ(list.AddRectangle({0, 0, 2, 2}), expected) << "step " << step;
        model.ids.push_back(expected);
        // If the candidate for s was already held, the draw has moved on and taken this ID itself.
        // Leaving here is fine because the model has recorded the added rectangle.
        if (expected == taking.GetID()) continue;
        *list.GetMap(model.ids[at]) = taking;
      }
      model.ids[at] = taking.GetID();
    } else if (operation == 18) {
      copies.push_back(list);
    } else {
      // A map of the list given to it again takes the new ID in both places.
      const int32_t at = random.Int(0, count - 1);
      const int32_t expected = model.Draw(ticks);
      // Both places now carry the new ID, yet the check below wants order at + 1 in one and the
      // last position in the other, so they cannot be a single object.
      ASSERT_EQ(list.AddShared(list.GetAt(at)), expected);
      model.ids[at] = expected;
      model.ids.push_back(expected);
    }
    ASSERT_EQ(list.GetCount(), static_cast<int32_t>(model.ids.size()));
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      ASSERT_EQ(list.GetAt(i)->GetID(), model.ids[i]) << "step " << step << ", position " << i;
      ASSERT_EQ(list.GetAt(i)->GetOrder(), i + 1) << "step " << step << ", position " << i;
    }
  }
  // The copies kept their maps as they were when copied.
  for (const CImageMapList& copy : copies) {
    // Only order numbers are compared here, not IDs.
    for (int32_t i = 0; i < copy.GetCount(); ++i) ASSERT_EQ(copy.GetAt(i)->GetOrder(), i + 1);
  }
}

TEST(ImageMapList, ReplacingAndMoving) {
  CImageMapList list;
  const int32_t a = list.AddRectangle({0, 0, 4, 4});
  const int32_t b = list.AddRectangle({1, 1, 4, 4});
  CImageMap same = *list.GetMap(a);
  // Replacing a map with an equal one reports -1 for no change; a real replacement reports the
  // map's ID.
  EXPECT_EQ(list.ReplaceWith(same, same), -1);
  // A layer-based map in place of a plain one is a change, not an error.
  CRectangularImageMap layerBased(3);
  layerBased.SetID(a);
  EXPECT_EQ(list.ReplaceWith(same, layerBased), a);
  EXPECT_NE(list.GetLayerBasedMap(a), nullptr);

  const auto order = [&] {
    std::vector<int32_t> ids;
    for (const ImageMapRef& map : list) ids.push_back(map->GetID());
    return ids;
  };
  list.MoveAfter(a, b);
  EXPECT_EQ(order(), (std::vector{b, a}));
  // An unknown target, a map moved before itself and an unknown map to move all leave the order
  // alone.
  for (const auto& [id, target] : {std::pair{a, 777}, std::pair{a, a}, std::pair{777, a}}) {
    list.MoveBefore(id, target);
    EXPECT_EQ(order(), (std::vector{b, a}));
  }
}

TEST(ImageMapList, ArrangeMovesInReverseAndLeavesCopies) {
  CImageMapList list;
  const int32_t a = list.AddRectangle({0, 0, 1, 1});
  const int32_t x = list.AddRectangle({0, 0, 2, 2});
  const int32_t b = list.AddRectangle({0, 0, 3, 3});
  const int32_t y = list.AddRectangle({0, 0, 4, 4});
  const auto order = [](const CImageMapList& l) {
    std::vector<int32_t> ids;
    for (const ImageMapRef& map : l) ids.push_back(map->GetID());
    return ids;
  };
  const CImageMapList copy = list;
  // Back is the end of the list. From [a, x, b, y], b goes first to give [a, x, y, b], then a to
  // give [x, y, b, a], so the arranged maps end up reversed.
  list.Arrange({a, b}, EImageMapArrangement::kToBack);
  EXPECT_EQ(order(list), (std::vector{x, y, b, a}));
  EXPECT_EQ(order(copy), (std::vector{a, x, b, y}));
  EXPECT_EQ(copy.GetMap(a)->GetOrder(), 1);

  CImageMapList second = copy;
  second.MoveAfter(a, x);  // [x, a, b, y]
  second.MoveAfter(b, y);  // [x, a, y, b]
  // Front is the start. From [x, a, y, b], b goes first to give [b, x, a, y], then a to give [a,
  // b, x, y], so the same reverse walk keeps the given order here.
  second.Arrange({a, b}, EImageMapArrangement::kToFront);
  EXPECT_EQ(order(second), (std::vector{a, b, x, y}));
  EXPECT_EQ(second.GetMap(y)->GetOrder(), 4);
}

// --- The resource

TEST(ImageMapResource, RoundTripAndFallbacks) {
  CImageMapList list;
  list.AddRectangle({1, 2, 3, 4});
  list.AddShared(Quellmark::MakeRef<CPolygonalImageMap>(8, 40.0f));
  ImageResourceSet resources;
  // An older resource is planted first, to show that writing the list removes it; otherwise stale
  // data would remain beside the new form.
  resources.AddPluginResource(kMimm, DataOf(Bytes([](SWriteStream& s) { s.WriteInt32(0); })));
  WriteImageMapListResource(resources, list);
  EXPECT_FALSE(resources.HasPluginResource(kMimm, 1));
  const CImageMapList read = ReadImageMapListResource(resources);
  ASSERT_EQ(read.GetCount(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    const CImageMap& original = *list.GetAt(i);
    const CImageMap& back = *read.GetAt(i);
    EXPECT_EQ(back.GetID(), original.GetID());
    EXPECT_EQ(back.GetOrder(), i + 1);
  }
  EXPECT_EQ(*read.GetAt(0), *list.GetAt(0));
  EXPECT_EQ(read.GetAt(1)->GetAssociatedLayer(), 8);
  // No document was involved, so nothing has been fitted and the layer-based map comes back
  // without pieces.
  EXPECT_EQ(read.GetAt(1)->GetShapeCount(), 0);
}

// Records and descriptor come from separate lists so that a test can make them disagree and see
// which is used. A null descriptor ends the data after the records.
std::vector<uint8_t> MimlBytes(const CImageMapList& records, const CImageMapList* descriptor,
                               int32_t version = 3) {
  return Bytes([&](SWriteStream& s) {
    s.WriteInt32(version);
    records.WriteImageMapRecords(s);
    if (descriptor) descriptor->ImageMapListToDescriptor().Write(s);
  });
}

// A header of 0 and a count, then for each record the layer, a version of 3, the kind, a string
// and the size of an extension. The 12 bytes of the first extension are its version 1, the quality
// and one more integer.
std::vector<uint8_t> LegacyBytes() {
  return Bytes([](SWriteStream& s) {
    s.WriteInt32(0);
    s.WriteInt32(2);
    // Layer 4, a circle, with an extension of 12 bytes.
    for (int32_t v : {4, 3, 1}) s.WriteInt32(v);
    s.WriteUnicodeString(UnicodeString("u"));
    s.WriteInt32(12);
    s.WriteInt32(1);
    s.WriteFloat(55.0f);
    s.WriteInt32(-1);
    // Layer 5, a polygon, without one.
    for (int32_t v : {5, 3, 2}) s.WriteInt32(v);
    s.WriteUnicodeString(UnicodeString());
    s.WriteInt32(0);
  });
}

TEST(ImageMapResource, DescriptorWinsRecordsSufficeAndTheOlderFormFollows) {
  CImageMapList one;
  one.AddRectangle({1, 1, 2, 2});
  CImageMapList other;
  other.AddRectangle({7, 7, 9, 9});
  other.AddRectangle({3, 3, 9, 9});

  const auto read = [](const std::vector<uint8_t>& miml, const std::vector<uint8_t>* mimm) {
    ImageResourceSet resources;
    resources.AddPluginResource(kMiml, DataOf(miml));
    if (mimm) resources.AddPluginResource(kMimm, DataOf(*mimm));
    return ReadImageMapListResource(resources);
  };
  // One record against two maps in the descriptor: the count of 2 shows that the descriptor is
  // used.
  EXPECT_EQ(read(MimlBytes(one, &other), nullptr).GetCount(), 2);
  const CImageMapList recordsOnly = read(MimlBytes(one, nullptr), nullptr);
  ASSERT_EQ(recordsOnly.GetCount(), 1);
  EXPECT_EQ(*recordsOnly.GetAt(0), *one.GetAt(0));
  // A version other than 3, here 2, gives an empty list instead of an error.
  EXPECT_EQ(read(MimlBytes(one, &one, 2), nullptr).GetCount(), 0);

  const std::vector<uint8_t> legacy = LegacyBytes();
  const CImageMapList fallback = read(MimlBytes(CImageMapList(), nullptr), &legacy);
  ASSERT_EQ(fallback.GetCount(), 2);
  EXPECT_EQ(fallback.GetAt(0)->GetShape(), EImageMapShape::kCircle);
  // Older records carry a layer but no ID, so the IDs used for this lookup were assigned during
  // reading.
  EXPECT_FLOAT_EQ(fallback.GetLayerBasedMap(fallback.GetAt(0)->GetID())->GetQuality(), 55.0f);
  // A polygon with no extension gets quality 20 here, not the 2 that a newly created polygon map
  // starts with.
  EXPECT_FLOAT_EQ(fallback.GetLayerBasedMap(fallback.GetAt(1)->GetID())->GetQuality(), 20.0f);
  EXPECT_EQ(fallback.GetAt(1)->GetOrder(), 2);
}

TEST(ImageMapResource, ManyLegacyRecordsReadInOnePass) {
  constexpr int32_t kRecords = 40000;
  ImageResourceSet resources;
  resources.AddPluginResource(kMimm, DataOf(Bytes([](SWriteStream& s) {
                                s.WriteInt32(0);
                                s.WriteInt32(kRecords);
                                for (int32_t i = 0; i < kRecords; ++i) {
                                  // Layer, version 3, kind 0, an empty string and no extension: 20
                                  // bytes for a record. The layer is the record's index, so the
                                  // order can be checked after reading.
                                  for (int32_t v : {i, 3, 0, 0, 0}) s.WriteInt32(v);
                                }
                              })));
  const CImageMapList read = ReadImageMapListResource(resources);
  ASSERT_EQ(read.GetCount(), kRecords);
  std::set<int32_t> ids;
  for (int32_t i = 0; i < kRecords; ++i) {
    const CImageMap& map = *read.GetAt(i);
    ids.insert(map.GetID());
    ASSERT_EQ(map.GetOrder(), i + 1);
    ASSERT_EQ(map.GetAssociatedLayer(), i);
  }
  // Every record draws its own ID, and none may repeat or take the reserved value.
  EXPECT_EQ(ids.size(), size_t{kRecords});
  EXPECT_FALSE(ids.contains(kNoImageMapID));
}

TEST(ImageMapResource, DamagedDataThrowsWithoutAllocating) {
  CImageMapList two;
  two.AddRectangle({1, 1, 2, 2});
  two.AddCircle(GEllipse({1, 1, 5, 5}));
  const std::vector<uint8_t> whole = MimlBytes(two, &two);
  // Byte 6 falls inside the count, 30 inside the records and the last cut inside the descriptor,
  // so each part of the data is broken once.
  for (const size_t cut : {size_t{6}, size_t{30}, whole.size() - 3}) {
    const std::vector<uint8_t> truncated(whole.begin(),
                                         whole.begin() + static_cast<ptrdiff_t>(cut));
    ImageResourceSet resources;
    resources.AddPluginResource(kMiml, DataOf(truncated));
    EXPECT_ANY_THROW(ReadImageMapListResource(resources)) << cut;
  }
  // A huge count with nothing behind it.
  const auto counted = Bytes([](SWriteStream& s) {
    s.WriteInt32(3);
    s.WriteInt32(0x7FFFFFFF);
  });
  ImageResourceSet resources;
  resources.AddPluginResource(kMiml, DataOf(counted));
  EXPECT_ANY_THROW(ReadImageMapListResource(resources));

  // The words are the header, a count of one, layer 4, the record version, the kind, an empty
  // string and the extension size. Only this older resource is present, so its errors reach the
  // caller.
  const auto legacyCases = {
      std::vector<int32_t>{0, 1, 4, 2, 1, 0, 0},        // version 2
      std::vector<int32_t>{0, 1, 4, 3, 9, 0, 0},        // kind 9
      std::vector<int32_t>{0, 1, 4, 3, 0, 0, -5},       // negative extension
      std::vector<int32_t>{0, 1, 4, 3, 0, 0, 1000},     // extension past the end
      std::vector<int32_t>{0, 1, 4, 3, 0, 0, 8, 2, 0},  // extension version 2
  };
  for (const std::vector<int32_t>& words : legacyCases) {
    ImageResourceSet set;
    set.AddPluginResource(kMimm, DataOf(Bytes([&](SWriteStream& s) {
                            for (int32_t w : words) s.WriteInt32(w);
                          })));
    EXPECT_THROW(ReadImageMapListResource(set), Quellmark::OperationFailedException) << words[4];
  }
}

}  // namespace
}  // namespace gvf
