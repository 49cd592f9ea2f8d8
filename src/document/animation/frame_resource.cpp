// The frames, their sets and which of them are active, as the web data stores them: a descriptor in
// the 'IRFR' block, next to the rollovers, and a summary of a few numbers. The layers' states in
// the frames are stored with the layers, and join their frames when the descriptor is read.
//
//   'IRFR' block   tag, length, then sub-blocks to its end
//   sub-block      '8BIM', key, length, data padded to a multiple of 4
//   'AnDs'         the descriptor, with its version word
//   'Roll'         the rollovers, which the caller reads and writes

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "document/animation/animation.h"
#include "document/animation/frame_errors.h"
#include "document/extensions/layer_extra_data.h"
#include "document/image/image.h"
#include "foundation/bytes/four_cc.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf::Teluvar {

void ThrowObsoleteFrameInfo() {
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/TargetSettings/BadInternalVersionFrameInfo=The animation settings are "
      "in an obsolete format.");
}

namespace {

constexpr uint32_t kFrameBlockTag = FourCC("IRFR");
constexpr uint32_t kSubBlockSignature = FourCC("8BIM");
constexpr uint32_t kDescriptorKey = FourCC("AnDs");
constexpr uint32_t kRolloversKey = FourCC("Roll");

constexpr const char* kActiveSetKey = "_AFSt";
constexpr const char* kFramesKey = "_FrIn";
constexpr const char* kSetsKey = "_FSts";
constexpr const char* kSetIDKey = "_FsID";
constexpr const char* kActivePositionKey = "_AFrm";
constexpr const char* kSetFramesKey = "_FsFr";
constexpr const char* kLoopCountKey = "_LCnt";

// Where a part that a length word announces ends; it must lie within `limit`.
int64_t EndOfLength(const SReadStream& stream, int32_t length, int64_t limit) {
  if (length < 0 || length > limit - stream.GetPosition()) ThrowObsoleteFrameInfo();
  return stream.GetPosition() + length;
}

}  // namespace

// --- The descriptor

TActionDescriptor Animation::WriteAnimationDescriptor() {
  TActionList frames;
  std::set<int32_t> written;
  for (const auto& [setID, list] : rep_.frameSets) {
    for (const int32_t frameID : list.GetFrameIDs()) {
      if (written.insert(frameID).second) {
        frames.AppendDescriptor(FrameWithID(frameID).WriteDescriptor(CFrameInfo()));
      }
    }
  }

  TActionList sets;
  for (const auto& [setID, list] : rep_.frameSets) {
    TActionList ids;
    for (const int32_t frameID : list.GetFrameIDs()) ids.AppendInteger(frameID);
    TActionDescriptor set;
    set.PutInteger(kSetIDKey, setID);
    set.PutInteger(kActivePositionKey, GetActiveFrameIndex(setID));
    set.PutList(kSetFramesKey, ids);
    set.PutInteger(kLoopCountKey, list.GetLoopCount());
    sets.AppendDescriptor(set);
  }

  TActionDescriptor descriptor;
  descriptor.PutInteger(kActiveSetKey, rep_.activeSet);
  descriptor.PutList(kFramesKey, frames);
  descriptor.PutList(kSetsKey, sets);

  // The document's writer saves these, so that the effects in frames keep their patterns.
  GVPatternList& patterns = GetImage().GetPatternList();
  ForEachOtherFrameReadAll(SavePatternsInSettings{patterns});
  ForEachCompStateReadAll(SavePatternsInSettings{patterns});
  return descriptor;
}

void Animation::ReadAnimationDescriptor(const TActionDescriptor& descriptor) {
  CommitStoredRecord(ParseAnimationDescriptor(descriptor));
}

