// Pasting frames, with their layer states, from one frame set into another, perhaps of another
// document.

#include <map>

#include "document/animation/animation.h"
#include "document/image/image.h"
#include "document/layers/layer.h"
#include "foundation/errors/exceptions.h"

namespace gvf {

// With privateCopy the frames are read from a copy made here, otherwise from the document itself,
// which must then outlive this object.
CImageFramesRef::CImageFramesRef(CImage& document, int32_t frameSet, std::set<int32_t> positions,
                                 bool privateCopy)
    : document_(&document),
      copy_(privateCopy ? std::make_unique<CImage>(document) : nullptr),
      frameSet_(frameSet),
      positions_(std::move(positions)) {}

CImageFramesRef::~CImageFramesRef() = default;

CImage& CImageFramesRef::GetImage() const { return copy_ ? *copy_ : *document_; }

namespace Teluvar {
namespace {

// The destination layers made for source layers, and their link groups.
class NewLayerMaker {
 public:
  NewLayerMaker(CImage& destination, bool oneLinkGroup)
      : destination_(destination),
        sharedGroup_(oneLinkGroup ? destination.FindFreeDragGroup() : 0),
        oneLinkGroup_(oneLinkGroup) {}

  LayerID DestinationOf(const CImage& source, const CLayer& layer) {
    // A source layer that occurs in several frames gets one new layer, to which the later frames'
    // states refer as well.
    if (const auto found = made_.find(layer.GetID()); found != made_.end()) return found->second;
    std::unique_ptr<CLayer> clone = layer.Clone();
    const LayerID id = destination_.NewLayerID();
    if (oneLinkGroup_) {
      clone->SetDragGroup(sharedGroup_);
    } else if (source.HasLinkedLayers(layer)) {
      // Layers that shared a drag group in the source share a new one here: the first of them
      // finds a free number, the others take it from groups_.
      auto [group, isNew] = groups_.try_emplace(layer.GetDragGroup(), 0);
      if (isNew) group->second = destination_.FindFreeDragGroup();
      clone->SetDragGroup(group->second);
    }
    clone->SetID(id);
    clone->SetName(layer.GetName());
    clone->SetVisible(layer.IsBoundingDivider(), true);
    destination_.AddLayer(std::move(clone));
    made_.emplace(layer.GetID(), id);
    return id;
  }

