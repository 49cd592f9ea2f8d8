// The layers' states in comps.

#include <algorithm>

#include "document/animation/animation.h"
#include "document/image/image.h"

namespace gvf::Teluvar {
namespace {

// Link flags are compared apart from EqualLayerAspects, and IsCompStateCurrent looks at them just
// when kAspectVisibility is among the aspects asked for.
bool EqualMaskLinks(const LayerSettings& a, const LayerSettings& b) {
  return a.IsLayerMaskLinked() == b.IsLayerMaskLinked() &&
         a.IsVectorMaskLinked() == b.IsVectorMaskLinked();
}

}  // namespace

// --- Making comps

int32_t Animation::StoreAsNewComp(CFrameInfo state) {
  const int32_t compID = NewCompStateID();
  // A comp is found by its key in compStates, so the frame ID that came with the settings is
  // dropped. The parameter is a copy, so duplicating a comp leaves its source untouched.
  state.SetID(kNoFrameID);
  rep_.compStates.emplace(compID, state);
  return compID;
}

int32_t Animation::NewCompState() { return StoreAsNewComp(MakeDocumentState()); }

int32_t Animation::DuplicateCompState(int32_t compID) {
  return HasCompState(compID) ? StoreAsNewComp(rep_.compStates.at(compID)) : NewCompState();
}

// The lookup with [] stores an empty comp when compID is unknown. The method therefore cannot be
// const, and code that must not create a comp has to test HasCompState first.
LayerSettings Animation::GetCompLayerSettings(int32_t compID, LayerID id) {
  return ResolveLayerState(rep_.compStates[compID], id, UnifyMode::kComp);
}

void Animation::SetCompLayerSettings(const LayerSettings& state, LayerID id, int32_t compID) {
  if (GetImage().HasLayerID(id)) rep_.compStates[compID].SetLayerSettings(id, state);
}

// --- Applying

void Animation::ApplyCompState(int32_t compID, uint32_t aspects) {
  if (!HasCompState(compID)) return;
  for (int32_t index = 0; index < GetImage().GetLayerCount(); ++index) {
    // Broadcasting is off for the single layers and one message follows the loop, so a comp
    // applied to 50 layers is announced once.
    ApplyCompToLayer(GetImage().GetLayerIDAt(index), kActiveFrameSet,
                     GetActiveFrameIndex(kActiveFrameSet), compID, aspects, /*broadcast=*/false);
  }
  BroadcastFramesChanged();
}

void Animation::ApplyCompToLayer(LayerID id, int32_t set, int32_t position, int32_t compID,
                                 uint32_t aspects, bool broadcast) {
  // Live edits have to reach the active frame first, or the state read next would be older than
  // what the layers show.
  if (IsActiveCurrent(position, set)) CaptureChangedLayers();
  LayerSettings state = GetLayerStateInFrame(id, position, set);
  // Aspects outside the mask keep the frame's values: with kAspectPosition alone, a hidden layer
  // moves but stays hidden.
  CopyLayerAspects(state, GetCompLayerSettings(compID, id), aspects);
  SetLayerStateInFrame(state, id, position, set);
  if (broadcast) Broadcast(kFrameStatesChanged, set);
}

// --- Capturing

void Animation::CaptureComp(int32_t compID, int32_t set, int32_t position, uint32_t aspects) {
  // This one comp is created on demand. With another unknown ID the loop below still runs, but
  // CaptureLayerIntoComp returns before it stores anything.
  if (compID == kDocumentStateCompID && !HasCompState(compID)) {
    rep_.compStates.emplace(compID, MakeDocumentState());
  }
  for (const CLayer* layer : GetImage().GetLayers()) {
    CaptureLayerIntoComp(layer->GetID(), compID, set, position, aspects, /*broadcast=*/false);
  }
}

void Animation::CaptureLayerIntoComp(LayerID id, int32_t compID, int32_t set, int32_t position,
                                     uint32_t aspects, bool broadcast) {
  if (!HasCompState(compID)) return;
  if (IsActiveCurrent(position, set)) CaptureActiveFrame();
  LayerSettings state = GetCompLayerSettings(compID, id);
  CopyLayerAspects(state, GetLayerStateInFrame(id, position, set), aspects);
  SetCompLayerSettings(state, id, compID);
  if (broadcast) GetImage().BroadcastMessage(kLayerCapturedIntoComp, &compID);
}

// --- Upkeep

bool Animation::IsCompStateCurrent(uint32_t aspects, int32_t compID, int32_t position,
                                   int32_t set) const {
  // A missing comp counts as current, so callers that need to know whether it exists must ask
  // HasCompState.
  if (!HasCompState(compID)) return true;
  const CFrameInfo& comp = rep_.compStates.at(compID);
  return std::ranges::all_of(GetImage().GetLayers(), [&](const CLayer* layer) {
    const LayerSettings inFrame = GetLayerStateInFrame(layer->GetID(), position, set);
    const LayerSettings inComp = ResolveLayerState(comp, layer->GetID(), UnifyMode::kComp);
    if ((aspects & kAspectVisibility) && !EqualMaskLinks(inFrame, inComp)) return false;
    return EqualLayerAspects(*layer, inFrame, inComp, aspects);
  });
}

bool Animation::CompStateLacksLayers(int32_t compID) const {
  const auto isMissing = [&](const auto& state) { return !GetImage().HasLayerID(state.first); };
  return HasCompState(compID) &&
         std::ranges::any_of(rep_.compStates.at(compID).GetLayerStates(), isMissing);
}

void Animation::RemoveMissingLayersFromCompState(int32_t compID) {
  if (!HasCompState(compID)) return;
  CFrameInfo& comp = rep_.compStates.at(compID);
  // The loop walks a copy because RemoveLayer takes entries out of the comp's own states
  // meanwhile.
  const CFrameInfo before = comp;
  for (const auto& [id, state] : before.GetLayerStates()) {
    if (!GetImage().HasLayerID(id)) comp.RemoveLayer(id);
  }
}

void Animation::ResolveCompStatePatterns() {
  ForEachCompStateChangeAll(LoadPatternsInSettings{GetImage().GetPatternList(), GetImage()});
}

}  // namespace gvf::Teluvar
