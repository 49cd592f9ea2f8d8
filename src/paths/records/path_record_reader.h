#pragma once

#include <cstdint>
#include <optional>

#include "foundation/math/fixed.h"
#include "foundation/text/unicode_string.h"
#include "paths/model/path_knot.h"
#include "paths/model/path_ref.h"
#include "paths/records/path_record_format.h"

namespace gvf {

class SReadStream;

// Reads path records up to an end position. It looks one selector ahead: a record that is not of
// the kind asked for stays pending. Records of unknown kinds, and a tail that is shorter than a
// record, are passed over.
class PathRecordReader {
 public:
  PathRecordReader(SReadStream& in, int64_t endPosition) : in_(in), endPosition_(endPosition) {}

  void SetFrame(const VRect& frame) { frame_ = PathFrame(frame); }

  // The kind of the pending record; nothing at the end.
  std::optional<PathSelector> NextRecord();
  bool AtEnd() { return !NextRecord(); }

  // False without such a record.
  bool ReadWindingRule() { return ReadFlag(PathSelector::kWindingRule); }
  bool ReadInitialFill() { return ReadFlag(PathSelector::kInitialFill); }

  // Also sets the reader's frame. Throws OperationFailedException for any other record.
  void ReadClipboardRecord(VRect& frame, Fixed& resolution);

  // A record that names no operation or no winding rule leaves that of `header` as it is.
  bool ReadSubPathLength(int32_t& count, SubPathHeader& header);

  // Takes the knots of open and of closed sub-paths alike.
  std::optional<GVPathKnot> ReadKnot();
  DoublePoint ReadPoint();

  // Both throw OperationFailedException for a bad path. One knot beyond `count` is dropped.
  GVSubPathRef ReadSubPath(int32_t count, bool closed);
  GVPathRef ReadRecords(const UnicodeString& name);

 private:
  // Consumes the pending selector if it is this one.
  bool Take(PathSelector selector);
  bool ReadFlag(PathSelector selector);
  int64_t BytesLeft() const;

  PathFrame frame_;
  SReadStream& in_;
  int64_t endPosition_;
  std::optional<PathSelector> pending_;
};

}  // namespace gvf
