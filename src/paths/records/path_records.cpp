/*
 * Offers whole-path reading, writing and sizing on top of the record reader and writer. Each
 * reading or writing call makes its own reader or writer, sets the frame before any coordinate
 * and, when writing, flushes at the end.
 */
#include "paths/records/path_records.h"

#include "foundation/errors/exceptions.h"
#include "paths/model/path.h"
#include "paths/records/path_record_reader.h"
#include "paths/records/path_record_writer.h"

namespace gvf {

GVPathRef ReadPathRecords(const UnicodeString& name, const VRect& frame, SReadStream& in,
                          int64_t endPosition) {
  PathRecordReader reader(in, endPosition);
  reader.SetFrame(frame);
  return reader.ReadRecords(name);
}

void WritePathRecords(const GVPath& path, const VRect& frame, SWriteStream& out) {
  PathRecordWriter writer(out);
  writer.SetFrame(frame);
  writer.WriteRecords(path);
  // The writer's destructor flushes only while an exception unwinds, and hides a failure, so
  // success needs this call.
  writer.Flush();
}

ClipboardPath ReadClipboardPath(SReadStream& in, int64_t endPosition) {
  PathRecordReader reader(in, endPosition);
  VRect frame;
  Fixed resolution;
  reader.ReadClipboardRecord(frame, resolution);
  // The frame that the clipboard record set in the reader scales these knots.
  return {reader.ReadRecords(UnicodeString()), frame, resolution / double{kFixedOne}};
}

void WriteClipboardPath(SWriteStream& out, const GVPathRef& path, const VRect& frame,
                        double resolution) {
  Require(path != nullptr);
  PathRecordWriter writer(out);
  writer.WriteClipboardRecord(frame, RoundToInt32(resolution * kFixedOne));
  writer.WriteRecords(*path);
  writer.Flush();
}

int32_t PathRecordsByteSize(const GVPath& path) {
  // The winding-rule and initial-fill records, 52 bytes, which even an empty path has; a clipboard
  // record is not counted.
  int32_t size = 2 * kPathRecordSize;
  for (const GVPathComponentRef& component : path.Components()) {
    size = SaturatedSum(size, ComponentRecordsByteSize(*component));
  }
  return size;
}

int32_t ComponentRecordsByteSize(const GVPathComponent& component) {
  int32_t size = 0;
  for (const GVSubPathRef& subPath : component.SubPaths()) {
    size = SaturatedSum(size, SubPathRecordsByteSize(*subPath));
  }
  return size;
}

int32_t SubPathRecordsByteSize(const GVSubPath& subPath) {
  // One length record plus the knots: 4 knots take 5 * 26 = 130 bytes. The 64-bit product cannot
  // overflow before it is saturated.
  return SaturateCast<int32_t>((int64_t{subPath.GetKnotCount()} + 1) * kPathRecordSize);
}

}  // namespace gvf
