/*
 * Checks the record buffer from outside: walking it both ways, sharing and separating copies,
 * assignment, and the points next to a record. Most tests start from Sample, which appends
 * kRecords to a fresh stream.
 */
#include "paths/segments/path_segment_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace gvf {
namespace {

// The last curve returns to the move's point (1, 2) before the close, as the point queries
// require.
const std::vector<PathSegment> kRecords = {
    PathSegment::Move({1, 2}), PathSegment::Curve({3, 4}, {5, 6}, {7, 8}, false),
    PathSegment::Line({9, 10}), PathSegment::Curve({11, 12}, {13, 14}, {1, 2}),
    PathSegment::Close()};

PathSegmentStream Sample() {
  // Not the default rule, so a copy that lost it would be noticed.
  PathSegmentStream stream(FillRule::kEvenOdd);
  for (const PathSegment& record : kRecords) stream.Append(record);
  return stream;
}

TEST(PathSegmentStream, GivesItsRecordsBackInBothDirections) {
  PathSegmentStream stream = Sample();
  // No kind has the value 4, so nothing may be added and the walk below must end after the five
  // records.
  stream.Append({static_cast<PathSegmentKind>(4), {}, {}, {}});

  auto cursor = stream.begin();
  for (const PathSegment& record : kRecords) EXPECT_EQ(*cursor++, record);
  EXPECT_EQ(cursor, stream.end());
  for (size_t index = kRecords.size(); index-- > 0;) EXPECT_EQ(*--cursor, kRecords[index]);
  EXPECT_EQ(cursor, stream.begin());
}

TEST(PathSegmentStream, CopiesShareTheirBufferUntilOneChanges) {
  PathSegmentStream original = Sample();
  // With room to spare, the append below can only reallocate because the buffer is shared.
  original.Reserve(100);
  PathSegmentStream copy = original;
  EXPECT_EQ(copy.begin(), original.begin());
  EXPECT_EQ(copy.fillRule, FillRule::kEvenOdd);

  copy.Append(PathSegment::Close());
  EXPECT_NE(copy.begin(), original.begin());
  EXPECT_NE(copy, original);
  EXPECT_EQ(original, Sample());
}

TEST(PathSegmentStream, AssignmentKeepsTheFillRuleAndAnEqualBuffer) {
  PathSegmentStream target;
  target = Sample();
  EXPECT_EQ(target, Sample());
  EXPECT_EQ(target.fillRule, FillRule::kNonZero);

  const auto buffer = target.begin();
  target = Sample();
  // An unshared buffer that is asked for nothing more stays in place.
  target.Reserve(0);
  EXPECT_EQ(target.begin(), buffer);
  target.Clear();
  EXPECT_EQ(target, PathSegmentStream());
}

TEST(PathSegmentStream, KnowsThePointsRoundEachRecord) {
  // One row per record. The line, third, is entered from the previous end (7, 8) and heads for its
  // own end (9, 10).
  const struct {
    GPoint end, incoming, outgoing;
  } expected[] = {{{1, 2}, {13, 14}, {3, 4}},
                  {{7, 8}, {5, 6}, {3, 4}},
                  {{9, 10}, {7, 8}, {9, 10}},
                  {{1, 2}, {13, 14}, {11, 12}},
                  {{1, 2}, {13, 14}, {3, 4}}};
  const PathSegmentStream stream = Sample();
  auto cursor = stream.begin();
  for (const auto& [end, incoming, outgoing] : expected) {
    EXPECT_EQ(PathSegmentStream::EndPoint(cursor), end);
    EXPECT_EQ(PathSegmentStream::IncomingPoint(cursor), incoming);
    EXPECT_EQ(PathSegmentStream::OutgoingPoint(cursor++), outgoing);
  }
}

TEST(PathSegmentStream, BoundsGrowFromNothing) {
  // Zero width is enough to count as nothing, despite the height of 40.
  GRect bounds(50, 50, 50, 90);
  GrowBoundsToCell(bounds, {3, -4});
  EXPECT_EQ(bounds, GRect(3, -4, 4, -3));
  GrowBoundsToRect(bounds, {-1, 0, 2, 5});
  EXPECT_EQ(bounds, GRect(-1, -4, 4, 5));
}

}  // namespace
}  // namespace gvf
