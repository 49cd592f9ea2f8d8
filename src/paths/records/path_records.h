// The stored form of a path: a run of 26-byte records whose coordinates are fractions of a frame,
// normally the document's bounds, so that the path survives a change of the document's size.
#pragma once

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "foundation/text/unicode_string.h"
#include "paths/model/path_ref.h"

namespace gvf {

class SReadStream;
class SWriteStream;

// Reads no further than `endPosition`, and skips records of unknown kinds. Throws
// OperationFailedException for records that do not make a path.
GVPathRef ReadPathRecords(const UnicodeString& name, const VRect& frame, SReadStream& in,
                          int64_t endPosition);

// Flushes the stream and its port. On an axis where the frame has no extent it stores zeros.
void WritePathRecords(const GVPath& path, const VRect& frame, SWriteStream& out);

// On the clipboard a path brings its own frame, and the resolution of its document.
struct ClipboardPath {
  GVPathRef path;
  VRect frame;
  double resolution = 0;
};

ClipboardPath ReadClipboardPath(SReadStream& in, int64_t endPosition);
void WriteClipboardPath(SWriteStream& out, const GVPathRef& path, const VRect& frame,
                        double resolution);

// What WritePathRecords writes, and the shares of a path's parts in that.
int32_t PathRecordsByteSize(const GVPath& path);
int32_t ComponentRecordsByteSize(const GVPathComponent& component);
int32_t SubPathRecordsByteSize(const GVSubPath& subPath);

}  // namespace gvf
