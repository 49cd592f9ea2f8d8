// The binary record of a rollover and its descriptor. The record's fixed part holds the states
// and the four oldest kinds; its tail, as long as its length says, two more kinds and then a
// descriptor of the whole rollover, which wins over what came before.

#include <map>

#include "foundation/errors/exceptions.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "web/imagemaps/rollover.h"

namespace gvf {
namespace {

namespace key {
// FromDescriptor looks values up by the same strings that ToDescriptor stores, so a changed
// spelling no longer finds what older descriptors hold.
const ActionKey kRolloverClass("Rollover");
const ActionKey kStateClass("RolloverSate");
const ActionKey kActiveFrameSet("activeFrameSet");
const ActionKey kStates("states");
const ActionKey kFrameSet("frameSet");
const ActionKey kWhichState("whichState");
const ActionKey kStateName("stateName");
const ActionKey kRemoteSlices("remoteSlices");
const ActionKey kIsActive("isActive");
}  // namespace key

constexpr char kDamagedRecordKey[] =
    "$$$/Err/Tesselwick/Rollover/DamagedRecord=The rollover states are damaged.";

// The fixed part stores these kinds, in this order.
constexpr EWhichState kFixedKinds[] = {EWhichState::kOver, EWhichState::kClick, EWhichState::kDown,
                                       EWhichState::kOut};
// kSelectedOver and kSelectedDown have no slot in either part, so they survive only through the
// descriptor.
constexpr EWhichState kTailKinds[] = {EWhichState::kUp, EWhichState::kSelected};
constexpr int32_t kTailKindBytes = 4;

}  // namespace

// --- Descriptors

TActionDescriptor RolloverState::ToDescriptor() const {
  TActionDescriptor d(key::kStateClass);
  d.PutInteger(key::kFrameSet, frameSet);
  // Default values are left out here and below. FromDescriptor skips absent keys, so a
  // default-constructed state gets the same values back.
  if (whichState != EWhichState::kNoState) PutWhichState(d, key::kWhichState, whichState);
  if (stateName.NotEmpty()) d.PutString(key::kStateName, stateName);
  if (!remoteSlices.empty()) d.PutList(key::kRemoteSlices, IntVectorToList(remoteSlices));
  d.PutBoolean(key::kIsActive, active);
  return d;
}

void RolloverState::FromDescriptor(const TActionDescriptor& d) {
  // Absent optional keys keep what the state already holds, so the caller should start from a
  // fresh RolloverState.
  frameSet = d.GetInteger(key::kFrameSet);
  if (d.HasKey(key::kWhichState)) whichState = WhichStateFromKey(d.GetEnumerated(key::kWhichState));
  if (d.HasKey(key::kStateName)) stateName = d.GetString(key::kStateName);
  if (d.HasKey(key::kRemoteSlices)) remoteSlices = IntVectorFromList(d.GetList(key::kRemoteSlices));
  if (d.HasKey(key::kIsActive)) active = d.GetBoolean(key::kIsActive);
}

TActionDescriptor Rollover::ToDescriptor() const {
  TActionDescriptor d(key::kRolloverClass);
  d.PutInteger(key::kActiveFrameSet, rep_->activeFrameSet);
  if (!rep_->states.empty()) {
    TActionList states;
    for (const RolloverState& state : rep_->states) states.AppendDescriptor(state.ToDescriptor());
    d.PutList(key::kStates, states);
  }
  return d;
}

void Rollover::FromDescriptor(const TActionDescriptor& d) {
  // A new record, not an edit of the old one: other handles keep the old content, and a null
  // handle can be filled too.
  rep_ = Quellmark::MakeRef<RolloverRep>();
  if (d.HasKey(key::kActiveFrameSet)) rep_->activeFrameSet = d.GetInteger(key::kActiveFrameSet);
  // ToDescriptor omits the list for a rollover without states, so its absence means empty, not
  // damaged.
  if (!d.HasKey(key::kStates)) return;
  const TActionList states = d.GetList(key::kStates);
  for (uint32_t i = 0; i < states.GetCount(); ++i) {
    RolloverState state;
    state.FromDescriptor(states.GetDescriptorAt(i));
    rep_->states.push_back(std::move(state));
  }
}

// --- The binary record

void Rollover::Write(SWriteStream& stream) const {
  stream.WriteInt32(rep_->activeFrameSet);
  // A kind that no state holds is written as -1, which keeps the fixed part at the same layout.
  for (const EWhichState kind : kFixedKinds) stream.WriteInt32(GetFrameSetOfKind(kind));
  stream.WriteInt32(GetStateCount());
  for (const RolloverState& state : rep_->states) stream.WriteInt32(state.frameSet);
  // This count must match the loop below, which picks states by the same test.
  stream.WriteInt32(CountCustomStates());
  for (const RolloverState& state : rep_->states) {
    if (state.whichState != EWhichState::kCustom) continue;
    stream.WriteInt32(state.frameSet);
    stream.WriteUnicodeString(state.stateName);
  }
  // The length counts the bytes after itself, so the kinds and the descriptor must both be written
  // before End.
  StLengthPrefix tail(stream);
  for (const EWhichState kind : kTailKinds) stream.WriteInt32(GetFrameSetOfKind(kind));
  ToDescriptor().Write(stream);
  tail.End();
}

void Rollover::Read(SReadStream& stream) {
  rep_ = Quellmark::MakeRef<RolloverRep>();
  rep_->activeFrameSet = stream.ReadInt32();
  // Indexed by the enum value, which works because the unique kinds are 0 to 7. The slots wait
  // here until the states they name have been read.
  int32_t kindSlots[kUniqueStateKinds];
  std::fill(std::begin(kindSlots), std::end(kindSlots), kNoFrameSet);
  // The stored order is over, click, down, out, so the words land in slots 0, 2, 1, 3.
  for (const EWhichState kind : kFixedKinds) kindSlots[static_cast<int>(kind)] = stream.ReadInt32();

  const int32_t count = stream.ReadInt32();
  if (count < 0) ThrowOperationFailed(kDamagedRecordKey);
  // The count comes from the stream, so the bytes of the whole list are asked for before the loop
  // grows the vector.
  stream.RequireBytes(count, sizeof(int32_t));
  // The first state of each frame set, as IndexOfState finds it, without a search per name.
  std::map<int32_t, size_t> firstState;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t frameSet = stream.ReadInt32();
    // The size before the append is the index of the new state. emplace keeps an existing entry,
    // so a repeated frame set still leads to its first state.
    firstState.emplace(frameSet, rep_->states.size());
    rep_->states.emplace_back(frameSet);
    // A record without an active frame set takes its first state's. A descriptor in the tail can
    // set it back to -1.
    if (rep_->activeFrameSet == kNoFrameSet) rep_->activeFrameSet = frameSet;
  }

