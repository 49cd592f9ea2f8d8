/*
 * Checks the queries on the visible map with one small map: the runs, areas and vertices they hand
 * out, the entries of the winding sets, and how a walk ends when its visitor fails. The fixture
 * inserts its three curves and calls kpminc before each test; afterwards it tests the map and
 * releases the winding sets. Tests pick a half-edge by a point near it and pass a geometry
 * function to Gather, which drops the frame and sorts the runs into pieces.
 */
#include "paths/planar_map/query/geometry_output.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>

#include "paths/planar_map/base/failure.h"
#include "paths/planar_map/query/visible_traversal.h"
#include "paths/planar_map/query/winding.h"
#include "tests/support/planar_map_checks.h"

namespace gvf::planar {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using Points = std::vector<GPoint>;

// A square with a square hole, and a line that crosses its right side and ends within it.
class MapQueryTest : public testing::Test {
 protected:
  struct Piece {
    PieceInfo info;
    std::vector<Points> runs;
    // Negative for a hole, whose boundary has the face on its left and so runs clockwise: -800 for
    // the square hole.
    int64_t twiceArea = 0;
  };

  MapQueryTest() { kpminc(map_); }
  ~MapQueryTest() override {
    EXPECT_TRUE(IsValid(map_));
    kpmwndfacdes(map_);
    kpmwndedgdes(map_);
  }

  // Runs `output` and gathers what it hands out, without the frame.
  template <class Output>
  std::vector<Piece> Gather(Output output) {
    std::vector<Piece> pieces;
    const auto keep = [&](Polyline points, const RunInfo& run) {
      // False skips just this boundary or chain. Holes in the frame's face have numbers of their
      // own and still arrive.
      if (run.first->arcs->curve->group == kpminfg) return false;
      if (pieces.empty() || pieces.back().info.number != run.piece.number) {
        pieces.push_back({run.piece, {}});
      }
      pieces.back().runs.emplace_back(points.begin(), points.end());
      pieces.back().twiceArea += kplare1ipl(points);
      return true;
    };
    output(RunCallbacks{keep, keep});
    return pieces;
  }

  std::vector<Points> RunsOf(Curve* curve) {
    const auto pieces =
        Gather([&](const auto& callbacks) { kpmcrvgeo(map_, curve, {}, callbacks); });
    // The default piece is passed on unchanged, so all runs have number 1 and gather in one piece;
    // with nothing visible there is none.
    return pieces.empty() ? std::vector<Points>() : pieces[0].runs;
  }

