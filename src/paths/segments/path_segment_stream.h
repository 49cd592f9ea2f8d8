#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf {

// How an outline that winds over itself covers area.
enum class FillRule : uint32_t { kNonZero = 0, kEvenOdd = 1 };

enum class PathSegmentKind : int32_t { kMove = 0, kLine = 1, kCurve = 2, kClose = 3 };

// One record of a PathSegmentStream. The fields that its kind does not use are zero.
struct PathSegment {
  static constexpr PathSegment Move(GPoint to) { return {PathSegmentKind::kMove, {}, {}, to}; }
  static constexpr PathSegment Line(GPoint to) {
    return {PathSegmentKind::kLine, {}, {}, to, true};
  }
  static constexpr PathSegment Curve(GPoint control1, GPoint control2, GPoint to,
                                     bool endCorner = true) {
    return {PathSegmentKind::kCurve, control1, control2, to, endCorner};
  }
  // Readers take it for a straight line back to the start of the sub-path.
  static constexpr PathSegment Close() { return {PathSegmentKind::kClose, {}, {}, {}}; }

  constexpr bool operator==(const PathSegment&) const = default;

  PathSegmentKind kind = PathSegmentKind::kClose;
  GPoint control1;
  GPoint control2;
  GPoint point;
  bool endCorner = false;  // The segment ends in a knot whose handles are not linked.
};

// The flat, integer form of an outline: move, line, curve and close records back to back, in units
// that the owner chooses. Copies share one buffer until one of them changes.
//
//   for (const PathSegment segment : stream) ...
class PathSegmentStream {
 public:
  // Stands on a record, or behind the last. Any change to its stream invalidates it.
  class Cursor {
   public:
    PathSegmentKind Kind() const { return static_cast<PathSegmentKind>(*word_); }
    PathSegment operator*() const;

    Cursor& operator++();
    Cursor& operator--();
    Cursor operator++(int);
    Cursor operator--(int);
    bool operator==(const Cursor&) const = default;

   private:
    friend class PathSegmentStream;
    explicit Cursor(const int32_t* word) : word_(word) {}

    const int32_t* word_;
  };

  PathSegmentStream() = default;
  explicit PathSegmentStream(FillRule rule) : fillRule(rule) {}
  PathSegmentStream(const PathSegmentStream& other);
  ~PathSegmentStream() { Clear(); }

  // Takes over the records only: the target KEEPS its own `fillRule`.
  PathSegmentStream& operator=(const PathSegmentStream& other);

  // Compares the records only.
  bool operator==(const PathSegmentStream& other) const;

  bool IsEmpty() const { return begin_ == end_; }
  Cursor begin() const { return Cursor(begin_); }
  Cursor end() const { return Cursor(end_); }

  void Clear();

  // Makes the buffer unshared and able to take `bytes` more. A failure changes nothing.
  void Reserve(size_t bytes);

  // A record of an unknown kind is ignored.
  void Append(const PathSegment& segment);

  static Cursor Next(Cursor cursor) { return ++cursor; }
  static Cursor Prev(Cursor cursor) { return --cursor; }

  // The sub-path must have the move or the close that is looked for.
  static Cursor FindSubpathStart(Cursor cursor);
  static Cursor FindSubpathEnd(Cursor cursor);

  // The rest is for sub-paths whose last segment returns to the start and is followed by a close.

  // Where the outline stands after the record.
  static GPoint EndPoint(Cursor cursor);
  // The point from which the outline arrives at the record's end point.
  static GPoint IncomingPoint(Cursor cursor);
  // The point toward which the outline leaves the record's start.
  static GPoint OutgoingPoint(Cursor cursor);
  // The point toward which the outline leaves the record's end point.
  static GPoint NextOutgoingPoint(Cursor cursor) { return OutgoingPoint(Next(cursor)); }

  FillRule fillRule = FillRule::kNonZero;

 private:
  // The number of streams that share the buffer stands in the word before the records.
  int32_t& Sharers() const { return begin_[-1]; }
  void Share(const PathSegmentStream& other);

  int32_t* begin_ = nullptr;
  int32_t* end_ = nullptr;
  int32_t* capacityEnd_ = nullptr;
};

// Grow `bounds` to cover the unit cell at `point`, or another rectangle. Bounds without width or
// without height are replaced.
void GrowBoundsToCell(GRect& bounds, GPoint point);
void GrowBoundsToRect(GRect& bounds, const GRect& other);

}  // namespace gvf