  const int32_t customCount = stream.ReadInt32();
  if (customCount < 0) ThrowOperationFailed(kDamagedRecordKey);
  for (int32_t i = 0; i < customCount; ++i) {
    // Both values are read before the lookup, so a name for an unknown frame set is dropped
    // without upsetting the reads that follow.
    const int32_t frameSet = stream.ReadInt32();
    UnicodeString name = stream.ReadUnicodeString();
    // SetCustomName on a record that no other handle shares.
    if (const auto found = firstState.find(frameSet); found != firstState.end()) {
      RolloverState& state = rep_->states[found->second];
      state.whichState = EWhichState::kCustom;
      state.stateName = std::move(name);
    }
  }

  const int32_t tailLength = stream.ReadInt32();
  if (tailLength < 0 || tailLength > stream.BytesLeft()) ThrowOperationFailed(kDamagedRecordKey);
  const int64_t tailStart = stream.GetPosition();
  for (size_t i = 0; i < std::size(kTailKinds); ++i) {
    // A tail of 4 bytes gives only the up kind, one of 8 gives both, and a missing one stays at
    // -1.
    if (tailLength >= kTailKindBytes * static_cast<int32_t>(i + 1)) {
      kindSlots[static_cast<int>(kTailKinds[i])] = stream.ReadInt32();
    }
  }
  // Kinds are applied in enum order, so a frame set in several slots ends with the highest: 9
  // under both down and up becomes up. A kind also replaces the custom kind set by the names
  // above.
  for (int32_t kind = 0; kind < kUniqueStateKinds; ++kind) {
    if (kindSlots[kind] != kNoFrameSet) {
      SetFrameSetOfKind(static_cast<EWhichState>(kind), kindSlots[kind]);
    }
  }
  if (tailLength > kTailKindBytes * static_cast<int32_t>(std::size(kTailKinds))) {
    // Everything read so far is replaced, which brings back the remote slices, the active flags
    // and the kinds without a slot.
    FromDescriptor(ReadActionDescriptorValue(stream).GetDescriptor());
    // The descriptor may end before the tail does, but not run past it.
    if (stream.GetPosition() > tailStart + tailLength) ThrowOperationFailed(kDamagedRecordKey);
  }
  // Skips whatever the tail holds beyond the parts read, so the stream stands at the data after
  // the record.
  if (tailLength > 0) stream.SetPosition(tailStart + tailLength);
}

}  // namespace gvf