Animation::StoredRecord Animation::ParseAnimationDescriptor(
    const TActionDescriptor& descriptor) const {
  StoredRecord record;
  record.activeSet = rep_.activeSet;
  if (descriptor.HasKey(kActiveSetKey)) record.activeSet = descriptor.GetInteger(kActiveSetKey);

  if (descriptor.HasKey(kFramesKey)) {
    for (const TActionValue& item : descriptor.GetList(kFramesKey)) {
      CFrameInfo frame = CFrameInfo::ReadDescriptor(item.GetDescriptor(), CFrameInfo());
      const auto pending = rep_.pendingLayerStates.find(frame.GetID());
      if (pending != rep_.pendingLayerStates.end()) frame.TakeLayerStates(pending->second);
      record.frames.insert_or_assign(frame.GetID(), frame);
    }
  }

  if (descriptor.HasKey(kSetsKey)) {
    for (const TActionValue& item : descriptor.GetList(kSetsKey)) {
      const TActionDescriptor set = item.GetDescriptor();
      if (!set.HasKey(kSetIDKey) || !set.HasKey(kSetFramesKey)) continue;
      const int32_t setID = set.GetInteger(kSetIDKey);
      FrameIDListRef list;
      for (const TActionValue& id : set.GetList(kSetFramesKey)) {
        list.InsertFrameID(id.GetInteger(), kAppendFrame);
      }
      if (set.HasKey(kActivePositionKey)) {
        record.activeIndexes[setID] = set.GetInteger(kActivePositionKey);
      }
      if (set.HasKey(kLoopCountKey)) list.SetLoopCount(set.GetInteger(kLoopCountKey));
      record.frameSets.insert_or_assign(setID, list);
    }
  }
  return record;
}

bool Animation::CommitStoredRecord(StoredRecord record) {
  if (!record.frameSets.contains(record.activeSet)) ThrowObsoleteFrameInfo();
  for (const auto& [setID, list] : record.frameSets) {
    for (const int32_t frameID : list.GetFrameIDs()) {
      if (!record.frames.contains(frameID)) ThrowObsoleteFrameInfo();
    }
  }
  // Every active position names a frame of its set, or the first of an empty one.
  ActiveIndexMap activeIndexes;
  for (const auto& [setID, position] : record.activeIndexes) {
    const auto set = record.frameSets.find(setID);
    if (set == record.frameSets.end()) continue;
    activeIndexes[setID] = std::clamp(position, 0, std::max(set->second.GetCount() - 1, 0));
  }
  if (!AreFramesRead(static_cast<int64_t>(record.frames.size()), GetImage().GetLayerCount())) {
    ClearPendingLayerStates();
    readFrameStates_ = {};
    return false;
  }

  AssignRecord(std::move(record.frames), std::move(record.frameSets), std::move(activeIndexes),
               record.activeSet);
  ForEachOtherFrameChangeAll(LoadPatternsInSettings{GetImage().GetPatternList(), GetImage()});
  // They have found their frames; what is written from now on comes from those.
  ClearPendingLayerStates();
  readFrameStates_ = {};
  return true;
}

// --- The 'IRFR' block

void Animation::WriteFrameResource(SWriteStream& stream, CWriteRolloversProc& rollovers) {
  NormalizeLayerOrigins();
  stream.WriteOSType(kFrameBlockTag);
  StLengthPrefix block(stream);

  stream.WriteOSType(kSubBlockSignature);
  stream.WriteOSType(kDescriptorKey);
  {
    StLengthPrefix descriptor(stream);
    WriteAnimationDescriptor().Write(stream);
    descriptor.PadToMultipleOf4();
    descriptor.End();
  }

  stream.WriteOSType(kSubBlockSignature);
  stream.WriteOSType(kRolloversKey);
  {
    StLengthPrefix written(stream);
    rollovers.Write(stream);
    written.PadToMultipleOf4();
    written.End();
  }
  block.End();
}

