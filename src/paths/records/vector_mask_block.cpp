/*
 * Reads and writes a vector mask as an optional header followed by path records. ReadHeader
 * decides by the version word how much header to pass over, so that the stream stands at the first
 * record; writing uses just the version with flags.
 */
#include "paths/records/vector_mask_block.h"

#include "foundation/errors/exceptions.h"
#include "paths/model/path.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

enum Version : uint32_t { kWithUnusedWords = 1, kWithoutFlags = 2, kWithFlags = 3 };

constexpr uint32_t kInvertedBit = 1 << 0;
// Stored the other way round from `linked`: a set bit means not linked, so a word of 0 gives the
// defaults.
constexpr uint32_t kUnlinkedBit = 1 << 1;
constexpr uint32_t kDisabledBit = 1 << 2;

// False for an unknown version.
bool ReadHeader(VectorMaskFlags& flags, SReadStream& in) {
  // Versions without a flags word, and unknown ones, thus give the defaults and not the caller's
  // old values.
  flags = {};
  switch (in.ReadUInt32()) {
    case kWithUnusedWords:
      in.Skip(2 * sizeof(uint32_t));
      return true;
    case kWithoutFlags:
      return true;
    case kWithFlags: {
      const uint32_t bits = in.ReadUInt32();
      flags = {.inverted = (bits & kInvertedBit) != 0,
               .linked = (bits & kUnlinkedBit) == 0,
               .disabled = (bits & kDisabledBit) != 0};
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

GVPathRef ReadVectorMaskPath(VectorMaskFlags& flags, SReadStream& in, int64_t endPosition,
                             const VRect& frame, bool noHeader) {
  // `noHeader` is tested first, so no header is read and the flags stay untouched.
  if (!noHeader && !ReadHeader(flags, in)) return nullptr;
  return GVPath::ReadRecords(UnicodeString(), frame, in, endPosition);
}

void WriteVectorMaskPath(const GVPathRef& path, VectorMaskFlags flags, SWriteStream& out,
                         const VRect& frame, bool noHeader) {
  Require(path != nullptr);
  if (!noHeader) {
    out.WriteInt32(kWithFlags);
    out.WriteInt32((flags.inverted ? kInvertedBit : 0) | (flags.linked ? 0 : kUnlinkedBit) |
                   (flags.disabled ? kDisabledBit : 0));
  }
  path->WriteRecords(frame, out);
}

}  // namespace gvf
