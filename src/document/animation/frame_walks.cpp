// Running enumerators over frames and comps.

#include "document/animation/animation.h"
#include "document/image/image.h"

namespace gvf::Teluvar {
namespace {

// Visits the frames in the map's order. The one to leave out is known by its address, so it has to
// be the element inside the map; an equal copy would be visited. With a null pointer nothing is
// left out.
template <class Frames, class Visit>
void ForEachFrameBut(const CFrameInfo* skipped, Frames& frames, const Visit& visit) {
  for (auto& [id, frame] : frames) {
    if (&frame != skipped) visit(frame);
  }
}

// The steps below turn an enumerator of states into one of frames.

template <class Visit>
auto VisitingLayer(const Animation& animation, const CLayer& layer, UnifyMode mode, Visit visit) {
  // The layer is remembered by its ID alone, but the animation is held by reference and must
  // outlive the returned callable. The generic parameter lets one visitor serve const frames when
  // reading and mutable ones when changing.
  return [&animation, id = layer.GetID(), mode, visit](auto& frame) {
    // A frame with no record of the layer is passed over, so a change made this way never gives a
    // frame a layer that it did not have.
    if (const LayerSettings* stored = frame.FindLayerSettings(id)) {
      // The visitor gets the resolved state and not the record in the frame. Editing it has no
      // effect on the frame by itself, which is why changes are wrapped in Storing.
      visit(frame, animation.ResolveStoredState(*stored, id, mode));
    }
  };
}

// Makes a frame visitor out of a change: the change edits a copy of the state, and the copy then
// replaces the frame's record. Only a reference to the change is kept, so it must stay alive until
// the walk is over.
auto Storing(const CLayerSettingsEnum& change, const CLayer& layer) {
  return [&change, id = layer.GetID()](CFrameInfo& frame, LayerSettings state) {
    change(frame, state);
    frame.SetLayerSettings(id, state);
  };
}

auto ChangingAllLayers(const CLayerSettingsEnum& change) {
  return [&change](CFrameInfo& frame) { frame.ChangeEachLayerSettings(change); };
}

auto ReadingAllLayers(const CConstLayerSettingsEnum& read) {
  return [&read](const CFrameInfo& frame) {
    // These are the records as the frame holds them, without the ResolveStoredState step that
    // VisitingLayer takes.
    for (const auto& [id, state] : frame.GetLayerStates()) read(frame, state);
  };
}

}  // namespace

// --- The frames that are not shown

void Animation::ForEachOtherFrame(const CFrameEnum& change) {
  const StAnimationChange scope(StAnimationChange::Mode::kEdit);
  // When there is no active frame the pointer is null and the walk covers all frames.
  ForEachFrameBut(FindActiveFrame(), rep_.frames, change);
}

void Animation::ForEachOtherFrameChange(const CLayerSettingsEnum& change, const CLayer& layer) {
  ForEachOtherFrameVisit(Storing(change, layer), layer);
}

void Animation::ForEachOtherFrameVisit(const CFrameVisitEnum& visit, const CLayer& layer) {
  ForEachOtherFrame(VisitingLayer(*this, layer, UnifyMode::kFrame, visit));
}

void Animation::ForEachOtherFrameRead(const CConstLayerSettingsEnum& read,
                                      const CLayer& layer) const {
  // Goes to the walk directly rather than through ForEachOtherFrame, because reading needs no edit
  // scope and the frames are const here.
  ForEachFrameBut(FindActiveFrame(), rep_.frames,
                  VisitingLayer(*this, layer, UnifyMode::kFrame, read));
}

void Animation::ForEachOtherFrameChangeAll(const CLayerSettingsEnum& change) {
  ForEachFrameBut(FindActiveFrame(), rep_.frames, ChangingAllLayers(change));
}

void Animation::ForEachOtherFrameReadAll(const CConstLayerSettingsEnum& read) const {
  ForEachFrameBut(FindActiveFrame(), rep_.frames, ReadingAllLayers(read));
}

// --- Comps

void Animation::ForEachCompStateFrame(const CFrameEnum& change) {
  const StAnimationChange scope(StAnimationChange::Mode::kEdit);
  // No comp is left out, unlike the active frame in the walks above, hence the null pointer.
  ForEachFrameBut(nullptr, rep_.compStates, change);
}

void Animation::ForEachCompStateChange(const CLayerSettingsEnum& change, const CLayer& layer) {
  // From the inside out: Storing edits and writes back, VisitingLayer finds and resolves the
  // record by the rules for comps, and ForEachCompStateFrame opens the edit scope around it all.
  ForEachCompStateFrame(VisitingLayer(*this, layer, UnifyMode::kComp, Storing(change, layer)));
}

void Animation::ForEachCompState(const CConstLayerSettingsEnum& read, const CLayer& layer) const {
  ForEachFrameBut(nullptr, rep_.compStates, VisitingLayer(*this, layer, UnifyMode::kComp, read));
}

void Animation::ForEachCompStateChangeAll(const CLayerSettingsEnum& change) {
  ForEachCompStateFrame(ChangingAllLayers(change));
}

void Animation::ForEachCompStateReadAll(const CConstLayerSettingsEnum& read) const {
  ForEachFrameBut(nullptr, rep_.compStates, ReadingAllLayers(read));
}

// --- The frames of one set

bool Animation::IsSkipped(int32_t position, int32_t set, PropagationMode mode) const {
  // With 2 as the set's active index, kSkipActive leaves out position 2 in any case, while
  // kSkipIfShown does so only if IsActiveCurrent agrees. Other modes leave out nothing.
  if (mode == PropagationMode::kSkipActive) return position == GetActiveFrameIndex(set);
  return mode == PropagationMode::kSkipIfShown && IsActiveCurrent(position, set);
}

void Animation::PropagateLayerVisit(const CFrameVisitEnum& visit, const FramePositions& positions,
                                    const CLayer& layer, bool broadcast, int32_t set,
                                    PropagationMode mode) {
  // Lives until the method returns, so it spans the visits to all positions and the broadcast as
  // well.
  const StAnimationChange scope(positions);
  const auto visitFrame = VisitingLayer(*this, layer, UnifyMode::kFrame, visit);
  for (const int32_t position : positions) {
    if (IsSkipped(position, set, mode)) continue;
    // The visit works on the stored frame, so the current one is captured first; otherwise the
    // change would start from an outdated record.
    if (IsActiveCurrent(position, set)) CaptureActiveFrame();
    visitFrame(FrameAt(position, set));
  }
  if (broadcast) Broadcast(kFrameStatesChanged, set);
}

void Animation::PropagateLayerChange(const CLayerSettingsEnum& change,
                                     const FramePositions& positions, const CLayer& layer,
                                     bool broadcast, int32_t set, PropagationMode mode) {
  PropagateLayerVisit(Storing(change, layer), positions, layer, broadcast, set, mode);
}

void Animation::PropagateLayersChange(const CLayerSettingsEnum& change,
                                      const FramePositions& positions, const LayerList& layers,
                                      int32_t set, PropagationMode mode) {
  for (const CLayer* layer : layers) {
    // Each layer goes through silently and one message follows the loop, so three layers cause one
    // broadcast instead of three. It is sent even for an empty list.
    PropagateLayerChange(change, positions, *layer, /*broadcast=*/false, set, mode);
  }
  Broadcast(kFrameStatesChanged, set);
}

void Animation::PropagateAllLayersChange(const CLayerSettingsEnum& change,
                                         const FramePositions& positions, int32_t set,
                                         PropagationMode mode) {
  PropagateLayersChange(change, positions, GetImage().GetLayers(), set, mode);
}

void Animation::VisitLayerInAllFrames(const CConstLayerSettingsEnum& read, const CLayer& layer,
                                      int32_t set, PropagationMode mode) {
  const auto visitFrame = VisitingLayer(*this, layer, UnifyMode::kFrame, read);
  for (int32_t position = 0; position < GetFrameCount(set); ++position) {
    if (IsSkipped(position, set, mode)) continue;
    // A copy, so that the replacement below leaves the stored frame as it is.
    CFrameInfo frame = FrameAt(position, set);
    if (IsActiveCurrent(position, set)) {
      // The current frame is made anew with the same delay, disposal and ID. PropagateLayerVisit
      // captures at this point instead, which would change the animation during a mere read.
      frame = MakeFrame(frame.GetDelay(), frame.GetDisposal(), frame.GetID());
    }
    visitFrame(frame);
  }
}

}  // namespace gvf::Teluvar
