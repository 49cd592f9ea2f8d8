/*
 * Carries an edit made in the first frame of a frame set into other frames. For a frame set,
 * states_ holds the layer settings that the next edit is compared with. A change to the layer
 * reaches LayerChanged, which either renews the snapshot or calls Propagate; that hands the stored
 * and the present state to PropagateLayerSettings and PropagateLayerMove, then stores the present
 * one. The snapshot must be fresh before an edit, or the difference would include older changes.
 * Suspension is one count shared by all propagators.
 */
#include "web/data/change_propagator.h"

#include "document/animation/animation.h"
#include "document/animation/animation_change.h"
#include "document/image/image.h"
#include "document/layers/layer.h"
#include "editing/layers/layer_visitors.h"
#include "editing/layers/layer_walks.h"
#include "foundation/scoped_value.h"
#include "web/data/image_doc_data.h"

namespace gvf {
namespace {

// A count, not a flag, so scopes may nest: with two open, closing the inner leaves 1 and
// propagation stays off.
int32_t propagationSuspensions = 0;

constexpr int32_t kFirstFrame = 0;

Teluvar::Animation* AnimationOf(const CLayer* layer) {
  if (!layer || !layer->GetImage()) return nullptr;
  return FindExtension<Teluvar::Animation>(*layer->GetImage());
}

// The frames of the set other than the one shown, by position.
FramePositions AllPositions(const Teluvar::Animation& animation, int32_t frameSet) {
  FramePositions positions;
  for (int32_t i = 0; i < animation.GetFrameCount(frameSet); ++i) positions.insert(i);
  return positions;
}

// The layer and those linked to it, from the top of the stack down.
LayerList LinkedLayers(const CLayer& layer) {
  LayerList layers;
  Teluvar::GetLinkedLayersEnum collect(layers);
  Teluvar::ForEachLinked(layer, collect, false);
  return layers;
}

// The first of those that propagates changes, or null; the walk ends there.
class FirstPropagating final : public Teluvar::ConstLayerEnum {
 public:
  bool Visit(const CLayer& layer, int32_t /*position*/) override {
    const ChangePropagator* propagator = GetChangePropagator(layer);
    if (propagator && propagator->PropagatesChanges()) found = &layer;
    return !found;
  }

