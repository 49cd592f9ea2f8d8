/*
 * Checks comps by building small documents, giving their layers states from written bytes, and
 * reading a comps resource beside them. The picture tests apply a comp and compare the composite
 * with that of a fresh Scene that ArrangeByHand has changed directly. States have to be read
 * before LayerComps is constructed, since its constructor resolves the patterns they name. The
 * last tests go past LayerComps and ask the animation for the settings it holds per comp and
 * layer.
 */
#include "format/comps/layer_comps.h"

#include <gtest/gtest.h>

#include "document/extensions/layer_extra_data.h"
#include "format/resources/image_resource_set.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/animations.h"
#include "tests/support/byte_streams.h"
#include "tests/support/comp_builder.h"
#include "tests/support/effect_settings.h"

namespace gvf {
namespace {

using fixture::CompStates;
using fixture::Descriptor;
using fixture::Offset;

ImageResourceSet ResourcesWith(const fixture::Resource& resource) {
  ImageResourceSet resources;
  resources.SetResource(ResourceID::kLayerComps, kEditorSignature,
                        ImageResourceData(resource.data));
  return resources;
}

// As the reader of a file does it.
void ReadStates(CLayer& layer, const Descriptor& states) {
  const fixture::Bytes block = fixture::CompStatesBlock(states).data;
  Teluvar::LayerExtraData& extra = GetLayerExtraData(layer);
  extra.ReadBlock(kEditorSignature, FourCC("shmd"), std::ssize(block), layer.GetImage(),
                  ByteSource(block).Stream());
  extra.ApplyToOwner();
}

// A background, a masked square and a patch.
struct Scene {
  // The body runs after the member initializers below, so the layers already exist here.
  explicit Scene(const Teluvar::GVPatternRef& pattern) {
    // The mask spans columns 2 to 5 of a square that spans 2 to 9, so moving the mask apart from
    // its layer changes the picture.
    GiveLayerMask(square, FlatPlane({2, 2, 6, 10}, 255));
    image.GetPatternList().AddIfAbsent(pattern);
  }

  std::vector<uint8_t> Pixels() const { return CachedComposite(image, image.GetBounds()).Bytes(); }

  // Has to be declared before the layers: members are initialized in order of declaration, and the
  // references below are to layers added to this image.
  CImage image{16, 16};
  CLayer& background = AddBackground(image, 250);
  CLayer& square = AddPixelLayer(image, {2, 2, 10, 10}, 20);
  CLayer& patch = AddPixelLayer(image, {8, 8, 14, 14}, 120);
};

class LayerCompsTest : public DocumentTest {
 protected:
  static constexpr int32_t kMoved = 11;
  static constexpr int32_t kPatterned = 12;

  void ReadComps(Scene& scene) const {
    const std::string id = pattern->GetID().ToString();
    // Carries the pattern's ID and not its pixels, so the fill depends on the pattern that Scene
    // put in the document's list.
    const Descriptor fill =
        Descriptor("patternFill")
            .Boolean("_enab", true)
            .Percent("_Opct", 100)
            .Object("_Ptrn", Descriptor("_Ptrn")
                                 .Text("_Nm  ", u"")
                                 .Text("_Idnt", std::u16string(id.begin(), id.end())));
    const Descriptor moved = fixture::StateIn({kMoved})
                                 .Object("_Ofst", Offset(3, 1))
                                 .Object("imageMask", Descriptor().Object("_Ofst", Offset(5, 0)))
                                 .Object("blendOptions", Descriptor().Percent("_Opct", 40));
    // The mask's place and the opacity come from the state before.
    const Descriptor patterned = fixture::StateIn({kPatterned})
                                     .Object("_Ofst", Offset(1, 4))
                                     .Object("_Lefx", Descriptor().Object("patternFill", fill));

    ReadStates(scene.background,
               CompStates(scene.background.GetID(), {fixture::StateIn({kMoved, kPatterned})}));
    ReadStates(scene.square, CompStates(scene.square.GetID(), {moved, patterned}));
    // Unknown to the second comp.
    ReadStates(scene.patch, CompStates(scene.patch.GetID(), {fixture::StateIn({kMoved})}));
  }

