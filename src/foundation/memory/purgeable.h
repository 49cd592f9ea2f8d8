// Lists that keep caches in the order in which they were last touched.

#pragma once

#include <cstdint>

namespace gvf {

class LTouchableNode;

class LTouchList {
 public:
  constexpr LTouchList() = default;
  LTouchList(const LTouchList&) = delete;
  LTouchList& operator=(const LTouchList&) = delete;

  LTouchableNode* Oldest() const { return oldest_; }
  LTouchableNode* Newest() const { return newest_; }

  // Unlinks every node and takes its assignment away.
  void Clear();

 private:
  friend class LTouchableNode;

  LTouchableNode* oldest_ = nullptr;
  LTouchableNode* newest_ = nullptr;
};

// A node can be assigned to a list, which must outlive it, without being linked into it.
class LTouchableNode {
 public:
  enum class End { kNewest = 0, kOldest = 1 };

  explicit LTouchableNode(LTouchList* list = nullptr) : list_(list) {}
  virtual ~LTouchableNode() { Unlink(); }
  LTouchableNode(const LTouchableNode&) = delete;
  LTouchableNode& operator=(const LTouchableNode&) = delete;

  LTouchableNode* Newer() const { return newer_; }
  bool IsLinked() const { return list_ && (older_ || list_->oldest_ == this); }

  // Without a list these do nothing. Linking a linked node moves it.
  void LinkOldest();
  void LinkNewest();
  void Unlink();
  void Touch(End end) { end == End::kOldest ? LinkOldest() : LinkNewest(); }
  void TouchNewest() { LinkNewest(); }

  // A linked node becomes the newest of the other list.
  void SetList(LTouchList* list);

 private:
  void LinkBetween(LTouchableNode* older, LTouchableNode* newer);

  LTouchList* list_;
  LTouchableNode* older_ = nullptr;
  LTouchableNode* newer_ = nullptr;
};

inline constinit LTouchList defaultPurgeList;
inline constinit LTouchList scratchPurgeList;

// Something whose memory can be given back while it is linked.
class LPurgeable : public LTouchableNode {
 public:
  LPurgeable() : LTouchableNode(&defaultPurgeList) {}

  virtual void Purge() = 0;

  // The bytes that Purge would free.
  virtual int32_t PurgeCost() const = 0;

  // Memory that the object can hand over for reuse.
  virtual void* ReusableBlock() { return nullptr; }

  void SetPurgeable(bool purgeable) { purgeable ? LinkNewest() : Unlink(); }
  void PurgeNow();
};

// The reusable block of the oldest object that has one and exactly this cost; else null.
void* FindPurgeable(int32_t cost, const LTouchList& list);

}  // namespace gvf