bool Animation::ReadFrameResource(SReadStream& stream, CReadRolloversProc& rollovers,
                                  bool keepVisible) {
  if (stream.ReadOSType() != kFrameBlockTag) ThrowObsoleteFrameInfo();
  const int64_t blockEnd = EndOfLength(stream, stream.ReadInt32(), stream.GetPortSize());

  std::optional<StoredRecord> record;
  while (stream.GetPosition() < blockEnd) {
    const uint32_t signature = stream.ReadOSType();
    const uint32_t key = stream.ReadOSType();
    const int32_t length = stream.ReadInt32();
    const int64_t end = EndOfLength(stream, length, blockEnd);
    if (signature == kSubBlockSignature && key == kDescriptorKey) {
      const TActionValue value = ReadActionDescriptorValue(stream);
      if (stream.GetPosition() > end) ThrowObsoleteFrameInfo();
      record = ParseAnimationDescriptor(value.GetDescriptor());
    } else if (signature == kSubBlockSignature && key == kRolloversKey) {
      rollovers.Read(stream, length);
      if (stream.GetPosition() > end) ThrowObsoleteFrameInfo();
    }
    stream.SetPosition(end);
  }
  stream.SetPosition(blockEnd);

  if (!record) ThrowObsoleteFrameInfo();
  if (!CommitStoredRecord(std::move(*record))) return false;
  FixUpLayersAfterReading(keepVisible);
  return true;
}

void Animation::FixUpLayersAfterReading(bool keepVisible, bool fromLegacyForm) {
  const CFrameInfo active = rep_.frames.empty() ? CFrameInfo() : GetActiveFrame();
  CImage& image = GetImage();
  const LayerList layers = image.GetLayers();
  // By ID, the state that each frame lacking the layer gets, as LayerAdded would give it.
  std::map<int32_t, LayerSettings> fill;
  for (CLayer* layer : layers) {
    const LayerID id = layer->GetID();
    if (active.HasLayer(id) && layer->HasVectorMask()) {
      const LayerSettings state = ResolveLayerState(active, id, UnifyMode::kFrame);
      const GPoint delta = layer->GetVectorMaskOffset() - state.GetVectorMaskOffset();
      if (delta != GPoint{}) {
        ForEachOtherFrame(CFrameVectorMaskAdjustor{*this, id, delta});
        // A layer of the same ID before this one has given the frames its state by now, which
        // moves as a frame's stored state does: resolved against the layer first.
        const auto pending = fill.find(static_cast<int32_t>(id));
        if (pending != fill.end()) {
          pending->second = ResolveStoredState(pending->second, id, UnifyMode::kFrame);
          CFixupOrigins{.vectorMask = delta}.Apply(pending->second);
        }
      }
    }
    const LayerSettings* state = active.FindLayerSettings(id);
    if (fromLegacyForm && state) {
      CLayerFX effects = layer->GetSettings().GetEffects();
      effects.CopyFillEffectsFrom(state->GetEffects());
      if (effects != layer->GetSettings().GetEffects()) layer->SetEffects(effects);
      if (!state->IsLayerMaskLinked() && layer->IsLayerMaskLinked()) {
        layer->SetLayerMaskLinked(false);
      }
    }
    if (!GetLayerExtraData(*layer).HasLegacyFrameRecords()) {
      NoteLayerChange(id);
      LayerSettings added = layer->GetSettings();
      added.SetVisible((keepVisible || image.IsBackgroundLayer(*layer)) && layer->IsVisible());
      fill.try_emplace(static_cast<int32_t>(id), std::move(added));
    }
  }
  FillFramesLackingLayers(fill);
}

void Animation::FillFramesLackingLayers(const std::map<int32_t, LayerSettings>& fill) {
  // Where every layer has its states from the older form, the active frame keeps them.
  if (fill.empty()) return;
  CaptureChangedLayers();
  if (CountAllFrames() <= 1) return;
  std::vector<LayerSettings> states;
  states.reserve(fill.size());
  for (const auto& [key, state] : fill) states.push_back(state);
  ForEachOtherFrame([&](CFrameInfo& frame) { frame.AddMissingLayerSettings(states); });
}

// --- The summary

void Animation::WriteFrameSummary(SWriteStream& stream) const {
  constexpr int32_t kFollowingBytes = 16;
  stream.WriteInt32(kFrameSummaryVersion);
  stream.WriteInt32(kFollowingBytes);
  stream.WriteInt32(CountAllFrames());
  stream.WriteInt32(GetActiveFrameIndex(kActiveFrameSet));
  stream.WriteInt32(GetFrameSetCount());
  stream.WriteInt32(rep_.activeSet);
}

}  // namespace gvf::Teluvar
