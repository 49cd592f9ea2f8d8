/*
 * Merges the changes of nested batches into one pending record, while the batch's own listeners
 * hear each change as it arrives.
 */
#include "document/image/invalidation.h"

#include <utility>

#include "foundation/errors/exceptions.h"

namespace gvf {

bool CInvalDefer::End() {
  Require(depth_ > 0);
  return --depth_ == 0;
}

void CInvalDefer::Add(ImageInvalidation change) {
  if (pending_.IsEmpty()) {
    pending_ = change;
  } else {
    Merge(change);
  }
  BroadcastMessage(kImageInvalidated, &change);
}

void CInvalDefer::Merge(const ImageInvalidation& change) {
  if (change.layerID != pending_.layerID) {
    pending_.layerID = kNoLayerID;
    pending_.layerPosition = kNoPosition;
  }
  pending_.rect.UnionWith(change.rect);
  pending_.pixelsChanged |= change.pixelsChanged;
  pending_.onlyBlankLayersAdded &= change.onlyBlankLayersAdded;
  pending_.unified |= change.unified && change.pixelsChanged;
  // Differing kinds widen: a move and an opacity change of one layer become kWholeLayer, of two
  // layers kAll. The layer ID must therefore be merged first.
  if (change.kind != pending_.kind && change.kind != ChangeKind::kNone &&
      pending_.kind != ChangeKind::kNone) {
    pending_.kind = pending_.layerID == kNoLayerID ? ChangeKind::kAll : ChangeKind::kWholeLayer;
  }
}

ImageInvalidation CInvalDefer::TakePending() { return std::exchange(pending_, {}); }

}  // namespace gvf
