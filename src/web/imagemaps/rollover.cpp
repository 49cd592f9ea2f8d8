/*
 * Looks up and edits the states of a rollover, held as a vector in a record that handles may
 * share. Callers name a state by its frame set, and IndexOfState turns that into a position by
 * linear search; the other lookups by frame set build on it. Edits of a single state go through
 * MutableState, which separates the record before handing out a pointer. Arguments are checked
 * before that separation, so a failed or needless edit leaves the sharing as it was. The free
 * functions at the end translate kinds and integer lists for the descriptor code.
 */
#include "web/imagemaps/rollover.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "streams/descriptors/key_codes.h"

namespace gvf {
namespace {

// Descriptors store a kind under these strings, so changing one stops descriptors already written
// from being read back as the same kind.
constexpr EnumPair kWhichStatePairs[] = {
    {EWhichState::kOver, "overState"},
    {EWhichState::kDown, "downState"},
    {EWhichState::kClick, "clickState"},
    {EWhichState::kOut, "outState"},
    {EWhichState::kUp, "upState"},
    {EWhichState::kSelected, "selectedState"},
    {EWhichState::kSelectedOver, "selectedOverState"},
    {EWhichState::kSelectedDown, "selectedDownState"},
    {EWhichState::kNormal, "normalState"},
    {EWhichState::kCustom, "customState"},
    {EWhichState::kNoState, "noState"},
};
constexpr EnumTable kWhichStateTable{"EWhichState", kWhichStatePairs};

}  // namespace

bool RolloverState::operator==(const RolloverState& other) const {
  // The remote slices compare as vectors, so the same slices in another order make the states
  // unequal.
  return frameSet == other.frameSet && whichState == other.whichState &&
         stateName == other.stateName && remoteSlices == other.remoteSlices &&
         active == other.active;
}

Rollover::Rollover() : rep_(Quellmark::MakeRef<RolloverRep>()) {}

void Rollover::MakeUnique() { rep_.MakeUnique(); }

bool Rollover::operator==(const Rollover& other) const {
  // Handles on one record are equal without comparing states, and so are two null handles. A null
  // handle never equals one with a record, even an empty one.
  if (rep_ == other.rep_) return true;
  if (!rep_ || !other.rep_) return false;
  return rep_->activeFrameSet == other.rep_->activeFrameSet && rep_->states == other.rep_->states;
}

// --- Queries

int32_t Rollover::GetFrameSetAt(int32_t index) const {
  if (index < 0 || index >= GetStateCount()) ThrowAssertionFailed("rollover state index");
  return rep_->states[index].frameSet;
}

int32_t Rollover::IndexOfState(int32_t frameSet) const {
  const auto& states = rep_->states;
  // With duplicate frame sets the first state is found, and the later ones can be reached only by
  // index.
  const auto found = std::ranges::find(states, frameSet, &RolloverState::frameSet);
  return found == states.end() ? -1 : static_cast<int32_t>(found - states.begin());
}

const RolloverState* Rollover::FindState(int32_t frameSet) const {
  const int32_t index = IndexOfState(frameSet);
  return index < 0 ? nullptr : &rep_->states[index];
}

const RolloverState& Rollover::GetState(int32_t frameSet) const {
  const RolloverState* state = FindState(frameSet);
  if (!state) ThrowNullPointer();
  return *state;
}

int32_t Rollover::GetFrameSetOfKind(EWhichState kind) const {
  for (const RolloverState& state : rep_->states) {
    if (state.whichState == kind) return state.frameSet;
  }
  return kNoFrameSet;
}

int32_t Rollover::CountStatesWithKind() const {
  // Custom and normal states count here too, since only kNoState is left out.
  return static_cast<int32_t>(std::ranges::count_if(
      rep_->states, [](const RolloverState& s) { return s.whichState != EWhichState::kNoState; }));
}

bool Rollover::IsCustom(int32_t frameSet) const {
  const RolloverState* state = FindState(frameSet);
  return state && state->whichState == EWhichState::kCustom;
}

UnicodeString Rollover::GetCustomName(int32_t frameSet) const {
  // FindState can't return null here, because IsCustom is true only when the state exists. Any
  // other case gives an empty name.
  return IsCustom(frameSet) ? FindState(frameSet)->stateName : UnicodeString();
}

int32_t Rollover::CountCustomStates() const {
  return static_cast<int32_t>(
      std::ranges::count(rep_->states, EWhichState::kCustom, &RolloverState::whichState));
}

int32_t Rollover::GetCustomFrameSetAt(int32_t n) const {
  for (const RolloverState& state : rep_->states) {
    // The && lets n count down at custom states only. With custom frame sets 9 and 11 and n = 1, 9
    // lowers n to 0 and 11 is returned; a negative n never matches.
    if (state.whichState == EWhichState::kCustom && n-- == 0) return state.frameSet;
  }
  return kNoFrameSet;
}

bool Rollover::HasRemoteSlice(int32_t frameSet, int32_t slice) const {
  const RolloverState* state = FindState(frameSet);
  // A missing state gives false here, whereas the count and index queries throw.
  return state && std::ranges::find(state->remoteSlices, slice) != state->remoteSlices.end();
}

int32_t Rollover::GetRemoteSliceCount(int32_t frameSet) const {
  return static_cast<int32_t>(GetState(frameSet).remoteSlices.size());
}

int32_t Rollover::GetRemoteSliceAt(int32_t frameSet, int32_t index) const {
  const std::vector<int32_t>& slices = GetState(frameSet).remoteSlices;
  if (index < 0 || index >= static_cast<int32_t>(slices.size())) {
    ThrowAssertionFailed("remote slice index");
  }
  return slices[index];
}

// --- Edits

RolloverState* Rollover::MutableState(int32_t frameSet) {
  const int32_t index = IndexOfState(frameSet);
  if (index < 0) return nullptr;
  // The search comes first, so a missing state costs no copy. Only the index is kept across this
  // call: a pointer taken earlier could point into the record that other handles still share.
  MakeUnique();
  return &rep_->states[index];
}

RolloverState& Rollover::RequireMutableState(int32_t frameSet) {
  RolloverState* state = MutableState(frameSet);
  if (!state) ThrowNullPointer();
  return *state;
}

void Rollover::AppendState(const RolloverState& state) {
  MakeUnique();
  rep_->states.push_back(state);
}

void Rollover::InsertStateAt(int32_t index, const RolloverState& state) {
  // An index equal to the count passes and appends.
  if (index < 0 || index > GetStateCount()) ThrowAssertionFailed("rollover state index");
  MakeUnique();
  rep_->states.insert(rep_->states.begin() + index, state);
}

void Rollover::ReplaceState(int32_t frameSet, const RolloverState& state) {
  // Checking here gives the assertion exception and makes the dereference below valid, as
  // MutableState returns null for a missing state.
  if (!HasState(frameSet)) ThrowAssertionFailed("rollover state to replace");
  *MutableState(frameSet) = state;
}

void Rollover::SetFrameSetOfKind(EWhichState kind, int32_t frameSet) {
  const int32_t holder = GetFrameSetOfKind(kind);
  if (holder == frameSet) return;
  // The former holder is cleared before the new one is set, so two states never hold the kind
  // through this call. If no state has the new frame set, the kind ends up with none.
  if (RolloverState* previous = MutableState(holder)) previous->whichState = EWhichState::kNoState;
  if (frameSet == kNoFrameSet) return;
  // A state holds one kind, so whatever kind it had before is overwritten.
  if (RolloverState* state = MutableState(frameSet)) state->whichState = kind;
}

void Rollover::SetCustomName(int32_t frameSet, const UnicodeString& name) {
  const RolloverState& current = GetState(frameSet);
  // An unchanged name returns before the record is separated. Past this point `current` may belong
  // to a record shared with other handles, so the edit uses a fresh reference.
  if (current.whichState == EWhichState::kCustom && current.stateName == name) return;
  RolloverState& state = RequireMutableState(frameSet);
  state.whichState = EWhichState::kCustom;
  state.stateName = name;
}

void Rollover::AddRemoteSlice(int32_t frameSet, int32_t slice) {
  GetState(frameSet);
  // A slice already listed is not added twice, and the record stays shared.
  if (HasRemoteSlice(frameSet, slice)) return;
  RequireMutableState(frameSet).remoteSlices.push_back(slice);
}

void Rollover::RemoveRemoteSlice(int32_t frameSet, int32_t slice) {
  if (!HasRemoteSlice(frameSet, slice)) return;
  std::erase(RequireMutableState(frameSet).remoteSlices, slice);
}

void Rollover::RemoveStateAt(int32_t index) {
  if (index < 0 || index >= GetStateCount()) ThrowAssertionFailed("rollover state index");
  MakeUnique();
  std::vector<RolloverState>& states = rep_->states;
  // The new active state is picked while the neighbours still have their old positions, so this
  // must precede the erase.
  if (states[index].frameSet == rep_->activeFrameSet) {
    if (index > 0) {
      rep_->activeFrameSet = states[index - 1].frameSet;
    } else {
      rep_->activeFrameSet = states.size() > 1 ? states[1].frameSet : kNoFrameSet;
    }
  }
  states.erase(states.begin() + index);
}

void Rollover::RemoveState(int32_t frameSet) {
  const int32_t index = IndexOfState(frameSet);
  if (index >= 0) RemoveStateAt(index);
}

void Rollover::MoveState(int32_t frameSet, int32_t newIndex) {
  const int32_t index = IndexOfState(frameSet);
  if (index < 0 || index == newIndex) return;
  // A copy is needed, as RemoveStateAt erases the element.
  const RolloverState moved = rep_->states[index];
  RemoveStateAt(index);
  // Removal shifts later positions down by one. Moving 3 from index 0 to 2 in [3, 9, 11] inserts
  // at 1 and gives [9, 3, 11].
  if (newIndex > index) --newIndex;
  // A target out of range lands at the nearest end instead of throwing.
  newIndex = std::clamp(newIndex, 0, GetStateCount());
  rep_->states.insert(rep_->states.begin() + newIndex, moved);
  // Moving the only state while it is active empties the list for a moment and clears the active
  // frame set; this sets it again.
  if (rep_->activeFrameSet == kNoFrameSet) rep_->activeFrameSet = frameSet;
}

// --- Enumerations and lists

const EnumTable& WhichStateTable() { return kWhichStateTable; }

EWhichState WhichStateFromKey(ActionKey valueKey) {
  return static_cast<EWhichState>(FindEnumCode(kWhichStateTable, valueKey));
}

void PutWhichState(TActionDescriptor& descriptor, ActionKey key, EWhichState state) {
  descriptor.PutValue(MakeEnumValueOrNull(kWhichStateTable, static_cast<int32_t>(state)),
                      NormalizeActionKey(key));
}

TActionList IntVectorToList(const std::vector<int32_t>& values) {
  TActionList list;
  for (const int32_t value : values) list.AppendInteger(value);
  return list;
}

std::vector<int32_t> IntVectorFromList(const TActionList& list) {
  std::vector<int32_t> values;
  values.reserve(list.GetCount());
  for (uint32_t i = 0; i < list.GetCount(); ++i) values.push_back(list.GetIntegerAt(i));
  return values;
}

}  // namespace gvf
