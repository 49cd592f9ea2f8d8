#include "document/composite/group_passes.h"

#include <initializer_list>

#include "document/composite/layer_blend_info.h"
#include "document/composite/layer_compositor.h"
#include "document/composite/optional_tiles.h"
#include "document/layers/layer.h"
#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/scoped_value.h"

namespace gvf::Teluvar {
namespace {

constexpr NoiseOffset kGroupContentNoise{61, 141};
constexpr NoiseOffset kGroupIsolationNoise{97, 179};

constexpr LayerParts kGroupIsolationParts =
    kOpacityPart | kLayerMaskPart | kVectorMaskPart | kDestinationRangesPart;
constexpr LayerParts kGroupContentParts = kAllLayerParts & ~kGroupIsolationParts;

// Whether the group is drawn on a copy of what lies beneath, to be merged back in part.
bool IsGroupIsolated(const CLayer& group) {
  const LayerSettings& settings = group.GetSettings();
  return group.HasActiveMask() || group.GetOpacity() != 255 || settings.GetFillOpacity() != 255 ||
         !settings.GetChannelRestrictions().IsEmpty();
}

// The size of the smallest of the buffers in use, or else that of the whole.
GPoint PieceSize(const GRect& whole, std::initializer_list<const ImageTile*> buffers) {
  GRect piece = whole;
  for (const ImageTile* buffer : buffers) {
    if (!buffer->GetBounds().IsEmpty()) piece &= buffer->GetBounds();
  }
  return piece.Size();
}

// The steps that answer a position answer the one at which their caller goes on.
class GroupWalk {
 public:
  explicit GroupWalk(const LayerSurvey& survey) : survey_(survey) {}

  // Draws the group that opens the range, or else the layers up to the first divider. A group layer
  // that lacks its bounding divider takes those layers for its members.
  int32_t CompositeGroup(LayerRange range, const CompositeTiles& tiles) {
    const int32_t end = survey_.FindGroupEnd(range);
    const bool isBounded = survey_.IsBoundingDivider(range.start);
    const bool isClosed = end < range.end && !survey_.IsBoundingDivider(end);
    const LayerRange members{range.start + (isBounded ? 1 : 0), end};

    // Beyond the reach of its members a group changes nothing.
    GRect rect = tiles.GetBounds();
    if (isBounded) rect &= survey_.ReachOf(range.start);

    if (!members.IsEmpty() && !rect.IsEmpty()) {
      if (isClosed && survey_.LayerAt(end).IsGroupLayer()) {
        const CLayer& group = survey_.LayerAt(end);
        rect &= survey_.ReachOf(end);
        if (!rect.IsEmpty() && CanChangePixels(group))
          CompositeThroughGroup(group, members, tiles.Within(rect));
      } else {
        CompositeMembers(members, tiles);
      }
    }
    return isClosed ? end + 1 : end;
  }

 private:
  void CompositeThroughGroup(const CLayer& group, LayerRange members, const CompositeTiles& tiles) {
    const bool isIsolated = IsGroupIsolated(group);
    const bool isBlending = IsGroupBlending(group);
    const bool hasKnockout = survey_.HasKnockout(members);

    // `view` is the current piece, and the pointers say which buffer plays each role in it.
    CompositeTiles view = tiles;
    ImageTile* target = &view.destination;
    StOptionalImageSubTile isolation(isIsolated, target, view.destination);
    ImageTile* canvas = target;
    StOptionalImageSubTile content(isBlending, canvas, view.destination);
    ImageTile* groupBackdrop = &view.groupBackdrop;
    StOptionalImageSubTile knockoutCopy(hasKnockout, groupBackdrop, view.groupBackdrop);
    // Not even a deep knockout gets through a group that blends as one.
    const ImageTile* documentBackdrop = isBlending ? groupBackdrop : &view.documentBackdrop;

    const GPoint size = PieceSize(tiles.GetBounds(), {&isolation, &content, &knockoutCopy});
    for (const GRect& piece : RectTileIterator(tiles.GetBounds(), size.x, size.y)) {
      view = tiles.Within(piece);
      if (isIsolated) {
        isolation.SetBounds(piece);
        isolation.CopyPixelsFrom(view.destination);
      }
      if (isBlending) {
        content.SetBounds(piece);
        content.FillTransparent();
      }
      if (hasKnockout) {
        knockoutCopy.SetBounds(piece);
        knockoutCopy.CopyPixelsFrom(*canvas);
      }

      CompositeMembers(members, {*canvas, *groupBackdrop, *documentBackdrop});

      if (isBlending) {
        BlendLayerTile(group, content, *target, kGroupContentNoise, kGroupContentParts,
                       group.GetBlendMode());
      }
      if (isIsolated) {
        MergeChangedCopy(group, isolation, view.destination, kGroupIsolationNoise,
                         kGroupIsolationParts);
      }
    }
  }

  void CompositeMembers(LayerRange members, const CompositeTiles& tiles) {
    // The compositor measures the nesting before it draws; this keeps the walk within its stack.
    if (depth_ == LayerCompositor::kMaxNesting) RefuseDeeperNesting();
    const StValueChange<int32_t> nested(depth_, depth_ + 1);

    for (LayerRange rest = members; !rest.IsEmpty();) {
      rest.start = survey_.IsSectionDivider(rest.start) ? CompositeGroup(rest, tiles)
                                                        : CompositeBaseAndClipGroup(rest, tiles);
    }
  }

  // A clipped layer is drawn only along with its base.
  int32_t CompositeBaseAndClipGroup(LayerRange range, const CompositeTiles& tiles) const {
    const int32_t base = range.start;
    if (survey_.IsClipped(base) || !RectsOverlap(survey_.ReachOf(base), tiles.GetBounds())) {
      return base + 1;
    }
    const LayerRange clipped = survey_.FindClippedRun(base, range.end);
    CompositeLayer(survey_, base, clipped, tiles);
    return clipped.end;
  }

  const LayerSurvey& survey_;
  int32_t depth_ = 0;
};

}  // namespace

void RefuseDeeperNesting() {
  ThrowOperationFailed("$$$/Err/Teluvar/Composite/Nesting=The layer groups are nested too deeply.");
}

void CompositeLayerRange(const LayerSurvey& survey, LayerRange range, const CompositeTiles& tiles) {
  GroupWalk walk(survey);
  while (!range.IsEmpty()) range.start = walk.CompositeGroup(range, tiles);
}

}  // namespace gvf::Teluvar
