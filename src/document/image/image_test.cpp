/*
 * Checks what a document tells its listeners and layer extensions when it changes, and how it
 * assembles composites and hands out IDs. Recorders and probes write into one shared list of
 * events, which the tests compare with the expected sequence and empty between steps. The fixture
 * registers the probes before it makes a document, so that its layers carry them. The last tests
 * need no probes: they fix the clock, or set a hook that paints a known pattern.
 */
#include "document/image/image.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/geometry/affine_matrix.h"
#include "foundation/progress/progress_scope.h"
#include "platform/clock.h"
#include "tests/support/documents.h"

namespace gvf {
namespace {

using testing::ElementsAre;

// Shared by recorders and probes, so that the order between messages and extension calls can be
// checked too.
std::vector<std::string> events;

// Empties the list as it answers it, so the next check sees only what came after this one.
std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

// Notes an invalidation by its kind and any other message by its ID.
struct Recorder : SListener {
  void ListenToMessage(MessageID id, void* data) override {
    if (!FourCCToString(id).starts_with("img")) return;  // Extensions send messages too.
    if (id == kImageInvalidated) {
      // Copied, because CInvalDefer::Add passes the address of its own parameter, which ends with
      // the call.
      last = *static_cast<ImageInvalidation*>(data);
      // The kind is itself a four-character code, so a move is noted as "lpsp" and not as "img1".
      id = static_cast<uint32_t>(last.kind);
    }
    events.push_back(FourCCToString(id));
  }
  ImageInvalidation last;
};

// Notes what a layer extension hears. Its `state` has no effect on the layer and only shows
// whether a copy took over the extension's data.
struct LayerProbe : Teluvar::LayerExtension {
  explicit LayerProbe(CLayer& layer) : LayerExtension(layer) {}
  std::unique_ptr<LayerExtension> Clone(CLayer& layer) const override {
    return CloneExtension(*this, layer);
  }
  void CopyFrom(const LayerExtension& other) override {
    state = ExtensionCast<LayerProbe>(other).state;
  }
  void PixelsChanged(bool pixels) override { events.push_back(pixels ? "pixels" : "property"); }
  void SettingsChanged(const LayerSettings& before, const LayerSettings& after) override {
    // Only the horizontal distance is noted: a move by {5, -20} gives "moved 5".
    events.push_back("moved " + IntToString(after.GetOffset().x - before.GetOffset().x));
  }
  int state = 0;
};

struct PixelLayerProbe : LayerProbe {
  using LayerProbe::LayerProbe;
  // Overridden again so that CloneExtension gets this class; the inherited version would pass a
  // LayerProbe.
  std::unique_ptr<LayerExtension> Clone(CLayer& layer) const override {
    return CloneExtension(*this, layer);
  }
};

// Registers the plain probe as the default for layers and the derived one for pixel layers, so
// that replacing a pixel layer by another type changes the class of the extension.
struct ProbeAdders {
  TVirtualDefaultExtensionAdder<CLayer, Teluvar::LayerExtension, LayerProbe> anyLayer;
  TVirtualExtensionAdder<CLayer, Teluvar::LayerExtension, LayerProbe, PixelLayerProbe,
                         LayerType::kPixel>
      pixelLayer;
};

class ImageChanges : public testing::Test {
 protected:
  // The members exist before this body runs, so the probes may already have noted the adding of
  // the two layers. Clearing lets each test start from an empty list.
  ImageChanges() {
    image.AddListener(&recorder);
    events.clear();
  }

