/*
 * Each write function fills a resource through a scoped writer and ends with Commit, and its read
 * counterpart looks the resource up and consumes the fields in the same order. The preview,
 * general and selection layouts carry no field tags, so writer and reader must change together.
 * The readers of these and of the hot spot gather values in locals and hand them to CImageDocData
 * after the last read, so a throw part way changes nothing there. Frames go through CImageBackDoor
 * and the document's animation instead, with propagation held while the block is written.
 */
#include "web/data/web_data_resources.h"

#include <vector>

#include "document/animation/animation.h"
#include "format/resources/image_resource_data.h"
#include "format/resources/image_resource_set.h"
#include "format/resources/resource_writers.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "web/data/change_propagator.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/image_back_door.h"

namespace gvf {
namespace {

constexpr uint32_t kPreviewKey = FourCC("mpvw");
constexpr uint32_t kGeneralKey = FourCC("mgen");
constexpr uint32_t kNamedSelectionsKey = FourCC("mssl");
constexpr uint32_t kFrameBlockKey = FourCC("mani");
constexpr uint32_t kFrameSummaryKey = FourCC("mfri");
constexpr uint32_t kWebSignature = FourCC("KoRr");
constexpr ResourceID kSelectedHotSpotID = static_cast<ResourceID>(7002);
constexpr int32_t kFirstResource = 1;
// First word of 'mpvw' and 'mgen'. Their readers step over it whatever its value.
constexpr int32_t kResourceVersion = 0;
// A version word and nothing else says nothing.
constexpr uint32_t kVersionSize = 4;

[[noreturn]] void ThrowBadWebData() {
  ThrowRuntimeText(
      "$$$/Err/Tesselwick/ImageDocData/BadWebData=The web data is in an unknown format.");
}

// A count read from the data, which must fit in what is left of it at `itemSize` bytes each.
int32_t ReadCount(SReadStream& stream, int64_t itemSize) {
  const int32_t count = stream.ReadInt32();
  // Runs before a caller reserves or loops, so 0x7FFFFFFF with no bytes behind it throws instead
  // of asking for a huge allocation. Zero passes.
  if (count < 0 || !stream.CanRead(count, itemSize)) ThrowBadWebData();
  return count;
}

}  // namespace

void WritePreviewResource(const CImageDocData& webData, ImageResourceSet& resources) {
  const HTMLBackgroundSettings& background = webData.GetOutputSettings().background;
  StWritePluginImageResource resource(resources, kPreviewKey);
  SWriteStream& stream = resource.Stream();
  stream.WriteInt32(kResourceVersion);
  // The state gets a single byte, so only 0 to 255 can come back as set. The colour travels in its
  // packed 24-bit form within a 32-bit word.
  stream.WriteByte(static_cast<uint8_t>(background.backgroundColorState));
  stream.WriteInt32(static_cast<int32_t>(background.backgroundColor.ToRGB24()));
  stream.WriteUnicodeString(background.backgroundImagePath);
  resource.Commit();
}

void ReadPreviewResource(const ImageResourceSet& resources, CImageDocData& webData) {
  const ImageResourceData& data = resources.GetPluginResourceOrEmpty(kPreviewKey, kFirstResource);
  if (data.GetSize() <= kVersionSize) return;
  StReadImageResource reader(data);
  SReadStream& stream = reader.Stream();
  stream.ReadInt32();
  // Starts from the present settings because 'mpvw' carries three of the background fields.
  // useImageAsBackground comes from 'mgen' and keeps its value, so the two resources can be read
  // in either order.
  OutputSettings settings = webData.GetOutputSettings();
  HTMLBackgroundSettings& background = settings.background;
  background.backgroundColorState = stream.ReadByte();
  background.backgroundColor = RGBColor16::FromPacked(stream.ReadUInt32());
  background.backgroundImagePath = stream.ReadUnicodeString();
  webData.SetOutputSettings(settings);
}

void WriteGeneralResource(const CImageDocData& webData, ImageResourceSet& resources) {
  StWritePluginImageResource resource(resources, kGeneralKey);
  SWriteStream& stream = resource.Stream();
  stream.WriteInt32(kResourceVersion);
  stream.WriteBool(webData.GetOutputSettings().background.useImageAsBackground);
  stream.WriteUnicodeString(webData.GetGeneralText(CImageDocData::kCaptionText));
  stream.WriteUnicodeString(webData.GetGeneralText(CImageDocData::kCopyrightText));
  // This string and the word after it take nothing from webData. The reader consumes the string to
  // step over it and leaves the word unread.
  stream.WriteUnicodeString(UnicodeString());
  stream.WriteInt32(0);
  resource.Commit();
}

void ReadGeneralResource(const ImageResourceSet& resources, CImageDocData& webData) {
  const ImageResourceData& data = resources.GetPluginResourceOrEmpty(kGeneralKey, kFirstResource);
  if (data.GetSize() < kVersionSize) return;
  StReadImageResource reader(data);
  SReadStream& stream = reader.Stream();
  stream.ReadInt32();
  const bool useImage = stream.ReadBool();
  const UnicodeString caption = stream.ReadUnicodeString();
  const UnicodeString copyright = stream.ReadUnicodeString();
  stream.ReadUnicodeString();
  OutputSettings settings = webData.GetOutputSettings();
  settings.background.useImageAsBackground = useImage;
  webData.SetOutputSettings(settings);
  webData.SetGeneralText(CImageDocData::kCaptionText, caption);
  webData.SetGeneralText(CImageDocData::kCopyrightText, copyright);
}

void WriteNamedSelectionsResource(const CImageDocData& webData, ImageResourceSet& resources) {
  const int32_t count = webData.CountNamedSliceSelections();
  if (count == 0) return;
  StWritePluginImageResource resource(resources, kNamedSelectionsKey);
  SWriteStream& stream = resource.Stream();
  // No version word leads here, which is why the reader tests for an empty resource and not for a
  // size. One selection "buttons" with IDs 3 and 4 is stored as 1, the name, 2, 3, 4.
  stream.WriteInt32(count);
  for (int32_t i = 0; i < count; ++i) {
    stream.WriteUnicodeString(webData.GetNamedSliceSelectionName(i));
    const std::vector<int32_t>& ids = webData.GetNamedSliceSelectionIDs(i);
    stream.WriteInt32(static_cast<int32_t>(ids.size()));
    for (const int32_t id : ids) stream.WriteInt32(id);
  }
  resource.Commit();
}

void ReadNamedSelectionsResource(const ImageResourceSet& resources, CImageDocData& webData) {
  const ImageResourceData& data =
      resources.GetPluginResourceOrEmpty(kNamedSelectionsKey, kFirstResource);
  if (data.IsEmpty()) return;
  StReadImageResource reader(data);
  SReadStream& stream = reader.Stream();
  // Read aside, so that damaged data leaves the selections as they were.
  std::vector<NamedSliceSelection> read;
  // Eight bytes is the smallest entry, four for an empty name and four for an ID count of zero, so
  // 24 bytes left admit at most 3 entries.
  const int32_t count = ReadCount(stream, 8);
  for (int32_t i = 0; i < count; ++i) {
    NamedSliceSelection entry;
    entry.name = stream.ReadUnicodeString();
    // Checked again for each entry: with 4 bytes left, an ID count of 2 needs 8 and throws before
    // the reserve.
    const int32_t idCount = ReadCount(stream, 4);
    entry.ids.reserve(static_cast<size_t>(idCount));
    for (int32_t j = 0; j < idCount; ++j) entry.ids.push_back(stream.ReadInt32());
    read.push_back(std::move(entry));
  }
  webData.SetNamedSliceSelections(std::move(read));
}

void WriteSelectedHotSpotResource(const CImageDocData& webData, ImageResourceSet& resources) {
  // Kept under the web signature and a fixed ID rather than a plug-in key, and written whatever
  // the hot spot is.
  StWriteImageResource resource(resources, kWebSignature, kSelectedHotSpotID);
  WriteActionDescriptorValue(resource.Stream(),
                             TActionValue(webData.GetSelectedHotSpot().ToDescriptor()));
  resource.Commit();
}

void ReadSelectedHotSpotResource(const ImageResourceSet& resources, CImageDocData& webData) {
  const ImageResourceData& data = resources.GetResourceOrEmpty(kSelectedHotSpotID, kWebSignature);
  if (data.IsEmpty()) return;
  StReadImageResource reader(data);
  const TActionValue value = ReadActionDescriptorValue(reader.Stream());
  HotSpotID hotSpot;
  hotSpot.ReadDescriptor(value.GetDescriptor());
  webData.SetSelectedHotSpot(hotSpot);
}

void WriteFrameResources(CImage& image, CImageDocData& webData, ImageResourceSet& resources) {
  {
    // Storing the frames may show them in turn, which must not reach the other frames; the layers
    // then take their present state as the one to propagate from, whether or not it succeeded.
    const StSuspendPropagation hold;
    // Called on both the normal and the failing path while `hold` is still in scope, so the layers
    // have their new starting state before the hold ends.
    const auto snapshotLayers = [&] {
      for (CLayer* layer : image.GetLayers()) SnapshotLayer(*layer);
    };
    try {
      StWritePluginImageResource block(resources, kFrameBlockKey);
      CImageBackDoor(image).WriteRollovers(block.Stream(), webData);
      block.Commit();
    } catch (...) {
      snapshotLayers();
      throw;
    }
    snapshotLayers();
  }
  // Reached only once the frame block is committed, since a failure there leaves the function
  // first. The hold has ended by now.
  StWritePluginImageResource summary(resources, kFrameSummaryKey);
  GetAnimation(image).WriteFrameSummary(summary.Stream());
  summary.Commit();
}

bool ReadFrameResources(const ImageResourceSet& resources, CImage& image, CImageDocData& webData,
                        bool keepVisible) {
  const ImageResourceData& summary =
      resources.GetPluginResourceOrEmpty(kFrameSummaryKey, kFirstResource);
  bool legacy = false;
  // A summary too short for a version word, or an absent one, counts as the newer form. This
  // reader serves only to look at that word.
  if (summary.GetSize() >= kVersionSize) {
    StReadImageResource reader(summary);
    legacy = reader.Stream().ReadInt32() == Teluvar::Animation::kLegacyFrameSummaryVersion;
  }
  // There is no falling back: with an older summary 'mani' is ignored even if present, and without
  // one an absent 'mani' is not made up for by 'mfri'.
  const ImageResourceData& chosen =
      legacy ? summary : resources.GetPluginResourceOrEmpty(kFrameBlockKey, kFirstResource);
  if (chosen.IsEmpty()) {
    // Layer states read earlier would otherwise go on waiting for frames that are not coming.
    // Having no frames is no failure, hence true.
    GetAnimation(image).ClearPendingLayerStates();
    return true;
  }
  // A fresh reader begins at the start again, so in the older form ReadRollovers meets the version
  // word itself.
  StReadImageResource reader(chosen);
  return CImageBackDoor(image).ReadRollovers(reader.Stream(), webData, !legacy, keepVisible);
}

}  // namespace gvf
