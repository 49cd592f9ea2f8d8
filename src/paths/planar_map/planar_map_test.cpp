/*
 * Checks the planar map against answers reached by another route. Scene makes random curves from a
 * seed, VisibleRuns puts a map's output into a comparable form, and the tests compare windings
 * with a direct count, incremental with ranked builds, and edited maps with freshly built ones.
 * Further tests make allocations fail, stop the work through the progress hook and break
 * preconditions. The fixture starts the library for each test and finally checks that no system
 * block is left.
 */
#include "paths/planar_map/planar_map.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "paths/planar_map/query/geometry_output.h"
#include "paths/planar_map/query/visible_traversal.h"
#include "paths/planar_map/query/winding.h"
#include "tests/support/planar_map_checks.h"
#include "tests/support/random.h"

namespace gvf::planar {
namespace {

using testing::HasSubstr;
using Points = std::vector<GPoint>;

// Each round uses its number as the seed, so a reported seed rebuilds the failing scene.
constexpr int kRounds = 120;

// Curves on a lattice so small that they share points, edges and x coordinates all the time.
struct Scene {
  Scene(uint64_t seed, bool isClosed, bool hasCubics) {
    Random random(seed);
    reach = random.Int(1, 6);
    // KPMPNTMAXCD / reach rounds down, so reach * scale never exceeds KPMPNTMAXCD.
    scale = random.Pick(std::array{1, 2, 7, 1000, KPMPNTMAXCD / reach});
    // A scale of 1000 gives 33; one of 7 gives 0, which is raised to 1, the least that kpmcre
    // accepts.
    flatness = std::max(1, scale / 30);
    for (int count = random.Int(1, 7); count > 0; --count) {
      const bool isCubic = hasCubics && random.Bool();
      // Four is missing from the polyline sizes because Insert would take four open points for a
      // cubic.
      Points points(isCubic ? 4 : random.Pick(std::array{2, 3, 5, 6, 8}));
      for (GPoint& point : points) {
        point = {random.Int(-reach, reach) * scale, random.Int(-reach, reach) * scale};
      }
      if (!isCubic && random.OneIn(3)) points = Staircase(random, points[0]);
      if (!curves.empty() && random.OneIn(3)) points[0] = curves.back().back();
      if (isClosed) points.push_back(points[0]);
      curves.push_back(points);
      // The same points backwards. Having the next index, the copy falls into another group than
      // the original.
      if (random.OneIn(8)) curves.emplace_back(points.rbegin(), points.rend());
    }
  }

  // Long monotone pieces, which weave in and out of the construction curves.
  Points Staircase(Random& random, GPoint point) const {
    // Each step is either the diagonal `heading` or its vertical or horizontal part, so neither
    // coordinate ever turns back.
    const GPoint heading = {random.Bool() ? scale : -scale, random.Bool() ? scale : -scale};
    const GPoint straight = random.Bool() ? GPoint(0, heading.y) : GPoint(heading.x, 0);
    Points points = {point};
    while (points.size() < 7) {
      point += random.Bool() ? heading : straight;
      // At the border a step is cut short or vanishes: with reach and scale 1, a step of (1, 1)
      // from (1, 0) ends at (1, 1), and the next one repeats that point.
      point = {std::clamp(point.x, -reach * scale, reach * scale),
               std::clamp(point.y, -reach * scale, reach * scale)};
      points.push_back(point);
    }
    return points;
  }

  // Curves 0, 3 and 6 share group 2, so the windings of several curves add up within a group.
  static int32_t GroupOf(size_t index) { return 2 + index % 3; }

  // Four points that are not closed stand for a cubic.
  Curve* Insert(PlanarMap* map, size_t index) const {
    const Points& points = curves[index];
    if (points.size() != 4 || points[0] == points[3]) {
      return kpminskpl(map, points, GroupOf(index), 0);
    }
    return kpminsbc3(map, {points[0], points[1], points[2], points[3]}, GroupOf(index), 0);
  }

  MapPtr Build() const {
    MapPtr map(kpmcre(0, flatness));
    for (size_t index = 0; index < curves.size(); ++index) Insert(map.get(), index);
    kpminc(map.get());
    return map;
  }

