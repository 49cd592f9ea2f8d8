/*
 * Keeps a vector of owned layers, bottom first, together with what is derived from it: each
 * layer's own position, a map from ID to lowest bearer, and the nesting of groups, worked out from
 * the top down. An edit drops the nesting it outdates, renumbers the layers that shifted and
 * brings the ID map up to date. Look-ups such as NestingAt work out the dropped part again on
 * demand. A layer needs its right position before it is entered, since the lowest bearer is found
 * by comparing positions.
 */
#include "document/image/layer_stack.h"

#include <algorithm>
#include <utility>

#include "document/layers/layer.h"

namespace gvf {

int32_t LayerStack::PositionOf(const CLayer& layer) const {
  return layer.stack_ == this ? layer.position_ : kNoPosition;
}

CLayer* LayerStack::FindByID(LayerID id) const {
  // The newest layers mostly have the highest IDs, and are those most often asked for.
  if (bearers_.empty() || id > bearers_.rbegin()->first) return nullptr;
  if (id == bearers_.rbegin()->first) return bearers_.rbegin()->second.lowest;
  const auto found = bearers_.find(id);
  return found == bearers_.end() ? nullptr : found->second.lowest;
}

int32_t LayerStack::PositionOfFirstBearer(const CLayer& layer) const {
  // With no repeated ID a layer is the sole bearer of its own, so its position is the answer.
  if (layer.stack_ == this && repeatedIDs_ == 0) return layer.position_;
  const CLayer* first = FindByID(layer.GetID());
  return first ? first->position_ : kNoPosition;
}

// --- Groups

LayerStack::Nesting& LayerStack::NestingAt(int32_t position) const {
  // Entry 0 belongs to the top layer: with 5 layers, position 3 has entry 5 - 1 - 3 = 1. Counted
  // this way, an entry keeps its index when layers come or go beneath it.
  const auto known = [&](const CLayer& layer) -> Nesting& {
    return nestingFromTop_[Count() - 1 - layer.position_];
  };

  // An entry follows from the layer above it. With a pixel layer, a divider, a pixel layer and a
  // group layer at positions 0 to 3, position 3 gets depth 0, positions 2 and 1 get depth 1 in the
  // group at 3, and position 0 is back at depth 0.
  while (std::ssize(nestingFromTop_) < Count() - position) {
    const int32_t next = Count() - 1 - static_cast<int32_t>(nestingFromTop_.size());
    Nesting nesting;
    if (next + 1 < Count()) {
      CLayer& above = *layers_[next + 1];
      nesting = {known(above).group, known(above).depth};
      if (above.IsGroupLayer()) {
        nesting = {&above, nesting.depth + 1};
      } else if (above.IsBoundingDivider() && nesting.group) {
        // Beneath a bounding divider we are out of its group again.
        nesting = {known(*nesting.group).group, nesting.depth - 1};
      }
    }
    nestingFromTop_.push_back(nesting);
    // A divider counts as inside the group it bounds, so the group's entry can note the distance
    // here: 3 - 1 = 2 in the example above.
    if (nesting.group && layers_[next]->IsBoundingDivider()) {
      known(*nesting.group).distanceToDivider = nesting.group->position_ - next;
    }
  }
  return known(*layers_[position]);
}

int32_t LayerStack::BoundingDividerOf(int32_t groupPosition) const {
  const auto isDividerAt = [&](int32_t position) {
    return layers_[position]->IsBoundingDivider() &&
           NestingAt(position).group == layers_[groupPosition];
  };
  // The noted distance is 0 until a divider has been seen, and may be out of date, so it is
  // checked before use. Failing that, the known part grows by one layer a round until the divider
  // turns up or the bottom is reached.
  while (true) {
    const int32_t noted = groupPosition - NestingAt(groupPosition).distanceToDivider;
    // Read after the call to NestingAt, which may have lengthened the list.
    const int32_t lowestKnown = Count() - static_cast<int32_t>(nestingFromTop_.size());
    if (noted >= lowestKnown && isDividerAt(noted)) return noted;
    if (lowestKnown == 0) return kNoPosition;
    NestingAt(lowestKnown - 1);
  }
}

// --- Changes

void LayerStack::Insert(std::unique_ptr<CLayer> layer, int32_t position) {
  // This is in the old numbering: the layer now at `position` ends up above the new one and keeps
  // its entry.
  ForgetGroupsFrom(position - 1);
  layers_.insert(layers_.begin() + position, layer.get());
  // Released only once the vector holds the pointer, so that a failed insertion does not leak the
  // layer.
  CLayer& inserted = *layer.release();
  Renumber(position, Count());
  Enter(inserted);
}

std::unique_ptr<CLayer> LayerStack::Take(int32_t position) {
  ForgetGroupsFrom(position);
  std::unique_ptr<CLayer> layer(layers_[position]);
  // Must come before the erasure, because the search for the next bearer starts from this layer's
  // position.
  Leave(*layer);
  layers_.erase(layers_.begin() + position);
  Renumber(position, Count());
  return layer;
}

std::unique_ptr<CLayer> LayerStack::Replace(int32_t position, std::unique_ptr<CLayer> layer) {
  ForgetGroupsFrom(position);
  std::unique_ptr<CLayer> old(layers_[position]);
  Leave(*old);
  layers_[position] = layer.release();
  Renumber(position, position + 1);
  Enter(*layers_[position]);
  return old;
}

// With layers 0 to 4, moving 1 to 2 below 4 rotates the range from 1 up to 4 so that 3 comes
// first, which gives 0, 3, 1, 2, 4. Layers outside that range keep their positions and, above it,
// their nesting.
void LayerStack::MoveRun(int32_t first, int32_t last, int32_t target) {
  const int32_t begin = std::min(first, target);
  const int32_t end = std::max(last + 1, target);
  const int32_t newBottom = target < first ? first : last + 1;
  ForgetGroupsFrom(end - 1);
  std::rotate(layers_.begin() + begin, layers_.begin() + newBottom, layers_.begin() + end);
  Renumber(begin, end);

  // Layers that share an ID may have changed places.
  for (int32_t position = begin; position < end; ++position) {
    CLayer*& lowest = bearers_[layers_[position]->GetID()].lowest;
    if (!lowest || position < lowest->position_) lowest = layers_[position];
  }
}

std::vector<std::unique_ptr<CLayer>> LayerStack::TakeAll() {
  std::vector<std::unique_ptr<CLayer>> taken;
  // Reserved first, while a failure would still leave the stack whole.
  taken.reserve(layers_.size());
  ForgetAll();
  for (CLayer* layer : std::exchange(layers_, {})) {
    layer->stack_ = nullptr;
    layer->position_ = kNoPosition;
    taken.emplace_back(layer);
  }
  return taken;
}

void LayerStack::Clear() {
  ForgetAll();
  while (!layers_.empty()) {
    const std::unique_ptr<CLayer> layer(layers_.back());
    layers_.pop_back();
    // Detached before it is destroyed at the end of this round.
    layer->stack_ = nullptr;
    layer->position_ = kNoPosition;
  }
}

void LayerStack::ForgetAll() {
  groupsGeneration_.fetch_add(1, std::memory_order_relaxed);
  nestingFromTop_.clear();
  batched_.clear();
  bearers_.clear();
  repeatedIDs_ = 0;
}

void LayerStack::Renumber(int32_t first, int32_t end) {
  for (int32_t position = first; position < end; ++position) {
    layers_[position]->position_ = position;
  }
}

// Keeps what is known of the layers above `position`.
void LayerStack::ForgetGroupsFrom(int32_t position) {
  groupsGeneration_.fetch_add(1, std::memory_order_relaxed);
  // For an insertion at the bottom `position` is -1, and all entries stay.
  const auto layersAbove = static_cast<size_t>(Count() - 1 - position);
  if (nestingFromTop_.size() > layersAbove) nestingFromTop_.resize(layersAbove);
}

// The layer's own entry goes too: a layer that has become a bounding divider is noted in its group
// only when its entry is made.
void LayerStack::SectionTypeChanged(const CLayer& layer) { ForgetGroupsFrom(layer.position_); }

void LayerStack::Enter(CLayer& layer) {
  layer.stack_ = this;
  AddBearer(layer);
  if (layer.batchedChange_) HoldsBatchedChange(layer);
}

void LayerStack::Leave(CLayer& layer) {
  RemoveBearer(layer, layer.GetID());
  // Otherwise FlushBatch would later call a layer that has left.
  if (layer.batchedChange_) std::erase(batched_, &layer);
  layer.stack_ = nullptr;
  layer.position_ = kNoPosition;
}

// --- IDs

void LayerStack::IDChanged(CLayer& layer, LayerID oldID) {
  // The layer already has its new ID by now, so the old one has to be passed in.
  RemoveBearer(layer, oldID);
  AddBearer(layer);
}

void LayerStack::AddBearer(CLayer& layer) {
  const LayerID id = layer.GetID();
  // A layer of a higher ID than any other goes in at the end, with no search.
  Bearers& bearers = bearers_.empty() || id > bearers_.rbegin()->first
                         ? bearers_.try_emplace(bearers_.end(), id)->second
                         : bearers_[id];
  // Counts IDs, not layers: a third bearer of the same ID adds nothing.
  if (++bearers.count == 2) ++repeatedIDs_;
  if (!bearers.lowest || layer.position_ < bearers.lowest->position_) bearers.lowest = &layer;
}

void LayerStack::RemoveBearer(const CLayer& layer, LayerID id) {
  const auto found = bearers_.find(id);
  if (found == bearers_.end()) return;  // There was no memory for its entry.
  Bearers& bearers = found->second;
  if (bearers.count-- == 2) --repeatedIDs_;
  if (bearers.count <= 0) {
    bearers_.erase(found);
  } else if (bearers.lowest == &layer) {
    // The lowest bearer is leaving, so the next one stands above it, and the remaining count says
    // that there is one.
    bearers.lowest = *std::find_if(layers_.begin() + layer.position_ + 1, layers_.end(),
                                   [id](const CLayer* other) { return other->GetID() == id; });
  }
}

// --- Batches

void LayerStack::FlushBatch() {
  // Sorted from the top down, so that taking from the back goes from the bottom up.
  std::sort(batched_.begin(), batched_.end(),
            [](const CLayer* a, const CLayer* b) { return a->position_ > b->position_; });
  // One at a time, for an extension may change the stack.
  while (!batched_.empty()) {
    CLayer* const layer = batched_.back();
    batched_.pop_back();
    layer->FlushBatch();
  }
}

}  // namespace gvf
