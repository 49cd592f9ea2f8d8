/*
 * Keeps a map from slice group ID to target settings, and reads, writes, compares and edits it.
 * Copies share one map through a handle, so the editing methods go through MakeUnique before they
 * touch an entry, while the reading methods use the shared map directly. Lookup falls back to
 * group 0, which pruning therefore spares.
 */
#include "web/settings/optimization_settings.h"

#include <algorithm>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {

COptimizationSettings::COptimizationSettings() : COptimizationSettings(TargetSettings()) {}

COptimizationSettings::COptimizationSettings(const TargetSettings& defaults)
    : rep_(new Entries{{kDefaultSliceGroupID, defaults}}) {}

// The settings are read from the stream before try_emplace looks for the group, so a repeated ID
// still uses up its bytes and the next entry is read from the right place.
COptimizationSettings::COptimizationSettings(SReadStream& stream) : rep_(new Entries) {
  Entries& entries = *rep_;
  for (int32_t count = stream.ReadInt32(); count > 0; --count) {
    const int32_t groupID = stream.ReadInt32();
    entries.try_emplace(groupID, TargetSettings(stream));
  }
}

void COptimizationSettings::WriteToStream(SWriteStream& stream) const {
  stream.WriteInt32(GetCount());
  for (const auto& [groupID, settings] : *rep_) {
    stream.WriteInt32(groupID);
    settings.WriteToStream(stream);
  }
}

bool COptimizationSettings::operator==(const COptimizationSettings& other) const {
  return rep_ == other.rep_ || *rep_ == *other.rep_;
}

const COptimizationSettings& DefaultOptimizationSettings() {
  static const COptimizationSettings defaults;
  return defaults;
}

bool COptimizationSettingsRepLess(const COptimizationSettings& a, const COptimizationSettings& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](const auto& x, const auto& y) {
                                        if (x.first != y.first) return x.first < y.first;
                                        return x.second < y.second;
                                      });
}

const TargetSettings& COptimizationSettings::GetTargetSettings(int32_t groupID) const {
  auto found = rep_->find(groupID);
  if (found == rep_->end()) found = rep_->find(kDefaultSliceGroupID);
  Require(found != rep_->end());
  return found->second;
}

void COptimizationSettings::AddTargetSettings(int32_t groupID, const TargetSettings& settings) {
  MakeUnique().try_emplace(groupID, settings);
}

void COptimizationSettings::SetTargetSettings(const TargetSettings& settings, int32_t groupID) {
  MakeUnique().insert_or_assign(groupID, settings);
}

// Gives 1 when the group had settings, else 0. Group 0 is not spared here; once it is gone,
// GetTargetSettings throws for groups without their own.
int32_t COptimizationSettings::RemoveTargetSettings(int32_t groupID) {
  return static_cast<int32_t>(MakeUnique().erase(groupID));
}

// The IDs are gathered first, so a call with nothing to remove leaves the entries shared, and
// nothing is erased from a map while it is being walked. With groups 0, 2 and 5 and the set {5},
// only 2 goes.
void COptimizationSettings::PruneToGroupIDs(const std::set<int32_t>& groupIDs) {
  std::vector<int32_t> doomed;
  for (const auto& [groupID, settings] : *rep_) {
    if (groupID != kDefaultSliceGroupID && !groupIDs.contains(groupID)) doomed.push_back(groupID);
  }
  if (doomed.empty()) return;
  Entries& entries = MakeUnique();
  for (const int32_t groupID : doomed) entries.erase(groupID);
}

void COptimizationSettings::DropMissingChannels(const CImage* image) {
  // Checked first, so that a null image throws before the entries are made unique.
  RequireNonNull(image);
  for (auto& [groupID, settings] : MakeUnique()) settings.zoned.DropMissingChannels(image);
}

}  // namespace gvf
