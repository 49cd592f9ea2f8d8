/*
 * Computes boolean combinations of filled outlines with a planar map. Combine lets a
 * CombineContext insert the operands, each under its own group, and then extract the result: faces
 * are classified by the windings of the groups, and BoundaryWriter turns the borders of the
 * selected ones into a stream. The public functions differ only in the number of operands and the
 * face test. A budget object limits the map's records through a global pointer that Combine reads
 * and charges.
 */
#include "paths/segments/segment_stream_combination.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "paths/planar_map/base/allocator.h"
#include "paths/planar_map/planar_map.h"
#include "paths/planar_map/query/geometry_output.h"
#include "paths/planar_map/query/winding.h"

namespace gvf {
namespace {

using namespace planar;

static_assert(kMaxCombinedCoordinate == KPMPNTMAXCD);

// The first operand gets this group and the second the next one; Classify subtracts it again to
// find the operand's index.
constexpr int32_t kFirstGroup = kpminfg + 1;
constexpr int32_t kLabel = 1;
constexpr int32_t kSelected = 1;

// Whether a face belongs to the result, given which operands cover it.
using FaceTest = bool (*)(bool inFirst, bool inSecond);

bool InEither(bool inFirst, bool inSecond) { return inFirst || inSecond; }
bool InBoth(bool inFirst, bool inSecond) { return inFirst && inSecond; }
bool InFirstOnly(bool inFirst, bool inSecond) { return inFirst && !inSecond; }
bool InExactlyOne(bool inFirst, bool inSecond) { return inFirst != inSecond; }

// Turns the boundaries of the selected faces into sub-paths.
class BoundaryWriter {
 public:
  explicit BoundaryWriter(FillRule fillRule) : output_(fillRule) {}

  bool WritePolyline(Polyline points, const RunInfo& run) {
    if (!StartRun(points.front(), run)) return false;
    // The first point is left out: StartRun has either just moved there or takes it that the
    // piece's previous run ended there.
    for (const GPoint point : points.subspan(1)) output_.Append(PathSegment::Line(point));
    return true;
  }

  bool WriteCubic(const Cubic& controls, const RunInfo& run) {
    if (!StartRun(controls[0], run)) return false;
    // Like the lines above, written with endCorner set; the operands' own flags are not carried
    // through the map.
    output_.Append(PathSegment::Curve(controls[1], controls[2], controls[3]));
    return true;
  }

  PathSegmentStream Finish() {
    // The last piece has no successor to close it. Call this once, as openPiece_ stays set and a
    // second call would append another close.
    CloseSubpath();
    return output_;
  }

 private:
  // Returns whether the run is to be written.
  bool StartRun(GPoint start, const RunInfo& run) {
    // Holes follow their face, and are left out with it if it borders on the frame.
    if (!run.piece.isNested) isFaceValid_ = run.faceSet->count != 0 && run.otherFaceSet->count != 0;
    // The class alone does not decide, because Classify also selects faces with an empty set.
    // Nested runs use the validity left by the last run that was not nested, so they must come
    // after their face's outer border.
    if (!isFaceValid_ || run.faceSet->faceClass != kSelected) return false;
    // Consecutive runs with one number continue the same sub-path.
    if (run.piece.number != openPiece_) {
      CloseSubpath();
      output_.Append(PathSegment::Move(start));
      openPiece_ = run.piece.number;
    }
    return true;
  }

  void CloseSubpath() {
    if (openPiece_ != 0) output_.Append(PathSegment::Close());
  }

  PathSegmentStream output_;
  // Zero means that nothing has been started, so a piece to be written must not have that number.
  int32_t openPiece_ = 0;
  bool isFaceValid_ = false;
};

// One map, with a group for each of up to two operands.
class CombineContext {
 public:
  CombineContext(int32_t flatness, int32_t cacheBytes) : map_(kpmcre(cacheBytes, flatness)) {}

  void AddOperand(const PathSegmentStream& stream) {
    // To be called at most twice per context, as fillRules_ holds two entries.
    const int32_t group = kFirstGroup + operandCount_;
    fillRules_[operandCount_++] = stream.fillRule;

    GPoint start;
    GPoint current;
    bool isOpen = false;
    const auto lineTo = [&](GPoint point) {
      kpminskpl(map_.get(), std::array{current, point}, group, kLabel);
    };
    const auto close = [&] {
      // Adds the missing last side, since only closed outlines enclose faces: after (0, 0), (4,
      // 0), (4, 4) it draws the line from (4, 4) to (0, 0). Clearing isOpen makes a repeated close
      // do nothing.
      if (std::exchange(isOpen, false) && current != start) lineTo(start);
    };
    for (const PathSegment segment : stream) {
      if (segment.kind == PathSegmentKind::kClose) {
        close();
      } else if (segment.kind == PathSegmentKind::kMove) {
        // An unclosed sub-path ends here, before `start` is overwritten with the new one's.
        close();
        start = segment.point;
        isOpen = true;
      } else if (isOpen && segment.kind == PathSegmentKind::kLine) {
        lineTo(segment.point);
      } else if (isOpen) {
        kpminsbc3(map_.get(), {current, segment.control1, segment.control2, segment.point}, group,
                  kLabel);
      }
      // After a close this is the zero point, which does no harm: segments are ignored until a
      // move sets it anew.
      current = segment.point;
    }
    // Covers a stream that ends without a close record.
    close();
  }

