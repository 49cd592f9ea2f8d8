/*
 * Makes seeds for two readers of metadata: JPEG files whose marker segments come from the format's
 * own writer, and a raw caption record. For the JPEG files a CJPEGFormat is filled with settings,
 * turned into marker nodes, and the bytes of those nodes are spliced into one small encoded
 * picture that all the files share. The caption record goes through a memory stream, and datasets
 * laid out by hand are added at its end.
 */
#include "format/resources/iptc_record.h"
#include "fuzz/seeds/seeds.h"
#include "jpeg/format/jpeg_format.h"
#include "jpeg/format/jpeg_memory_codec.h"
#include "streams/memory/mem_block.h"
#include "streams/ports/mem_block_port.h"
#include "streams/write_stream.h"
#include "tests/support/exif_data.h"

namespace gvf::fuzz {
namespace {

std::vector<uint8_t> Written(const IPTCCaptionRecord& record) {
  const MemBlock block = NewMemBlock();
  MemBlockPort port(block, true);
  SWriteStream stream(port);
  record.Write(stream);
  // Flush comes before the lock, so that bytes the stream still holds reach the block before it is
  // copied.
  stream.Flush();
  const StConstMemBlockLock lock(block);
  return {lock.Bytes().begin(), lock.Bytes().end()};
}

// Repeatable filler. The step of 5 is odd, so all 256 byte values pass before the sequence
// repeats: Pattern(7, 3) is 3, 8, 13, 18, 23, 28, 33.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 5 + seed);
  return bytes;
}

}  // namespace

// A small picture whose segments carry every kind of metadata that the format reads.
Seeds JPEGMarkerSeeds() {
  CJPEGFormat format;
  format.SetQuality(70);
  format.SetMetadata(true);
  for (const int flag : {kJPEGTextsFlag, kJPEGEXIFFlag, kJPEGXMPFlag, kJPEGImageResourcesFlag})
    format.Flags()[flag] = 1;
  format.SetText(0, UnicodeString("first"));
  format.SetText(1, UnicodeString("second"));
  ImageResourceSet& resources = format.GetResources();
  resources.SetResource(ResourceID::kEXIFData, kEditorSignature, ImageResourceData(Pattern(40, 1)));
  resources.SetResource(ResourceID::kMetadata, kEditorSignature, ImageResourceData(Pattern(30, 2)));
  for (const ResourceID id : GetKeptResourceIDs())
    resources.SetResource(id, kEditorSignature, ImageResourceData(Pattern(7, 3)));
  const std::vector<uint8_t> profile = Pattern(32010, 4);
  format.SetICCProfile(NewMemBlockFromBytes(static_cast<uint32_t>(profile.size()), profile.data()));

  const JPEGImage picture{8, 8, 1, std::vector<uint8_t>(64, 128)};
  const std::vector<uint8_t> image = JPEGEncodeImage(picture, {});
  const auto withSegments = [&](CJPEGFormat& written) {
    // The first two bytes are the start-of-image marker, which has to stay in front; the segments
    // go between it and everything else the encoder wrote.
    std::vector<uint8_t> file(image.begin(), image.begin() + 2);
    for (const JPEGMarkerNode& node : written.MakeMarkerNodes())
      file.insert(file.end(), node.bytes.begin(), node.bytes.end());
    file.insert(file.end(), image.begin() + 2, image.end());
    return file;
  };
  // The JFIF segment's resolution, and EXIF data that states another.
  CJPEGFormat stating;
  // 118 and 59 per centimetre are about 300 and 150 per inch.
  stating.SetDensity({JFIFDensity::kPerCentimetre, 118, 59});
  stating.Flags()[kJPEGEXIFFlag] = 1;
  stating.GetResources().SetResource(
      ResourceID::kEXIFData, kEditorSignature,
      ImageResourceData(EXIFResolutionData(true, 600, 2, 300, 1, 2)));
  // EXIF data of a unit alone, and of an entry table that counts more entries than it holds.
  const auto carrying = [&](std::vector<uint8_t> exif) {
    CJPEGFormat written;
    written.Flags()[kJPEGEXIFFlag] = 1;
    written.GetResources().SetResource(ResourceID::kEXIFData, kEditorSignature,
                                       ImageResourceData(std::move(exif)));
    return withSegments(written);
  };
  std::vector<uint8_t> overlong = EXIFResolutionData(false, 7225, 100, 300, 1, 3);
  // Byte 8 follows the eight-byte TIFF header and is the low byte of the 16-bit entry count in
  // little-endian order. In big-endian order it would be the high byte, and 5 there would count at
  // least 1280 entries.
  overlong[8] = 5;
  return {{"all-segments", withSegments(format)},
          {"density", withSegments(stating)},
          {"exif-unit-alone",
           carrying(TIFFData(true, {{kTIFFResolutionUnit, kTIFFShort, 1, kTIFFCentimetres}}, {}))},
          {"exif-table-past-the-end", carrying(overlong)}};
}

// Every kind of dataset: fields, lists, urgency and one that is only kept.
Seeds CaptionRecordSeeds() {
  IPTCCaptionRecord record;
  for (int field = 0; field < IPTCCaptionRecord::kFieldCount; ++field)
    record.SetField(field, field == IPTCCaptionRecord::kDateCreated ? "20260102" : "text");
  record.SetUrgency(3);
  record.AddKeyword("one");
  record.AddKeyword("two");
  record.AddSupplementalCategory("sport");
  std::vector<uint8_t> bytes = Written(record);
  // Each dataset is 0x1C, record number, dataset number, a 16-bit big-endian length and the data:
  // 200 in record 2 holds two bytes, 90 in record 1 holds one.
  bytes.insert(bytes.end(), {0x1C, 2, 200, 0, 2, 'k', 'p', 0x1C, 1, 90, 0, 1, 'x'});
  return {{"all-datasets", bytes}};
}

}  // namespace gvf::fuzz
