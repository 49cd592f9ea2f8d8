/*
 * Keeps nodes in a doubly linked list from oldest to newest, with the links stored in the nodes
 * themselves. Every move unlinks first and then links at one end.
 */
#include "foundation/memory/purgeable.h"

namespace gvf {

void LTouchList::Clear() {
  while (LTouchableNode* node = oldest_) node->SetList(nullptr);
}

void LTouchableNode::LinkOldest() {
  // Must come before the list's end is read, or a node already there would become its own
  // neighbour.
  Unlink();
  if (list_) LinkBetween(nullptr, list_->oldest_);
}

void LTouchableNode::LinkNewest() {
  Unlink();
  if (list_) LinkBetween(list_->newest_, nullptr);
}

void LTouchableNode::LinkBetween(LTouchableNode* older, LTouchableNode* newer) {
  older_ = older;
  newer_ = newer;
  (older ? older->newer_ : list_->oldest_) = this;
  (newer ? newer->older_ : list_->newest_) = this;
}

void LTouchableNode::Unlink() {
  if (!IsLinked()) return;
  (older_ ? older_->newer_ : list_->oldest_) = newer_;
  (newer_ ? newer_->older_ : list_->newest_) = older_;
  // IsLinked relies on older_, so a stale pointer would make the node look linked.
  older_ = newer_ = nullptr;
}

void LTouchableNode::SetList(LTouchList* list) {
  const bool wasLinked = IsLinked();
  // Must precede the change of list_, since it repairs the ends of the old list.
  Unlink();
  list_ = list;
  if (wasLinked) LinkNewest();
}

void LPurgeable::PurgeNow() {
  Unlink();
  Purge();
}

void* FindPurgeable(int32_t cost, const LTouchList& list) {
  for (LTouchableNode* node = list.Oldest(); node; node = node->Newer()) {
    // A list may also hold nodes that are not purgeable; these are passed over.
    auto* purgeable = dynamic_cast<LPurgeable*>(node);
    if (!purgeable || purgeable->PurgeCost() != cost) continue;
    if (void* block = purgeable->ReusableBlock()) return block;
  }
  return nullptr;
}

}  // namespace gvf
