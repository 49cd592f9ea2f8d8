#pragma once

#include <cstdint>
#include <exception>

#include "foundation/math/fixed.h"
#include "paths/model/path_ref.h"
#include "paths/records/path_record_format.h"

namespace gvf {

class SWriteStream;

// Writes path records. Set the frame before the first coordinate, and call Flush when done.
class PathRecordWriter {
 public:
  explicit PathRecordWriter(SWriteStream& out) : out_(out) {}
  PathRecordWriter(const PathRecordWriter&) = delete;
  PathRecordWriter& operator=(const PathRecordWriter&) = delete;
  // When an exception passes, flushes as far as it can.
  ~PathRecordWriter();

  void SetFrame(const VRect& frame) { frame_ = PathFrame(frame); }

  void WriteWindingRule(bool nonZeroWinding) {
    WriteFlag(PathSelector::kWindingRule, nonZeroWinding);
  }
  void WriteInitialFill(bool initialFill) { WriteFlag(PathSelector::kInitialFill, initialFill); }

  // Also sets the writer's frame.
  void WriteClipboardRecord(const VRect& frame, Fixed resolution);

  // EndSubPath goes back to the length record and stores the number of knots written since.
  void BeginSubPath(const SubPathHeader& header);
  void WriteKnot(const GVPathKnot& knot);
  void EndSubPath();

  // Two coordinates, not a record.
  void WritePoint(DoublePoint point);

  // The sub-path itself says whether it is closed.
  void WriteSubPath(const GVSubPath& subPath, bool joinsComponent, bool nonZeroWinding,
                    PathOperation operation);
  void WriteComponentSubPaths(const GVPathComponent& component);
  void WriteRecords(const GVPath& path);

  // The stream and its port.
  void Flush();

 private:
  void WriteSelector(PathSelector selector);
  void WriteFlag(PathSelector selector, bool flag);

  PathFrame frame_;
  SWriteStream& out_;
  int64_t countPosition_ = -1;  // In the open sub-path's length record.
  int32_t knotCount_ = 0;
  bool closed_ = false;
  const int exceptionsAtStart_ = std::uncaught_exceptions();
};

}  // namespace gvf
