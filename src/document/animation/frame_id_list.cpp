/*
 * Finds, edits and stores the frame IDs of a handle whose record may be shared. Look-ups read the
 * shared record directly, while each edit here takes rep_.MakeUnique() first, so other handles
 * keep the list they had. Moving is a removal followed by an insertion, and reading builds a new
 * record aside.
 */
#include "document/animation/frame_id_list.h"

#include <algorithm>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {

FrameIDListRef::FrameIDListRef() : rep_(Quellmark::MakeRef<Rep>()) {}

int32_t FrameIDListRef::GetFrameID(int32_t position) const {
  Require(HasPosition(position));
  return rep_->ids[position];
}

int32_t FrameIDListRef::FindPosition(int32_t id) const {
  const auto found = std::ranges::find(rep_->ids, id);
  return found == rep_->ids.end() ? -1 : static_cast<int32_t>(found - rep_->ids.begin());
}

void FrameIDListRef::InsertFrameID(int32_t id, int32_t position) {
  if (position == kAppendFrame) position = GetCount();
  Require(position >= 0 && position <= GetCount());
  std::vector<int32_t>& ids = rep_.MakeUnique().ids;
  ids.insert(ids.begin() + position, id);
}

void FrameIDListRef::RemoveFrameID(int32_t id) {
  const int32_t position = FindPosition(id);
  if (position < 0) return;
  std::vector<int32_t>& ids = rep_.MakeUnique().ids;
  ids.erase(ids.begin() + position);
}

int32_t FrameIDListRef::MoveFrameID(int32_t id, int32_t target) {
  const int32_t from = FindPosition(id);
  if (from < 0) return -1;
  RemoveFrameID(id);
  // Taking the ID out shifts the later ones down, so a target behind it drops by one: moving 20 to
  // 3 in 10, 20, 30, 40 gives position 2 and 10, 30, 20, 40.
  const int32_t position = std::clamp(target > from ? target - 1 : target, 0, GetCount());
  InsertFrameID(id, position);
  return position;
}

// The count, the loop count, the IDs, and a trailer with its length.

void FrameIDListRef::Read(SReadStream& stream) {
  const int32_t count = stream.ReadInt32();
  Rep read = {.loopCount = stream.ReadInt32(), .ids = {}};
  stream.RequireBytes(count, sizeof(int32_t));
  for (int32_t i = 0; i < count; ++i) read.ids.push_back(stream.ReadInt32());

  const int32_t trailerLength = stream.ReadInt32();
  stream.RequireBytes(trailerLength);
  stream.Skip(trailerLength);
  // Replaced last, so a throw above leaves the old list in place.
  rep_ = Quellmark::MakeRef<Rep>(std::move(read));
}

void FrameIDListRef::Write(SWriteStream& stream) const {
  stream.WriteInt32(GetCount());
  stream.WriteInt32(GetLoopCount());
  for (const int32_t id : rep_->ids) stream.WriteInt32(id);
  stream.WriteInt32(0);
}

}  // namespace gvf
