// The frames as older files store them, in the 'mfri' resource, all numbers big-endian:
//
//   resource     version 1, loop count, frame count, active position, frames, frame-set section
//   frame        delay, layer count, disposal (byte), extra length and part, layer states
//   frame extra  version 1, frame ID, global angle if there is room
//   layer state  ID, offset, visible, blend mode, opacity, two skipped 16-bit values, layer-mask
//                offset, enabled, a skipped flag, linked, a skipped flag, extra length and part
//   layer extra  version 1, a legacy effects block padded to 4, then tagged sub-blocks of a key,
//                a length and a version
//   sets         length, then tag 247, the sets and the rollovers; another tag holds no sets
//
// Frames without an extra part are numbered from 1000 in the order read.

#include <utility>
#include <vector>

#include "document/animation/animation.h"
#include "document/animation/frame_errors.h"
#include "document/extensions/layer_extra_data.h"
#include "document/image/image.h"
#include "foundation/bytes/four_cc.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/read_stream.h"
#include "style/effects/effects_descriptor.h"
#include "style/effects/legacy_effects.h"

namespace gvf::Teluvar {
namespace {

constexpr int32_t kLegacyPartVersion = 1;
constexpr int32_t kFirstPlainFrameID = 1000;
constexpr int32_t kFrameSetsTag = 247;
constexpr int64_t kAngleEnd = 12;        // Of a frame's extra part: version, ID, angle.
constexpr int64_t kSubBlockHeader = 13;  // Key, length, version and a byte.

constexpr uint32_t kReferencePointKey = FourCC("FrXr");
constexpr uint32_t kBlendingKey = FourCC("FrBl");
constexpr uint32_t kVectorMaskKey = FourCC("FrVc");
constexpr uint32_t kEffectsKey = FourCC("lfx2");

[[noreturn]] void ThrowBadFrameCount() {
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/GalvorineFormat/BadGalvorineType=This is an unrecognized Galvorine file "
      "type.");
}

[[noreturn]] void ThrowBadLayerCount() {
  ThrowOperationFailed(
      "$$$/Err/Document/TesselwickImageResources=Tesselwick-specific data could not be read.");
}

// Where a part that a length word announces ends; it must lie within `limit`.
int64_t EndOfLength(const SReadStream& stream, int32_t length, int64_t limit) {
  if (length < 0 || length > limit - stream.GetPosition()) ThrowObsoleteFrameInfo();
  return stream.GetPosition() + length;
}

void RequireWithin(const SReadStream& stream, int64_t end) {
  if (stream.GetPosition() > end) ThrowObsoleteFrameInfo();
}

GPoint ReadPoint(SReadStream& stream) {
  const int32_t x = stream.ReadInt32();
  return {x, stream.ReadInt32()};
}

BlendMode ReadBlendMode(SReadStream& stream) {
  const int32_t number = stream.ReadInt32();
  const bool isKnown = number >= static_cast<int32_t>(BlendMode::kNormal) &&
                       number <= static_cast<int32_t>(BlendMode::kHardMix);
  return isKnown ? static_cast<BlendMode>(number) : BlendMode::kNormal;
}

void ReadBlending(SReadStream& stream, int64_t end, LayerSettings& state) {
  state.SetFillOpacity(stream.ReadByte());
  state.SetBlendClipped(stream.ReadBool());
  state.SetBlendInterior(stream.ReadBool());
  state.SetKnockout(Knockout{stream.ReadByte()});
  ChannelBitSet restrictions;
  const int64_t restrictionsEnd = EndOfLength(stream, stream.ReadInt32(), end);
  restrictions.ReadIndexList(stream, restrictionsEnd - stream.GetPosition());
  state.SetChannelRestrictions(restrictions);
  BlendRangeSet ranges = state.GetBlendRanges();
  ranges.Read(stream);
  state.SetBlendRanges(ranges);
  RequireWithin(stream, end);
  if (end - stream.GetPosition() < 4) return;
  state.SetKnockoutBlocking(Knockout{stream.ReadByte()});
  state.SetTransparencyShapesLayer(stream.ReadBool());
  state.SetLayerMaskAsGlobalMask(stream.ReadBool());
  state.SetVectorMaskAsGlobalMask(stream.ReadBool());
}

// One tagged sub-block of a layer's extra part, which ends at `end`.
void ReadLayerSubBlock(SReadStream& stream, int64_t end, LayerSettings& state, CLayerFX& effects) {
  const uint32_t key = stream.ReadOSType();
  const int64_t subEnd = EndOfLength(stream, stream.ReadInt32(), end);
  const int32_t version = stream.ReadInt32();
  const bool isKnownVersion = version == kLegacyPartVersion;
  if (key == kReferencePointKey && isKnownVersion) {
    const double x = stream.ReadDouble();
    state.SetFXRefPoint({x, stream.ReadDouble()});
  } else if (key == kBlendingKey && isKnownVersion) {
    ReadBlending(stream, subEnd, state);
  } else if (key == kVectorMaskKey && isKnownVersion) {
    state.SetVectorMaskOffset(ReadPoint(stream));
    state.SetVectorMaskInverted(stream.ReadBool());
    state.SetVectorMaskLinked(stream.ReadBool());
    stream.Skip(2);
  } else if (key == kEffectsKey) {
    effects = LayerEffectsFromDescriptor(ReadActionDescriptorValue(stream).GetDescriptor());
  }
  RequireWithin(stream, subEnd);
  stream.SetPosition(subEnd);
}

}  // namespace