  PathSegmentStream Extract(FaceTest test, FillRule resultFillRule) {
    PlanarMap* const map = kpmwndfaccre(kpminc(map_.get()));
    // The sets must last until the geometry has been written, because StartRun reads them for the
    // runs it is given.
    const Cleanup releaseSets([map] { kpmwndfacdes(map); });
    // Has to come before kpmfacgeo, whose runs are filtered by these classes.
    kpmwndfacers(map, [&](const WindingSet& face) { return Classify(face, test); });

    BoundaryWriter writer(resultFillRule);
    kpmfacgeo(
        map, nullptr,
        {[&](Polyline points, const RunInfo& run) { return writer.WritePolyline(points, run); },
         [&](const Cubic& controls, const RunInfo& run) {
           return writer.WriteCubic(controls, run);
         }});
    return writer.Finish();
  }

 private:
  int32_t Classify(const WindingSet& face, FaceTest test) const {
    // The outside differs from the face just within the frame, which keeps the frame visible.
    if (face.count == 0) return kSelected;
    // An operand without an entry in the set does not cover the face.
    std::array<bool, 2> isInside = {};
    for (const WindingEntry& entry : face.Entries().subspan(1)) {
      const int32_t operand = entry.group - kFirstGroup;
      // Under the non-zero rule the mere presence of an entry counts, so the set must not list a
      // winding of 0. Under even-odd a winding of 2 is outside, while 1 and -1 are inside.
      isInside[operand] = fillRules_[operand] != FillRule::kEvenOdd || entry.winding % 2 != 0;
    }
    return test(isInside[0], isInside[1]) ? kSelected : 0;
  }

  MapPtr map_;
  std::array<FillRule, 2> fillRules_ = {};
  int32_t operandCount_ = 0;
};

// Points into the innermost living StCombinationBudget, or is null when there is none. It is
// shared by the whole process without locking, so budgets and combinations belong on one thread.
int64_t* budgetInForce = nullptr;

// The operand list copies the streams, but the copies share their buffers, so no records are
// duplicated.
PathSegmentStream Combine(std::initializer_list<PathSegmentStream> operands, FaceTest test,
                          FillRule resultFillRule, int32_t flatness, int32_t cacheBytes) {
  try {
    const LibraryScope library;
    // The budget may be 0 from the start or used up by earlier calls; the limit handed on is then
    // 1.
    if (budgetInForce) alloc1smax = std::max<int64_t>(*budgetInForce, 1);
    // Runs on failure too, so an abandoned combination is still charged. Being declared between
    // the two, it acts after the context is destroyed and before the library scope ends.
    const Cleanup charge([] {
      if (budgetInForce) *budgetInForce -= alloc1s;
    });
    CombineContext context(flatness, cacheBytes);
    for (const PathSegmentStream& operand : operands) context.AddOperand(operand);
    return context.Extract(test, resultFillRule);
  } catch (const Failure&) {
    // Callers get an exception type that does not depend on the planar map. Exceptions other than
    // Failure pass through unchanged.
    throw zml::zml_exception();
  }
}

}  // namespace

// Registers the address of a member, so the object must stay where it is. While a nested budget is
// in force, the outer one is not charged.
StCombinationBudget::StCombinationBudget(int64_t records)
    : recordsLeft_(records), previous_(std::exchange(budgetInForce, &recordsLeft_)) {}

// Budgets must end in the reverse order of their creation, or the pointer would lead to one that
// is gone.
StCombinationBudget::~StCombinationBudget() { budgetInForce = previous_; }

PathSegmentStream SimplifySegmentStream(const PathSegmentStream& stream, FillRule resultFillRule,
                                        int32_t flatness, int32_t cacheBytes) {
  // With a single operand inSecond stays false, so InEither selects just what that operand covers.
  return Combine({stream}, InEither, resultFillRule, flatness, cacheBytes);
}

PathSegmentStream UnionSegmentStreams(const PathSegmentStream& first,
                                      const PathSegmentStream& second, FillRule resultFillRule,
                                      int32_t flatness, int32_t cacheBytes) {
  return Combine({first, second}, InEither, resultFillRule, flatness, cacheBytes);
}

PathSegmentStream IntersectSegmentStreams(const PathSegmentStream& first,
                                          const PathSegmentStream& second, FillRule resultFillRule,
                                          int32_t flatness, int32_t cacheBytes) {
  return Combine({first, second}, InBoth, resultFillRule, flatness, cacheBytes);
}

PathSegmentStream SubtractSegmentStreams(const PathSegmentStream& first,
                                         const PathSegmentStream& second, FillRule resultFillRule,
                                         int32_t flatness, int32_t cacheBytes) {
  // The order of the operands matters here: the second is cut out of the first.
  return Combine({first, second}, InFirstOnly, resultFillRule, flatness, cacheBytes);
}

PathSegmentStream ExcludeSegmentStreams(const PathSegmentStream& first,
                                        const PathSegmentStream& second, FillRule resultFillRule,
                                        int32_t flatness, int32_t cacheBytes) {
  // Squares of side 4 at (0, 0) and (2, 2) overlap in 4 units of area, which both lose: 16 + 16 -
  // 2 * 4 = 24 remain.
  return Combine({first, second}, InExactlyOne, resultFillRule, flatness, cacheBytes);
}

}  // namespace gvf
