#pragma once

#include <cstdint>
#include <exception>

#include "paths/segments/path_segment_stream.h"

// Exact boolean operations on outlines.
//
// Each operand covers area by its own fill rule; its open sub-paths count as closed by a straight
// line, and records outside a sub-path are ignored. The result is a run of closed sub-paths that do
// not overlap, so that `resultFillRule` only labels it. Pieces of curves come back as curves.
//
// Coordinates must lie within kMaxCombinedCoordinate of zero. Curves are intersected as polylines
// that stay within `flatness` (1 to kMaxCombinedCoordinate) of them, and of which about
// `cacheBytes` are kept at a time. Calls must not nest or run side by side.
namespace gvf {

inline constexpr int32_t kMaxCombinedCoordinate = 536870909;

namespace zml {

// A combination has failed: an argument was out of range, or memory or the budget ran out.
class zml_exception : public std::exception {};

}  // namespace zml

// Outlines of n segments can cross n * n times, so a small file can ask for any amount of time and
// memory. While one of these lives, all combinations share so much work, counted in the records
// that they allocate; those that would need more fail.
class StCombinationBudget {
 public:
  explicit StCombinationBudget(int64_t records);
  ~StCombinationBudget();
  StCombinationBudget(const StCombinationBudget&) = delete;
  StCombinationBudget& operator=(const StCombinationBudget&) = delete;

 private:
  int64_t recordsLeft_;
  int64_t* previous_;
};

// The area of one outline, without its self-overlaps.
PathSegmentStream SimplifySegmentStream(const PathSegmentStream& stream, FillRule resultFillRule,
                                        int32_t flatness, int32_t cacheBytes);

PathSegmentStream UnionSegmentStreams(const PathSegmentStream& first,
                                      const PathSegmentStream& second, FillRule resultFillRule,
                                      int32_t flatness, int32_t cacheBytes);

PathSegmentStream IntersectSegmentStreams(const PathSegmentStream& first,
                                          const PathSegmentStream& second, FillRule resultFillRule,
                                          int32_t flatness, int32_t cacheBytes);

// What is inside the first and not inside the second.
PathSegmentStream SubtractSegmentStreams(const PathSegmentStream& first,
                                         const PathSegmentStream& second, FillRule resultFillRule,
                                         int32_t flatness, int32_t cacheBytes);

// What is inside exactly one of them.
PathSegmentStream ExcludeSegmentStreams(const PathSegmentStream& first,
                                        const PathSegmentStream& second, FillRule resultFillRule,
                                        int32_t flatness, int32_t cacheBytes);

}  // namespace gvf