bool Animation::ReadLegacyFrameResource(SReadStream& stream, CReadRolloversProc& rollovers,
                                        bool keepVisible) {
  if (stream.ReadInt32() != kLegacyPartVersion) ThrowObsoleteFrameInfo();
  const int32_t loopCount = stream.ReadInt32();
  const int32_t frameCount = stream.ReadInt32();
  if (frameCount < 0) ThrowBadFrameCount();
  if (frameCount == 0) {
    SetLoopCount(loopCount, kBaseFrameSet);
    return true;
  }
  const int32_t activePosition = stream.ReadInt32();

  // Every frame takes some bytes, so the count allocates nothing before they have arrived.
  StoredRecord record;
  FrameIDListRef readOrder;
  std::set<LayerID> layersRead;
  int32_t nextPlainID = kFirstPlainFrameID;
  for (int32_t i = 0; i < frameCount; ++i) {
    const CFrameInfo frame = ReadLegacyFrame(stream, nextPlainID, layersRead);
    record.frames.insert_or_assign(frame.GetID(), frame);
    readOrder.InsertFrameID(frame.GetID(), kAppendFrame);
  }

  const int64_t sectionEnd = EndOfLength(stream, stream.ReadInt32(), stream.GetPortSize());
  bool hasSets = false;
  if (sectionEnd > stream.GetPosition()) {
    hasSets = stream.ReadInt32() == kFrameSetsTag;
    if (hasSets) {
      ReadLegacyFrameSets(stream, record);
      RequireWithin(stream, sectionEnd);
      const int64_t budget = sectionEnd - stream.GetPosition();
      rollovers.Read(stream, static_cast<int32_t>(budget));
      RequireWithin(stream, sectionEnd);
    }
  }
  stream.SetPosition(sectionEnd);

  if (!hasSets) {
    readOrder.SetLoopCount(loopCount);
    record.frameSets.insert_or_assign(kBaseFrameSet, readOrder);
    record.activeIndexes[kBaseFrameSet] = activePosition;
    record.activeSet = kBaseFrameSet;
  }
  if (!CommitStoredRecord(std::move(record))) return false;
  for (const LayerID id : layersRead) {
    if (const CLayer* layer = GetImage().FindLayerByID(id)) {
      GetLayerExtraData(*layer).SetHasLegacyFrameRecords(true);
    }
  }
  FixUpLayersAfterReading(keepVisible, true);
  return true;
}

