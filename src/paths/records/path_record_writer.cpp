/*
 * Writes paths as 26-byte records in the order that the reader demands: winding rule, initial
 * fill, then a length record before each sub-path's knots. The knot count is not needed in
 * advance: BeginSubPath leaves zeros and remembers their position, WriteKnot counts, and
 * EndSubPath goes back to fill them in, so the stream must allow repositioning. Each BeginSubPath
 * needs its EndSubPath before the next one.
 */
#include "paths/records/path_record_writer.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "paths/model/path.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

int16_t ComponentCode(const SubPathHeader& header) {
  if (header.joinsComponent) return kJoinsComponentCode;
  const auto& operations = kOperationOfComponentCode;
  const auto* found = std::find(operations.begin(), operations.end(), header.operation);
  Require(found != operations.end());
  return static_cast<int16_t>(found - operations.begin());
}

WindingCode WindingCodeOf(const SubPathHeader& header) {
  // A joining sub-path shares its component's winding, which the reader still has from the record
  // before.
  if (header.joinsComponent) return WindingCode::kInherited;
  return header.nonZeroWinding ? WindingCode::kNonZero : WindingCode::kEvenOdd;
}

PathSelector KnotSelector(bool closed, bool linked) {
  if (closed) return linked ? PathSelector::kClosedLinkedKnot : PathSelector::kClosedUnlinkedKnot;
  return linked ? PathSelector::kOpenLinkedKnot : PathSelector::kOpenUnlinkedKnot;
}

}  // namespace

PathRecordWriter::~PathRecordWriter() {
  // The count is compared with the one at construction, not with zero, since a writer may be made
  // while another exception is already unwinding. Without a new exception nothing is flushed here.
  if (std::uncaught_exceptions() == exceptionsAtStart_) return;
  try {
    Flush();
  } catch (...) {
    // The failure that is on its way is the one to report.
  }
}

void PathRecordWriter::Flush() { out_.Flush(true); }

void PathRecordWriter::WriteSelector(PathSelector selector) {
  out_.WriteInt16(static_cast<int16_t>(selector));
}

void PathRecordWriter::WriteFlag(PathSelector selector, bool flag) {
  WriteSelector(selector);
  out_.WriteInt16(flag ? 1 : 0);
  out_.WriteZeros(kPathRecordBodySize - sizeof(int16_t));
}

void PathRecordWriter::WriteClipboardRecord(const VRect& frame, Fixed resolution) {
  WriteSelector(PathSelector::kClipboard);
  for (const int32_t word : {frame.top, frame.left, frame.bottom, frame.right, resolution, 0}) {
    out_.WriteInt32(word);
  }
  SetFrame(frame);
}

void PathRecordWriter::BeginSubPath(const SubPathHeader& header) {
  // Comes before any output, so an operation that has no code throws without leaving half a
  // record.
  const int16_t componentCode = ComponentCode(header);
  closed_ = header.closed;
  knotCount_ = 0;
  WriteSelector(closed_ ? PathSelector::kClosedLength : PathSelector::kOpenLength);
  countPosition_ = out_.GetPosition();
  out_.WriteInt16(0);
  out_.WriteInt16(componentCode);
  out_.WriteInt16(static_cast<int16_t>(WindingCodeOf(header)));
  // Completes the body: 6 bytes so far, 4 for the long count and 14 of padding make 24.
  out_.WriteZeros(sizeof(int32_t) + kLengthRecordPadding);
}

void PathRecordWriter::WriteKnot(const GVPathKnot& knot) {
  WriteSelector(KnotSelector(closed_, knot.IsLinked()));
  WritePoint(knot.PrevControl());
  WritePoint(knot.Anchor());
  WritePoint(knot.NextControl());
  ++knotCount_;
}

void PathRecordWriter::EndSubPath() {
  Require(countPosition_ >= 0);
  const int64_t end = out_.GetPosition();
  out_.SetPosition(countPosition_);
  out_.WriteInt16(SaturateCast<int16_t>(knotCount_));
  // The long count sits 6 bytes on, past the short count and two codes. Up to 32767 knots it stays
  // 0, and the reader takes the larger.
  if (knotCount_ > INT16_MAX) {
    out_.SetPosition(countPosition_ + 3 * sizeof(int16_t));
    out_.WriteInt32(knotCount_);
  }
  // The next record has to follow the last knot, not the patched count.
  out_.SetPosition(end);
  countPosition_ = -1;
}

void PathRecordWriter::WritePoint(DoublePoint point) {
  const VPoint stored = frame_.ToStored(point);
  out_.WriteInt32(stored.v);
  out_.WriteInt32(stored.h);
}

void PathRecordWriter::WriteSubPath(const GVSubPath& subPath, bool joinsComponent,
                                    bool nonZeroWinding, PathOperation operation) {
  BeginSubPath({subPath.IsClosed(), joinsComponent, nonZeroWinding, operation});
  for (const GVPathKnotRef& knot : subPath.Knots()) WriteKnot(*knot);
  EndSubPath();
}

void PathRecordWriter::WriteComponentSubPaths(const GVPathComponent& component) {
  for (int32_t i = 0; i < component.GetSubPathCount(); ++i) {
    // Only the first sub-path names the operation; a component without sub-paths leaves no record
    // at all.
    WriteSubPath(*component.SubPaths()[i], i > 0, component.IsNonZeroWinding(),
                 component.GetOperation());
  }
}

void PathRecordWriter::WriteRecords(const GVPath& path) {
  WriteWindingRule(path.IsNonZeroWinding());
  WriteInitialFill(path.GetInitialFill());
  for (const GVPathComponentRef& component : path.Components()) WriteComponentSubPaths(*component);
}

}  // namespace gvf
