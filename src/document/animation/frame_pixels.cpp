// The composites of frames, and the bounds of layers in them.

#include <algorithm>
#include <vector>

#include "document/animation/animation.h"
#include "document/composite/cache_sources.h"
#include "document/image/image.h"

namespace gvf::Teluvar {
namespace {

// Options that concern masks. With one of them set, the union of a group's members is cut to the
// group's own bounds.
constexpr uint32_t kBoundsOfMasks = kBoundsLayerMask | kBoundsVectorMask | kBoundsExactVectorMask;

// A group, and the bounds of those of its members that have been seen.
struct OpenGroup {
  const CLayer* layer;
  GRect bounds = {};
};

// Lets ResampleFrom pull tiles of an image's composite. It keeps a reference, so the image must
// outlive it, and it takes the bounds once, at construction.
class CImageSource final : public ImageTileSource {
 public:
  explicit CImageSource(const CImage& image) : image_(image), bounds_(image.GetBounds()) {}

  void GetTile(ImageTile& tile) override { image_.GetCompositeTile(tile); }
  GRect GetBounds() const override { return bounds_; }

 private:
  const CImage& image_;
  GRect bounds_;
};

// Answers whether the frame had its whole composite.
bool GetCachedComposite(const CFrameInfo& frame, const CImage& image, ImageTileArray& tiles) {
  // The source shows another frame and must not be asked, so nothing allocates after the test.
  LayerCompositeSource source(image.GetLayers());
  ImageCompositeCache cache = frame.GetCompositeCache();
  // On false `tiles` is left as it was, and GetFrameComposite renders the frame from a copy
  // instead.
  if (!cache.IsUpToDate()) return false;
  cache.GetComposite(source, tiles);
  return true;
}

}  // namespace

// --- Composites

void GetThumbnail(const CImage& image, ImageTile& tile, const GRect& rect,
                  LProgressScope& progress) {
  CImageSource source(image);
  tile.ResampleFrom(rect, source, progress);
}

bool Animation::IsFrameCompositeUpToDate(int32_t position, int32_t set) const {
  // The active frame's composite is judged by the document's own cache, the other frames' by the
  // cache each of them holds.
  return IsActiveCurrent(position, set) ? GetImage().GetCompositeCache().IsUpToDate()
                                        : FrameAt(position, set).GetCompositeCache().IsUpToDate();
}

// Takes the cheapest way that works: the document composites its active frame itself, another
// frame comes from its cache if that is current, and otherwise a copy of the document is switched
// to the frame and composited. The copy keeps the document's active frame unchanged. Both ways
// that composite store the resulting cache for later calls.
void Animation::GetFrameComposite(int32_t position, ImageTileArray& tiles, LProgressScope& progress,
                                  int32_t set) {
  position = PinPosition(position, set);
  if (IsActiveCurrent(position, set)) {
    GetImage().GetComposite(tiles, progress);
    SetFrameComposite(position, set, GetImage());
  } else if (!GetCachedComposite(FrameAt(position, set), GetImage(), tiles)) {
    CImage copy(GetImage());
    GetAnimation(copy).SetActiveFrame(position, set);
    copy.GetComposite(tiles, progress);
    SetFrameComposite(position, set, copy);
  }
}

void Animation::SetFrameComposite(int32_t position, int32_t set, const CImage& source) {
  CFrameInfo& frame = FrameAt(position, set);
  frame.SetCompositeCache(source.GetCompositeCache());
  // For the active frame the document must take the cache too, since IsFrameCompositeUpToDate asks
  // the document and not the frame.
  if (IsActiveCurrent(position, set)) GetImage().SetCompositeCache(frame.GetCompositeCache());
}

void Animation::RenderFrame(int32_t position, const GRect& rect, ImageTile& tile,
                            LProgressScope& progress, int32_t set) {
  if (!HasFrameSet(set)) return tile.FillTransparent();
  // The lower bound keeps a negative pinned position from reaching SetActiveFrame.
  position = std::max(PinPosition(position, set), 0);
  CImage copy(GetImage());
  GetAnimation(copy).SetActiveFrame(position, set);
  GetThumbnail(copy, tile, rect, progress);
  SetFrameComposite(position, set, copy);
}

void Animation::RenderFrameWhole(int32_t position, ImageTile& tile, LProgressScope& progress,
                                 int32_t set) {
  RenderFrame(position, GetImage().GetBounds(), tile, progress, set);
}

void Animation::HoldCaches() { ForEachOtherFrame(&CFrameInfo::HoldCompositeUsers); }

void Animation::ReleaseCaches() { ForEachOtherFrame(&CFrameInfo::ReleaseCompositeUsers); }

// --- Bounds

GRect Animation::GetLayerBoundsInFrame(int32_t position, LayerID id, const GRect& rect,
                                       int32_t set) const {
  // For the active frame `rect` already is the answer; for the others it is the starting point
  // that the frame's state moves and extends.
  if (IsActiveCurrent(position, set)) return rect;
  if (!HasFrameSet(set) || !GetFrameSet(set).HasPosition(position)) return GetImage().GetBounds();

  const CFrameInfo& frame = FrameAt(position, set);
  const LayerSettings state = ResolveLayerState(frame, id, UnifyMode::kFrame);
  if (!state.IsVisible()) return {};

  const CLayer* layer = GetImage().FindLayerByID(id);
  const LayerSettings present = layer ? layer->GetSettings() : LayerSettings();
  // Moves by the difference of the offsets: a layer now at horizontal offset 2 that has offset 5
  // in the frame moves by 3. An ID without a layer is measured against default settings.
  GRect bounds = rect + (state.GetOffset() - present.GetOffset());
  if (state.GetEffects() != present.GetEffects()) {
    state.GetEffects().AddOuterEffectBounds(bounds, frame.GetGlobalAngle());
    state.GetEffects().AddInnerEffectBounds(bounds, frame.GetGlobalAngle());
  }
  return bounds;
}

GRect Animation::GetLayerContentBoundsInFrame(const CLayer& layer, uint32_t options,
                                              int32_t position, int32_t set) const {
  if (IsActiveCurrent(position, set)) {
    return layer.GetBoundsWithOptions(options, /*aboveHalf=*/false);
  }
  const CFrameInfo& frame = FrameAt(position, set);
  const auto ownBounds = [&](const CLayer& of) {
    return of.GetBoundsForSettings(ResolveLayerState(frame, of.GetID(), UnifyMode::kFrame),
                                   frame.GetGlobalAngle(), options, /*aboveHalf=*/false);
  };
  // A leaf that the frame does not hold adds nothing. Groups go through ownBounds directly,
  // without this test.
  const auto leafBounds = [&](const CLayer& leaf) {
    return frame.HasLayer(leaf.GetID()) ? ownBounds(leaf) : GRect();
  };
  if (!layer.IsGroupLayer()) return leafBounds(layer);

  // Down the stack without recursion, since a file decides how deeply groups nest. The bottom ends
  // all groups that lack their divider.
  std::vector<OpenGroup> open = {{&layer}};
  // Members lie below their group, down to its divider. Take G, A, H, B, divider, C, divider from
  // the top: B joins H, the first divider closes H into G, C joins G, and the second divider
  // closes G and returns. Below position 0 `next` stays null, so each turn closes one more group
  // until none is open.
  for (int32_t below = GetImage().GetLayerPosition(layer) - 1;; --below) {
    const CLayer* next = below >= 0 ? &GetImage().GetLayer(below) : nullptr;
    if (!next || next->IsBoundingDivider()) {
      // Copies the entry, because pop_back destroys the one in the vector.
      auto [group, bounds] = open.back();
      open.pop_back();
      if (options & kBoundsOfMasks) bounds = bounds.Intersect(ownBounds(*group));
      if (open.empty()) return bounds;
      open.back().bounds.UnionWith(bounds);
    } else if (next->IsGroupLayer()) {
      open.push_back({next});
    } else {
      open.back().bounds.UnionWith(leafBounds(*next));
    }
  }
}

}  // namespace gvf::Teluvar
