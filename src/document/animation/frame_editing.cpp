// Making, moving and deleting frames and frame sets.

#include <algorithm>
#include <utility>

#include "document/animation/animation.h"
#include "document/image/image.h"

namespace gvf::Teluvar {
namespace {

// Where the frame at `position` is once another has gone from `from` to `to`.
constexpr int32_t PositionAfterMove(int32_t position, int32_t from, int32_t to) {
  // With a frame going from 0 to 2, the one at 2 slides back to 1. With a frame going from 3 to 0,
  // the one at 1 slides on to 2. Frames outside the stretch between both places stay put.
  if (position == from) return to;
  if (from < position && position <= to) return position - 1;
  if (to <= position && position < from) return position + 1;
  return position;
}

// Layer states are left out on purpose: CombineFrameSets uses this to ask whether two sets run in
// the same time, whatever they show.
bool EqualTimingAndLight(const CFrameInfo& a, const CFrameInfo& b) {
  return a.GetDelay() == b.GetDelay() && a.GetDisposal() == b.GetDisposal() &&
         a.GetGlobalAngle() == b.GetGlobalAngle() && a.GetGlobalAltitude() == b.GetGlobalAltitude();
}

void ReportChange(CImage& image, ChangeKind kind) {
  image.InvalidateRect({}, /*pixelsChanged=*/false, /*unified=*/false, kind);
}

}  // namespace

// --- Frames

void Animation::InsertFrame(const CFrameInfo& frame, int32_t position, int32_t set) {
  // A frame that is already stored merely gains another listing and needs no room. The check comes
  // before the first change, so a refusal leaves everything as it was.
  if (!rep_.frames.contains(frame.GetID())) RequireRoomForFrames(1);
  // An unknown set is replaced by a new, empty one, where the requested position would have no
  // meaning.
  if (!HasFrameSet(set)) {
    set = NewFrameSet();
    position = kAppendFrame;
  }
  set = SetID(set);
  // The list is edited apart and stored afterwards, so a position that InsertFrameID rejects
  // leaves the animation unchanged.
  FrameIDListRef list = GetFrameSet(set);
  const bool wasEmpty = list.GetCount() == 0;
  if (position == kAppendFrame) position = list.GetCount();
  list.InsertFrameID(frame.GetID(), position);

  int32_t& active = rep_.activeIndexes[set];
  rep_.frames.insert_or_assign(frame.GetID(), frame);
  rep_.frameSets[set] = list;
  if (wasEmpty) {
    active = 0;
    // Or the next capture would overwrite the frame.
    if (IsActiveSet(set)) ApplyFrameSilently(frame);
  } else if (position <= active) {
    // Keeps the index on the same frame: with 2 active, an insertion at 0 makes it 3.
    // SetActiveFrame below then still finds the old frame to put its edits into.
    ++active;
  }

  Broadcast(kFrameCountChanged, set);
  if (GetActiveFrameIndex(set) != position) SetActiveFrame(position, set);
}

void Animation::NewFrame(int32_t position, int32_t delay, FrameDisposal disposal, int32_t set) {
  RequireRoomForFrames(1);
  InsertFrame(MakeFrame(delay, disposal, kNoFrameID), position, set);
}

void Animation::DuplicateFrame(int32_t source, int32_t position, int32_t set) {
  RequireRoomForFrames(1);
  if (IsActiveSet(set)) CaptureActiveFrame();
  CFrameInfo copy = FrameAt(source, set);
  // Under the old ID, InsertFrame would overwrite the source and list it twice instead of adding a
  // second frame.
  copy.SetID(NewFrameID());
  InsertFrame(copy, position, set);
}

void Animation::DeleteFrame(int32_t position, int32_t set) {
  if (!HasFrameSet(set)) return;
  set = SetID(set);
  const int32_t frameID = RequireFrameID(position, set);
  // The next frame takes over, or the previous one if the last is deleted. This happens while the
  // frame is still listed. Going from 2 to 3 and then removing 2 needs the index lowered to 2
  // again.
  if (position == GetActiveFrameIndex(set)) {
    SetActiveFrame(position + 1 < GetFrameCount(set) ? position + 1 : position - 1, set);
  }

  int32_t& active = rep_.activeIndexes[set];
  rep_.frameSets[set].RemoveFrameID(frameID);
  if (active > position) --active;
  EraseFrameIfUnlisted(frameID);
  Broadcast(kFrameCountChanged, set);
}

// Sets can share a frame, so its data goes when no set lists it any longer. Callers must take the
// ID out of their own set first.
void Animation::EraseFrameIfUnlisted(int32_t frameID) {
  const auto listsFrame = [&](const auto& set) { return set.second.Contains(frameID); };
  if (std::ranges::none_of(rep_.frameSets, listsFrame)) rep_.frames.erase(frameID);
}

void Animation::MoveFrame(int32_t from, int32_t to, int32_t set) {
  set = SetID(set);
  const int32_t frameID = RequireFrameID(from, set);
  CaptureActiveFrame();

  int32_t& active = rep_.activeIndexes[set];
  // `to` is the gap the frame goes into, counted before it is taken out, so a move from 0 to 2
  // lands at 1. A target past the end lands last, as 9 does at 3 among four frames. The active
  // index must follow the place returned here, not `to`.
  const int32_t landed = rep_.frameSets[set].MoveFrameID(frameID, to);
  const int32_t before = std::exchange(active, PositionAfterMove(active, from, landed));
  const bool hasActiveMoved = active != before;
  Broadcast(kFrameMoved, set);
  // The same frame is still active, but its position has changed.
  if (hasActiveMoved) Broadcast(kActiveFrameChanged, set);
}

void Animation::SetFrameDelay(int32_t position, int32_t delay, int32_t set) {
  FrameAt(position, set).SetDelay(delay);
  ReportChange(GetImage(), ChangeKind::kFrameTiming);
}

void Animation::SetFrameDisposal(int32_t position, FrameDisposal disposal, int32_t set) {
  CFrameInfo& frame = FrameAt(position, set);
  if (frame.GetDisposal() == disposal) return;
  frame.SetDisposal(disposal);
  ReportChange(GetImage(), ChangeKind::kFrameTiming);
  Broadcast(kFrameDisposalChanged, set);
}

void Animation::ResetFrames() {
  // One frame is made for each set, so the sets are counted here and not the present frames.
  if (!AreFramesRead(GetFrameSetCount(), GetImage().GetLayerCount())) ThrowTooManyLayerStates();
  const CFrameInfo frame = MakeFrame(0, FrameDisposal::kAutomatic, kNoFrameID);
  rep_.frames.clear();
  rep_.activeIndexes.clear();
  for (auto& [set, list] : rep_.frameSets) {
    // The new list also drops the set's old loop count.
    list = FrameIDListRef();
    list.InsertFrameID(StoreUnderNewID(frame), kAppendFrame);
  }
  CaptureActiveFrame();
  Broadcast(kFrameCountChanged, kActiveFrameSet);
}

// --- Sets

void Animation::SetFrameSetList(int32_t set, const FrameIDListRef& list) {
  rep_.frameSets.insert_or_assign(SetID(set), list);
}

void Animation::SetLoopCount(int32_t loopCount, int32_t set) {
  rep_.frameSets[SetID(set)].SetLoopCount(loopCount);
  ReportChange(GetImage(), ChangeKind::kLoopCount);
}

// The frames are stored under new IDs, so the new set shares none with its source. Room is not
// checked here; callers that pass frames ask for it first.
int32_t Animation::StoreAsNewSet(const std::vector<CFrameInfo>& frames, int32_t loopCount) {
  FrameIDListRef list;
  list.SetLoopCount(loopCount);
  for (const CFrameInfo& frame : frames) list.InsertFrameID(StoreUnderNewID(frame), kAppendFrame);
  const int32_t set = NewFrameSetID();
  SetFrameSetList(set, list);
  return set;
}

std::vector<CFrameInfo> Animation::GetFramesOfSet(int32_t set) const {
  const FrameIDListRef list = GetFrameSet(set);
  std::vector<CFrameInfo> frames;
  for (const int32_t frameID : list.GetFrameIDs()) frames.push_back(FrameWithID(frameID));
  return frames;
}

int32_t Animation::NewFrameSet() { return StoreAsNewSet({}, 0); }

int32_t Animation::DuplicateFrameSet(int32_t set) {
  if (!HasFrameSet(set)) return NewFrameSet();
  RequireRoomForFrames(GetFrameCount(set));
  if (IsActiveSet(set)) CaptureActiveFrame();
  return StoreAsNewSet(GetFramesOfSet(set), GetLoopCount(set));
}

void Animation::RemoveFrameSet(int32_t set) {
  set = SetID(set);
  if (set == kBaseFrameSet) return;
  // Kept because the set is erased before its frames. While the set still listed them,
  // EraseFrameIfUnlisted would remove none.
  const FrameIDListRef list = GetFrameSet(set);
  if (IsActiveSet(set)) SetActiveFrameSet(kBaseFrameSet);
  rep_.frameSets.erase(set);
  rep_.activeIndexes.erase(set);
  for (const int32_t frameID : list.GetFrameIDs()) EraseFrameIfUnlisted(frameID);
}

int32_t Animation::CombineFrameSets(int32_t setA, int32_t setB) {
  CaptureActiveFrame();
  if (!HasFrameSet(kBaseFrameSet)) return NewFrameSet();

  // A set that is animated gives the timing. The other joins in frame by frame if it keeps the same
  // time, and otherwise with its first frame throughout.
  const bool leadsA = GetFrameCount(setA) > 1;
  // Sets of unequal length are never in step, as the comparison covers the length too.
  const bool inStep =
      std::ranges::equal(GetFramesOfSet(setA), GetFramesOfSet(setB), EqualTimingAndLight);
  const int32_t leader = leadsA ? setA : setB;
  RequireRoomForFrames(GetFrameCount(leader));

  std::vector<CFrameInfo> frames = GetFramesOfSet(leader);
  for (int32_t position = 0; position < std::ssize(frames); ++position) {
    // TakeLayerStates replaces what the leader's frame shows and leaves its timing. If B leads, A
    // gives its frame 0 throughout while B goes by position.
    frames[position].TakeLayerStates(
        CombineFrameStates(FrameAt(0, kBaseFrameSet), FrameAt(leadsA ? position : 0, setA),
                           FrameAt(!leadsA || inStep ? position : 0, setB)));
  }
  return StoreAsNewSet(frames, GetLoopCount(leader));
}

// Starts from `a` and adds the layers that just `b` has. Where both have a layer, `b` wins if `a`
// looks the same as `base`; a layer that `a` changed keeps its state. With opacity 100 in `base`
// and 7 in `b`, 100 in `a` gives 7, but 101 stays 101.
CFrameInfo Animation::CombineFrameStates(const CFrameInfo& base, const CFrameInfo& a,
                                         const CFrameInfo& b) const {
  CFrameInfo combined = a;
  for (const auto& [id, stateInB] : b.GetLayerStates()) {
    const CLayer* layer = GetImage().FindLayerByID(id);
    // A state can outlast its layer, and such states from `b` are not taken over.
    if (!layer) continue;
    if (!a.HasLayer(id)) {
      combined.SetLayerSettings(id, stateInB);
    } else if (base.HasLayer(id)) {
      LayerSettings state = ResolveLayerState(a, id, UnifyMode::kFrame);
      if (state.EqualForDisplay(ResolveLayerState(base, id, UnifyMode::kFrame),
                                layer->HasLayerMask(), layer->HasVectorMask())) {
        CopyLayerAspects(state, stateInB, kEveryAspect);
        combined.SetLayerSettings(id, state);
      }
    }
  }
  return combined;
}

}  // namespace gvf::Teluvar