  int32_t reach;
  int32_t scale;
  int32_t flatness;
  std::vector<Points> curves;
};

// All visible runs, in a form that does not depend on their order or direction.
std::multiset<std::vector<std::pair<int32_t, int32_t>>> VisibleRuns(PlanarMap* map) {
  std::multiset<std::vector<std::pair<int32_t, int32_t>>> runs;
  const auto keep = [&](const auto& points, const RunInfo&) {
    std::vector<std::pair<int32_t, int32_t>> run;
    for (const GPoint point : points) run.emplace_back(point.x, point.y);
    // The lesser of the run and its reverse stands for both: (0, 0), (5, 0) and (5, 0), (0, 0) are
    // both kept as the first.
    runs.insert(std::min(run, decltype(run)(run.rbegin(), run.rend())));
    return true;
  };
  // The handles of a cubic may differ by a rounding with the way in which its ends were found.
  kpmedggeo(map, nullptr, {keep, [&](const Cubic& controls, const RunInfo& run) {
                             return keep(std::array{controls[0], controls[3]}, run);
                           }});
  return runs;
}

class PlanarMapTest : public testing::Test {
 protected:
  // The library is ended here by hand, since its memory has to be returned before the count can be
  // zero, and library_ is destroyed only later. The maps of a test are local to it and are gone by
  // now.
  void TearDown() override {
    kpmfin();
    purge1();
    EXPECT_EQ(SystemBlockCounter::live, 0);
  }

