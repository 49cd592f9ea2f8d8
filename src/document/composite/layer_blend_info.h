#pragma once

#include <cstdint>
#include <optional>

#include "document/composite/layer_blend.h"
#include "document/settings/layer_settings.h"
#include "foundation/geometry/rect.h"

namespace gvf::Teluvar {

// Which buffers one layer needs over one rectangle.
struct LayerBlendInfo {
  // The part of the rectangle within the layer's bounds. If it is empty, only effects reach there.
  GRect rect;
  Knockout knockout = Knockout::kNone;
  // The layer is painted uncut into a copy of its backdrop, which is then merged through its shape.
  bool needsIsolation = false;
  // What applies to the layer and its effects as a whole, in a last pass over a copy of the
  // destination. Without such a pass, none.
  LayerParts maskPassParts = 0;

  bool NeedsMaskPass() const { return maskPassParts != 0; }
};

// Not if it is hidden, has opacity 0 or must leave every channel alone.
bool CanChangePixels(const CLayer& layer);

// Nothing when the layer cannot change `rect`.
std::optional<LayerBlendInfo> PrepareLayerBlend(const GRect& rect, const CLayer& layer);

// The modes in which opacity and masks fade the result of the blend, not the colour going into it.
bool IsIsolatingBlendMode(BlendMode mode);

// Whether the members of a group are merged among themselves before they meet what lies beneath.
bool IsGroupBlending(const CLayer& divider);

// Whether the bevel is on and of a style that has a half on the layer and a half around it. The two
// embosses are drawn in passes of their own.
bool HasSplitBevel(const CLayerFX& effects);

}  // namespace gvf::Teluvar
