/*
 * Wraps the input as the resource section of a minimal file, once in RGB and once in indexed mode,
 * and lets DocumentHeader::Read fill an ImageResourceSet from it. Whatever the set then holds must
 * write, read and write again to the same bytes, or the process aborts. After a successful RGB
 * read, Interpret passes the set to the readers of the single resources, some of them working on a
 * document with a few layers. Their refusals are caught and their results are not compared with
 * anything.
 */
#include <cstdlib>
#include <memory>
#include <vector>

#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "format/comps/comps_resource.h"
#include "format/file/document_header.h"
#include "format/resources/alt_colors.h"
#include "format/resources/channel_records.h"
#include "format/resources/channel_resources.h"
#include "format/resources/document_resources.h"
#include "format/resources/image_resource_set.h"
#include "format/resources/iptc_record.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "fuzz/targets/resource_bytes.h"
#include "fuzz/targets/targets.h"
#include "tests/support/byte_streams.h"
#include "tests/support/gvf_builder.h"

namespace gvf::fuzz {
namespace {

using Refusal = Quellmark::BaseException;

constexpr int32_t kSide = 16;
constexpr int32_t kLayers = 3;
// Channel entries beyond the colours; a file has at most this many.
constexpr int32_t kChannelEntries = 53;

// A file that is no more than its header and the input as its resource section, in the modes whose
// headers read resources of their own.
std::vector<uint8_t> HeaderWith(Input section, uint16_t mode) {
  fixture::File file(mode, kSide, kSide);
  file.claimedChannels = mode == fixture::kIndexed ? 1 : 3;
  if (mode == fixture::kIndexed) file.colorModeData.resize(768);
  const std::vector<uint8_t> body(section.begin(), section.end());
  // Each of the two blocks after the header is preceded by its length, so the section's stated
  // length matches the input whatever the input holds.
  return ByteBuilder()
      .Append(file.BuildHeader())
      .Append(fixture::WithLength(file.colorModeData))
      .Append(fixture::WithLength(body))
      .Bytes();
}

std::vector<uint8_t> SectionOf(const ImageResourceSet& resources) {
  LProgressScope progress;
  return WrittenBytes([&](SWriteStream& stream) { resources.WriteSection(stream, progress); });
}

// The set that is written reads back to the same set.
void CheckRoundTrip(const ImageResourceSet& resources) {
  const std::vector<uint8_t> written = SectionOf(resources);
  if (written.empty()) return;
  ByteSource source(written);
  // The section opens with its own length, which has to be consumed here because the constructor
  // takes it as an argument.
  const uint32_t length = source.stream.ReadUInt32();
  const ImageResourceSet again(length, source.stream, nullptr);
  // Two writings are compared, not the input with a writing, so a difference that the first
  // writing already settles does not count.
  if (SectionOf(again) != written) std::abort();
}

CImage DocumentWithLayers() {
  CImage document(kSide, kSide);
  for (int32_t i = 0; i < kLayers; ++i) {
    document.AddLayer(std::make_unique<Teluvar::PixelLayer>(
        &document, document.GetColorSpace(), DefaultLayerName(i + 1), GRect(0, 0, kSide, kSide), 0,
        255, document.NewLayerID()));
  }
  return document;
}

template <class Read>
void ReadStored(const ImageResourceSet& resources, ResourceID id, const Read& read) {
  const ImageResourceData& data = resources.GetResourceOrEmpty(id);
  // A missing resource comes back as empty data, and neither case reaches the reader.
  if (data.IsEmpty()) return;
  Attempt<Refusal>([&] {
    StReadImageResource reader(data);
    read(reader.Stream(), data.GetSize());
  });
}

// What the document and the plug-in make of the resources that the header leaves alone.
void Interpret(const ImageResourceSet& resources) {
  // One document serves the readers that take one, so the later ones meet what the earlier ones
  // left in it. Each reader has an Attempt of its own, so a refusal does not keep the next from
  // running.
  CImage document = DocumentWithLayers();
  Attempt<Refusal>([&] { ReadLightingResources(resources, document); });
  Attempt<Refusal>([&] { ReadGuidesResource(resources); });
  Attempt<Refusal>([&] { ReadLayerGroupsResource(resources, document); });
  Attempt<Refusal>([&] { ReadLayerStateResources(resources, document); });
  Attempt<Refusal>([&] { ReadProfileResource(resources); });
  Attempt<Refusal>([&] { ReadCompsResource(resources, document); });
  Attempt<Refusal>([&] {
    for (int32_t entry = 0; entry < kChannelEntries; ++entry) MakeChannelInfo(resources, entry);
  });
  const std::vector<uint8_t> display =
      BytesOf(resources.GetResourceOrEmpty(ResourceID::kChannelDisplayInfo));
  Attempt<Refusal>([&] {
    // The names are parsed against the number of display records, so they are not tried when the
    // records are refused.
    const auto records = ParseChannelDisplayRecords(display);
    ParseChannelNames(BytesOf(resources.GetResourceOrEmpty(ResourceID::kChannelNames)),
                      records.size());
  });
  ReadStored(resources, ResourceID::kDuotoneAltColors,
             [](SReadStream& stream, uint32_t size) { DuotoneAltColors::Read(stream, size); });
  ReadStored(resources, ResourceID::kSpotAltColors,
             [](SReadStream& stream, uint32_t size) { SpotAltColorArray(stream, size); });
  ReadStored(resources, ResourceID::kCaptionRecord,
             [](SReadStream& stream, uint32_t) { IPTCCaptionRecord().Read(stream); });
}

}  // namespace

void ReadImageResources(Input input) {
  for (const uint16_t mode : {fixture::kRGB, fixture::kIndexed}) {
    const std::vector<uint8_t> file = HeaderWith(input, mode);
    ByteSource source(file);
    ImageResourceSet resources;
    const bool read = Attempt<Refusal>([&] { DocumentHeader::Read(source.stream, resources); });
    // Checked after a refusal too: the set then holds what was read before it, if anything.
    CheckRoundTrip(resources);
    if (read && mode == fixture::kRGB) Interpret(resources);
  }
}

}  // namespace gvf::fuzz
