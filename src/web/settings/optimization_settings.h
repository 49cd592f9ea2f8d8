// The target settings of each slice group of a web document. Group 0 holds the document's
// defaults, and a group without settings of its own falls back to them. Copies share the entries
// until one of them changes.

#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "foundation/memory/auto_ref.h"
#include "web/settings/target_settings.h"

namespace gvf {

class CImage;
class SReadStream;
class SWriteStream;

inline constexpr int32_t kDefaultSliceGroupID = 0;

class COptimizationSettings {
 public:
  using Entries = std::map<int32_t, TargetSettings>;

  // One entry, for group 0.
  COptimizationSettings();
  explicit COptimizationSettings(const TargetSettings& defaults);
  // A count of 0 or less gives no entries at all; of two entries for one group the first counts.
  explicit COptimizationSettings(SReadStream& stream);

  COptimizationSettings(const COptimizationSettings&) = default;
  COptimizationSettings& operator=(const COptimizationSettings&) = default;
  virtual ~COptimizationSettings() = default;

  // A count, then each group ID and its settings, in ascending order of ID.
  virtual void WriteToStream(SWriteStream& stream) const;

  bool operator==(const COptimizationSettings& other) const;

  int32_t GetCount() const { return static_cast<int32_t>(rep_->size()); }
  Entries::const_iterator begin() const { return rep_->begin(); }
  Entries::const_iterator end() const { return rep_->end(); }

  // The group's own settings, or those of group 0; without either, the assertion exception.
  const TargetSettings& GetTargetSettings(int32_t groupID) const;
  bool HasTargetSettings(int32_t groupID) const { return rep_->contains(groupID); }

  // Leaves settings that the group has already.
  void AddTargetSettings(int32_t groupID, const TargetSettings& settings);
  void SetTargetSettings(const TargetSettings& settings, int32_t groupID);
  int32_t RemoveTargetSettings(int32_t groupID);
  // Removes every group but 0 that the set lacks.
  void PruneToGroupIDs(const std::set<int32_t>& groupIDs);
  // Forgets the zoned channels that the document lacks. A null image throws the null-pointer
  // exception.
  void DropMissingChannels(const CImage* image);

 private:
  Entries& MakeUnique() { return rep_.MakeUnique(); }

  Quellmark::auto_ref<Entries> rep_;
};

// The map in its default state, made at its first use, for callers that hold none of their own.
const COptimizationSettings& DefaultOptimizationSettings();

// By entries in ID order, ID first, then the settings; a proper prefix is less.
bool COptimizationSettingsRepLess(const COptimizationSettings& a, const COptimizationSettings& b);

}  // namespace gvf
