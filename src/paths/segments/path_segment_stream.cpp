/*
 * Keeps outline records in one counted block of 32-bit words and walks them in both directions.
 * Append goes through Reserve, which first gives the stream a block of its own, so that copies
 * made by Share keep their content. Clear gives up a share and frees the block with the last one.
 * The count is a plain integer, so streams that share a block must not be copied, changed or
 * destroyed on several threads at once.
 */
#include "paths/segments/path_segment_stream.h"

#include <algorithm>
#include <initializer_list>

namespace gvf {
namespace {

using enum PathSegmentKind;

// A record starts and ends with its kind, so that a stream can be walked both ways.
constexpr int kRecordWords[] = {4, 5, 9, 2};

}  // namespace

PathSegment PathSegmentStream::Cursor::operator*() const {
  const auto pointAt = [this](int index) { return GPoint(word_[index], word_[index + 1]); };
  switch (Kind()) {
    case kMove:
      return PathSegment::Move(pointAt(1));
    case kLine:
      // Built field by field, because PathSegment::Line would set endCorner regardless of the
      // stored word.
      return {kLine, {}, {}, pointAt(1), word_[3] != 0};
    case kCurve:
      return PathSegment::Curve(pointAt(1), pointAt(3), pointAt(5), word_[7] != 0);
    case kClose:
      break;
  }
  return PathSegment::Close();
}

PathSegmentStream::Cursor& PathSegmentStream::Cursor::operator++() {
  // Not for the end position, where no kind word stands.
  word_ += kRecordWords[word_[0]];
  return *this;
}

PathSegmentStream::Cursor& PathSegmentStream::Cursor::operator--() {
  // The word before a record is the kind of the previous one: a 1 there means a line, so the step
  // is 5 words. Before the first record stands the sharer count instead, so begin() must not be
  // stepped back.
  word_ -= kRecordWords[word_[-1]];
  return *this;
}

PathSegmentStream::Cursor PathSegmentStream::Cursor::operator++(int) {
  const Cursor before = *this;
  ++*this;
  return before;
}

PathSegmentStream::Cursor PathSegmentStream::Cursor::operator--(int) {
  const Cursor before = *this;
  --*this;
  return before;
}

PathSegmentStream::PathSegmentStream(const PathSegmentStream& other) : fillRule(other.fillRule) {
  Share(other);
}

PathSegmentStream& PathSegmentStream::operator=(const PathSegmentStream& other) {
  // Comparing records also covers self-assignment, where Clear would drop the very buffer that
  // Share is about to take.
  if (*this != other) {
    Clear();
    Share(other);
  }
  return *this;
}

bool PathSegmentStream::operator==(const PathSegmentStream& other) const {
  return std::equal(begin_, end_, other.begin_, other.end_);
}

void PathSegmentStream::Share(const PathSegmentStream& other) {
  begin_ = other.begin_;
  end_ = other.end_;
  capacityEnd_ = other.capacityEnd_;
  if (begin_) ++Sharers();
}

void PathSegmentStream::Clear() {
  // The allocation starts at the count, one word before the records, so that is the address to
  // delete.
  if (begin_ && --Sharers() == 0) delete[] & Sharers();
  begin_ = end_ = capacityEnd_ = nullptr;
}

void PathSegmentStream::Reserve(size_t bytes) {
  // Rounds up to whole words without adding to `bytes`, which could overflow: 5 bytes give 1 + 1 =
  // 2 words.
  const size_t wanted = bytes / sizeof(int32_t) + (bytes % sizeof(int32_t) != 0);
  const size_t used = end_ - begin_;
  const size_t capacity = capacityEnd_ - begin_;
  const bool isShared = begin_ && Sharers() > 1;
  // A shared buffer is copied even when it has room, since writing into it would show in the other
  // streams.
  if (!isShared && capacity - used >= wanted) return;

  // Growing by half keeps repeated appends cheap: a full buffer of 20 words asked for 5 more gets
  // 30.
  const size_t newCapacity = std::max(capacity + capacity / 2, used + wanted);
  // Allocated before any member changes, so a throw leaves the stream as it was.
  int32_t* const records = new int32_t[1 + newCapacity] + 1;
  std::copy(begin_, end_, records);
  Clear();
  begin_ = records;
  end_ = records + used;
  capacityEnd_ = records + newCapacity;
  Sharers() = 1;
}

void PathSegmentStream::Append(const PathSegment& segment) {
  const auto& [kind, control1, control2, point, endCorner] = segment;
  const auto write =
      [this, kindWord = static_cast<int32_t>(kind)](std::initializer_list<int32_t> payload) {
        // Room for the whole record is made at once, so a failed allocation cannot leave half a
        // record. Each payload below must be two words shorter than its entry in kRecordWords.
        Reserve(kRecordWords[kindWord] * sizeof(int32_t));
        *end_++ = kindWord;
        for (const int32_t word : payload) *end_++ = word;
        *end_++ = kindWord;
      };
  switch (kind) {
    case kMove:
      return write({point.x, point.y});
    case kLine:
      return write({point.x, point.y, endCorner});
    case kCurve:
      return write({control1.x, control1.y, control2.x, control2.y, point.x, point.y, endCorner});
    case kClose:
      return write({});
  }
}

PathSegmentStream::Cursor PathSegmentStream::FindSubpathStart(Cursor cursor) {
  while (cursor.Kind() != kMove) --cursor;
  return cursor;
}

PathSegmentStream::Cursor PathSegmentStream::FindSubpathEnd(Cursor cursor) {
  while (cursor.Kind() != kClose) ++cursor;
  return cursor;
}

GPoint PathSegmentStream::EndPoint(Cursor cursor) {
  // A close stores no point of its own; the outline then stands at the sub-path's move.
  return (*(cursor.Kind() == kClose ? FindSubpathStart(cursor) : cursor)).point;
}

GPoint PathSegmentStream::IncomingPoint(Cursor cursor) {
  // The outline reaches its start through the last segment, so a move is answered by the record
  // before the close.
  if (cursor.Kind() == kMove) cursor = FindSubpathEnd(cursor);
  if (cursor.Kind() == kClose) --cursor;
  if (cursor.Kind() == kLine) return EndPoint(Prev(cursor));
  // A sub-path without segments leaves the cursor on its move.
  return cursor.Kind() == kCurve ? (*cursor).control2 : EndPoint(cursor);
}

GPoint PathSegmentStream::OutgoingPoint(Cursor cursor) {
  if (cursor.Kind() == kClose) cursor = FindSubpathStart(cursor);
  if (cursor.Kind() == kMove) ++cursor;
  return cursor.Kind() == kCurve ? (*cursor).control1 : EndPoint(cursor);
}

void GrowBoundsToCell(GRect& bounds, GPoint point) {
  GrowBoundsToRect(bounds, GRect(0, 0, 1, 1) + point);
}

void GrowBoundsToRect(GRect& bounds, const GRect& other) {
  // An empty rectangle thus serves as the starting value for a series of calls.
  if (bounds.left == bounds.right || bounds.top == bounds.bottom) {
    bounds = other;
    return;
  }
  bounds = {std::min(bounds.left, other.left), std::min(bounds.top, other.top),
            std::max(bounds.right, other.right), std::max(bounds.bottom, other.bottom)};
}

}  // namespace gvf
