/*
 * Checks which noise offset the dissolve mode uses for fill opacity, layer opacity and masks, on
 * layers and on groups. The composite's transparency is compared with a plane dissolved directly
 * at the expected offset, so a wrong offset shows as a different pattern of grains.
 */
#include "document/composite/layer_blend.h"

#include <gtest/gtest.h>

#include <set>

#include "pixels/blend/blend_loop_table.h"
#include "tests/support/composites.h"
#include "tests/support/documents.h"

namespace gvf::Teluvar {
namespace {

constexpr GRect kCanvas(0, 0, 150, 20);

class LayerBlendTest : public DocumentTest {
 protected:
  LayerBlendTest() { layer.SetBlendMode(BlendMode::kDissolve); }

  // Where the noise lets a layer of this coverage through.
  static FlatPlane Grains(uint8_t coverage, NoiseOffset noise) {
    // Starts as an even plane of the coverage, which the loop turns into grains in place. It takes
    // the vertical offset before the horizontal one.
    FlatPlane grains(kCanvas, coverage);
    kBlendLoops.dissolveMask8(grains.Bytes(), noise.y, noise.x, kCanvas.bottom, kCanvas.right,
                              grains.RowBytes());
    return grains;
  }

  FlatPlane Transparency() const {
    const OwnedTile tile = DirectComposite(image, kCanvas);
    return FilledPlane(kCanvas,
                       [&](MaskPlane& plane) { tile.GetPlaneAsMask(plane, kTransparencyIndex); });
  }

  CImage image{kCanvas.right, kCanvas.bottom};
  // Must stay below the image, which its initialiser uses.
  CLayer& layer = AddPixelLayer(image, kCanvas);
};

TEST_F(LayerBlendTest, EachPassDissolvesWithNoiseOfItsOwn) {
  const LayerSettings plain = layer.GetSettings();
  EditSettings(layer, [](LayerSettings& settings) { settings.SetFillOpacity(100); });
  EXPECT_EQ(Transparency(), Grains(100, {0, 0}));

  // Going back to the plain settings leaves one cause of fading at a time.
  layer.SetSettings(plain);
  layer.SetOpacity(100);
  EXPECT_EQ(Transparency(), Grains(100, {181, 43}));

  layer.SetSettings(plain);
  // A mask that is not global belongs to the layer's shape, so it dissolves when the isolated copy
  // is merged.
  GiveLayerMask(layer, FlatPlane(kCanvas, 100));
  EXPECT_EQ(Transparency(), Grains(100, {37, 193}));

  // Hidden so that only the group leaves grains.
  layer.SetVisible(false);
  CLayer& group = AddGroup(
      image, [&] { AddPixelLayer(image, kCanvas); }, BlendMode::kDissolve);
  group.SetOpacity(100);
  EXPECT_EQ(Transparency(), Grains(100, {97, 179}));

  group.SetOpacity(255);
  EditSettings(group, [](LayerSettings& settings) { settings.SetFillOpacity(100); });
  EXPECT_EQ(Transparency(), Grains(100, {61, 141}));
}

TEST_F(LayerBlendTest, AGlobalMaskFadesTheGrains) {
  GiveLayerMask(layer, FlatPlane(kCanvas, 100));
  EditSettings(layer, [](LayerSettings& settings) {
    settings.SetOpacity(128);
    settings.SetLayerMaskAsGlobalMask(true);
  });
  // Opacity 128 dissolves to 0 or 255, and the global mask then scales 255 to 100. Were the mask
  // dissolved too, 255 would appear instead.
  const std::vector<uint8_t> values = Transparency().pixels;
  EXPECT_EQ(std::set(values.begin(), values.end()), (std::set<uint8_t>{0, 100}));
}

}  // namespace
}  // namespace gvf::Teluvar
