#pragma once

#include <cstdint>
#include <vector>

#include "foundation/memory/auto_ref.h"

namespace gvf {

class SReadStream;
class SWriteStream;

// As a position: after the last frame.
inline constexpr int32_t kAppendFrame = -1;

// A frame set: the IDs of its frames in the order of showing, and how often it loops. Copies share
// them until one changes. A position out of range throws AssertionFailedException.
class FrameIDListRef {
 public:
  FrameIDListRef();

  // There are no moves, so a handle is never without a list.
  FrameIDListRef(const FrameIDListRef&) = default;
  FrameIDListRef& operator=(const FrameIDListRef&) = default;

  bool operator==(const FrameIDListRef& other) const { return *rep_ == *other.rep_; }

  const std::vector<int32_t>& GetFrameIDs() const { return rep_->ids; }
  int32_t GetCount() const { return static_cast<int32_t>(rep_->ids.size()); }
  bool HasPosition(int32_t position) const { return position >= 0 && position < GetCount(); }
  int32_t GetFrameID(int32_t position) const;
  bool Contains(int32_t id) const { return FindPosition(id) >= 0; }

  int32_t GetLoopCount() const { return rep_->loopCount; }
  void SetLoopCount(int32_t loopCount) { rep_.MakeUnique().loopCount = loopCount; }

  void InsertFrameID(int32_t id, int32_t position);
  // The first occurrence, if any.
  void RemoveFrameID(int32_t id);
  // Puts the ID in front of the one that is now at `target`, or at the nearer end. Answers where it
  // has landed, or -1 when it is not in the list.
  int32_t MoveFrameID(int32_t id, int32_t target);

  // A count or length that the stream cannot hold throws ReadOffEndException and changes nothing.
  void Read(SReadStream& stream);
  void Write(SWriteStream& stream) const;

 private:
  struct Rep {
    int32_t loopCount = 0;
    std::vector<int32_t> ids;

    bool operator==(const Rep&) const = default;
  };

  int32_t FindPosition(int32_t id) const;

  Quellmark::auto_ref<Rep> rep_;
};

}  // namespace gvf
