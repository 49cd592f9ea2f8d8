// Files keep a layer's states in frames and in comps with the layer, as one descriptor each. It has
// the layer's ID and a chain of states: each holds only what differs from the one before, the first
// what differs from the default settings, and lists the frames or comps that it belongs to.

#include <utility>
#include <vector>

#include "document/animation/animation.h"
#include "document/image/image.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/descriptors/point_descriptor.h"

namespace gvf::Teluvar {
namespace {

struct ChainForm {
  const char* layerIDKey;
  const char* statesKey;
  const char* ownersKey;
  UnifyMode unifyMode;
  bool hasLongKeys;
};

constexpr ChainForm kFrameChain = {"_LaID", "_LaSt", "_FrLs", UnifyMode::kFrame, false};
constexpr ChainForm kCompChain = {"layerID", "layerSettings", "compList", UnifyMode::kComp, true};

constexpr const char* kReferencePointKey = "origFXRefPoint";

TActionDescriptor WriteChain(const ChainForm& form, const Animation& animation,
                             const Animation::FrameMap& owners, LayerID id) {
  TActionList items;
  LayerSettings previous;
  previous.SetID(id);
  for (const auto& [ownerID, owner] : owners) {
    const LayerSettings* stored = owner.FindLayerSettings(id);
    if (!stored) continue;
    const LayerSettings state = animation.ResolveStoredState(*stored, id, form.unifyMode);
    TActionDescriptor item = LayerSettings::WriteDifference(
        state, previous, animation.GetImage().GetColorSpace(), form.hasLongKeys);
    TActionList ownerIDs;
    ownerIDs.AppendInteger(ownerID);
    item.PutList(form.ownersKey, ownerIDs);
    items.AppendDescriptor(item);
    previous = state;
  }

  TActionDescriptor descriptor;
  descriptor.PutInteger(form.layerIDKey, static_cast<int32_t>(id));
  descriptor.PutList(form.statesKey, items);
  return descriptor;
}

// The key is written as its code, but may be spelled out. Missing it would hide the layer in every
// comp.
LayerID ReadLayerID(const TActionDescriptor& descriptor, ActionKey key) {
  if (descriptor.HasKey(key)) return descriptor.GetInteger(key);
  return descriptor.Contains(key) ? descriptor.GetValue(key).GetInteger() : kNoLayerID;
}

// Calls `store(ownerID, state)` for each owner of each state, once the whole chain is read: a chain
// that cannot be read stores nothing. Answers the layer ID.
template <class Store>
LayerID ReadChain(const ChainForm& form, const TActionDescriptor& descriptor,
                  const ColorSpace& space, uint32_t kind, const Store& store) {
  if (!descriptor.HasKey(form.statesKey)) return kNoLayerID;
  LayerSettings state;
  state.SetID(ReadLayerID(descriptor, form.layerIDKey));

  std::vector<std::pair<int32_t, LayerSettings>> owned;
  for (const TActionValue& value : descriptor.GetList(form.statesKey)) {
    const TActionDescriptor item = value.GetDescriptor();
    state = LayerSettings::ReadDifference(item, state, &space, kind);
    if (!item.HasKey(form.ownersKey)) continue;
    for (const TActionValue& owner : item.GetList(form.ownersKey)) {
      owned.emplace_back(owner.GetInteger(), state);
    }
  }
  for (const auto& [ownerID, ownedState] : owned) store(ownerID, ownedState);
  return state.GetID();
}

}  // namespace

// --- Reading

LayerID Animation::ReadLayerFrameStates(SReadStream& stream, const ColorSpace& space,
                                        uint32_t kind) {
  return ReadChain(kFrameChain, TActionDescriptor(stream), space, kind,
                   [&](int32_t frameID, const LayerSettings& state) {
                     readFrameStates_.Store(rep_.pendingLayerStates, frameID, state);
                     rep_.pendingLayerStates.at(frameID).SetID(frameID);
                   });
}

LayerID Animation::ReadLayerSettingsList(SReadStream& stream, const ColorSpace& space,
                                         std::optional<DoublePoint>& referencePoint,
                                         uint32_t kind) {
  const TActionDescriptor descriptor(stream);
  referencePoint.reset();
  if (descriptor.HasKey(kCompChain.statesKey) && descriptor.HasKey(kReferencePointKey)) {
    referencePoint = DoublePointOfDescriptor(descriptor.GetDescriptor(kReferencePointKey));
  }
  return ReadChain(kCompChain, descriptor, space, kind,
                   [&](int32_t compID, const LayerSettings& state) {
                     readCompStates_.Store(rep_.compStates, compID, state);
                   });
}

void Animation::RenameLayerInFrames(LayerID storedID, const CLayer& layer) {
  readFrameStates_.Claim(rep_.pendingLayerStates, storedID, layer.GetID());
  compsOfReadLayer_ = readCompStates_.Claim(rep_.compStates, storedID, layer.GetID());
}

void Animation::MoveLayerInComps(const CLayer& layer, GPoint delta) {
  for (const int32_t compID : std::exchange(compsOfReadLayer_, {})) {
    const auto comp = rep_.compStates.find(compID);
    if (comp != rep_.compStates.end() && comp->second.HasLayer(layer.GetID())) {
      comp->second.OffsetLayer(layer.GetID(), delta, delta);
    }
  }
}

// --- Writing

void Animation::WriteLayerFrameStates(SWriteStream& stream, const CLayer& layer) {
  CaptureActiveFrame();
  // States that were read but never got their frames go back as they came.
  const FrameMap& frames = rep_.pendingLayerStates.empty() ? rep_.frames : rep_.pendingLayerStates;
  WriteChain(kFrameChain, *this, frames, layer.GetID()).Write(stream);
}

void Animation::WriteLayerSettingsList(SWriteStream& stream, const CLayer& layer) {
  CaptureActiveFrame();
  TActionDescriptor descriptor = WriteChain(kCompChain, *this, rep_.compStates, layer.GetID());
  descriptor.PutDescriptor(kReferencePointKey,
                           DescriptorOfDoublePoint(layer.GetSettings().GetFXRefPoint()));
  descriptor.Write(stream);
}

void Animation::SaveLayerPatterns(const CLayer& layer, GVPatternList& patterns) {
  patterns = GVPatternList();
  ForEachOtherFrameRead(SavePatternsInSettings{patterns}, layer);
  ForEachCompState(SavePatternsInSettings{patterns}, layer);
}

}  // namespace gvf::Teluvar
