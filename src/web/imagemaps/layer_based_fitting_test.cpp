/*
 * Checks that rectangle, circle and polygon maps take their shapes from a layer's opaque pixels as
 * cut by its mask, that those shapes can be added to the editor's selection, and what comes of an
 * absent layer or document. Each map knows its layer only by ID, so the tests build the layers
 * first and hand the ID over.
 */
#include <gtest/gtest.h>

#include "editing/image_editor.h"
#include "foundation/errors/exceptions.h"
#include "tests/support/documents.h"
#include "web/imagemaps/image_map_list.h"
#include "web/imagemaps/layer_shape_mask.h"

namespace gvf {
namespace {

class LayerBasedFitting : public DocumentTest {
 protected:
  CImage image{40, 30};
};

TEST_F(LayerBasedFitting, MapsFollowTheLayerAndItsMask) {
  AddBackground(image, 255);
  CLayer& layer = AddPixelLayer(image, {5, 5, 15, 12}, 0, 255);
  const auto id = static_cast<int32_t>(layer.GetID());
  CRectangularImageMap rects(id);
  // The layer covers columns 5 to 14 and rows 5 to 11. A fitted rectangle names its last column
  // and row, so the exclusive edges 15 and 12 come back as 14 and 11.
  EXPECT_EQ(rects.GetFittedShapes(&image), (std::vector<GRect>{{5, 5, 14, 11}}));

  // The mask keeps the right half only.
  FlatPlane mask({5, 5, 15, 12}, 0);
  mask.Fill({10, 5, 15, 12}, 255);
  GiveLayerMask(layer, mask);
  EXPECT_EQ(rects.GetFittedShapes(&image), (std::vector<GRect>{{10, 5, 14, 11}}));
  GRect bounds;
  const TiledChannel shape = BuildLayerShapeMask(layer, layer.GetContentBounds(), &bounds, 127);
  EXPECT_EQ(bounds, GRect(10, 5, 15, 12));
  // The layer is opaque at column 9, one left of the mask's edge at 10, so the zero comes from the
  // mask alone.
  EXPECT_EQ(shape.GetPixel({9, 8}), 0);

  const CImageMapList expanded = CCircularImageMap(id).ExpandToImageMaps(&image);
  ASSERT_EQ(expanded.GetCount(), 1);
  EXPECT_FALSE(expanded.GetAt(0)->IsLayerBased());
  EXPECT_NE(expanded.GetAt(0)->GetID(), kNoImageMapID);
  EXPECT_EQ(CPolygonalImageMap(id, 100.0f).GetFittedShapes(&image).size(), 1u);
}

TEST_F(LayerBasedFitting, AddsEachPieceToTheSelection) {
  AddBackground(image, 255);
  CLayer& layer = AddPixelLayer(image, {0, 0, 40, 30}, 0, 0);
  CLayer& top = AddPixelLayer(image, {2, 3, 12, 13}, 0, 255);
  CRectangularImageMap(static_cast<int32_t>(top.GetID())).AddToSelection(top);
  const TiledChannel& selection = Teluvar::GetImageEditor(image).GetSelection();
  // The fitted rectangle (2, 3, 11, 12) is filled as a half-open rectangle.
  EXPECT_TRUE(selection.IsAllOpaqueIn({2, 3, 11, 12}));
  EXPECT_EQ(selection.GetNonZeroBoundsIn(image.GetBounds()), GRect(2, 3, 11, 12));

  CCircularImageMap(static_cast<int32_t>(top.GetID())).AddToSelection(top);
  // Column 0 lies two pixels left of the layer, so the fitted circle goes around the 10 by 10
  // square, not inside it.
  EXPECT_EQ(Teluvar::GetImageEditor(image).GetSelection().GetPixel({0, 8}), 255);
  EXPECT_NO_THROW(CPolygonalImageMap(static_cast<int32_t>(layer.GetID()), 80.0f)
                      .AddToSelection(layer));  // A layer without any pixel adds nothing.
}

TEST_F(LayerBasedFitting, MissingLayersAndDocuments) {
  AddBackground(image, 255);
  CRectangularImageMap rects(999);
  EXPECT_THROW(rects.UpdateShapesFromLayer(&image), Quellmark::NullPointerException);
  EXPECT_THROW(CPolygonalImageMap(999, 2.0f).UpdateShapesFromLayer(&image),
               Quellmark::NullPointerException);
  CCircularImageMap circles(999);
  // Asking for the shapes of an absent layer answers an empty list, where updating from it throws.
  EXPECT_TRUE(circles.GetFittedShapes(&image).empty());
  rects.UpdateShapesFromLayer(nullptr);  // Nothing happens.
  EXPECT_EQ(rects.GetShapeCount(), 0);
}

}  // namespace
}  // namespace gvf
