// Copying and comparing the states of layers between frames.

#include "document/animation/animation.h"
#include "document/extensions/layer_selector.h"
#include "document/image/image.h"

namespace gvf::Teluvar {
namespace {

// kNoLayerID unless exactly one layer is selected.
LayerID GetOnlySelectedLayerID(const CImage& image) {
  // A selector with no layers or several does not end the search.
  for (const auto& extension : image.GetExtensions()) {
    if (const auto* selector = dynamic_cast<const LayerSelector*>(extension.get())) {
      const std::vector<LayerID>& ids = selector->GetLayerState().GetIDs();
      if (ids.size() == 1) return ids.front();
    }
  }
  return kNoLayerID;
}

}  // namespace

void Animation::CopyLayerStateBetweenFrames(LayerID id, int32_t targetSet, int32_t targetPosition,
                                            int32_t sourceSet, int32_t sourcePosition,
                                            uint32_t aspects, bool broadcast) {
  // Sets are compared through SetID, not by the numbers passed in. Copying a frame onto itself
  // ends here, without a capture or a broadcast.
  if (SetID(targetSet) == SetID(sourceSet) && targetPosition == sourcePosition) return;
  // Either end may be the frame being shown, whose record can lag behind the document until it is
  // captured.
  if (IsActiveCurrent(targetPosition, targetSet) || IsActiveCurrent(sourcePosition, sourceSet)) {
    CaptureChangedLayers();
  }
  // Starts from the target's own state, so that what the aspects leave out survives: with
  // kAspectPosition alone, the target keeps its style and visibility.
  LayerSettings state = GetLayerStateInFrame(id, targetPosition, targetSet);
  CopyLayerAspects(state, GetLayerStateInFrame(id, sourcePosition, sourceSet), aspects);
  SetLayerStateInFrame(state, id, targetPosition, targetSet);
  if (broadcast) Broadcast(kFrameStatesChanged, targetSet);
}

void Animation::CopyFrameLayerStates(int32_t targetSet, int32_t targetPosition, int32_t sourceSet,
                                     int32_t sourcePosition, uint32_t aspects) {
  for (int32_t index = 0; index < GetImage().GetLayerCount(); ++index) {
    // Silent for each layer; the one message for the set follows the loop.
    CopyLayerStateBetweenFrames(GetImage().GetLayerIDAt(index), targetSet, targetPosition,
                                sourceSet, sourcePosition, aspects, /*broadcast=*/false);
  }
  Broadcast(kFrameStatesChanged, targetSet);
}

void Animation::CopyFrameIntoActive(int32_t sourceSet, int32_t sourcePosition, uint32_t aspects) {
  CopyFrameLayerStates(kActiveFrameSet, GetActiveFrameIndex(kActiveFrameSet), sourceSet,
                       sourcePosition, aspects);
}

// Gives the layer's present settings in the document to each frame of the set. Only the chosen
// aspects are replaced, so frames may still differ in the others; kWholeSettings makes them all
// alike.
void Animation::MatchLayerAcrossFrames(LayerID id, int32_t set, uint32_t aspects) {
  CaptureActiveFrame();
  // No other frame is there to match, so nothing is broadcast either.
  if (IsOnlyFrameShown(set)) return;
  const LayerSettings& present = GetImage().GetLayerByID(id).GetSettings();
  for (int32_t position = 0; position < GetFrameCount(set); ++position) {
    CFrameInfo& frame = FrameAt(position, set);
    LayerSettings state = ResolveLayerState(frame, id, UnifyMode::kFrame);
    CopyLayerAspects(state, present, aspects);
    frame.SetLayerSettings(id, state);
  }
  Broadcast(kFrameStatesChanged, set);
}

void Animation::MatchSelectedLayerAcrossFrames(int32_t set, uint32_t aspects) {
  const LayerID id = GetOnlySelectedLayerID(GetImage());
  if (id != kNoLayerID) MatchLayerAcrossFrames(id, set, aspects);
}

bool Animation::IsLayerMatchedAcrossFrames(LayerID id, int32_t set, uint32_t aspects) const {
  // With no frames, or only the one shown, there is nothing that could differ, so the layer counts
  // as matched.
  if (IsOnlyFrameShown(set) || GetFrameCount(set) == 0) return true;
  const CLayer& layer = GetImage().GetLayerByID(id);
  for (int32_t position = 0; position < GetFrameCount(set); ++position) {
    const LayerSettings state = GetLayerStateInFrame(id, position, set);
    // The document's layer is the yardstick for each frame, as in MatchLayerAcrossFrames, and the
    // first difference settles the answer.
    if (!EqualLayerAspects(layer, state, layer.GetSettings(), aspects)) return false;
  }
  return true;
}

}  // namespace gvf::Teluvar
