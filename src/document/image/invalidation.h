// How a document tells its listeners what has changed.

#pragma once

#include <cstdint>

#include "document/layers/layer_types.h"
#include "foundation/broadcast/broadcaster.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/geometry/rect.h"

namespace gvf {

class TiledChannel;

// The messages of a document. They have no data unless one is named.
inline constexpr MessageID kImageInvalidated = FourCC("img1");  // The ImageInvalidation.
inline constexpr MessageID kLayerCountChanged = FourCC("img3");
inline constexpr MessageID kLayerOrderChanged = FourCC("img4");
inline constexpr MessageID kImageSizeChanged = FourCC("img5");  // The image, unless by assignment.
inline constexpr MessageID kChannelCountChanged = FourCC("img6");
inline constexpr MessageID kLayerMasksChanged = FourCC("img7");  // A LayerMaskChange.
inline constexpr MessageID kIndexedLayersChanged = FourCC("img8");
inline constexpr MessageID kImageAssigned = FourCC("img9");
inline constexpr MessageID kLayerReplaced = FourCC("imga");  // The LayerID.
inline constexpr MessageID kLayerRemoved = FourCC("imgb");   // The LayerID.

// The arguments of the operation that added, replaced or deleted a mask.
struct LayerMaskChange {
  LayerID layerID = kNoLayerID;
  uint8_t defaultColor = 0;               // Of an added mask,
  GRect bounds = {};                      // as is this.
  const TiledChannel* channel = nullptr;  // Of a replacement.
};

enum class ChangeKind : uint32_t {
  kNone = FourCC("none"),

  // Of one layer.
  kPixels = FourCC("pixl"),
  kSettings = FourCC("lpst"),
  kEffects = FourCC("lpfx"),
  kLayerMask = FourCC("lplm"),
  kVectorMask = FourCC("lpvm"),
  kDragGroup = FourCC("lpdg"),
  kClipping = FourCC("lpcg"),
  kVisibility = FourCC("lpvs"),
  kLocks = FourCC("lplk"),
  kName = FourCC("lpnm"),
  kBlendMode = FourCC("lpbm"),
  kOpacity = FourCC("lpop"),
  kPosition = FourCC("lpsp"),
  kBackground = FourCC("lpbk"),
  kEffectReach = FourCC("lpxv"),
  kFloatingContent = FourCC("lpfs"),
  kTransform = FourCC("lptr"),
  kWholeLayer = FourCC("lpal"),

  // Of the document.
  kLayerOrder = FourCC("iplp"),
  kChannels = FourCC("ipxc"),
  kFrameTiming = FourCC("apfr"),
  kLoopCount = FourCC("aplc"),
  kAll = FourCC("all "),
};

// One change of one area. As constructed it is the record of no change.
struct ImageInvalidation {
  GRect rect = {};
  // kNoLayerID and kNoPosition for a change that is not one layer's.
  LayerID layerID = 0;
  int32_t layerPosition = kNoPosition;
  // The composite is out of date within the rectangle.
  bool pixelsChanged = false;
  // Nothing has happened but that layers which show nothing were added.
  bool onlyBlankLayersAdded = true;
  // The pixels change in all animation frames.
  bool unified = false;
  ChangeKind kind = ChangeKind::kNone;

  bool IsEmpty() const { return layerID == 0 && layerPosition == kNoPosition; }
  bool operator==(const ImageInvalidation&) const = default;
};

// Merges the changes of a batch. Its own listeners hear of each single one.
class CInvalDefer : public SBroadcaster {
 public:
  bool IsDeferring() const { return depth_ > 0; }
  void Begin() { ++depth_; }
  // Answers whether that was the outermost level.
  bool End();

  void Add(ImageInvalidation change);
  const ImageInvalidation& GetPending() const { return pending_; }
  ImageInvalidation TakePending();

 private:
  void Merge(const ImageInvalidation& change);

  ImageInvalidation pending_;
  int32_t depth_ = 0;
};

}  // namespace gvf