  const CLayer* found = nullptr;
};

}  // namespace

ChangePropagator::ChangePropagator(CLayer& layer) : LayerExtension(layer) { Snapshot(); }

std::unique_ptr<Teluvar::LayerExtension> ChangePropagator::Clone(CLayer& layer) const {
  // The constructor snapshots the new layer, but the copied states replace that, so the clone
  // compares its next edit with what the original remembered. propagating_ starts out false.
  auto clone = std::make_unique<ChangePropagator>(layer);
  clone->states_ = states_;
  return clone;
}

void ChangePropagator::CopyFrom(const LayerExtension& other) {
  const ChangePropagator& source = ExtensionCast<ChangePropagator>(other);
  if (&source != this) states_ = source.states_;
}

LayerSettings ChangePropagator::GetStateInFrame(int32_t frameSet, int32_t position) const {
  const CLayer* layer = GetLayer();
  if (!layer) return LayerSettings();
  const Teluvar::Animation* animation = AnimationOf(layer);
  if (!animation) return layer->GetSettings();
  // The shown frame is read from the layer itself, the others from the animation's record of them.
  if (frameSet == animation->GetActiveFrameSetID() &&
      position == animation->GetActiveFrameIndex(frameSet)) {
    return layer->GetSettings();
  }
  return animation->GetLayerStateInFrame(layer->GetID(), position, frameSet);
}

void ChangePropagator::Snapshot() {
  const Teluvar::Animation* animation = AnimationOf(GetLayer());
  if (!animation) return;
  const int32_t active = animation->GetActiveFrameSetID();
  for (const auto& [set, frames] : animation->GetFrameSets()) {
    // An empty set has no first frame to read. Entries are replaced but not erased, so one can
    // outlive its set; Propagate asks HasFrameSet before it uses one.
    if (set != active && frames.GetCount() > 0) {
      states_.insert_or_assign(set, GetStateInFrame(set, kFirstFrame));
    }
  }
  states_.insert_or_assign(active, GetLayer()->GetSettings());
}

bool ChangePropagator::PropagatesChanges() const {
  const CLayer* layer = GetLayer();
  // The four bits must be set together to stop propagation: 0x700 still counts as propagating,
  // 0xF00 does not.
  return layer && (layer->GetUnifyFlags() & kNoPropagation) != kNoPropagation;
}

void ChangePropagator::SetPropagatesChanges(bool propagates) {
  CLayer* layer = GetLayer();
  if (!layer) ThrowNullPointer();
  const uint32_t flags = layer->GetUnifyFlags();
  // Turning it on clears the four bits, so finer choices are lost: 0x300 becomes 0, and turning it
  // off then gives 0xF00.
  layer->SetUnifyFlags(propagates ? flags & ~kNoPropagation : flags | kNoPropagation);
}

bool ChangePropagator::ShouldPropagate() const {
  const CLayer* layer = GetLayer();
  if (!layer) ThrowNullPointer();
  // The flags of every enclosing group are asked last, for a deep stack makes that the dearest.
  if (propagating_ || StAnimationChange::IsActive() || StSuspendPropagation::IsSuspended() ||
      layer->IsUnified(kNoPropagation, true)) {
    return false;
  }
  const Teluvar::Animation* animation = AnimationOf(layer);
  return animation && animation->GetActiveFrameIndex(kActiveFrameSet) == kFirstFrame;
}

void ChangePropagator::LayerChanged() {
  if (!GetLayer()) return;
  if (!ShouldPropagate()) {
    // The edit is not carried, yet the snapshot takes it in; otherwise the next carried edit would
    // bring this one along.
    Snapshot();
    return;
  }
  Propagate(AnimationOf(GetLayer())->GetActiveFrameSetID());
}

void ChangePropagator::PropagateFromActiveFrame() {
  const Teluvar::Animation* animation = AnimationOf(GetLayer());
  if (animation && animation->GetActiveFrameIndex(kActiveFrameSet) == kFirstFrame) {
    Propagate(animation->GetActiveFrameSetID());
  }
}

void ChangePropagator::Propagate(int32_t frameSet) {
  CLayer* layer = GetLayer();
  const Teluvar::Animation* animation = AnimationOf(layer);
  if (!animation || !animation->HasFrameSet(frameSet)) return;
  const bool allSets = frameSet == kBaseFrameSet;
  // A set with one frame has no others to change, but the base set also reaches other sets: with 3
  // sets it goes on even if it has a single frame itself. This return leaves states_ as it is;
  // SnapshotOnAnimationMessage renews it when the frame count changes.
  if (!(allSets && animation->GetFrameSetCount() > 1) && animation->GetFrameCount(frameSet) == 1) {
    return;
  }
  const LayerSettings current = GetStateInFrame(frameSet, kFirstFrame);
  const auto stored = states_.find(frameSet);
  if (stored == states_.end()) {
    states_.emplace(frameSet, current);
    return;
  }
  if (!(stored->second != current)) return;
  // A copy, since a change reported during propagation finds propagating_ set and goes to
  // Snapshot, which overwrites the entry that stored points to.
  const LayerSettings before = stored->second;
  {
    StValueChange<bool> guard(propagating_, true);
    const bool inWebData = CImageDocData::FindByDocImage(layer->GetImage()) != nullptr;
    if (inWebData &&
        !layer->IsUnified(kKeepOffsetInFrames | kKeepStyleInFrames | kKeepVisibilityInFrames,
                          true)) {
      if (!layer->IsUnified(kKeepStyleInFrames | kKeepVisibilityInFrames, true)) {
        PropagateLayerSettings(frameSet, before, current, allSets);
      }
      if (!layer->IsUnified(kKeepOffsetInFrames, true)) {
        PropagateLayerMove(frameSet, before, current, allSets);
      }
    }
  }
  // Stored even if the unify word or the lack of web data kept the change from being carried, so
  // that it is not carried later.
  states_.insert_or_assign(frameSet, current);
}

void ChangePropagator::PropagateLayerSettings(int32_t frameSet, const LayerSettings& before,
                                              const LayerSettings& after, bool allSets) {
  CLayer& layer = *GetLayer();
  Teluvar::Animation& animation = *AnimationOf(&layer);
  const bool style = !layer.IsUnified(kKeepStyleInFrames, true);
  const bool visibility = !layer.IsUnified(kKeepVisibilityInFrames, true);
  const CLayerSettingsEnum change = [&](const CFrameInfo&, LayerSettings& state) {
    // A frame follows where it still matched the state before the edit. Say the style goes from A
    // to B: a frame with A gets B, one with C keeps C. Style is judged apart from visibility and
    // masks, so a frame may take one and keep the other.
    if (visibility && state.EqualVisibilityAndMasks(before, true, true)) {
      state.CopyVisibilityAndMasksFrom(after);
    }
    if (style && state.EqualStyle(before) && state.EqualLayerSpecific(before)) {
      state.CopyStyleFrom(after);
      state.CopyLayerSpecific(after);
    }
  };
  if (allSets) {
    animation.ForEachOtherFrameChange(change, layer);
  } else {
    // AllPositions lists the shown frame too, so leaving it out rests on kSkipActive.
    animation.PropagateLayerChange(change, AllPositions(animation, frameSet), layer, true, frameSet,
                                   PropagationMode::kSkipActive);
  }
}

void ChangePropagator::PropagateLayerMove(int32_t frameSet, const LayerSettings& before,
                                          const LayerSettings& after, bool allSets) {
  CLayer& layer = *GetLayer();
  CImage& document = *layer.GetImage();
  Teluvar::Animation& animation = *AnimationOf(&layer);
  const StChangeBroadcasting quiet(document, false);
  // Moves are carried as differences, so frames keep their own places: from (10, 10) to (15, 10)
  // the offset is (5, 0), and a frame at (40, 0) goes to (45, 0). Unlike settings, this needs no
  // match with the state before.
  const GPoint offset = after.GetOffset() - before.GetOffset();
  const GPoint vectorMask = after.GetVectorMaskOffset() - before.GetVectorMaskOffset();
  const GPoint layerMask = after.GetLayerMaskOffset() - before.GetLayerMaskOffset();
  if ((offset == GPoint() && vectorMask == GPoint() && layerMask == GPoint()) ||
      StAnimationChange::IsActive()) {
    return;
  }

  // The topmost linked layer that propagates leads, and it alone moves the others: each of the
  // others moves itself alone, without a walk of all that is linked to it.
  FirstPropagating leader;
  Teluvar::ForEachLinkedWhile(layer, leader, false);
  // Without a single leader, three linked layers moved together by 5 could each move the whole
  // group, and the layers in another frame would end up moved by 15.
  const bool moveLinked = leader.found == nullptr || leader.found == &layer;
  const LayerList linked = moveLinked ? LinkedLayers(layer) : LayerList{&layer};

  const CFrameVisitEnum move = [&](CFrameInfo& frame, const LayerSettings&) {
    for (const CLayer* member : linked) {
      if (member != &layer) {
        const ChangePropagator* propagator = GetChangePropagator(*member);
        // A linked layer that does not propagate is passed over; the edited layer itself was
        // already tested in Propagate.
        if (!moveLinked || !propagator || !propagator->PropagatesChanges()) continue;
      }
      LayerSettings state = frame.GetLayerSettings(member->GetID());
      state.OffsetBy(offset);
      state.SetVectorMaskOffset(state.GetVectorMaskOffset() + vectorMask);
      state.SetLayerMaskOffset(state.GetLayerMaskOffset() + layerMask);
      frame.SetLayerSettings(member->GetID(), state);
    }
  };
  if (allSets) {
    animation.ForEachOtherFrameVisit(move, layer);
  } else {
    animation.PropagateLayerVisit(move, AllPositions(animation, frameSet), layer, true, frameSet,
                                  PropagationMode::kSkipActive);
  }
}

ChangePropagator* GetChangePropagator(const CLayer& layer) {
  return FindExtension<ChangePropagator>(layer);
}

void SnapshotLayer(CLayer& layer) {
  if (ChangePropagator* propagator = GetChangePropagator(layer)) propagator->Snapshot();
}

void SnapshotAllLayers(CImageDocData& webData) {
  CImage& document = webData.GetDocImage();
  for (int32_t position = 0; position < document.GetLayerCount(); ++position) {
    SnapshotLayer(document.GetLayer(position));
  }
}

void SnapshotOnAnimationMessage(CImageDocData& webData, MessageID message) {
  // These messages can change which frame is first or which set shows. The stored states may then
  // describe another frame, and the next edit would be compared with the wrong one.
  if (message == kFrameCountChanged || message == kFrameMoved ||
      message == kActiveFrameSetChanged) {
    SnapshotAllLayers(webData);
  }
}

StSuspendPropagation::StSuspendPropagation() { ++propagationSuspensions; }
StSuspendPropagation::~StSuspendPropagation() { --propagationSuspensions; }
bool StSuspendPropagation::IsSuspended() { return propagationSuspensions > 0; }

}  // namespace gvf
