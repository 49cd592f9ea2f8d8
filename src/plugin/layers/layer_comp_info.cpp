/*
 * Keeps an ordered list of comps, the IDs of the last-applied and the chosen one, and a map that
 * counts the comps with an ID. The list and the map must change together, because lookups trust
 * the map. Loading and copying build the new comps and counts aside and move them in at the end,
 * so that a failure on the way leaves the old state.
 */
#include "plugin/layers/layer_comp_info.h"

#include <algorithm>

#include "host/sdk/host_calls.h"

namespace gvf {
namespace {

// A 32-bit count and the items. Reading appends them as they arrive, so that a false count is not
// allocated for.
template <class Item, class TransferItem>
bool TransferList(IQVStream& stream, std::vector<Item>& items, TransferItem transfer) {
  // When saving, this is the count written; when loading, the stream replaces it. Loaded items go
  // after those already there, so 2 held and 3 read make 5.
  auto count = static_cast<int32_t>(items.size());
  if (!stream.TransferInt32(count) || count < 0) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (!transfer(stream.IsReading() ? items.emplace_back() : items[i])) return false;
  }
  return true;
}

}  // namespace

QVBool GVFLayerCompInfo::ReadWrite(IQVStream& stream) {
  const auto transferLayer = [&](CompLayerVisibility& layer) {
    return stream.TransferInt32(layer.layerIndex) && stream.TransferInt16(layer.visible);
  };
  const auto transferComp = [&](Comp& comp) {
    return comp.name.ReadWrite(stream) && comp.comment.ReadWrite(stream) &&
           stream.TransferInt32(comp.id) && TransferList(stream, comp.visibility, transferLayer);
  };
  int32_t lastApplied = lastApplied_;
  int32_t chosen = chosen_;
  std::vector<Comp> comps = comps_;
  if (!stream.TransferInt32(lastApplied) || !stream.TransferInt32(chosen) ||
      !TransferList(stream, comps, transferComp)) {
    return false;
  }
  // Counting allocates and so can fail, which is why it comes before the members are touched.
  // Loaded comps may repeat an ID already held, so all of them are counted anew.
  std::map<int32_t, int32_t> idCounts = CountIDs(comps);
  lastApplied_ = lastApplied;
  chosen_ = chosen;
  comps_ = std::move(comps);
  idCounts_ = std::move(idCounts);
  return true;
}

void GVFLayerCompInfo::ClearComps() {
  if (comps_.empty()) return;
  comps_.clear();
  idCounts_.clear();
  MarkChanged();
}

void GVFLayerCompInfo::CopyFrom(const IGVFLayerCompInfo* other) {
  if (!other || other == this) return;
  std::vector<Comp> comps;
  for (int32_t index = 0; index < other->GetCompCount(); ++index) {
    comps.push_back({other->GetCompName(index), other->GetCompComment(index),
                     other->GetCompID(index), other->GetCompVisibility(index)});
  }
  std::map<int32_t, int32_t> idCounts = CountIDs(comps);
  lastApplied_ = other->GetLastAppliedComp();
  chosen_ = other->GetChosenComp();
  comps_ = std::move(comps);
  idCounts_ = std::move(idCounts);
  MarkChanged();
}

// A negative count would turn into a huge unsigned size, for which reserve throws.
void GVFLayerCompInfo::ReserveComps(int32_t count) { comps_.reserve(std::max(count, 0)); }

void GVFLayerCompInfo::SetComp(const QVString& name, const QVString& comment, int32_t id,
                               const CompVisibility& visibility) {
  Comp comp{name, comment, id, visibility};
  // A new ID gets a count of 0 here. If the append below fails, that 0 stays behind, and FindComp
  // still answers -1 for the ID.
  int32_t& count = idCounts_[id];
  // Setting the last comp again is common; a comp taken from further in costs a pass, as closing
  // the gap does anyway.
  if (count == 1 && comps_.back().id == id) {
    comps_.pop_back();
  } else if (count > 0) {
    // Takes out all comps with the ID, so duplicates end here: setting 4 among 4, 7, 4 leaves 7,
    // 4.
    std::erase_if(comps_, [&](const Comp& held) { return held.id == id; });
  }
  // Taking a comp out left room for the new one, so that only a new ID can fail here.
  count = 0;
  comps_.push_back(std::move(comp));
  count = 1;
  MarkChanged();
}

void GVFLayerCompInfo::RemoveComp(int32_t id) {
  const int32_t index = FindComp(id);
  if (index < 0) return;
  comps_.erase(comps_.begin() + index);
  // Of several comps with the ID just the first has gone, so the entry stays until its count
  // reaches 0.
  if (--idCounts_[id] == 0) idCounts_.erase(id);
  MarkChanged();
}

QVBool GVFLayerCompInfo::ContainsChosenCompOf(const IGVFLayerCompInfo* other) const {
  return other && FindComp(other->GetChosenComp()) >= 0;
}

int32_t GVFLayerCompInfo::FindComp(int32_t id) const {
  if (!idCounts_.contains(id)) return -1;
  const auto found = std::ranges::find(comps_, id, &Comp::id);
  return found == comps_.end() ? -1 : static_cast<int32_t>(found - comps_.begin());
}

void GVFLayerCompInfo::Change(int32_t& field, int32_t value) {
  // The exchange hands back the old value, so storing the same one again reports no change.
  if (std::exchange(field, value) != value) MarkChanged();
}

std::map<int32_t, int32_t> GVFLayerCompInfo::CountIDs(const std::vector<Comp>& comps) {
  std::map<int32_t, int32_t> counts;
  for (const Comp& comp : comps) ++counts[comp.id];
  return counts;
}

void GVFLayerCompInfo::MarkChanged() { Dirty(GetOwner(), this, kInvalidImpl, true); }

}  // namespace gvf