  // Bit 1 stands for visibility, 2 for places, 4 for opacity and effects; higher bits change
  // nothing here. Needs a fresh Scene, because MoveBy adds to the present place: a second call for
  // kMoved would leave the square at (6, 2) instead of (3, 1) from its start.
  void ArrangeByHand(Scene& scene, int32_t compID, int32_t aspects) const {
    // The patch has a state in kMoved alone, so the other comp hides it.
    if (aspects & 1) scene.patch.SetVisible(compID == kMoved);
    if (aspects & 2) {
      scene.square.MoveBy(compID == kMoved ? GPoint(3, 1) : GPoint(1, 4));
      // The same for both comps, since the second state names no place for the mask and takes over
      // that of the first.
      scene.square.SetLayerMaskOffset({5, 0});
    }
    // 40 percent of 255 is 102.
    if (aspects & 4) scene.square.SetOpacity(102);
    if ((aspects & 4) && compID == kPatterned) {
      CLayerFX effects = WithEffectOn(EffectIndex::kPatternFill);
      effects.SetPatternFillPattern(pattern);
      scene.square.SetEffects(effects);
    }
  }

  const Teluvar::GVPatternRef pattern = FlatPattern(180);
  LProgressScope progress;
};

TEST_F(LayerCompsTest, ACompLooksLikeADocumentArrangedThatWay) {
  // Bits beyond the four aspects mean nothing, even when all are set.
  for (const int32_t aspects : {1, 2, 4, 15, 0xFFFF}) {
    Scene scene(pattern);
    ReadComps(scene);
    LayerComps comps(scene.image, ResourcesWith(fixture::CompsResource(
                                      {{kMoved, u"A", aspects}, {kPatterned, u"B", aspects}})));
    const std::vector<uint8_t> plain = scene.Pixels();

    // kMoved comes round again after kPatterned to show that a comp leaves nothing of the one
    // before: with aspects 4 the pattern fill has to go, and with 2 the square has to return from
    // (1, 4) to (3, 1).
    for (const int32_t compID : {kMoved, kPatterned, kMoved}) {
      Scene expected(pattern);
      ArrangeByHand(expected, compID, aspects);
      comps.ApplyComp(compID, progress);
      EXPECT_EQ(scene.Pixels(), expected.Pixels()) << "comp " << compID << ", aspects " << aspects;
      // kMoved shows all three layers, as the untouched scene does, so with visibility alone it
      // changes nothing. Each other pairing has to change the picture, or the comparison above
      // would prove little.
      EXPECT_EQ(scene.Pixels() == plain, aspects == 1 && compID == kMoved);
    }
    EXPECT_TRUE(scene.image.HasBackground());
  }
}

TEST_F(LayerCompsTest, OnlyTheAspectsAskedForAreApplied) {
  Scene scene(pattern);
  ReadComps(scene);
  LayerComps comps(scene.image, ResourcesWith(fixture::CompsResource({{kPatterned}})));
  // The patch disappears, while the square keeps its place, opacity and effects although the comp
  // has a state for them.
  comps.ApplyComp(kPatterned, progress, kAspectVisibility);

  Scene expected(pattern);
  ArrangeByHand(expected, kPatterned, kAspectVisibility);
  EXPECT_EQ(scene.Pixels(), expected.Pixels());
}

TEST_F(LayerCompsTest, ListsTheCompsOfTheResource) {
  Scene scene(pattern);
  EXPECT_EQ(LayerComps(scene.image, {}).GetCompCount(), 0);
  EXPECT_EQ(LayerComps(scene.image, {}).GetLastAppliedComp(), -1);

  const std::vector<fixture::Comp> two = {{9, u"Day"}, {4, u"Night"}};
  LayerComps comps(scene.image, ResourcesWith(fixture::CompsResource(two, 4)));
  ASSERT_EQ(comps.GetCompCount(), 2);
  EXPECT_EQ(comps.GetCompID(0), 9);
  EXPECT_EQ(comps.GetCompName(1), UnicodeString("Night"));
  EXPECT_TRUE(comps.GetCompComment(1).IsEmpty());
  // The resource names ID 4 as last applied, which is the second comp, hence index 1 and not the
  // ID.
  EXPECT_EQ(comps.GetLastAppliedComp(), 1);
  EXPECT_THROW(comps.GetCompID(2), Quellmark::AssertionFailedException);
  EXPECT_THROW(comps.ApplyComp(5, progress), Quellmark::AssertionFailedException);

  // ID 5 belongs to neither comp. The resource still reads, and only the lookup comes back
  // empty-handed.
  fixture::Resource resource = fixture::CompsResource(two, 5);
  EXPECT_EQ(LayerComps(scene.image, ResourcesWith(resource)).GetLastAppliedComp(), -1);
  // One byte short, the list can't be read to its end, and the constructor throws rather than give
  // a partial list.
  resource.data.pop_back();
  EXPECT_THROW(LayerComps(scene.image, ResourcesWith(resource)), Quellmark::StringException);
}

TEST_F(LayerCompsTest, StatesFollowALayerThatHasAnotherIDAndPlaceThanWhenTheyWereWritten) {
  Scene scene(pattern);
  // The point is given vertical first. Against the stored point below, the layer has moved 10 -
  // 5.5 = 4.5 across and 20 - 22.5 = -2.5 down, which round away from zero to (5, -3).
  EditSettings(scene.square, [](LayerSettings& settings) { settings.SetFXRefPoint({20, 10}); });
  ReadStates(scene.square, CompStates(77, {fixture::StateIn({1, 2}).Object("_Ofst", Offset(3, 1))})
                               .Object("origFXRefPoint",
                                       Descriptor().Double("_Hrzn", 5.5).Double("_Vrtc", 22.5)));

  Teluvar::Animation& animation = GetAnimation(scene.image);
  for (const int32_t compID : {1, 2}) {
    const LayerSettings state = animation.GetCompLayerSettings(compID, scene.square.GetID());
    EXPECT_EQ(state.GetID(), scene.square.GetID());
    EXPECT_TRUE(state.IsVisible());
    // The stored offset (3, 1) plus the layer's own move makes (8, -2).
    EXPECT_EQ(state.GetOffset(), GPoint(3 + 5, 1 - 3));
    // The state names no place for the mask, so this is the move alone.
    EXPECT_EQ(state.GetLayerMaskOffset(), GPoint(5, -3));
    EXPECT_FALSE(animation.CompStateLacksLayers(compID));
  }
}

TEST_F(LayerCompsTest, LayersThatHaveExchangedTheirIDsKeepTheirOwnStates) {
  Scene scene(pattern);
  // Each block is written under the other layer's ID, so matching states by the written ID would
  // swap them. The layer that holds the block has to decide.
  ReadStates(scene.square, CompStates(scene.patch.GetID(),
                                      {fixture::StateIn({1, 2}).Object("_Ofst", Offset(3, 1))}));
  ReadStates(scene.patch, CompStates(scene.square.GetID(),
                                     {fixture::StateIn({2, 3}).Object("_Ofst", Offset(5, 7))}));

  const auto stateIn = [&](int32_t compID, const CLayer& layer) {
    return GetAnimation(scene.image).GetCompLayerSettings(compID, layer.GetID());
  };
  EXPECT_EQ(stateIn(2, scene.square).GetOffset(), GPoint(3, 1));
  EXPECT_EQ(stateIn(2, scene.patch).GetOffset(), GPoint(5, 7));
  EXPECT_TRUE(stateIn(1, scene.square).IsVisible() && stateIn(3, scene.patch).IsVisible());
  // A layer without a state in a comp counts as hidden there.
  EXPECT_FALSE(stateIn(3, scene.square).IsVisible() || stateIn(1, scene.patch).IsVisible());
}

TEST_F(LayerCompsTest, StatesOfALayerThatHasKeptItsIDFollowItsPlaceToo) {
  Scene scene(pattern);
  // The vertical value is far beyond any integer coordinate; it must not disturb the horizontal
  // one.
  const Descriptor point = Descriptor().Double("_Hrzn", -4).Double("_Vrtc", -1e300);
  ReadStates(scene.square,
             CompStates(scene.square.GetID(), {fixture::StateIn({1}).Object("_Ofst", Offset(3, 1))})
                 .Object("origFXRefPoint", point));
  // The layer's own point was never set and counts as 0, so the move is 0 - (-4) = 4, and 3 + 4 =
  // 7.
  EXPECT_EQ(GetAnimation(scene.image).GetCompLayerSettings(1, scene.square.GetID()).GetOffset().x,
            7);
}

}  // namespace
}  // namespace gvf
