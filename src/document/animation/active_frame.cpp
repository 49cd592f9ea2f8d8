// Between the document and its frames: capturing, showing, and a layer's state in a frame.

#include "document/animation/animation.h"
#include "document/image/image.h"

namespace gvf::Teluvar {
namespace {

constexpr uint32_t kUnifyEverything =
    kUnifyPosition | kUnifyStyle | kUnifyVisibility | kUnifyLayerSpecific;

// What a layer's unify flags take from its present settings, whatever a frame holds.
constexpr uint32_t UnifiedAspects(uint32_t flags) {
  // All four flags together give kWholeSettings, not the union of the aspects below.
  if ((flags & kUnifyEverything) == kUnifyEverything) return kWholeSettings;
  uint32_t aspects = 0;
  if (flags & kUnifyVisibility) aspects |= kAspectVisibility;
  if (flags & kUnifyPosition) aspects |= kAspectPosition;
  // Style brings the layer-specific aspect with it, but not the other way round:
  // kUnifyLayerSpecific alone leaves the style to the frame.
  if (flags & kUnifyStyle) aspects |= kAspectStyle | kAspectLayerSpecific;
  if (flags & kUnifyLayerSpecific) aspects |= kAspectLayerSpecific;
  return aspects;
}

// The state of a layer that is in the document but not in the frame: its present settings, with
// the visibility decided by the mode. For a comp, section dividers are shown and other layers
// hidden. Otherwise the layer is hidden, unless its visibility is unified, itself or by
// inheritance; then it stays as it is now, shown or not.
LayerSettings StateOfUnknownLayer(const CLayer& layer, UnifyMode mode) {
  LayerSettings state = layer.GetSettings();
  if (mode == UnifyMode::kComp) {
    state.SetVisible(layer.IsSectionDivider());
  } else if (!layer.IsUnified(kUnifyVisibility, /*inherit=*/true)) {
    state.SetVisible(false);
  }
  return state;
}

}  // namespace

// --- Capturing

void Animation::NoteLayerChange(LayerID id) {
  InvalidateSnapshot();
  // Changes mostly come in the order of the layers' IDs, each then placed at the end at once.
  if (id != kNoLayerID) rep_.changedLayers.insert(rep_.changedLayers.end(), id);
}

// Brings the stored active frame up to date with the document. The snapshot is made again just
// when it is not marked as taken; otherwise its layer states are reused, which keeps repeated
// captures cheap. Without an active frame nothing happens.
void Animation::CaptureActiveFrame() {
  CFrameInfo* active = FindActiveFrame();
  if (!active) return;
  if (!rep_.isSnapshotTaken) {
    rep_.snapshot = MakeDocumentState();
    // A whole snapshot already includes these changes.
    rep_.changedLayers.clear();
    rep_.isSnapshotTaken = true;
  }
  StoreSnapshot(*active);
  active->SetCompositeCache(GetImage().GetCompositeCache());
}

// A cheaper capture, which updates the snapshot for the noted layers and leaves the states of the
// others in place. It relies on NoteLayerChange having been told of every layer that differs from
// the snapshot. It neither marks the snapshot as taken nor stores a composite.
void Animation::CaptureChangedLayers() {
  CFrameInfo* active = FindActiveFrame();
  if (!active) return;
  // While the frame shares the snapshot's states, changing one of them would copy them all.
  active->TakeLayerStates(noLayers_);
  for (const LayerID id : rep_.changedLayers) {
    if (const CLayer* layer = GetImage().FindLayerByID(id)) {
      rep_.snapshot.SetLayerSettings(layer->GetSettings());
    } else {
      // A noted layer that is no longer in the document was removed.
      rep_.snapshot.RemoveLayer(id);
    }
  }
  rep_.changedLayers.clear();
  StoreSnapshot(*active);
}

// The light is always taken anew: where no layer has effects, a change of it is not reported.
void Animation::StoreSnapshot(CFrameInfo& activeFrame) {
  activeFrame.TakeLayerStates(rep_.snapshot);
  activeFrame.SetGlobalAngle(GetImage().GetGlobalAngle());
  activeFrame.SetGlobalAltitude(GetImage().GetGlobalAltitude());
}

// --- Showing

void Animation::ApplyFrame(const CFrameInfo& frame) {
  const StAnimationChange scope(StAnimationChange::Mode::kFrameApply);
  const CFrameInfo shown = frame;  // A listener may capture into the frame itself.
  CImage& image = GetImage();
  image.SetGlobalAngle(shown.GetGlobalAngle());
  image.SetGlobalAltitude(shown.GetGlobalAltitude());
  for (int32_t position = 0; position < image.GetLayerCount(); ++position) {
    CLayer& layer = image.GetLayer(position);
    // Unified aspects resolve to the layer's present settings, so showing a frame leaves them
    // alone.
    layer.SetSettings(ResolveLayerState(shown, layer.GetID(), UnifyMode::kFrame));
  }
  // Comes last, to compare the composites as they stand once the frame's settings are in place.
  KeepFresherComposite(shown);
}

// Leaves the image and the stored frame with whichever composite needs less repair. The sizes
// compared are those of the boxes around the dirty regions: two dirty pixels in opposite corners
// of a 16 by 16 image count as 256. On a tie the image's composite stays.
void Animation::KeepFresherComposite(const CFrameInfo& frame) {
  CImage& image = GetImage();
  const VRegion whole(image.GetBounds());
  const ImageCompositeCache frameCache = frame.GetCompositeCache();
  const VRegion frameDirty = frameCache.GetDirtyRegion(whole);
  const int64_t imageDirtyArea = image.GetCompositeCache().GetDirtyRegion(whole).Bounds().Area();

  // A clean frame composite is taken at once, and one that is dirty all over never.
  if (frameDirty.IsEmpty() ||
      (frameDirty != whole && imageDirtyArea > frameDirty.Bounds().Area())) {
    image.SetCompositeCache(frameCache);
  } else if (const auto stored = rep_.frames.find(frame.GetID()); stored != rep_.frames.end()) {
    // Writes back the whole frame as it was shown, replacing anything captured into it meanwhile.
    // A frame that is not stored under its ID is passed over.
    stored->second = frame;
    stored->second.SetCompositeCache(image.GetCompositeCache());
  }
}

void Animation::ApplyFrameSilently(const CFrameInfo& frame) {
  const StStopBroadcasting silence(GetImage());
  ApplyFrame(frame);
}

void Animation::SetActiveFrame(int32_t position, int32_t set) {
  // SwitchToFrame uses the number as a key, so it has to be the set's real ID.
  set = SetID(set);
  if (IsActiveCurrent(position, set)) return;
  // A position outside the set is ignored here, not pinned to the last frame as in FrameAt.
  if (!HasFrameSet(set) || !GetFrameSet(set).HasPosition(position)) return;
  SwitchToFrame(position, set);
}

void Animation::SetActiveFrameSet(int32_t set) {
  if (HasFrameSet(set) && !IsActiveSet(set)) SwitchToFrame(GetActiveFrameIndex(set), set);
}

void Animation::SwitchToFrame(int32_t position, int32_t set) {
  // Must come before the indexes change, while FindActiveFrame still finds the frame being left;
  // its edits would otherwise be stored in the new one.
  CaptureActiveFrame();
  const CFrameInfo target = FrameAt(position, set);
  // Asked before activeSet is overwritten, after which the answer would always be no.
  const bool isOtherSet = !IsActiveSet(set);
  rep_.activeIndexes[set] = position;
  rep_.activeSet = set;
  ApplyFrameSilently(target);
  // Sent after ApplyFrameSilently has returned and its silence has ended, when the document
  // already shows the new frame.
  if (isOtherSet) Broadcast(kActiveFrameSetChanged, set);
  Broadcast(kActiveFrameChanged, set);
}

// --- States

LayerSettings Animation::ResolveLayerState(const CFrameInfo& frame, LayerID id,
                                           UnifyMode mode) const {
  const LayerSettings* stored = frame.FindLayerSettings(id);
  if (stored) return ResolveStoredState(*stored, id, mode);
  const CLayer* layer = GetImage().FindLayerByID(id);
  // A layer in neither the frame nor the document resolves to hidden settings.
  return layer ? StateOfUnknownLayer(*layer, mode) : LayerSettings(/*visible=*/false);
}

LayerSettings Animation::ResolveStoredState(const LayerSettings& stored, LayerID id,
                                            UnifyMode mode) const {
  LayerSettings state = stored;
  // Unify flags count for frames; in other modes the stored state is returned unchanged.
  if (mode != UnifyMode::kFrame) return state;
  if (const CLayer* layer = GetImage().FindLayerByID(id)) {
    CopyLayerAspects(state, layer->GetSettings(), UnifiedAspects(layer->GetUnifyFlags()));
  }
  return state;
}

int32_t Animation::GetFrameGlobalAngle(int32_t position, int32_t set) const {
  // The active frame is read from the document, as its stored copy may lag behind until the next
  // capture.
  return IsActiveCurrent(position, set) ? GetImage().GetGlobalAngle()
                                        : FrameAt(position, set).GetGlobalAngle();
}

int32_t Animation::GetFrameGlobalAltitude(int32_t position, int32_t set) const {
  return IsActiveCurrent(position, set) ? GetImage().GetGlobalAltitude()
                                        : FrameAt(position, set).GetGlobalAltitude();
}

LayerSettings Animation::GetLayerStateInFrame(LayerID id, int32_t position, int32_t set) const {
  if (IsActiveCurrent(position, set)) return GetImage().GetLayerByID(id).GetSettings();
  return ResolveLayerState(FrameAt(position, set), id, UnifyMode::kFrame);
}

bool Animation::IsLayerVisibleInFrame(LayerID id, int32_t position, int32_t set) const {
  return GetLayerStateInFrame(id, position, set).IsVisible();
}

void Animation::SetLayerStateInFrame(const LayerSettings& state, LayerID id, int32_t position,
                                     int32_t set) {
  CLayer* layer = GetImage().FindLayerByID(id);
  if (!layer) return;
  if (IsActiveCurrent(position, set)) {
    layer->SetSettings(state);
  } else {
    // Changes the stored frame alone; the document goes on showing the active one.
    FrameAt(position, set).SetLayerSettings(id, state);
  }
}

}  // namespace gvf::Teluvar
