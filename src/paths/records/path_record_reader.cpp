/*
 * Turns a run of path records back into a path. Parsing rests on NextRecord, which reads a
 * selector and keeps it pending, and Take, which consumes it; after a successful Take the stream
 * stands at the body, and the caller must read or skip exactly 24 bytes. The frame has to be set
 * before the first knot is read, because ReadPoint converts at once. ReadRecords drives the rest:
 * two flags, then length records with their knots, gathered into components.
 */
#include "paths/records/path_record_reader.h"

#include <algorithm>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "paths/model/path.h"
#include "streams/read_stream.h"

namespace gvf {
namespace {

[[noreturn]] void ThrowBadPath() {
  ThrowOperationFailed("$$$/GVSupport/Err/Paths/IO=A bad path was encountered.");
}

}  // namespace

int64_t PathRecordReader::BytesLeft() const { return endPosition_ - in_.GetPosition(); }

// While a selector is pending, its 2 bytes are already read, so repeated calls do not move the
// stream.
std::optional<PathSelector> PathRecordReader::NextRecord() {
  while (!pending_ && BytesLeft() >= kPathRecordSize) {
    const auto selector = static_cast<PathSelector>(in_.ReadInt16());
    if (selector >= PathSelector::kClosedLength && selector <= PathSelector::kInitialFill) {
      pending_ = selector;
    } else {
      in_.Skip(kPathRecordBodySize);
    }
  }
  return pending_;
}

bool PathRecordReader::Take(PathSelector selector) {
  // At the end NextRecord gives an empty optional, which equals no selector, so the answer is
  // false there too.
  if (NextRecord() != selector) return false;
  pending_.reset();
  return true;
}

bool PathRecordReader::ReadFlag(PathSelector selector) {
  if (!Take(selector)) return false;
  const bool flag = in_.ReadInt16() != 0;
  in_.Skip(kPathRecordBodySize - sizeof(int16_t));
  return flag;
}

void PathRecordReader::ReadClipboardRecord(VRect& frame, Fixed& resolution) {
  if (!Take(PathSelector::kClipboard)) {
    ThrowOperationFailed(
        "$$$/GVSupport/Err/Paths/Clipboard=A bad path was encountered on the clipboard.");
  }
  for (int32_t* edge : {&frame.top, &frame.left, &frame.bottom, &frame.right}) {
    *edge = in_.ReadInt32();
  }
  resolution = in_.ReadInt32();
  in_.Skip(sizeof(int32_t));
  SetFrame(frame);
}

bool PathRecordReader::ReadSubPathLength(int32_t& count, SubPathHeader& header) {
  const bool closed = Take(PathSelector::kClosedLength);
  if (!closed && !Take(PathSelector::kOpenLength)) return false;
  const int32_t shortCount = in_.ReadInt16();
  const int16_t componentCode = in_.ReadInt16();
  const auto windingCode = static_cast<WindingCode>(in_.ReadInt16());
  // The short count stops at 32767, so the larger one holds: 40000 knots come as 32767 and 40000,
  // 5 knots as 5 and 0.
  count = std::max(shortCount, in_.ReadInt32());
  in_.Skip(kLengthRecordPadding);

  header.closed = closed;
  header.joinsComponent = componentCode == kJoinsComponentCode;
  if (!header.joinsComponent) {
    const bool isKnown =
        componentCode >= 0 && componentCode < std::ssize(kOperationOfComponentCode);
    header.operation =
        isKnown ? kOperationOfComponentCode[componentCode] : PathOperation::kExclusiveOr;
  }
  // Any other code keeps the winding already in `header`, which ReadRecords carries over from one
  // length record to the next.
  if (windingCode == WindingCode::kEvenOdd) header.nonZeroWinding = false;
  if (windingCode == WindingCode::kNonZero) header.nonZeroWinding = true;
  return true;
}

std::optional<GVPathKnot> PathRecordReader::ReadKnot() {
  const bool linked = Take(PathSelector::kClosedLinkedKnot) || Take(PathSelector::kOpenLinkedKnot);
  if (!linked && !Take(PathSelector::kClosedUnlinkedKnot) &&
      !Take(PathSelector::kOpenUnlinkedKnot)) {
    return std::nullopt;
  }
  const DoublePoint prevControl = ReadPoint();
  const DoublePoint anchor = ReadPoint();
  GVPathKnot knot(prevControl, anchor, ReadPoint());
  knot.SetLinked(linked);
  return knot;
}

DoublePoint PathRecordReader::ReadPoint() {
  const int32_t v = in_.ReadInt32();
  return frame_.ToPixels({v, in_.ReadInt32()});
}

GVSubPathRef PathRecordReader::ReadSubPath(int32_t count, bool closed) {
  Require(count >= 1);
  // A pending selector is already behind the stream position, so its 2 bytes are added back: one
  // last knot then counts as (24 + 2) / 26 = 1, not 0.
  const int64_t recordsLeft =
      (BytesLeft() + (pending_ ? kPathRecordSize - kPathRecordBodySize : 0)) / kPathRecordSize;
  if (count > recordsLeft) ThrowBadPath();

  // The list grows as knots arrive: the end position may be as false as the count.
  std::vector<GVPathKnotRef> knots;
  while (std::ssize(knots) < count) {
    const std::optional<GVPathKnot> knot = ReadKnot();
    if (!knot) ThrowBadPath();
    knots.push_back(Quellmark::MakeRef<GVPathKnot>(*knot));
  }
  // Swallows one surplus knot; a record of another kind stays pending for the next read.
  ReadKnot();
  return MakeSubPathFromList(std::move(knots), closed);
}

GVPathRef PathRecordReader::ReadRecords(const UnicodeString& name) {
  // The order is fixed: with the fill record first, the winding record stays pending and the check
  // at the end throws.
  const bool nonZeroWinding = ReadWindingRule();
  const bool initialFill = ReadInitialFill();

  SubPathHeader header = {.nonZeroWinding = nonZeroWinding};
  // A first record that joins has no component before it, and gets exclusive-or and the path's
  // winding.
  SubPathHeader componentHeader = header;
  std::vector<GVPathComponentRef> components;
  std::vector<GVSubPathRef> subPaths;
  const auto endComponent = [&] {
    if (subPaths.empty()) return;
    components.push_back(MakeComponentFromList(std::exchange(subPaths, {}),
                                               componentHeader.nonZeroWinding,
                                               componentHeader.operation, false));
  };

  for (int32_t count = 0; ReadSubPathLength(count, header);) {
    if (!header.joinsComponent) {
      endComponent();
      componentHeader = header;
    }
    // An empty sub-path is dropped, but its header may still have begun a component that later
    // records can join.
    if (count > 0) subPaths.push_back(ReadSubPath(count, header.closed));
  }
  endComponent();
  if (!AtEnd()) ThrowBadPath();

  GVPathRef path = MakePathFromComponents(name, initialFill, std::move(components));
  path->SetWindingRule(nonZeroWinding);
  return path;
}

}  // namespace gvf
