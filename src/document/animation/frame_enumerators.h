// What the animation's walks do with each frame, or with each state of a layer.

#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "document/animation/frame_info.h"
#include "foundation/geometry/affine_matrix.h"

namespace gvf {

class CImage;

using CFrameEnum = std::function<void(CFrameInfo& frame)>;
// Changes a state, which the walk then stores.
using CLayerSettingsEnum = std::function<void(const CFrameInfo& frame, LayerSettings& state)>;
using CConstLayerSettingsEnum =
    std::function<void(const CFrameInfo& frame, const LayerSettings& state)>;
// Is shown a state, and may change its frame.
using CFrameVisitEnum = std::function<void(CFrameInfo& frame, const LayerSettings& state)>;

namespace Teluvar {

class Animation;
class GVPatternList;

// Moves the offsets of the layer and of its masks, but not its effects' reference point.
struct CFixupOrigins {
  GPoint offset = {};
  GPoint layerMask = {};
  GPoint vectorMask = {};

  void Apply(LayerSettings& state) const;
  void operator()(const CFrameInfo&, LayerSettings& state) const { Apply(state); }
};

// Follows a transform of the whole document, which the layer has been through already: a state's
// distance from the layer's present place is mapped.
class CFixupOrigin {
 public:
  CFixupOrigin(const CLayer& layer, const AffineMatrix& matrix);

  void operator()(const CFrameInfo&, LayerSettings& state) const;

 private:
  GPoint Map(GPoint base, GPoint distance) const;

  const CLayer& layer_;
  AffineMatrix linear_;
  GPoint vectorMaskBase_;
};

// Takes each layer's entry of the three lists off the offsets of its state.
struct CMoveLinkedLayers {
  const Animation& animation;
  std::span<const GPoint> offsets;
  std::span<const GPoint> layerMaskOffsets;
  std::span<const GPoint> vectorMaskOffsets;
  const LayerList& layers;

  void operator()(CFrameInfo& frame) const;
};

// Moves the vector mask of one layer, in the frames that know it.
struct CFrameVectorMaskAdjustor {
  const Animation& animation;
  LayerID layerID;
  GPoint delta;

  void operator()(CFrameInfo& frame) const;
};

// Gives effects the patterns that they only name, through the layer's own table of identifiers.
struct LoadPatternsInSettings {
  const GVPatternList& patterns;
  const CImage& image;

  void operator()(const CFrameInfo&, LayerSettings& state) const;
};

// Adds the patterns that effects use to a list.
struct SavePatternsInSettings {
  GVPatternList& patterns;

  void operator()(const CFrameInfo&, const LayerSettings& state) const {
    state.GetEffects().CollectPatterns(patterns);
  }
};

}  // namespace Teluvar
}  // namespace gvf
