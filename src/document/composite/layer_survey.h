#pragma once

#include <cstdint>
#include <vector>

#include "document/layers/layer_types.h"
#include "foundation/geometry/rect.h"

namespace gvf::Teluvar {

// The positions from `start` up to, but without, `end`.
struct LayerRange {
  int32_t start = 0;
  int32_t end = 0;

  bool IsEmpty() const { return start >= end; }
};

// The structure of a layer list and the reach of its layers, gathered once so that a layer which
// misses a tile costs that tile one comparison of rectangles. It holds until a layer changes.
//
// The dividers need not be balanced. They take no part in clipping groups.
class LayerSurvey {
 public:
  explicit LayerSurvey(const LayerList& layers);

  // The most groups that enclose one layer, each bounding divider paired with the divider above it
  // that closes it as the walk over the list pairs them; one that none closes encloses the rest.
  static int32_t DeepestNesting(const LayerList& layers);

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  const CLayer& LayerAt(int32_t position) const { return *layers_[position]; }

  bool IsSectionDivider(int32_t position) const { return entries_[position].role >= Role::kOpener; }
  bool IsBoundingDivider(int32_t position) const {
    return entries_[position].role == Role::kOpener;
  }
  bool IsClipped(int32_t position) const { return entries_[position].role == Role::kClipped; }
  bool HasActiveEffects() const { return hasActiveEffects_; }

  // The composite bounds with effects. For a bounding divider, those of all its group's members;
  // for a group layer, the area in which it lets them show.
  const GRect& ReachOf(int32_t position) const { return entries_[position].reach; }

  // The divider that ends what begins the range: the one that closes a bounding divider's group,
  // or else the first one. Without any, the end of the range.
  int32_t FindGroupEnd(LayerRange range) const;
  // The clipped layers directly above `base`.
  LayerRange FindClippedRun(int32_t base, int32_t end) const;

  // Whether a visible layer has a knockout setting.
  bool HasKnockout(LayerRange range) const {
    return knockoutsBelow_[range.end] > knockoutsBelow_[range.start];
  }
  // The same for the layers that have bounds and are not hidden with their group.
  bool NeedsKnockoutBackdrop(LayerRange range) const;

  // Drops the layers at both ends that add nothing to `rect`.
  LayerRange TrimLayerRange(LayerRange range, const GRect& rect) const;

 private:
  // The last two are the section dividers: the bounding ones, and all others.
  enum class Role : uint8_t { kBase, kClipped, kOpener, kCloser };

  struct Entry {
    GRect reach;
    int32_t groupEnd = 0;
    Role role = Role::kBase;
  };

  static Role RoleOf(const CLayer& layer);
  void MatchGroups();
  bool LayerContributesTo(int32_t position, const GRect& rect) const;
  int32_t FindBelowGroup(int32_t closer, int32_t start) const;

  const LayerList& layers_;
  std::vector<Entry> entries_;
  // Where each layer has something to show, which may be less than its reach.
  std::vector<GRect> contributions_;
  std::vector<int32_t> knockoutsBelow_;  // One more than there are layers.
  bool hasActiveEffects_ = false;
};

}  // namespace gvf::Teluvar
