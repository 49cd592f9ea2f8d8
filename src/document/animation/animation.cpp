// The animation's life, its lookups and its identifiers.

#include "document/animation/animation.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "document/image/image.h"
#include "document/image/unique_id.h"

namespace gvf {
namespace Teluvar {
namespace {

[[noreturn]] void ThrowBadFrameSetID() {
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/Image/BadFrameSetID=A frame set with that ID could not be found.");
}

[[noreturn]] void ThrowBadFrameID() {
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/Image/BadFrameID=A frame with that ID could not be found.");
}

template <class Map>
int32_t DrawUnusedID(const Map& used, uint32_t& seed) {
  // Tries again until the number is free in this one map, so a frame and a frame set may have the
  // same ID. Nothing is reserved: the ID counts as used once the caller has stored something under
  // it.
  while (true) {
    const auto id = static_cast<int32_t>(GenerateUniqueID(seed));
    if (!used.contains(id)) return id;
  }
}

}  // namespace

void ThrowTooManyLayerStates() {
  ThrowOperationFailedKey(Quellmark::StringKey(
      "$$$/Err/Tesselwick/Image/TooManyLayerStates=The animation's frames would hold more than ^0 "
      "layer states, its frames times its layers, which is more than a document's frames are read "
      "with.",
      static_cast<int32_t>(kMaxLayerStates)));
}

// --- Life

Animation::Animation(CImage& image) : Animation(image, Rep()) {
  // The other constructor has run by now, so the animation already listens to the image. The
  // document as it stands becomes the first frame of the base set.
  rep_.snapshot = MakeDocumentState();
  rep_.frameSets[kBaseFrameSet].InsertFrameID(StoreUnderNewID(rep_.snapshot), kAppendFrame);
  Broadcast(kFrameCountChanged, kBaseFrameSet);
}

Animation::Animation(CImage& image, const Rep& rep) : ImageExtension(image), rep_(rep) {
  image.AddListener(this);
}

std::unique_ptr<ImageExtension> Animation::Clone(CImage& image) const {
  // The clone gets a copy of the whole record and listens to its own image. Nothing is broadcast.
  return std::unique_ptr<Animation>(new Animation(image, rep_));
}

// Takes over another animation's record without telling anyone yet. What differs is noted in
// pending_, for BroadcastPendingChanges to report later.
void Animation::CopyFrom(const ImageExtension& extension) {
  const auto& other = ExtensionCast<Animation>(extension);
  // kActiveFrameSet stands for each animation's own active set, so the two lists may belong to
  // different sets. An animation without that set gives an empty list.
  const auto activeList = [](const Animation& animation) {
    return animation.HasFrameSet(kActiveFrameSet) ? animation.GetFrameSet(kActiveFrameSet)
                                                  : FrameIDListRef();
  };
  const FrameIDListRef before = activeList(*this);
  const FrameIDListRef after = activeList(other);
  const bool isOtherSet = rep_.activeSet != other.rep_.activeSet;
  const bool isOtherPosition =
      GetActiveFrameIndex(kActiveFrameSet) != other.GetActiveFrameIndex(kActiveFrameSet);

  // Has to be worked out before rep_ is replaced, as nothing is left to compare with afterwards.
  pending_ = {.frameCount = before.GetCount() != after.GetCount(),
              .activeFrame = isOtherSet || isOtherPosition,
              .activeList = isOtherSet || before != after,
              .frames = rep_.frames != other.rep_.frames};
  // The copy is complete before rep_ is touched, so a failure while copying leaves the old record
  // whole.
  rep_ = Rep(other.rep_);
  readFrameStates_ = readCompStates_ = {};
}

// Replaces the frames, the sets and what is active. The snapshot and the comp states stay as they
// are, and nothing is broadcast.
void Animation::AssignRecord(FrameMap frames, FrameSetMap frameSets, ActiveIndexMap activeIndexes,
                             int32_t activeSet) {
  rep_.frames = std::move(frames);
  rep_.frameSets = std::move(frameSets);
  rep_.activeIndexes = std::move(activeIndexes);
  rep_.activeSet = activeSet;
}

// --- Messages

void Animation::Broadcast(MessageID message, int32_t set) {
  // Listeners get the set's real ID, never the placeholder. They get it by the address of this
  // local, which is good only during the call.
  int32_t id = SetID(set);
  GetImage().BroadcastMessage(message, &id);
}

void Animation::BroadcastPendingChanges() {
  // Cleared before the first message, so that a listener that leads back here does not send them
  // twice.
  const PendingChanges changes = std::exchange(pending_, {});
  if (changes.frameCount) Broadcast(kFrameCountChanged, kActiveFrameSet);
  if (changes.activeFrame) Broadcast(kActiveFrameChanged, kActiveFrameSet);
  // Sent for a changed list of frames too, even if the active set is the same.
  if (changes.activeList) Broadcast(kActiveFrameSetChanged, kActiveFrameSet);
  if (changes.activeList || changes.frames) BroadcastFramesChanged();
}

// --- Sets

FrameIDListRef Animation::GetFrameSet(int32_t set) const {
  const auto found = rep_.frameSets.find(SetID(set));
  if (found == rep_.frameSets.end()) ThrowBadFrameSetID();
  return found->second;
}

int32_t Animation::GetFrameSetIDAt(int32_t position) const {
  if (rep_.frameSets.empty()) ThrowBadFrameSetID();
  // A position out of range means the first set; only an animation with no sets at all is an
  // error.
  if (position < 0 || position >= GetFrameSetCount()) position = 0;
  return std::next(rep_.frameSets.begin(), position)->first;
}

FrameIDListRef Animation::GetFrameSetAt(int32_t position) const {
  return rep_.frameSets.at(GetFrameSetIDAt(position));
}

// --- Frames

int32_t Animation::RequireFrameID(int32_t position, int32_t set) const {
  // Unlike FrameAt, this does not pin: a position that the set lacks throws.
  const FrameIDListRef list = GetFrameSet(set);
  if (!list.HasPosition(position)) ThrowBadFrameID();
  return list.GetFrameID(position);
}

int32_t Animation::PinPosition(int32_t position, int32_t set) const {
  // Pins at the upper end only. In a set of 3 frames 9 becomes 2, a negative position stays as it
  // is, and an empty set gives -1 or less, which leaves the caller to deal with a position that is
  // not there.
  return std::min(position, GetFrameCount(set) - 1);
}

const CFrameInfo& Animation::FrameWithID(int32_t frameID) const {
  const auto found = rep_.frames.find(frameID);
  if (found == rep_.frames.end()) ThrowBadFrameID();
  return found->second;
}

const CFrameInfo& Animation::FrameAt(int32_t position, int32_t set) const {
  // A position past the end gives the last frame; an empty set throws.
  return FrameWithID(RequireFrameID(PinPosition(position, set), set));
}

CFrameInfo& Animation::FrameAt(int32_t position, int32_t set) {
  // Takes off the const that as_const put on; the animation itself is not const here.
  return const_cast<CFrameInfo&>(std::as_const(*this).FrameAt(position, set));
}

int32_t Animation::GetFrameDelay(int32_t position, int32_t set) const {
  return FrameAt(position, set).GetDelay();
}

FrameDisposal Animation::GetFrameDisposal(int32_t position, int32_t set) const {
  return FrameAt(position, set).GetDisposal();
}

// --- The active frame

int32_t Animation::GetActiveFrameIndex(int32_t set) const {
  const auto found = rep_.activeIndexes.find(SetID(set));
  // Each set remembers its own position, and one that never had any is at its first frame. The
  // position may lie past the end of a list that has become shorter, so users pin it.
  return found == rep_.activeIndexes.end() ? 0 : found->second;
}

bool Animation::IsActiveCurrent(int32_t position, int32_t set) const {
  // Compares the position as given, without pinning it.
  return IsActiveSet(set) && position == GetActiveFrameIndex(set);
}

// Gives null, where FrameAt would throw, if the set, the position or the frame is missing, so
// capturing can simply do nothing. The pointer leads into rep_.frames and must not be kept once
// that map is replaced or the frame removed.
const CFrameInfo* Animation::FindActiveFrame() const {
  if (!HasFrameSet(kActiveFrameSet)) return nullptr;
  const FrameIDListRef list = GetFrameSet(kActiveFrameSet);
  const int32_t position = PinPosition(GetActiveFrameIndex(kActiveFrameSet), kActiveFrameSet);
  if (!list.HasPosition(position)) return nullptr;
  const auto found = rep_.frames.find(list.GetFrameID(position));
  return found == rep_.frames.end() ? nullptr : &found->second;
}

CFrameInfo* Animation::FindActiveFrame() {
  return const_cast<CFrameInfo*>(std::as_const(*this).FindActiveFrame());
}

int32_t Animation::GetActiveFrameID() const {
  return FrameAt(GetActiveFrameIndex(kActiveFrameSet), kActiveFrameSet).GetID();
}

CFrameInfo Animation::GetActiveFrame() const {
  // The stored frame, without a capture, so it may lag behind the document. If the active one
  // cannot be found, the first stored frame stands in.
  if (const CFrameInfo* active = FindActiveFrame()) return *active;
  if (rep_.frames.empty()) ThrowBadFrameID();
  return rep_.frames.begin()->second;
}

CFrameInfo Animation::GetActiveFrameOfSet(int32_t set) {
  // Brings the active frame up to date first. A frame of another set is returned as it was stored.
  CaptureActiveFrame();
  return FrameAt(GetActiveFrameIndex(set), set);
}

// --- New frames

int32_t Animation::NewFrameSetID() { return DrawUnusedID(rep_.frameSets, idSeed_); }

int32_t Animation::NewFrameID() { return DrawUnusedID(rep_.frames, idSeed_); }

int32_t Animation::NewCompStateID() { return DrawUnusedID(rep_.compStates, idSeed_); }

// The light and every layer's present settings. The ID, delay, disposal and composite are left at
// their defaults for the caller to fill in.
CFrameInfo Animation::MakeDocumentState() const {
  CFrameInfo frame;
  frame.SetGlobalAngle(GetImage().GetGlobalAngle());
  frame.SetGlobalAltitude(GetImage().GetGlobalAltitude());
  for (const CLayer* layer : GetImage().GetLayers()) frame.SetLayerSettings(layer->GetSettings());
  return frame;
}

// Builds a frame from the document but does not store it. With kNoFrameID it draws a new ID; with
// an existing one the result can be compared with that frame or take its place.
CFrameInfo Animation::MakeFrame(int32_t delay, FrameDisposal disposal, int32_t frameID) {
  CFrameInfo frame = MakeDocumentState();
  frame.SetDelay(delay);
  frame.SetDisposal(disposal);
  frame.SetID(frameID == kNoFrameID ? NewFrameID() : frameID);
  frame.SetCompositeCache(GetImage().GetCompositeCache());
  return frame;
}

void Animation::RequireRoomForFrames(int64_t more) const {
  // What counts is frames times layers, over all sets: 10 frames and 2 more in a document of 300
  // layers make 3600 states. To be called before the frames are added, since it throws and undoes
  // nothing.
  if (!AreFramesRead(CountAllFrames() + more, GetImage().GetLayerCount())) {
    ThrowTooManyLayerStates();
  }
}

int32_t Animation::StoreUnderNewID(CFrameInfo frame) {
  // Set before storing, so that the map's key and the frame's own ID agree; KeepFresherComposite
  // finds the stored frame by the latter. The caller still has to put the ID into a set.
  frame.SetID(NewFrameID());
  rep_.frames.emplace(frame.GetID(), frame);
  return frame.GetID();
}

}  // namespace Teluvar

Teluvar::Animation& GetAnimation(const CImage& image) {
  // A const image still gives an animation that can be changed.
  return GetExtension<Teluvar::Animation>(image);
}

}  // namespace gvf