  // Declared before library_, so that it is counting when the library starts and until it has
  // ended.
  SystemBlockCounter blocks_;
  LibraryScope library_;
};

TEST_F(PlanarMapTest, WindingNumbersAgreeWithRayCasting) {
  for (int seed = 0; seed < kRounds; ++seed) {
    const Scene scene(seed, true, false);
    const MapPtr map = scene.Build();
    ASSERT_TRUE(IsValid(map.get())) << "seed " << seed;
    kpmwndfaccre(map.get());
    const Cleanup releaseSets([&] { kpmwndfacdes(map.get()); });

    Random random(seed);
    for (int sample = 0; sample < 60; ++sample) {
      const int32_t limit = scene.reach * scene.scale;
      const GPoint point = {random.Int(-limit, limit), random.Int(-limit, limit)};
      // The frame winds once round each point inside it.
      std::map<int32_t, int32_t> expected = {{kpminfg, 1}};
      bool isOnCurve = false;
      for (size_t index = 0; index < scene.curves.size(); ++index) {
        expected[Scene::GroupOf(index)] += WindingNumber(scene.curves[index], point);
        for (Polyline rest = scene.curves[index]; rest.size() > 1; rest = rest.subspan(1)) {
          // A point on a segment is collinear with it and inside its box. Such a point belongs to
          // no single face, so its sample is not compared.
          isOnCurve |= kplorient(rest[0], rest[1], rest[0], point) == 0 &&
                       kplboxin(kplboxpnt2(rest[0], rest[1]), point);
        }
      }
      // Face sets hold no zero windings, so groups that cancel out, such as +1 and -1, must go
      // from the expected ones too.
      std::erase_if(expected, [](const auto& entry) { return entry.second == 0; });

      std::map<int32_t, int32_t> found;
      for (const WindingEntry& entry : kpmloc(map.get(), point)->faceSet->Entries()) {
        found[entry.group] = entry.winding;
      }
      ASSERT_TRUE(isOnCurve || found == expected) << "seed " << seed << ", sample " << sample;
    }
    ASSERT_TRUE(IsValid(map.get())) << "seed " << seed;
  }
}

TEST_F(PlanarMapTest, IncrementalInsertionAgreesWithTheRankedBuildAndDeletionUndoesIt) {
  for (int seed = 0; seed < kRounds; ++seed) {
    SCOPED_TRACE(seed);
    const Scene scene(seed, false, true);
    // Switched over while still empty, so each insertion below is traced at once.
    const MapPtr map(kpminc(kpmcre(0, scene.flatness)));
    std::vector<std::pair<Curve*, decltype(VisibleRuns(nullptr))>> history;
    for (size_t index = 0; index < scene.curves.size(); ++index) {
      // Recorded before the insertion, as what its deletion has to bring back.
      auto before = VisibleRuns(map.get());
      history.emplace_back(scene.Insert(map.get(), index), std::move(before));
      ASSERT_TRUE(IsValid(map.get()));
    }
    ASSERT_EQ(VisibleRuns(map.get()), VisibleRuns(scene.Build().get()));

    // Newest first: after the third of three curves is deleted, the map must look as it did with
    // two.
    for (; !history.empty(); history.pop_back()) {
      kpmdelcrv(map.get(), history.back().first);
      ASSERT_TRUE(IsValid(map.get()));
      ASSERT_EQ(VisibleRuns(map.get()), history.back().second);
    }
  }
}

TEST_F(PlanarMapTest, AnyMixOfInsertionErasureAndDeletionLeavesTheMapOfTheSurvivors) {
  for (int seed = 0; seed < kRounds; ++seed) {
    SCOPED_TRACE(seed);
    Random random(seed);
    const Scene scene(seed, false, true);
    const MapPtr map(kpmcre(0, scene.flatness));
    std::vector<std::pair<Curve*, size_t>> present;
    for (size_t index = 0; index < scene.curves.size(); ++index) {
      present.emplace_back(scene.Insert(map.get(), index), index);
    }
    kpminc(map.get());

    for (int step = 0; step < 12; ++step) {
      if (!present.empty() && random.Bool()) {
        const auto victim = present.begin() + random.Int(0, present.size() - 1);
        kpmdelcrv(map.get(), victim->first);
        present.erase(victim);
      } else {
        const size_t index = random.Int(0, scene.curves.size() - 1);
        present.emplace_back(scene.Insert(map.get(), index), index);
      }
      HalfEdge* const nearest = kpmloc(map.get(), {random.Int(-1, 1) * scene.scale, 0});
      if (nearest->arcs->curve->group != kpminfg) kpmers(map.get(), nearest, true);
      ASSERT_TRUE(IsValid(map.get())) << "step " << step;
    }
    // The fresh map has nothing erased, so the erasures are undone before the two are compared.
    kpmwndedgers(map.get(), [](auto...) { return true; });

    const MapPtr fresh(kpmcre(0, scene.flatness));
    for (const auto& [curve, index] : present) scene.Insert(fresh.get(), index);
    ASSERT_EQ(VisibleRuns(map.get()), VisibleRuns(kpminc(fresh.get())));
  }
}

TEST_F(PlanarMapTest, DeletingEveryCurveLeavesTheBareFrame) {
  const MapPtr map(kpmcre(0, 1));
  const std::array curves = {
      kpminskpl(map.get(), Points{{0, 0}, {90, 90}, {90, 0}, {0, 90}, {0, 90}, {0, 0}}, 2, 0),
      kpminskpl(map.get(), Points{{-10, 20}, {120, 31}}, 0, 0)};
  kpminc(map.get());
  EXPECT_EQ(kpmncrv(map.get()), 2);
  // Counts segments: the bow has four, as its repeated point (0, 90) adds none, and the line has
  // one.
  EXPECT_EQ(kpmnpnt(map.get()), 5);
  for (Curve* const curve : curves) kpmdelcrv(map.get(), curve);
  // Four sides of the frame with two half-edges each.
  EXPECT_EQ(MapValidator(map.get()).HalfEdgeCount(), 8);
  EXPECT_EQ(kpmncrv(map.get()), 0);
  EXPECT_EQ(kpmnpnt(map.get()), 0);
}

TEST_F(PlanarMapTest, PurgedFlatteningsComeBackTheSame) {
  const auto build = [](int32_t cacheBytes) {
    // Seeded anew in each build, so both get the same cubics.
    Random random(3);
    const MapPtr map(kpmcre(cacheBytes, 1));
    for (int count = 0; count < 14; ++count) {
      Cubic controls;
      for (GPoint& point : controls) point = random.PointIn({0, 0, 200000, 200000});
      kpminsbc3(map.get(), controls, 2, 0);
    }
    const int64_t allocationsBefore = alloc1s;
    kpminc(map.get());
    return std::pair(VisibleRuns(map.get()), alloc1s - allocationsBefore);
  };
  const auto [roomyRuns, roomyAllocations] = build(1 << 20);
  const auto [tightRuns, tightAllocations] = build(0);
  EXPECT_EQ(tightRuns, roomyRuns);
  // Without extra allocations nothing would have been purged, and the equal runs would show
  // nothing.
  EXPECT_GT(tightAllocations, roomyAllocations);
}

TEST_F(PlanarMapTest, EachAllocationMayFailWithoutACrashOrALeak) {
  const Points bow = {{0, 0}, {60, 60}, {60, 0}, {0, 60}, {0, 0}};
  const auto work = [&] {
    const MapPtr map(kpmcre(0, 2));
    Curve* const first = kpminskpl(map.get(), bow, 2, 0);
    kpminsbc3(map.get(), {{{-9, 9}, {40, 90}, {41, -30}, {80, 20}}}, 3, 0);
    // A single point, which gets no arcs.
    kpminskpl(map.get(), Points{{5, 1}, {5, 1}}, 3, 0);
    kpminc(map.get());
    kpminskpl(map.get(), Points{{10, 10}, {50, 50}, {50, 70}, {-20, 30}}, 4, 0);
    {
      kpmwndfaccre(map.get());
      const Cleanup releaseFaces([&] { kpmwndfacdes(map.get()); });
      kpmwndedgcre(map.get());
      // The end of the block releases the sets, edges first, before the map is changed again.
      const Cleanup releaseEdges([&] { kpmwndedgdes(map.get()); });
      const auto accept = [](const auto&, const RunInfo&) { return true; };
      kpmfacedggeo(map.get(), {accept, accept}, [](auto&, auto&) { return 0; });
    }
    kpmdelcrv(map.get(), first);
  };

  int64_t limit = 0;
  for (bool hasFailed = true; hasFailed;) {
    {
      const LibraryScope library;
      // One more allocation is allowed in each round until the work gets through.
      alloc1smax = ++limit;
      const std::string failure = FailureOf(work);
      hasFailed = !failure.empty();
      ASSERT_TRUE(!hasFailed || failure.ends_with("alloc1s < alloc1smax)")) << failure;
    }
    ASSERT_EQ(SystemBlockCounter::live, 0) << "limit " << limit;
  }
  // Shows that the limit took effect, and that many different allocations were made to fail.
  EXPECT_GT(limit, 300);
}

TEST_F(PlanarMapTest, TheProgressHookCanStopTheWorkAtAnyStep) {
  const Scene scene(4, true, false);
  const auto countDown = [](void* stepsLeft) {
    // With 0 steps the very first call throws; each round allows seven more.
    if (--*static_cast<int*>(stepsLeft) < 0) throw std::runtime_error("stop");
    return 0;
  };
  for (int steps = 0;; steps += 7) {
    int stepsLeft = steps;
    const MapPtr map(kpmcre(0, 1, {countDown, &stepsLeft}));
    for (size_t index = 0; index < scene.curves.size(); ++index) scene.Insert(map.get(), index);
    try {
      kpminc(map.get());
      kpmwndfacdes(kpmwndfaccre(map.get()));
      kpmtvsvisfac(map.get(), kpmedgfv(kpmstaedg(map.get())), [](HalfEdge*, bool) {});
      // At least the rounds with 0, 7 and 14 steps must have been stopped.
      ASSERT_GT(steps, 20);
      break;
    } catch (const std::runtime_error&) {
      // A map stopped inside kpminc is still in ranked mode and may be half traced; once it is
      // incremental, it must be consistent.
      ASSERT_TRUE(kpmmod(map.get()) == MapMode::kRanked || IsValid(map.get())) << steps;
    }
  }
}

TEST_F(PlanarMapTest, RefusesWhatBreaksItsConditions) {
  const Points line = {{0, 0}, {1, 1}};
  const GPoint low(KPMPNTMINCD, KPMPNTMINCD);
  const GPoint high(KPMPNTMAXCD, KPMPNTMAXCD);
  EXPECT_EQ(FailureOf([] { kpmcre(0, 0); }),
            R"(("kpmcre", cch >= 0 && 1 <= flt && flt <= KPMPNTMAXCD))");
  EXPECT_THAT(FailureOf([] { kpmcre(-1, 1); }), HasSubstr("cch >= 0"));

  const MapPtr owner(kpmcre(0, 1));
  PlanarMap* const map = owner.get();
  EXPECT_THAT(FailureOf([&] { kpminskpl(map, line, kpminfg, 0); }), HasSubstr("g > kpminfg"));
  EXPECT_THAT(FailureOf([&] { kpminsbc3(map, {}, kpminfg, 0); }), HasSubstr("g > kpminfg"));
  EXPECT_THAT(FailureOf([&] { kpminskpl(map, Points(1), 2, 0); }), HasSubstr("0 < n"));
  EXPECT_THAT(FailureOf([&] {
                kpminskpl(map, Points{low, high + line[1]}, 2, 0);
              }),
              HasSubstr("kpmcrvbnd"));
  // All four points are in range, but the cubic swings between opposite corners.
  EXPECT_THAT(FailureOf([&] {
                kpminsbc3(map, {low, high, low, high}, 2, 0);
              }),
              HasSubstr("KPLMAX"));
  EXPECT_THAT(FailureOf([&] { kpmloc(map, {}); }), HasSubstr("kpmincmod"));
  kpminc(map);
  EXPECT_THAT(FailureOf([&] { kpminc(map); }), HasSubstr("m->mod == kpmranmod"));
  EXPECT_THAT(FailureOf([&] { kpmloc(map, high + line[1]); }), HasSubstr("KPMPNTMAXCD"));
  EXPECT_THAT(FailureOf([&] { kpmcrvdes(kpminskpl(map, line, 0, 0)); }), HasSubstr("c->a == 0"));
  EXPECT_EQ(kpmncrv(map), 1);
}

}  // namespace
}  // namespace gvf::planar
