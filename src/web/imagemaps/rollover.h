// How a hot spot of the page (a slice or an image map) changes under the pointer: the frame sets
// that show each of its states, which pointer condition each answers, their names, and the other
// slices that change with them.
//
// Rollover is a counted handle on a copy-on-write record; every edit first makes it its own.

#pragma once

#include <cstdint>
#include <vector>

#include "foundation/memory/auto_ref.h"
#include "foundation/text/unicode_string.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/descriptors/enumerated_value.h"

namespace gvf {

class SReadStream;
class SWriteStream;

inline constexpr int32_t kNoFrameSet = -1;

enum class EWhichState : int32_t {
  kOver = 0,
  kDown = 1,
  kClick = 2,
  kOut = 3,
  kUp = 4,
  kSelected = 5,
  kSelectedOver = 6,
  kSelectedDown = 7,
  kNormal = -1,
  kCustom = -2,
  kNoState = -3
};

// The kinds of which at most one state of a rollover holds each.
inline constexpr int32_t kUniqueStateKinds = 8;

struct RolloverState {
  int32_t frameSet = kNoFrameSet;
  UnicodeString stateName;
  std::vector<int32_t> remoteSlices;
  EWhichState whichState = EWhichState::kNoState;
  bool active = true;

  RolloverState() = default;
  explicit RolloverState(int32_t frameSet) : frameSet(frameSet) {}

  bool operator==(const RolloverState& other) const;

  TActionDescriptor ToDescriptor() const;
  // "frameSet" must be there; the other keys are taken when present.
  void FromDescriptor(const TActionDescriptor& descriptor);
};

struct RolloverRep {
  int32_t activeFrameSet = kNoFrameSet;
  std::vector<RolloverState> states;
};

class Rollover {
 public:
  // A new empty record.
  Rollover();

  // Drops this handle's share; the handle becomes null.
  void Release() { rep_.Reset(); }
  bool IsNull() const { return !rep_; }
  void MakeUnique();

  bool operator==(const Rollover& other) const;
  bool operator!=(const Rollover& other) const { return !(*this == other); }

  // --- Queries

  int32_t GetActiveFrameSet() const { return rep_->activeFrameSet; }
  int32_t GetStateCount() const { return static_cast<int32_t>(rep_->states.size()); }
  // The index must be below the count, else the assertion exception.
  int32_t GetFrameSetAt(int32_t index) const;
  int32_t IndexOfState(int32_t frameSet) const;
  bool HasState(int32_t frameSet) const { return IndexOfState(frameSet) >= 0; }
  const RolloverState* FindState(int32_t frameSet) const;
  // A missing state throws the null-pointer exception.
  const RolloverState& GetState(int32_t frameSet) const;

  // -1 when no state has the kind.
  int32_t GetFrameSetOfKind(EWhichState kind) const;
  // States whose kind is not noState.
  int32_t CountStatesWithKind() const;
  bool IsCustom(int32_t frameSet) const;
  UnicodeString GetCustomName(int32_t frameSet) const;
  int32_t CountCustomStates() const;
  // -1 when there are fewer custom states.
  int32_t GetCustomFrameSetAt(int32_t n) const;

  bool HasRemoteSlice(int32_t frameSet, int32_t slice) const;
  // These need the state, else the null-pointer exception.
  int32_t GetRemoteSliceCount(int32_t frameSet) const;
  int32_t GetRemoteSliceAt(int32_t frameSet, int32_t index) const;
  bool HasRemoteSlices(int32_t frameSet) const { return GetRemoteSliceCount(frameSet) > 0; }

  // --- Edits

  void AppendState(const RolloverState& state);
  // The index may be the count; beyond it the assertion exception, and nothing changes.
  void InsertStateAt(int32_t index, const RolloverState& state);
  // The state of that frame set must be there, else the assertion exception.
  void ReplaceState(int32_t frameSet, const RolloverState& state);
  // Takes the kind from the state that had it; -1 clears it.
  void SetFrameSetOfKind(EWhichState kind, int32_t frameSet);
  void SetCustomName(int32_t frameSet, const UnicodeString& name);
  void AddRemoteSlice(int32_t frameSet, int32_t slice);
  void RemoveRemoteSlice(int32_t frameSet, int32_t slice);
  // Removing the active state makes the one before it active, or for the first the one after.
  // An index beyond the states throws the assertion exception.
  void RemoveStateAt(int32_t index);
  void RemoveState(int32_t frameSet);
  // The new index counts positions after the removal.
  void MoveState(int32_t frameSet, int32_t newIndex);

  // --- Stored forms

  void Write(SWriteStream& stream) const;
  // Replaces the content by the record read.
  void Read(SReadStream& stream);
  TActionDescriptor ToDescriptor() const;
  void FromDescriptor(const TActionDescriptor& descriptor);

 private:
  RolloverState* MutableState(int32_t frameSet);
  RolloverState& RequireMutableState(int32_t frameSet);

  Quellmark::auto_ref<RolloverRep> rep_;
};

const EnumTable& WhichStateTable();
// 0 for a key that the table lacks.
EWhichState WhichStateFromKey(ActionKey valueKey);
void PutWhichState(TActionDescriptor& descriptor, ActionKey key, EWhichState state);

TActionList IntVectorToList(const std::vector<int32_t>& values);
std::vector<int32_t> IntVectorFromList(const TActionList& list);

}  // namespace gvf
