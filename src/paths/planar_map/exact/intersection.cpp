/*
 * Finds where two monotone pieces of polylines meet. kplint halves the pieces until they are apart
 * or single segments remain, kplsegint solves a pair of segments exactly, and kplintpvlmrg merges
 * each result into the list. The list stays sorted along the first polyline, names a meeting point
 * once, and holds a common stretch as two entries, the second marked endsOverlap. The merge relies
 * on that order, so entries must not be added past it.
 */
#include "paths/planar_map/exact/intersection.h"

#include <algorithm>
#include <cstdlib>

namespace gvf::planar {
namespace {

PolylineValue OnFirstSegment(const MonotonePiece& piece, int64_t numerator, int64_t denominator) {
  // A segment of no length has denominator 0; its position becomes 0/1.
  return {numerator, std::max<int64_t>(denominator, 1), static_cast<uint16_t>(piece.first)};
}

// Both segments lie on one line.
int32_t IntersectCollinear(const MonotonePiece& first, const MonotonePiece& second,
                           std::array<Intersection, 2>& entries) {
  const GPoint* const a = first.points;
  const GPoint* const b = second.points;
  if (kplchdsep(a[0], a[1], b[0], b[1])) return 0;

  // Offsets along one axis, from the start of the first segment toward its end.
  const auto axis = a[0].x != a[1].x || b[0].x != b[1].x ? &GPoint::x : &GPoint::y;
  const int64_t sense = a[1].*axis < a[0].*axis ? -1 : 1;
  const auto offset = [&](GPoint point) { return sense * (point.*axis - a[0].*axis); };
  const int64_t firstEnd = offset(a[1]);
  const int64_t secondStart = offset(b[0]);
  const int64_t secondEnd = offset(b[1]);
  const auto entryAt = [&](int64_t at) {
    return Intersection{
        OnFirstSegment(first, at, firstEnd),
        OnFirstSegment(second, std::abs(at - secondStart), std::abs(secondEnd - secondStart))};
  };

  // If the first runs in x from 10 to 0 and the second from 4 to 14, the offsets are 10 for the
  // first end, 6 and -4 for the second. The stretch goes from 0 to 6: 0/10 and 6/10 at x = 10,
  // then 6/10 and 0/10 at x = 4.
  const int64_t from = std::max<int64_t>(0, std::min(secondStart, secondEnd));
  const int64_t to = std::min(firstEnd, std::max(secondStart, secondEnd));
  entries[0] = entryAt(from);
  // Segments that only touch end to end give an ordinary entry, not a stretch.
  if (from == to) return 1;
  entries[1] = entryAt(to);
  entries[1].onFirst.endsOverlap = entries[1].onSecond.endsOverlap = true;
  return 2;
}

// Looks at the end points alone, which is why the pieces must be monotone: a run that turned back
// could reach beyond them.
bool AreApart(const MonotonePiece& first, const MonotonePiece& second) {
  return kplchdsep(first.points[0], first.At(first.last), second.points[0], second.At(second.last));
}

// Leaves the second half in `piece`.
MonotonePiece SplitOffFirstHalf(MonotonePiece& piece) {
  // Needs at least two segments, or the first half would be empty. The halves share the middle
  // point, so a meeting there can be found twice; the merge drops the repeat.
  const int32_t middle = piece.first + piece.SegmentCount() / 2;
  const MonotonePiece half = piece.Part(piece.first, middle);
  piece = piece.Part(middle, piece.last);
  return half;
}

// True if the place just before `index` lies inside a common stretch, since the next entry closes
// one.
bool EndsOverlap(const IntersectionList& list, int32_t index) {
  return index < list.length && list.data[index].onFirst.endsOverlap;
}

}  // namespace

// Adds to whatever `list` already holds and returns its whole length.
int32_t kplint(MonotonePiece first, MonotonePiece second, IntersectionList& list) {
  while (!AreApart(first, second)) {
    if (first.SegmentCount() > 1 && second.SegmentCount() > 1) {
      const MonotonePiece firstHalf = SplitOffFirstHalf(first);
      // Only the copy is split, because the rest of `first` still has to meet all of `second` in
      // the next round.
      MonotonePiece secondRest = second;
      kplint(firstHalf, SplitOffFirstHalf(secondRest), list);
      kplint(firstHalf, secondRest, list);
    } else if (first.SegmentCount() > 1) {
      kplint(SplitOffFirstHalf(first), second, list);
    } else if (second.SegmentCount() > 1) {
      kplint(first, SplitOffFirstHalf(second), list);
    } else {
      std::array<Intersection, 2> entries;
      const int32_t count = kplsegint(first, second, entries);
      if (count > 0) kplintpvlmrg(list, std::span(entries).first(count));
      break;
    }
  }
  return list.length;
}

int32_t kplsegint(const MonotonePiece& first, const MonotonePiece& second,
                  std::array<Intersection, 2>& entries) {
  const GPoint* const a = first.points;
  const GPoint* const b = second.points;
  const int64_t cross = kplorient(a[0], a[1], b[0], b[1]);
  const int sense = cross < 0 ? -1 : 1;
  const int64_t denominator = sense * cross;
  // Both numerators take the sign that made the denominator positive. For (0, 0) to (4, 0) and (1,
  // -1) to (1, 3) the denominator is 16 and both numerators are 4: the segments cross a quarter of
  // the way along each.
  const int64_t alongFirst = sense * kplorient(a[0], b[0], b[0], b[1]);
  const int64_t alongSecond = sense * kplorient(a[0], a[1], b[0], a[0]);
  // Compares before any division. Parallel segments have denominator 0 and pass only if both
  // numerators are 0 too.
  if (std::min(alongFirst, alongSecond) < 0 || std::max(alongFirst, alongSecond) > denominator) {
    return 0;
  }
  if (cross == 0) return IntersectCollinear(first, second, entries);

  entries[0] = {OnFirstSegment(first, alongFirst, denominator),
                OnFirstSegment(second, alongSecond, denominator)};
  // Stays 0 when the meeting point is the very start of the other segment.
  entries[0].onFirst.side = static_cast<int8_t>(-sense * Compare(alongSecond, 0));
  entries[0].onSecond.side = static_cast<int8_t>(sense * Compare(alongFirst, 0));
  return 1;
}

int32_t kplintpvlins(IntersectionList& list, std::span<const Intersection> entries, int32_t index) {
  const int32_t oldLength = list.length;
  KPM_REQUIRE(0 <= index && index <= oldLength, "kplint::kplintpvlins",
              "a && an >= 0 && *an1 >= an && b && bn >= 0 && bn1 >= 0 && bn1 <= an");
  vtrlenset(&list, oldLength + static_cast<int32_t>(entries.size()));
  // The tail overlaps its new place and so is moved from the back. `entries` must not point into
  // the list, whose contents shift here.
  std::copy_backward(list.data + index, list.data + oldLength, list.data + list.length);
  std::copy(entries.begin(), entries.end(), list.data + index);
  return list.length;
}

int32_t kplintpvldel(IntersectionList& list, int32_t count, int32_t index) {
  KPM_REQUIRE(count >= 0 && index >= 0 && count + index <= list.length, "kplint::kplintpvldel",
              "a && an >= 0 && bn >= 0 && bn1 >= 0 && bn + bn1 <= an");
  std::copy(list.data + index + count, list.data + list.length, list.data + index);
  return list.length -= count;
}

// Binary search, so the list must be sorted. Gives the last entry strictly before `position`, or
// -1.
int32_t kplintpvlpre1(const IntersectionList& list, const PolylineValue& position) {
  const Intersection* const notBefore = std::partition_point(
      list.data, list.data + list.length,
      [&](const Intersection& entry) { return kplpvlcmp(entry.onFirst, position) < 0; });
  return static_cast<int32_t>(notBefore - list.data) - 1;
}

// Skips entries equal to `position` as well, and trusts that those before `index` need no look.
int32_t kplintpvlsuc(const IntersectionList& list, const PolylineValue& position, int32_t index) {
  KPM_REQUIRE(0 <= index && index <= list.length, "kplint::kplintpvlsuc",
              "a && an >= 0 && b && bn1 >= 0 && bn1 <= an");
  while (index < list.length && kplpvlcmp(list.data[index].onFirst, position) <= 0) ++index;
  return index;
}

// Entries from coveredFrom up to coveredTo lie within the new ones, ends included, and are
// replaced. With a stretch from 2 to 5 in the list, adding 5 to 8 drops the old end and the new
// start, which leaves 2 to 8.
int32_t kplintpvlmrg(IntersectionList& list, std::span<const Intersection> entries) {
  KPM_REQUIRE(entries.size() == 1 || entries.size() == 2, "kplint::kplintpvlmrg",
              "a && an >= 0 && *an1 >= an && b && bn >= 1 && bn <= 2");
  const int32_t coveredFrom = kplintpvlpre1(list, entries.front().onFirst) + 1;
  const int32_t coveredTo = kplintpvlsuc(list, entries.back().onFirst, coveredFrom);
  const bool startsInOverlap = EndsOverlap(list, coveredFrom);

  if (entries.size() == 1) {
    // A single point adds nothing inside a known stretch or on an equal entry.
    const bool isKnown = startsInOverlap || coveredTo > coveredFrom;
    return isKnown ? list.length : kplintpvlins(list, entries, coveredFrom);
  }
  if (EndsOverlap(list, coveredTo)) entries = entries.first(1);
  // Must follow the cut above. A stretch wholly inside a known one then leaves nothing to insert;
  // in the other order its end would remain.
  if (startsInOverlap) entries = entries.subspan(1);
  kplintpvldel(list, coveredTo - coveredFrom, coveredFrom);
  return kplintpvlins(list, entries, coveredFrom);
}

// The answer points into the shared list: the next call overwrites it.
std::span<const Intersection> IntersectionScratch::Intersect(const MonotonePiece& first,
                                                             const MonotonePiece& second) {
  ++useCount_;
  // Ends the use on every way out, exceptions included.
  const Cleanup endUse([this] { --useCount_; });
  list_.length = 0;
  kplint(first, second, list_);
  return list_.Elements();
}

// Does nothing while Intersect is running, so the list being filled is not freed under it.
void IntersectionScratch::Release() {
  if (useCount_ == 0) list_.Release();
}

}  // namespace gvf::planar
