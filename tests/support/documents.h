// Building documents, for tests from the document model up.

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "core/core_library.h"
#include "document/fills/generated_layer.h"
#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "document/layers/section_divider_layer.h"
#include "paths/model/path.h"
#include "paths/model/sub_path.h"
#include "tests/support/failures.h"
#include "tests/support/flat_image.h"
#include "tests/support/owned_tile.h"

namespace gvf {

// Has the core started.
class DocumentTest : public ::testing::Test {
 private:
  StCoreLibrary core_;
};

// --- Layers with a fresh ID. The Add functions put them on top of the stack.

template <class Layer>
Layer& AddOnTop(CImage& image, std::unique_ptr<Layer> layer) {
  return static_cast<Layer&>(image.AddLayer(std::move(layer)));
}

// All colour channels hold `color`.
inline std::unique_ptr<Teluvar::PixelLayer> NewPixelLayer(CImage& image, const GRect& bounds,
                                                          uint8_t color = 0,
                                                          uint8_t transparency = 255) {
  return std::make_unique<Teluvar::PixelLayer>(&image, image.GetColorSpace(), DefaultLayerName(1),
                                               bounds, color, transparency, image.NewLayerID());
}

inline Teluvar::PixelLayer& AddPixelLayer(CImage& image, const GRect& bounds, uint8_t color = 0,
                                          uint8_t transparency = 255) {
  return AddOnTop(image, NewPixelLayer(image, bounds, color, transparency));
}

// Noise in every channel, the transparency too.
inline Teluvar::PixelLayer& AddNoiseLayer(CImage& image, const GRect& bounds, Random& random) {
  Teluvar::PixelLayer& layer = AddPixelLayer(image, bounds);
  layer.PutTile(OwnedTile(bounds, image.GetColorSpace(), true, random));
  return layer;
}

// For a document that has no layers yet.
inline Teluvar::PixelLayer& AddBackground(CImage& image, uint8_t color = 255) {
  Teluvar::PixelLayer& layer = AddPixelLayer(image, image.GetBounds(), color);
  image.SetHasBackground(true);
  return layer;
}

// A gradient fill on top, over the whole document.
inline CLayer& AddGradientFill(CImage& image, const Teluvar::GradientGeneratorSettings& settings) {
  return image.AddLayer(std::make_unique<Teluvar::GeneratedLayer>(
      &image, image.GetColorSpace(), GPoint(), DefaultLayerName(2), true, 255, BlendMode::kNormal,
      image.NewLayerID(), Quellmark::MakeRef<Teluvar::GradientGenerator>(settings)));
}

inline std::unique_ptr<Teluvar::SectionDividerLayer> NewDivider(
    CImage& image, SectionType type, BlendMode mode = BlendMode::kNormal) {
  auto divider = std::make_unique<Teluvar::SectionDividerLayer>(&image, image.GetColorSpace(),
                                                                GPoint(), DefaultLayerName(0), true,
                                                                255, mode, image.NewLayerID());
  divider->SetSectionType(type);
  return divider;
}

// A group of the layers that `addMembers()` adds. Answers its group layer.
template <class AddMembers>
Teluvar::SectionDividerLayer& AddGroup(CImage& image, const AddMembers& addMembers,
                                       BlendMode mode = BlendMode::kPassThrough) {
  image.AddLayer(NewDivider(image, SectionType::kBoundingDivider));
  addMembers();
  return AddOnTop(image, NewDivider(image, SectionType::kOpenGroup, mode));
}

// --- Changing and reading layers

// `edit` takes a LayerSettings&.
template <class Edit>
void EditSettings(CLayer& layer, const Edit& edit) {
  LayerSettings settings = layer.GetSettings();
  edit(settings);
  layer.SetSettings(settings);
}

inline void GiveLayerMask(CLayer& layer, const FlatPlane& mask, uint8_t defaultColor = 0) {
  layer.SetLayerMaskDefaultColor(defaultColor);
  layer.SetLayerMask(ChannelOf(mask));
}

// A path for a vector mask that shows exactly `rect`.
inline GVPathRef RectanglePath(const GRect& rect) {
  std::vector<GVPathKnotRef> knots;
  for (const GPoint corner : {rect.TopLeft(), GPoint(rect.right, rect.top),
                              GPoint(rect.right, rect.bottom), GPoint(rect.left, rect.bottom)}) {
    knots.push_back(Quellmark::MakeRef<GVPathKnot>(DoublePoint(SwapPointAxes(corner))));
  }
  return MakePathWithSubPath({}, false, MakeSubPathFromList(knots, true), false,
                             PathOperation::kUnion, false);
}

// What `fill(MaskPlane&)` leaves in a plane over `rect` that held `before`.
template <class Fill>
FlatPlane FilledPlane(const GRect& rect, const Fill& fill, uint8_t before = 77) {
  FlatPlane pixels(rect, before);
  MaskPlane plane(rect, pixels.Bytes(), pixels.RowBytes());
  fill(plane);
  plane.Materialize();
  return pixels;
}

inline FlatPlane ChannelOfLayer(const CLayer& layer, int channel, const GRect& rect) {
  return FilledPlane(rect, [&](MaskPlane& plane) {
    layer.GetImage()->GetLayerChannel(plane, layer.GetID(), channel);
  });
}

}  // namespace gvf
