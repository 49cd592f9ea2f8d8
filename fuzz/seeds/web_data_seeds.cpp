// The web data's resources and its frames, as the web data's own writers store them.

#include "foundation/bytes/four_cc.h"
#include "fuzz/seeds/seeds.h"
#include "fuzz/seeds/styles.h"
#include "fuzz/targets/web_document.h"
#include "streams/descriptors/descriptor_io.h"
#include "style/effects/effects_descriptor.h"
#include "tests/support/byte_builder.h"
#include "tests/support/byte_streams.h"
#include "tests/support/gvf_builder.h"
#include "web/data/web_data_resources.h"
#include "web/imagemaps/image_map_list.h"
#include "web/slices/slice_list.h"
#include "web/text/string_pools.h"

namespace gvf::fuzz {
namespace {

constexpr int32_t kLegacyVersion = 1;
constexpr int32_t kPaletteColors = 256;

// What the web data's writers make of texts, selections, a hot spot and a rollover on each of its
// slices and image maps.
void FillWebData(CImageDocData& webData, int32_t frameSet) {
  OutputSettings settings = webData.GetOutputSettings();
  settings.background.backgroundColorState = 3;
  settings.background.backgroundImagePath = UnicodeString("C:\\web\\tile.gif");
  settings.background.useImageAsBackground = true;
  webData.SetOutputSettings(settings);
  webData.SetGeneralText(1, UnicodeString("caption"));
  webData.SetGeneralText(2, UnicodeString("(c) us"));

  SliceList slices;
  slices.SetBounds({0, 0, 16, 16});
  std::vector<int32_t> ids;
  for (const GRect& area : {GRect(0, 0, 8, 8), GRect(8, 8, 16, 16)}) {
    Slice slice = slices.NewUserSlice(ESliceType::kImage, area);
    slice.SetURL(UnicodeString("https://example.test/slice"));
    slice.SetCellText(UnicodeString("<b>cell</b>"));
    slices.UpdateSlice(slice);
    ids.push_back(slice.GetID());
  }
  webData.SetSliceList(slices, false);
  webData.SetNamedSliceSelection(UnicodeString("buttons"), ids);
  webData.SetNamedSliceSelection(UnicodeString("none"), {});

  CImageMapList maps;
  CImageMap map(GRect(1, 1, 9, 9));
  map.SetURL(UnicodeString("https://example.test/map"));
  const int32_t mapID = maps.Add(map);
  webData.SetImageMapList(maps, false);
  webData.SetSelectedHotSpot(HotSpotID(ImageMapID{mapID}));

  Rollover rollover;
  rollover.AppendState(RolloverState(frameSet));
  rollover.SetFrameSetOfKind(EWhichState::kOver, frameSet);
  for (const int32_t id : ids) webData.SetSliceRollover(id, rollover);
  webData.SetImageMapRollover(mapID, rollover);
}

// Older target settings of a GIF with a palette of one colour repeated, and one colour shift.
void AddLegacyTargetSettings(Seeds& seeds) {
  ByteBuilder target;
  target.U32(kLegacyVersion).U32(0).Append(std::vector<uint8_t>(15));
  target.U8(1).U8(0).U8(1).U8(0).U8(0).U8(0).U8(0);
  target.U32(15).U32(128).U32(20).U32(60).U32(0).U32(0).U32(0).U32(6);
  target.U32(0xFFFFFFFF).U32(3).U8(9).U8(9).U8(9);
  target.U32(2);
  for (int i = 0; i < kPaletteColors; ++i) target.U32(0xFF000000);
  target.Append(std::vector<uint8_t>(kPaletteColors)).U8(1);
  seeds["mtar"] = target.Bytes();
  seeds["mshi"] = ByteBuilder().U32(0).U32(1).U32(0xFF000000).U32(0xFF000000).U32(0).Bytes();
}

// A layer's extra part in the older frame form: its effects, then a reference point, blend options,
// a vector mask's place and newer effects, each in a sub-block.
std::vector<uint8_t> LegacyLayerPart() {
  constexpr size_t kBlendingSize = 62;
  ByteBuilder blending;
  blending.U32(kLegacyVersion).U8(40).U8(1).U8(0).U8(2).U32(4).U32(1).U32(0);
  std::vector<uint8_t> blendingBody = blending.Bytes();
  blendingBody.resize(kBlendingSize);
  const std::vector<uint8_t> effects = WrittenBytes([](SWriteStream& stream) {
    stream.WriteInt32(kLegacyVersion);
    WriteActionDescriptorValue(stream,
                               TActionValue(LayerEffectsToDescriptor(SeedEffects().at("all"))));
  });
  // The reader stops before the block's two closing zeros, and pads from there.
  std::vector<uint8_t> block = LegacyEffectsWithFills();
  block.resize(block.size() - 2);
  return ByteBuilder()
      .U32(kLegacyVersion)
      .Append(fixture::PaddedTo(4, block))
      .Text("FrXr")
      .U32(20)
      .U32(kLegacyVersion)
      .U64(0x4014'0000'0000'0000)
      .U64(0xC000'0000'0000'0000)
      .Text("FrBl")
      .U32(kBlendingSize)
      .Append(blendingBody)
      .Text("FrVc")
      .U32(16)
      .U32(kLegacyVersion)
      .U32(3)
      .U32(-2)
      .U8(1)
      .U8(0)
      .U16(0)
      .Text("lfx2")
      .U32(effects.size())
      .Append(effects)
      .Bytes();
}

}  // namespace

Seeds WebDataSeeds() {
  WebDocument document;
  FillWebData(document.webData, kBaseFrameSet);
  ImageResourceSet resources;
  WritePreviewResource(document.webData, resources);
  WriteGeneralResource(document.webData, resources);
  WriteNamedSelectionsResource(document.webData, resources);
  WriteSelectedHotSpotResource(document.webData, resources);
  WriteWebTextPools(document.webData, resources);

  Seeds seeds;
  seeds["mpvw"] = BytesOf(resources.GetPluginResource(FourCC("mpvw"), 1));
  seeds["mgen"] = BytesOf(resources.GetPluginResource(FourCC("mgen"), 1));
  seeds["mssl"] = BytesOf(resources.GetPluginResource(FourCC("mssl"), 1));
  seeds["selected-hot-spot"] =
      BytesOf(resources.GetResource(static_cast<ResourceID>(7002), FourCC("KoRr")));
  seeds["urls"] = BytesOf(resources.GetResource(ResourceID::kURLList));
  seeds["cell-texts"] = BytesOf(resources.GetResource(ResourceID::kHTMLSnippets));
  AddLegacyTargetSettings(seeds);
  return seeds;
}

Seeds FrameSeeds() {
  WebDocument document;
  Teluvar::Animation& animation = document.animation;
  document.layer.SetOpacity(10);
  animation.NewFrame(kAppendFrame, 5, FrameDisposal::kAutomatic, kActiveFrameSet);
  document.layer.SetOpacity(30);
  const int32_t second = animation.NewFrameSet();
  FrameIDListRef list;
  list.InsertFrameID(animation.GetFrame(1, kBaseFrameSet).GetID(), kAppendFrame);
  list.InsertFrameID(animation.GetFrame(0, kBaseFrameSet).GetID(), kAppendFrame);
  animation.SetFrameSetList(second, list);
  FillWebData(document.webData, second);
  const WebDocument::Stored stored = document.Store();

  Seeds seeds;
  seeds["frame-block"] = BytesOf(stored.resources.GetPluginResource(FourCC("mani"), 1));
  seeds["layer-states"] = stored.layerStates;
  // The older form, of one frame in which the first layer is shown at half opacity, once plain and
  // once with its effects and the sub-blocks that override them.
  for (const bool extra : {false, true}) {
    const std::vector<uint8_t> part = extra ? LegacyLayerPart() : std::vector<uint8_t>();
    ByteBuilder legacy;
    legacy.U32(kLegacyVersion).U32(4).U32(1).U32(1);
    legacy.U32(5).U32(1).U8(1).U32(0);
    legacy.U32(document.layer.GetID()).U32(3).U32(4).U8(1).U32(12000).U8(128).U32(0);
    legacy.U32(0).U32(0).U8(0).U8(0).U8(0).U8(0).U32(part.size()).Append(part);
    seeds[extra ? "legacy-frames-with-effects" : "legacy-frames"] = legacy.U32(0).Bytes();
  }
  return seeds;
}

}  // namespace gvf::fuzz
