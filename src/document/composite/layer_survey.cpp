/*
 * Walks a layer list once, from bottom to top, and stores for each layer its role, its reach,
 * where it contributes and how many knockouts lie below it. A second step pairs the dividers and
 * passes the reach of members on to their groups. The queries then work mostly from these tables.
 * In the list a group's bounding divider comes first, then its members, then the divider that
 * closes it. The list is held by reference and must outlive the survey.
 */
#include "document/composite/layer_survey.h"

#include <algorithm>
#include <limits>

#include "document/composite/layer_reach.h"
#include "document/image/image.h"
#include "pixels/blend/composite_options.h"

namespace gvf::Teluvar {
namespace {

using Limits = std::numeric_limits<int32_t>;
// Its width and height overflow int32_t, so use it only where edges are compared, as in unions,
// intersections and overlap tests.
constexpr GRect kEverywhere(Limits::min(), Limits::min(), Limits::max(), Limits::max());

// It must not cut its members off at the edge of the document, or a merge would lose their pixels.
bool IsUnmaskedGroup(const CLayer& layer) { return layer.IsGroupLayer() && !layer.HasActiveMask(); }

GRect OwnReachOf(const CLayer& layer) {
  // A bounding divider starts out empty because MatchGroups builds its reach from its members.
  if (!layer.IsVisible() || layer.IsBoundingDivider()) return {};
  if (IsUnmaskedGroup(layer)) return kEverywhere;
  return GetLayerCompositeBounds(layer, /*withEffects=*/!layer.IsGroupLayer());
}

GRect ContributionOf(const CLayer& layer) {
  if (!layer.IsVisible()) return {};
  // What an extension lays over a layer may be anywhere.
  if (IsUnmaskedGroup(layer) || layer.RequireImage().HandlesLayer(layer)) return kEverywhere;
  if (!GetCompositeOptionByte()) return layer.GetContentBounds();
  // Masks may show a layer beyond its own bounds when its transparency does not shape it.
  return layer.GetSettings().GetTransparencyShapesLayer()
             ? layer.GetBoundsWithEffects()
             : GetLayerCompositeBounds(layer, /*withEffects=*/true);
}

bool KnocksOut(const CLayer& layer) {
  return layer.IsVisible() && layer.GetSettings().GetKnockout() != Knockout::kNone;
}

}  // namespace

LayerSurvey::LayerSurvey(const LayerList& layers) : layers_(layers) {
  entries_.reserve(layers.size());
  contributions_.reserve(layers.size());
  // Running counts let HasKnockout answer with one comparison. Knockouts at positions 1 and 3 of
  // four layers give 0, 0, 1, 1, 2; the range from 2 to 3 has equal counts at both ends and so
  // holds none.
  knockoutsBelow_.reserve(layers.size() + 1);

  knockoutsBelow_.push_back(0);
  for (const CLayer* layer : layers) {
    entries_.push_back({.reach = OwnReachOf(*layer), .role = RoleOf(*layer)});
    contributions_.push_back(ContributionOf(*layer));
    knockoutsBelow_.push_back(knockoutsBelow_.back() + (KnocksOut(*layer) ? 1 : 0));
    hasActiveEffects_ = hasActiveEffects_ || (layer->IsVisible() && layer->HasActiveEffects());
  }
  MatchGroups();
}

int32_t LayerSurvey::DeepestNesting(const LayerList& layers) {
  int32_t open = 0;
  int32_t deepest = 0;
  for (const CLayer* layer : layers) {
    const Role role = RoleOf(*layer);
    // A closer without an open group is ignored. Opener, opener, closer, opener counts 1, 2, 1, 2,
    // so the answer is 2.
    if (role == Role::kOpener) {
      deepest = std::max(deepest, ++open);
    } else if (role == Role::kCloser && open > 0) {
      --open;
    }
  }
  return deepest;
}

LayerSurvey::Role LayerSurvey::RoleOf(const CLayer& layer) {
  if (layer.IsSectionDivider()) return layer.IsBoundingDivider() ? Role::kOpener : Role::kCloser;
  return layer.IsClipped() ? Role::kClipped : Role::kBase;
}

void LayerSurvey::MatchGroups() {
  // Points into entries_, which must not grow during the walk.
  std::vector<Entry*> open;
  const auto addToOpenGroup = [&](const GRect& reach) {
    if (!open.empty()) open.back()->reach.UnionWith(reach);
  };
  const auto closeGroup = [&](int32_t end) {
    Entry& opener = *open.back();
    // Taken off first, so that its reach goes to the enclosing group and not back to itself.
    open.pop_back();
    opener.groupEnd = end;
    const bool hasGroupLayer = end < Count() && LayerAt(end).IsGroupLayer();
    // What goes outwards is cut to what the group layer shows: members from 0 to 100 under a mask
    // from 20 to 60 add only 20 to 60.
    addToOpenGroup(hasGroupLayer ? opener.reach.Intersect(ReachOf(end)) : opener.reach);
  };

  for (int32_t position = 0; position < Count(); ++position) {
    Entry& entry = entries_[position];
    if (entry.role == Role::kOpener) {
      open.push_back(&entry);
    } else if (entry.role != Role::kCloser) {
      addToOpenGroup(entry.reach);
    } else if (!open.empty()) {
      closeGroup(position);
    }
  }
  while (!open.empty()) closeGroup(Count());

  // All but the bounding dividers end at the nearest divider at or above them. For base, opener,
  // base, closer the ends are 1, 3, 3, 3, the opener's own coming from the pairing above.
  int32_t nextDivider = Count();
  for (int32_t position = Count() - 1; position >= 0; --position) {
    if (IsSectionDivider(position)) nextDivider = position;
    if (!IsBoundingDivider(position)) entries_[position].groupEnd = nextDivider;
  }
}

int32_t LayerSurvey::FindGroupEnd(LayerRange range) const {
  return std::min(entries_[range.start].groupEnd, range.end);
}

LayerRange LayerSurvey::FindClippedRun(int32_t base, int32_t end) const {
  LayerRange run{base + 1, base + 1};
  while (run.end < end && IsClipped(run.end)) ++run.end;
  return run;
}

bool LayerSurvey::NeedsKnockoutBackdrop(LayerRange range) const {
  if (!HasKnockout(range)) return false;

  int32_t hiddenDepth = 0;
  // From the top down, a group layer is met before its members. A hidden group with another inside
  // counts 1, 2, and their bounding dividers bring it back to 0.
  for (int32_t position = range.end - 1; position >= range.start; --position) {
    const CLayer& layer = LayerAt(position);
    if (layer.IsGroupLayer()) {
      if (hiddenDepth > 0 || !layer.IsVisible()) ++hiddenDepth;
    } else if (hiddenDepth > 0) {
      if (!IsSectionDivider(position)) continue;
      if (IsBoundingDivider(position)) --hiddenDepth;
    }
    if (KnocksOut(layer) && !GetLayerCompositeBounds(layer, /*withEffects=*/false).IsEmpty()) {
      return true;
    }
  }
  return false;
}

bool LayerSurvey::LayerContributesTo(int32_t position, const GRect& rect) const {
  return RectsOverlap(contributions_[position], rect);
}

// The position below the group's bounding divider; below `start` if it has none from there on.
int32_t LayerSurvey::FindBelowGroup(int32_t closer, int32_t start) const {
  int32_t position = closer - 1;
  // With a closer at 5, an inner group from 2 to 4 and the bounding divider at 1, the depth goes
  // 2, 1, 0 and the answer is 0.
  for (int32_t depth = 1; depth > 0 && position >= start; --position) {
    if (IsSectionDivider(position)) depth += IsBoundingDivider(position) ? -1 : 1;
  }
  return position;
}

LayerRange LayerSurvey::TrimLayerRange(LayerRange range, const GRect& rect) const {
  int32_t start = range.start;
  while (start < range.end && !IsSectionDivider(start) && !LayerContributesTo(start, rect)) ++start;
  // These have lost their base.
  while (start < range.end && IsClipped(start)) ++start;

  int32_t top = range.end - 1;
  if (top > start) {
    while (top >= start && !LayerContributesTo(top, rect)) {
      // A group that adds nothing goes as a whole, so its dividers stay paired. A visible unmasked
      // group contributes everywhere and is kept.
      top = IsSectionDivider(top) ? FindBelowGroup(top, start) : top - 1;
    }
  }
  return {start, top + 1};
}

}  // namespace gvf::Teluvar