  LibraryScope library_;
  MapPtr owner_{kpmcre(0, 1)};
  PlanarMap* map_ = owner_.get();
  Curve* square_ = kpminskpl(map_, Points{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 2, 7);
  Curve* hole_ = kpminskpl(map_, Points{{20, 20}, {20, 40}, {40, 40}, {40, 20}, {20, 20}}, 3, 8);
  Curve* line_ = kpminskpl(map_, Points{{120, 60}, {80, 60}}, 0, 0);
};

TEST_F(MapQueryTest, AFaceComesWithItsOuterBoundaryFirst) {
  HalfEdge* const besideHole = kpmloc(map_, {45, 30});
  EXPECT_EQ(besideHole->arcs->curve, hole_);
  const auto pieces =
      Gather([&](const auto& callbacks) { kpmfacgeo(map_, besideHole, callbacks); });
  ASSERT_EQ(pieces.size(), 2);
  EXPECT_TRUE(!pieces[0].info.isNested && pieces[0].info.isFace && pieces[0].info.isClosed);
  // The line's end inside the square is passed there and back and adds nothing to 2 * 100 * 100.
  EXPECT_EQ(pieces[0].twiceArea, 20000);
  EXPECT_TRUE(pieces[1].info.isNested);
  EXPECT_THAT(pieces[1].runs,
              ElementsAre(Points{{20, 20}, {20, 40}, {40, 40}, {40, 20}, {20, 20}}));

  int64_t twiceArea = 0;
  kpmtvsvisfacbasfac(map_, kpmloc(map_, {30, 30}), [&](HalfEdge* face) {
    for (const HalfEdge* const edge : FaceRing(face)) twiceArea += kpmedgare(edge);
  });
  EXPECT_EQ(twiceArea, 800);
}

TEST_F(MapQueryTest, TheAreaOfAnEdgeFollowsItsInnerPoints) {
  const Points lens = {{200, 0}, {210, 1}, {220, 3}, {230, 6}, {240, 10}, {200, 0}};
  kpminskpl(map_, lens, 0, 0);
  int64_t twiceArea = 0;
  // The products along the lens are 200 + 410 + 630 + 860 - 2000 = 100. The chord from (200, 0) to
  // (240, 10) alone, there and back, would give 0.
  for (const HalfEdge* const edge : Ring(kpmloc(map_, {220, 4}), kpmedgvisf)) {
    twiceArea += kpmedgare(edge);
  }
  EXPECT_EQ(twiceArea, 100);
}

TEST_F(MapQueryTest, SortedFacesKeepTheirHolesAndPrecedeOrFollowTheChains) {
  kpmwndfaccre(map_);
  // Orders by the number of entries in the face set. The added 1 keeps a face with an empty set
  // ahead of the chains, which count as 0. The sets are read for chains too, so kpmwndfaccre must
  // come first.
  const auto deepestFacesFirst = [](const PieceKey& first, const PieceKey& second) {
    return second.isFace * (1 + second.faceSet->count) - first.isFace * (1 + first.faceSet->count);
  };
  std::vector<int64_t> faceAreas;
  std::vector<bool> chainsClosed;
  for (const Piece& piece :
       Gather([&](const auto& callbacks) { kpmfacedggeo(map_, callbacks, deepestFacesFirst); })) {
    EXPECT_TRUE(!piece.info.isFace || chainsClosed.empty());
    piece.info.isFace ? faceAreas.push_back(piece.twiceArea / 2)
                      : chainsClosed.push_back(piece.info.isClosed);
  }
  // Sets of 3, 2 and 1 entries: the inside of the hole, the square with its hole behind it, then
  // the surroundings, of which only the square as a hole is left without the frame.
  EXPECT_THAT(faceAreas, ElementsAre(400, 10000, -400, -10000));
  // Only the hole is a closed chain. The line meets the square at (100, 60), which opens the
  // square's chain and splits the line in two.
  EXPECT_THAT(chainsClosed, UnorderedElementsAre(true, false, false, false));
}

TEST_F(MapQueryTest, ACurveComesInItsOwnOrderWithoutWhatIsErased) {
  EXPECT_THAT(RunsOf(line_),
              ElementsAre(Points{{120, 60}, {100, 60}}, Points{{100, 60}, {80, 60}}));
  HalfEdge* const outerEnd = kpmloc(map_, {115, 61});
  kpmers(map_, outerEnd, true);
  EXPECT_THAT(RunsOf(line_), ElementsAre(Points{{100, 60}, {80, 60}}));

  // The square is one chain, from the line round to the line.
  kpmers(map_, kpmloc(map_, {1, 90}), true);
  EXPECT_THAT(RunsOf(square_), ElementsAre());
  kpmers(map_, outerEnd, false);
  // With the square erased nothing forks at (100, 60), so the line is one chain again and its run
  // has no point there.
  EXPECT_THAT(RunsOf(line_), ElementsAre(Points{{120, 60}, {80, 60}}));
}

TEST_F(MapQueryTest, VerticesAreTheEndsOfChainsAndOnePointOfEachLoop) {
  std::vector<std::pair<GPoint, size_t>> vertices;
  int onHole = 0;
  kpmvtxgeo(map_, [&](GPoint point, auto, std::span<HalfEdge* const> edges) {
    const Curve* const curve = edges[0]->arcs->curve;
    onHole += curve == hole_;
    if (curve == square_ || curve == line_) vertices.emplace_back(point, edges.size());
  });
  EXPECT_THAT(vertices,
              UnorderedElementsAre(std::pair(GPoint(120, 60), 1), std::pair(GPoint(80, 60), 1),
                                   std::pair(GPoint(100, 60), 4)));
  EXPECT_EQ(onHole, 1);
}

TEST_F(MapQueryTest, SetsListTheirGroupsInOrderAndCanBeFiltered) {
  // Runs out and back along the square's left side: its windings cancel in the faces, while the
  // edge set lists group 9 once.
  kpminskpl(map_, Points{{0, 10}, {0, 90}, {0, 10}}, 9, 1);
  HalfEdge* const shared = kpmloc(map_, {1, 60});
  HalfEdge* const inHole = kpmloc(map_, {30, 30});
  kpmwndedgcre(kpmwndfaccre(map_));
  const auto entriesOf = [](const WindingSet* set) {
    return std::vector(set->Entries().begin(), set->Entries().end());
  };
  EXPECT_THAT(entriesOf(shared->edgeSet),
              ElementsAre(WindingEntry{2, 7, 0}, WindingEntry{9, 1, 0}));
  EXPECT_THAT(entriesOf(inHole->faceSet),
              ElementsAre(WindingEntry{1, 0, 1}, WindingEntry{2, 7, 1}, WindingEntry{3, 8, -1}));
  EXPECT_THAT(Gather([&](const auto& callbacks) { kpmedggeo(map_, shared, callbacks); })[0].runs,
              testing::SizeIs(1));

  // The face filter drops entries whose winding is 0, here the first of each set.
  kpmwndfacflt(map_, [](WindingSet& face) {
    face.Entries()[0].winding = 0;
    return 1;
  });
  // The edge filter works the other way and drops entries whose winding is not 0. Sets with a
  // single entry stay whole, as the predicate is false for them.
  kpmwndedgflt(map_, [](WindingSet*, WindingSet*, WindingSet* edge) {
    edge->Entries()[0].winding = 1;
    return edge->count > 1;
  });
  EXPECT_THAT(entriesOf(inHole->faceSet),
              ElementsAre(WindingEntry{2, 7, 1}, WindingEntry{3, 8, -1}));
  EXPECT_THAT(entriesOf(shared->edgeSet), ElementsAre(WindingEntry{9, 1, 0}));
}

TEST_F(MapQueryTest, ATraversalEndsBeforeItPassesOnTheFirstFailure) {
  int calls = 0;
  const auto fail = [&](auto...) {
    ++calls;
    throw std::runtime_error("stop");
  };
  HalfEdge* const edge = kpmloc(map_, {45, 30});
  EXPECT_THROW(kpmtvsvtx(map_, fail), std::runtime_error);
  EXPECT_THROW(kpmtvsvisfac(map_, nullptr, fail), std::runtime_error);
  EXPECT_THROW(kpmtvsvisfac(map_, edge, fail), std::runtime_error);
  EXPECT_THROW(kpmtvsvisedg(map_, nullptr, fail), std::runtime_error);
  EXPECT_THROW(kpmtvsvisfacbasfac(map_, edge, fail), std::runtime_error);
  // One call for each of the five walks: after the first failure a walk goes on to set its marks
  // but calls the visitor no more.
  EXPECT_EQ(calls, 5);
}

// The walk over the chains within a visible face is not offered: it names itself and fails, after
// the test of its arguments, and never calls back.
TEST_F(MapQueryTest, TheWalkOverChainsWithinAFaceIsNotOffered) {
  int calls = 0;
  const auto count = [&](HalfEdge*) { ++calls; };
  const auto failureOf = [&](HalfEdge* edge) -> std::string {
    try {
      kpmtvsvisedgbasedg(map_, edge, count);
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.Code(), FailureCode::kBrokenCondition);
      return failure.what();
    }
    return "";
  };
  EXPECT_EQ(failureOf(kpmloc(map_, {45, 30})),
            R"(("kpmvis::kpmtvsvisedgbasedg: not implemented", 0))");
  EXPECT_EQ(failureOf(nullptr), R"(("kpmvis::kpmtvsvisedgbasedg", m && e && app))");
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace gvf::planar
