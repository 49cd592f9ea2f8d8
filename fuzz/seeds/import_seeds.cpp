// The pieces of a file that the import road reads on their own: cut out of the files of the target
// "place" where its readers find them, and written by the document's own writers.

#include <set>

#include "color/spaces/rgb_color_space.h"
#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "format/layers/layer_record.h"
#include "format/resources/channel_resources.h"
#include "format/resources/document_resources.h"
#include "format/resources/image_resource_set.h"
#include "foundation/progress/progress_scope.h"
#include "fuzz/seeds/seeds.h"
#include "fuzz/seeds/styles.h"
#include "pixels/storage/quad/native_quad_tile_buffer.h"
#include "style/effects/legacy_effects.h"
#include "tests/support/byte_streams.h"
#include "tests/support/gvf_builder.h"

namespace gvf::fuzz {
namespace {

using fixture::Bytes;

// Signature 4, version 2, reserved 6, channels 2, height 4, width 4, depth 2 and mode 2.
constexpr int64_t kFileHeaderSize = 26;
constexpr uint16_t kStandardVersion = 1;
// A seed of layer records starts at every so many records, which the target reads at most.
constexpr int32_t kRecordsPerSeed = 4;
constexpr int32_t kSide = 16;

// Where a standard file keeps its resources and its layer records.
struct Sections {
  Bytes resources;
  Bytes records;
  int32_t recordCount = 0;
};

// Expects a file that IsStandard accepts, as it reads the lengths as 32-bit numbers. Without
// layers the records stay empty and the count 0.
Sections SectionsOf(const Bytes& file) {
  ByteSource source(file);
  SReadStream& stream = source.stream;
  stream.SetPosition(kFileHeaderSize);
  // The colour mode data: its length is read, and that many bytes are passed over.
  stream.Skip(stream.ReadUInt32());
  Sections sections;
  const uint32_t resourcesLength = stream.ReadUInt32();
  sections.resources.resize(resourcesLength);
  stream.Read(resourcesLength, sections.resources.data());
  if (stream.ReadUInt32() == 0) return sections;
  const uint32_t layerInfoLength = stream.ReadUInt32();
  if (layerInfoLength == 0) return sections;
  // A negative count means that the composite's first extra channel is its transparency; -3 still
  // stands for three records.
  sections.recordCount = std::abs(stream.ReadInt16());
  // Everything after the two bytes of the count, so the channels' pixels behind the last record
  // are kept too.
  sections.records.resize(layerInfoLength - sizeof(int16_t));
  stream.Read(static_cast<uint32_t>(sections.records.size()), sections.records.data());
  return sections;
}

bool IsStandard(const Bytes& file) {
  // The version is a big-endian 16-bit number at offset 4, so its low byte is byte 5. The size is
  // checked first, which keeps that index in range.
  return file.size() > kFileHeaderSize && file[5] == kStandardVersion;
}

// The offsets of every kRecordsPerSeed-th record.
std::vector<int64_t> SeedStarts(const Sections& sections) {
  ByteSource source(sections.records);
  RecordSection section(0, std::ssize(sections.records));
  std::vector<int64_t> starts;
  // Records differ in length, so each has to be read to find the next; only the positions are
  // kept. Ten records give the starts of records 0, 4 and 8.
  for (int32_t i = 0; i < sections.recordCount; ++i) {
    if (i % kRecordsPerSeed == 0) starts.push_back(source.stream.GetPosition());
    LayerRecord::Read(source.stream, section, nullptr);
  }
  return starts;
}

CImage DocumentWithLayers() {
  CImage document(kSide, kSide);
  for (int32_t i = 0; i < 3; ++i) {
    document.AddLayer(std::make_unique<Teluvar::PixelLayer>(
        &document, document.GetColorSpace(), DefaultLayerName(i + 1), GRect(0, 0, kSide, kSide), 0,
        255, document.NewLayerID()));
  }
  return document;
}

// Guides, linked and selected layers, lighting and channels, as the writers store them.
Bytes WrittenResources() {
  CImage document = DocumentWithLayers();
  // Layers 0 and 2 share a group and are thus linked, with layer 1 between them left out.
  document.GetLayer(0).SetDragGroup(1);
  document.GetLayer(2).SetDragGroup(1);
  ImageResourceSet resources;
  GuideList guides;
  // Guides are stored in 32nds of a pixel, so these lie at 5 and 9 pixels.
  guides.AddGuide({GuideOrientation::kVertical, 5 * 32});
  guides.AddGuide({GuideOrientation::kHorizontal, 9 * 32});
  WriteGuidesResource(guides, resources);
  WriteLayerGroupsResource(document, resources);
  WriteLayerStateResources(document, resources);
  WriteLightingResources(document, resources);
  WriteUntaggedFlagResource(resources);
  const ChannelInfo channels[] = {MakeTransparencyInfo(7)};
  WriteChannelResources(channels, resources);
  LProgressScope progress;
  Bytes section =
      WrittenBytes([&](SWriteStream& stream) { resources.WriteSection(stream, progress); });
  // Drops the section's leading length, so that this seed starts at the first resource, like those
  // from SectionsOf.
  section.erase(section.begin(), section.begin() + sizeof(uint32_t));
  return section;
}

// The pixels of a pattern fill in the older effects block.
Bytes QuadTiles() {
  const GRect bounds(0, 0, 3, 2);
  NativeQuadTileBuffer quads(bounds, NativeQuad::FromRGB(200, 100, 50));
  ByteBuilder out;
  out.U32(1).U32(bounds.top).U32(bounds.left).U32(bounds.bottom).U32(bounds.right);
  return out.Append(WrittenBytes([&](SWriteStream& stream) { quads.Write(stream); })).Bytes();
}

// The length counts the body alone, not the 12 bytes in front of it.
Bytes LegacyRecord(std::string_view key, const Bytes& body) {
  return ByteBuilder().Text("8BIM").Text(key).U32(body.size()).Append(body).Bytes();
}

// The written block with a gradient fill and a pattern fill added, as frames have them.
Bytes WithFills(Bytes block) {
  // `block` must be a complete written block, with its 16-bit count of records at offset 2 and two
  // bytes of padding at its end.
  ByteBuilder gradient;
  gradient.U32(0).U8(1);
  gradient.Append(WrittenBytes([](SWriteStream& stream) { StopsGradient().WriteSimple(stream); }));
  gradient.Text("8BIMdark").U8(33).U32(2).U64(0).U8(0).U8(1);
  ByteBuilder pattern;
  pattern.U32(0).U8(1).Append(QuadTiles()).Text("8BIMover").U8(44).U32(2).U32(3).U32(-4);

  constexpr size_t kCountAt = 2;
  constexpr size_t kPadding = 2;
  // Two records are added, so the low byte of the count rises by 2; a count of 7 would become 9.
  // Without this a reader would stop before the fills.
  block[kCountAt + 1] += 2;
  const Bytes fills = ByteBuilder()
                          .Append(LegacyRecord("grad", gradient.Bytes()))
                          .Append(LegacyRecord("pfil", pattern.Bytes()))
                          .Bytes();
  // In front of the padding, so the fills follow the last record directly.
  block.insert(block.end() - kPadding, fills.begin(), fills.end());
  return block;
}

}  // namespace

Seeds LayerRecordSeeds() {
  Seeds seeds;
  std::set<Bytes> seen;
  for (const auto& [name, file] : FileSeeds()) {
    if (!IsStandard(file)) continue;
    const Sections sections = SectionsOf(file);
    for (const int64_t start : SeedStarts(sections)) {
      // Runs to the end of the layer information and not just over four records.
      Bytes records(sections.records.begin() + start, sections.records.end());
      // Many files share the same bytes, so only the first in order of name becomes a seed. The
      // offset keeps several starts in one file apart, as in "blocks-0".
      if (seen.insert(records).second) seeds[name + "-" + std::to_string(start)] = records;
    }
  }
  return seeds;
}

Seeds ImageResourceSeeds() {
  Seeds seeds;
  std::set<Bytes> seen;
  for (const auto& [name, file] : FileSeeds()) {
    if (!IsStandard(file)) continue;
    Bytes resources = SectionsOf(file).resources;
    // Files without resources add nothing, and of equal sections only the first is kept.
    if (!resources.empty() && seen.insert(resources).second) seeds[name] = resources;
  }
  seeds["written"] = WrittenResources();
  return seeds;
}

std::vector<uint8_t> LegacyEffectsWithFills() {
  return WithFills(WrittenBytes([](SWriteStream& stream) {
    SeedEffects().at("all").WriteLegacy(stream, *Teluvar::RGBColorSpace::Instance());
  }));
}

Seeds LegacyEffectsSeeds() {
  Seeds seeds;
  for (const auto& [name, seed] : SeedEffects()) {
    seeds[name] = WrittenBytes([&effects = seed](SWriteStream& stream) {
      effects.WriteLegacy(stream, *Teluvar::RGBColorSpace::Instance());
    });
  }
  // Added after the loop, so it would replace an effects seed that was also named "fills".
  seeds["fills"] = LegacyEffectsWithFills();
  return seeds;
}

}  // namespace gvf::fuzz