CFrameInfo Animation::ReadLegacyFrame(SReadStream& stream, int32_t& nextPlainID,
                                      std::set<LayerID>& layersRead) const {
  CFrameInfo frame;
  frame.SetDelay(stream.ReadInt32());
  const int32_t layerCount = stream.ReadInt32();
  if (layerCount < 0) ThrowBadLayerCount();
  frame.SetDisposal(static_cast<FrameDisposal>(stream.ReadByte()));

  const int32_t extraLength = stream.ReadInt32();
  const int64_t extraEnd = EndOfLength(stream, extraLength, stream.GetPortSize());
  frame.SetGlobalAngle(GetImage().GetGlobalAngle());
  if (extraLength == 0) {
    frame.SetID(nextPlainID++);
  } else {
    if (stream.ReadInt32() != kLegacyPartVersion) ThrowObsoleteFrameInfo();
    frame.SetID(stream.ReadInt32());
    if (extraLength >= kAngleEnd) frame.SetGlobalAngle(stream.ReadInt32());
    RequireWithin(stream, extraEnd);
    stream.SetPosition(extraEnd);
  }

  for (int32_t i = 0; i < layerCount; ++i) {
    const LayerID id = static_cast<LayerID>(stream.ReadInt32());
    const CLayer* layer = GetImage().FindLayerByID(id);
    LayerSettings state = ReadLegacyLayerState(stream, layer);
    state.SetID(id);
    if (layer) {
      layersRead.insert(id);
      frame.SetLayerSettings(state);
    }
  }
  return frame;
}

LayerSettings Animation::ReadLegacyLayerState(SReadStream& stream, const CLayer* layer) const {
  LayerSettings state;
  state.SetOffset(ReadPoint(stream));
  state.SetVisible(stream.ReadBool());
  state.SetBlendMode(ReadBlendMode(stream));
  state.SetOpacity(stream.ReadByte());
  stream.Skip(4);
  state.SetLayerMaskOffset(ReadPoint(stream));
  state.SetLayerMaskEnabled(stream.ReadBool());
  stream.Skip(1);
  state.SetLayerMaskLinked(stream.ReadBool());
  stream.Skip(1);

  CLayerFX effects;
  if (layer) {
    const LayerSettings& current = layer->GetSettings();
    effects = current.GetEffects();
    state.CopyBlendOptionsFrom(current);
    state.SetVectorMaskOffset(current.GetVectorMaskOffset());
    state.SetVectorMaskInverted(current.IsVectorMaskInverted());
    state.SetVectorMaskLinked(current.IsVectorMaskLinked());
    state.SetFXRefPoint(current.GetFXRefPoint());
  }

  const int32_t extraLength = stream.ReadInt32();
  const int64_t extraEnd = EndOfLength(stream, extraLength, stream.GetPortSize());
  if (extraLength != 0) {
    if (stream.ReadInt32() != kLegacyPartVersion) ThrowObsoleteFrameInfo();
    const int64_t effectsStart = stream.GetPosition();
    DoublePoint phase;
    effects = ReadLegacyEffectsBlockWithPhase(stream, phase);
    RequireWithin(stream, extraEnd);
    if (extraEnd - stream.GetPosition() < kAngleEnd) state.SetFXRefPoint(phase);
    const int64_t padding = (4 - (stream.GetPosition() - effectsStart) % 4) % 4;
    if (padding > extraEnd - stream.GetPosition()) ThrowObsoleteFrameInfo();
    stream.Skip(padding);
    while (extraEnd - stream.GetPosition() >= kSubBlockHeader) {
      ReadLayerSubBlock(stream, extraEnd, state, effects);
    }
    stream.SetPosition(extraEnd);
  }

  const PatternIDMap* patternIDs = layer ? &GetLayerExtraData(*layer).GetPatternIDMap() : nullptr;
  effects.ResolvePatterns(GetImage().GetPatternList(), patternIDs);
  state.SetEffects(effects);
  return state;
}

int64_t Animation::ReadLegacyFrameSets(SReadStream& stream, StoredRecord& record) const {
  const int64_t start = stream.GetPosition();
  const int32_t count = stream.ReadInt32();
  record.activeSet = stream.ReadInt32();
  // Each set takes some bytes, so the count allocates nothing before they have arrived.
  for (int32_t i = 0; i < count; ++i) {
    const int32_t setID = stream.ReadInt32();
    const int32_t active = stream.ReadInt32();
    FrameIDListRef list;
    list.Read(stream);
    record.frameSets.insert_or_assign(setID, list);
    record.activeIndexes[setID] = active;
  }
  return stream.GetPosition() - start;
}

}  // namespace gvf::Teluvar