 private:
  CImage& destination_;
  int32_t sharedGroup_;
  bool oneLinkGroup_;
  std::map<LayerID, LayerID> made_;
  std::map<int32_t, int32_t> groups_;
};

}  // namespace

// Does its work in a copy of the destination, which is assigned back at the end, after the last
// check that can refuse. Source frames go in ascending position: each finds or makes its target
// frame, receives layer states and is stored. Then kReplace drops targets that got no frame, and
// the active index is settled. The early returns leave pasted untouched.
void Animation::PasteFrames(const CImageFramesRef& source, const CImageFramesRef& destination,
                            std::set<int32_t>* pasted, FramePlacement placement, bool oneLinkGroup,
                            bool asNewLayers) {
  const std::set<int32_t>& targets = destination.GetPositions();
  // The first and last target are read below without a further check.
  if (targets.empty()) ThrowAssertionFailed("paste destination");
  const CImage& sourceImage = source.GetImage();
  const Animation& a = gvf::GetAnimation(sourceImage);
  gvf::GetAnimation(destination.GetImage());
  CImage working(destination.GetImage());
  Animation& b = gvf::GetAnimation(working);
  const int32_t s = a.SetID(source.GetFrameSet());
  const int32_t d = b.SetID(destination.GetFrameSet());
  if (!a.HasFrameSet(s) || !b.HasFrameSet(d)) return;
  if (sourceImage.HasIndexedLayers() != working.HasIndexedLayers()) return;

  b.CaptureActiveFrame();
  NewLayerMaker maker(working, oneLinkGroup);
  const int32_t a0 = b.GetActiveFrameIndex(d);
  // True for every placement but kBefore and kAfter, so an unnamed value also pastes onto the
  // targets.
  const bool onto = placement == FramePlacement::kOnto || placement == FramePlacement::kReplace ||
                    (placement != FramePlacement::kBefore && placement != FramePlacement::kAfter);
  const int32_t first = *targets.begin();
  const int32_t last = *targets.rbegin();
  std::set<int32_t> filled;
  auto target = targets.begin();
  int32_t k = 0;
  for (const int32_t p : source.GetPositions()) {
    CFrameInfo frame = a.GetFrame(p, s);
    if (a.IsActiveCurrent(p, s)) {
      frame =
          const_cast<Animation&>(a).MakeFrame(frame.GetDelay(), frame.GetDisposal(), frame.GetID());
    }

    // Where the frame goes, and whether a new frame is made there.
    int32_t t;
    bool isNew = true;
    const int32_t frameCount = b.GetFrameCount(d);
    // With targets 1 and 3 and three source frames, pasting onto them fills 1 and 3, then makes a
    // new frame at 3 + 1 + (2 - 2) = 4. With kBefore the same frames go to 1, 2 and 3, which keeps
    // their order.
    if (onto && target != targets.end()) {
      t = *target++;
      isNew = false;
    } else if (placement == FramePlacement::kBefore) {
      t = first + k;
      if (t > frameCount) t = 0;
    } else if (placement == FramePlacement::kAfter) {
      t = std::min(last + 1 + k, frameCount);
    } else {
      t = last + 1 + (k - static_cast<int32_t>(targets.size()));
    }
    if (isNew) {
      // Takes the source's light and timing under a new ID, since the old one may already name
      // another frame there; the layer states follow below.
      CFrameInfo fresh = frame;
      fresh.ClearLayers();
      fresh.SetID(b.NewFrameID());
      b.rep_.frames.insert_or_assign(fresh.GetID(), fresh);
      FrameIDListRef list = b.GetFrameSet(d);
      list.InsertFrameID(fresh.GetID(), std::min(t, list.GetCount()));
      b.rep_.frameSets[d] = list;
    }

    CFrameInfo received = b.FrameAt(t, d);
    filled.insert(t);
    // The target keeps its ID, by which the frame set lists it, and loses its former states; with
    // kOnto, states that the source does not supply stay.
    if (placement == FramePlacement::kReplace) {
      const int32_t ownID = received.GetID();
      received = frame;
      received.ClearLayers();
      received.SetID(ownID);
    }
    for (int32_t j = 0; j < sourceImage.GetLayerCount(); ++j) {
      const CLayer& layer = sourceImage.GetLayer(j);
      const LayerID i = layer.GetID();
      if (!frame.HasLayer(i)) continue;
      LayerSettings state = a.ResolveLayerState(frame, i, UnifyMode::kFrame);
      LayerID e = i;
      if (asNewLayers) {
        e = maker.DestinationOf(sourceImage, layer);
      } else {
        // Without new layers, states match by ID, and those of layers that the destination lacks
        // are left out.
        if (!working.HasLayerID(i)) continue;
        // Storing an equal state would drop the frame's composite for nothing.
        if (received.HasLayer(i) && b.ResolveLayerState(received, i, UnifyMode::kFrame) == state) {
          continue;
        }
      }
      state.SetID(e);
      received.SetLayerSettings(e, state);
    }
    b.rep_.frames.insert_or_assign(received.GetID(), received);
    if (t == a0 && b.IsActiveSet(d)) b.ApplyFrame(received);
    ++k;
  }

  // Fewer source frames than targets: with targets 0, 2 and 5 and two frames, 5 goes. No frame was
  // inserted in that case, so the positions still hold.
  if (placement == FramePlacement::kReplace && target != targets.end()) {
    const FrameIDListRef before = b.GetFrameSet(d);
    FrameIDListRef list = before;
    for (; target != targets.end(); ++target) {
      if (*target >= before.GetCount()) continue;
      // Positions are looked up in the list from before, since removals shift the one being
      // edited.
      list.RemoveFrameID(before.GetFrameID(*target));
    }
    b.rep_.frameSets[d] = list;
    for (const int32_t id : before.GetFrameIDs()) {
      if (!list.Contains(id)) b.EraseFrameIfUnlisted(id);
    }
  }

  if (!filled.empty()) {
    // With the active index 4 and filled positions 1 and 2, 1 becomes active. Had 4 been filled,
    // the loop would have dealt with it already, so it is not applied again.
    const int32_t active = filled.contains(a0) ? a0 : *filled.begin();
    b.rep_.activeIndexes[d] = active;
    if (active != a0 && b.IsActiveSet(d)) b.ApplyFrame(b.FrameAt(active, d));
  }
  // The copy holds what the destination would: it stays as it was when that is too much.
  if (!AreFramesRead(b.CountAllFrames(), working.GetLayerCount())) ThrowTooManyLayerStates();
  destination.GetImage() = working;
  if (pasted) *pasted = filled;
}

}  // namespace Teluvar
}  // namespace gvf