  // The probes take their slot after those of the core.
  struct Started {
    Started() {
      adders.anyLayer.Initialize();
      adders.pixelLayer.Initialize();
    }
    // Undoes the constructor in reverse. The members go after this body, so the core library is
    // still there while the adders terminate.
    ~Started() {
      adders.pixelLayer.Terminate();
      adders.anyLayer.Terminate();
    }
    StCoreLibrary core;
    ProbeAdders adders;
  } started;
  // Must stay below `started`: the layers then get their probes, and the document is gone before
  // the adders terminate.
  CImage image{100, 80};
  Teluvar::PixelLayer& lower = AddPixelLayer(image, {0, 0, 30, 30});
  Teluvar::PixelLayer& upper = AddPixelLayer(image, {10, 10, 40, 40});
  Recorder recorder;
};

TEST_F(ImageChanges, SettersReportTheirKindOnceAndOnlyForARealChange) {
  // The rows act on the same layer one after another, so a later row starts from what the earlier
  // ones set.
  const std::pair<const char*, void (*)(CLayer&)> kSetters[] = {
      {"lpnm", [](CLayer& l) { l.SetName(DefaultLayerName(9)); }},
      {"lpvs", [](CLayer& l) { l.SetVisible(false); }},
      {"lpbm", [](CLayer& l) { l.SetBlendMode(BlendMode::kScreen); }},
      {"lpbm", [](CLayer& l) { l.SetBlendMode(BlendMode::kPassThrough); }},
      {"lpop", [](CLayer& l) { l.SetOpacity(3); }},
      {"lpcg", [](CLayer& l) { l.SetClipped(true); }},
      {"lpdg", [](CLayer& l) { l.SetDragGroup(2); }},
      {"lplk", [](CLayer& l) { l.SetProtection({.allLocked = true}); }},
      {"lplk", [](CLayer& l) { l.SetUnifyFlag(kUnifyStyle, true); }},
      {"lpsp",
       [](CLayer& l) {
         l.SetOffset({4, 4});
       }},
      {"lplm", [](CLayer& l) { l.SetLayerMaskEnabled(false); }},
      {"lplm", [](CLayer& l) { l.SetLayerMaskLinked(false); }},
      {"lplm",
       [](CLayer& l) {
         l.SetLayerMaskOffset({1, 2});
       }},
      {"lpvm", [](CLayer& l) { l.SetVectorMaskInverted(true); }},
      {"lpvm", [](CLayer& l) { l.SetVectorMaskTargeted(true); }},
      {"lpst", [](CLayer& l) { EditSettings(l, [](auto& s) { s.SetFillOpacity(1); }); }},
  };
  // Each setter runs twice with the same value. Exactly two events may follow, the message and one
  // call of a probe, so a second report would fail the match.
  for (const auto& [kind, set] : kSetters) {
    set(upper);
    set(upper);
    EXPECT_THAT(TakeEvents(), ElementsAre(kind, testing::_));
  }
  // This pixel layer turned kPassThrough into kNormal. That row counted as a change only because
  // the row before it had set kScreen.
  EXPECT_EQ(upper.GetBlendMode(), BlendMode::kNormal);
}

TEST_F(ImageChanges, AMoveReportsWhereTheLayerWasAndIs) {
  upper.MoveBy({5, -20});
  EXPECT_THAT(events, ElementsAre("lpsp", "moved 5"));
  // The rectangle joins both places: {10, 10, 40, 40} moves to {15, -10, 45, 20}, and together
  // they span {10, -10, 45, 40}.
  EXPECT_EQ(recorder.last,
            (ImageInvalidation{
                {10, -10, 45, 40}, upper.GetID(), 1, true, false, false, ChangeKind::kPosition}));
}

TEST_F(ImageChanges, NestedBatchesDeliverOneMergedChangeAtTheOutermostEnd) {
  Recorder inner;
  {
    const StImageBatch outer(image);
    upper.Invalidate({0, 0, 10, 10}, true, false, ChangeKind::kPixels);
    {
      const StImageBatch nested(image, &inner);
      upper.Invalidate({5, 5, 20, 20}, true, true, ChangeKind::kPixels);
    }
    // The one event is from `inner`, which listens to the batch itself. The document's recorder
    // and the probes hear nothing before the outer batch ends.
    EXPECT_THAT(TakeEvents(), ElementsAre("pixl"));
    EXPECT_EQ(inner.last.rect, GRect(5, 5, 20, 20));
  }
  EXPECT_THAT(events, ElementsAre("pixl", "pixels"));
  // {0, 0, 10, 10} and {5, 5, 20, 20} join to {0, 0, 20, 20}. The merged change is unified because
  // the second one was and changed pixels.
  EXPECT_EQ(recorder.last,
            (ImageInvalidation{
                {0, 0, 20, 20}, upper.GetID(), 1, true, false, true, ChangeKind::kPixels}));
}

TEST_F(ImageChanges, ExtensionsHearOncePerBatchFromTheBottomUp) {
  StImageBatch batch(image);
  Teluvar::PixelLayer& deleted = AddPixelLayer(image, {0, 0, 1, 1});
  upper.MoveBy({1, 0});
  upper.MoveBy({2, 0});
  lower.SetOpacity(1);
  lower.MoveBy({1, 1});
  image.RemoveAndDeleteLayer(deleted);
  // Drops what was noted while the batch was open, leaving only what its end delivers.
  events.clear();
  batch.End();
  // The lower layer, changed in two ways, hears "pixels" first. The upper one then hears its moves
  // as one, 1 + 2 = 3, and the deleted layer hears nothing.
  EXPECT_THAT(events, ElementsAre("all ", "pixels", "moved 3"));
  EXPECT_EQ(recorder.last.layerID, kNoLayerID);
}

TEST_F(ImageChanges, StackAndChannelOperationsSendTheirSequences) {
  const LayerID id = AddPixelLayer(image, {0, 0, 5, 5}, 0, 0).GetID();
  EXPECT_THAT(TakeEvents(), ElementsAre("img3", "lpal"));
  // The replacement's extensions, taken over from the empty layer, hear of its pixels.
  CLayer& added = image.AddLayer(NewPixelLayer(image, {0, 0, 5, 5}), -1, {.replaceEmpty = true});
  EXPECT_THAT(TakeEvents(), ElementsAre("lpal", "pixels", "imga"));
  // The replacement is another object but bears the ID of the layer it replaced, so IDs held
  // elsewhere stay valid.
  EXPECT_EQ(image.FindLayerByID(id), &added);
  image.MoveLayer(added, 0);
  EXPECT_THAT(TakeEvents(), ElementsAre("iplp", "img4"));
  image.AddLayerMask(id, 0, {});
  EXPECT_THAT(TakeEvents(), ElementsAre("lplm", "pixels", "img7"));
  EXPECT_EQ(FailureOf([&] { image.AddLayerMask(id, 0, {}); }), "AlreadyHasLayerMask");
  EXPECT_EQ(FailureOf([&] { image.DeleteVectorMask(id); }), "NoVectorMask");
  // The layer is handed back hidden. The unnamed pointer deletes it at the end of this statement,
  // so `added` must not be used from here on.
  EXPECT_FALSE(image.RemoveLayer(added)->IsVisible());
  EXPECT_THAT(TakeEvents(), ElementsAre("lpvs", "pixels", "lpvs", "imgb", "img3"));
  EXPECT_EQ(FailureOf([&] { image.DeleteLayerMask(id); }), "BadLayerID");

  ChannelInfo info;
  info.id = image.NewChannelID();
  image.AddChannel(TiledChannel(image.GetBounds(), 9), info);
  EXPECT_EQ(image.GetChannelByID(info.id).GetPixel({1, 1}), 9);
  image.DeleteChannel(0);
  EXPECT_THAT(TakeEvents(), ElementsAre("img6", "ipxc", "img6", "ipxc"));
  // An unknown ID fails with a named error, whereas a position out of range, as below, fails an
  // assertion.
  EXPECT_EQ(FailureOf([&] { image.GetChannelByID(info.id); }), "BadChannelID");
  EXPECT_THROW(image.GetChannelID(0), Quellmark::AssertionFailedException);
  image.SetSize(7, 7, AffineMatrix(), true);
  EXPECT_THAT(TakeEvents(), ElementsAre("img5"));
}

TEST_F(ImageChanges, HidingEffectsReportsTheirWholeReach) {
  CLayerFX effects;
  effects.SetEffectState(EffectIndex::kOuterGlow, EffectState::kOn);
  upper.SetEffects(effects);
  const GRect reach = upper.GetBoundsWithEffects();
  // Proves that the glow reaches past the layer's own left edge of 10; without that, the
  // comparisons below would show nothing.
  EXPECT_LT(reach.left, 10);
  events.clear();
  image.SetEffectsVisible(false);
  EXPECT_THAT(events, ElementsAre("lpxv", "pixels"));
  // The area reported is the reach measured before hiding, since afterwards the layer reaches no
  // farther than its own bounds.
  EXPECT_EQ(recorder.last.rect, reach);
  EXPECT_EQ(upper.GetBoundsWithEffects(), upper.GetBounds());
}

TEST_F(ImageChanges, CopiesHaveTheirOwnLayersAndExtensions) {
  GetExtension<LayerProbe>(upper).state = 7;
  CImage copy(image);
  CLayer& copied = copy.GetLayerByID(upper.GetID());
  EXPECT_EQ(copied.GetImage(), &copy);
  EXPECT_EQ(GetExtension<LayerProbe>(copied).GetLayer(), &copied);
  EXPECT_EQ(GetExtension<LayerProbe>(copied).state, 7);
  // Emptying the copied layer must leave the original's pixels alone.
  static_cast<Teluvar::PixelLayer&>(copied).PutTile(
      OwnedTile(upper.GetBounds(), copy.GetColorSpace(), true));
  EXPECT_TRUE(copied.IsEmpty());
  EXPECT_FALSE(upper.IsEmpty());

  // The slot holds another class for dividers, which takes nothing from a pixel layer.
  CLayer& divider = copy.ReplaceLayerByID(upper.GetID(), NewDivider(copy, SectionType::kOther));
  EXPECT_EQ(GetExtension<LayerProbe>(divider).state, 0);

  events.clear();
  image = copy;
  EXPECT_THAT(TakeEvents(), ElementsAre("all ", "img9"));
  // A document of another size and stack adds the messages for layer count, order and size to the
  // two that the assignment above sent.
  image = CImage(3, 3);
  EXPECT_THAT(TakeEvents(), ElementsAre("all ", "img3", "img4", "img5", "img9"));

  // Moved, a document hands over the layers themselves, and reports as a copy does.
  image = copy;
  events.clear();
  image = std::move(copy);
  EXPECT_THAT(TakeEvents(), ElementsAre("all ", "img9"));
  // The same object is found at the same address, so references to layers survive a move of their
  // document.
  EXPECT_EQ(&image.GetLayerByID(divider.GetID()), &divider);
  EXPECT_EQ(divider.GetImage(), &image);
  EXPECT_EQ(image.GetLayerPosition(divider), 1);
  EXPECT_EQ(copy.GetLayerCount(), 0);
  EXPECT_FALSE(copy.HasLayerID(divider.GetID()));
}

TEST_F(ImageChanges, AnInvalidationNamesTheLowestLayerWithTheID) {
  CLayer& top = AddPixelLayer(image, {0, 0, 5, 5});
  top.MoveBy({1, 0});
  EXPECT_EQ(recorder.last.layerPosition, 2);
  // Now two layers share an ID. The search finds the lower bearer, so moving `top`, at position 2,
  // reports position 0.
  top.SetID(lower.GetID());
  const std::pair<CLayer*, int32_t> kMoved[] = {{&top, 0}, {&upper, 1}, {&lower, 0}};
  for (const auto& [layer, position] : kMoved) {
    layer->MoveBy({1, 0});
    EXPECT_EQ(recorder.last.layerPosition, position);
  }
  // Out of the document, a layer still names the bearer of its ID within it.
  top.SetID(image.NewLayerID());
  const std::unique_ptr<CLayer> taken = image.RemoveLayer(upper);
  taken->SetID(lower.GetID());
  taken->MoveBy({1, 0});
  ASSERT_EQ(taken->GetImage(), &image);
  EXPECT_EQ(recorder.last.layerPosition, 0);
}

TEST_F(ImageChanges, TheCurrentImageIsForgottenWhenItEnds) {
  CurrentImageBroadcaster().AddListener(&recorder);
  CImage().MakeCurrent();
  // One message comes when the temporary document becomes current, the other when it ends with the
  // statement.
  EXPECT_THAT(events, ElementsAre("img0", "img0"));
  EXPECT_EQ(CImage::GetCurrentImage(), nullptr);
}

TEST_F(DocumentTest, IDsFollowTheClockAndDoNotRepeatWithinATick) {
  // Holding the clock at 0 shows that successive IDs differ without any time passing.
  const platform::StFixedClock clock(0);
  const CImage image;
  EXPECT_EQ(image.NewLayerID(), 16807u);
  EXPECT_EQ(image.NewLayerID(), 2 * 16807u);
}

// Paints each plane with its column, plus its index.
struct StripeHook : Teluvar::Compositor {
  void SizeChanged(const CImage&, int32_t, int32_t) override {}
  void Invalidated(const CImage&, const ImageInvalidation&) override {}
  void CompositeTile(const CImage&, Teluvar::ImageTile& tile) override {
    for (int plane = kTransparencyIndex; plane < tile.GetPlaneCount(); ++plane) {
      // The samples have 8 bits, so the sum wraps: column 299 in plane 2 gives 301, kept as 45.
      ForEachPoint(tile.GetBounds(), [&](GPoint p) { SampleAt(tile, plane, p) = p.x + plane; });
    }
  }
  void CompositeChannel(const CImage&, MaskPlane&, int) override {}
  void CompositeScaledTile(const CImage&, Teluvar::ImageTile&, double, LProgressScope&) override {}
};

TEST_F(DocumentTest, WholeCompositesAreAssembledFromTheHooksTiles) {
  CImage image(300, 200);
  // With a hook set, GetComposite passes the cache by and fills its tiles through
  // GetCompositeTile, as the channels do.
  image.SetChangeHook(Quellmark::MakeRef<StripeHook>());
  LProgressScope progress;
  Teluvar::ImageTileArray tiles(image.GetColorSpace());
  image.GetComposite(tiles, progress);
  const std::vector<TiledChannel> channels = image.GetCompositeChannels(true, progress);
  ASSERT_EQ(channels.size(), 4u);
  // The two routes, whole tiles and separate planes, must agree, transparency in last place
  // included.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(channels[i], tiles.ChannelAt(i));
  EXPECT_EQ(channels[2].GetPixel({299, 199}), uint8_t(301));
  EXPECT_EQ(channels[3], image.GetCompositeChannelTiles(kTransparencyIndex, progress));
}

}  // namespace
}  // namespace gvf
