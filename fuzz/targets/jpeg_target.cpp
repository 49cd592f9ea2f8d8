#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "document/image/image.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "fuzz/targets/resource_bytes.h"
#include "fuzz/targets/targets.h"
#include "jpeg/codec/jpeg_codec.h"
#include "jpeg/codec/jpeg_error.h"
#include "jpeg/format/jpeg_format.h"
#include "jpeg/format/jpeg_memory_codec.h"
#include "jpeg/format/tiff_tags.h"
#include "streams/ports/static_ram_file.h"
#include "streams/read_stream.h"

namespace gvf::fuzz {

void DecodeJPEG(Input input) {
  if (JPEGFrameArea(input) > kLargestJPEGArea) return;
  for (const bool elevenBit : {true, false}) {
    Attempt<JPEGFailure>([&] {
      const JPEGImage image = JPEGDecodeToImage(input, {elevenBit});
      if (image.pixels.size() !=
          size_t(image.width) * size_t(image.height) * size_t(image.components))
        std::abort();
    });
  }
  // Through the format object, into a document: refusals are keyed.
  const auto port = NewReadOnlyStaticRamFile(input.data(), static_cast<uint32_t>(input.size()));
  SReadStream stream(*port);
  CJPEGFormat format;
  Attempt<Quellmark::StringException>([&] {
    format.SetStreamAndReadHeader(stream);
    CImage document(format.GetColumns(), format.GetRows());
    LProgressScope progress;
    format.ReadImage(document, progress);
    if (document.GetLayerCount() != 1) std::abort();
  });
  // Whatever its segments say, a resolution that the file states is one that a document can have.
  if (const std::optional<ResolutionInfo> resolution = format.GetResolution();
      resolution && (resolution->horizontal <= 0 || resolution->vertical <= 0))
    std::abort();
}

namespace {

// The header of `file` through the decoder, and the segments it kept through the format.
void ReadMarkers(Input file, CJPEGFormat& format) {
  const auto port = NewReadOnlyStaticRamFile(file.data(), static_cast<uint32_t>(file.size()));
  SReadStream stream(*port);
  JPEGPortPair pair;
  pair.reader = &stream;
  JPEGCodec codec;
  codec.compressed = &pair;
  codec.decoding = true;
  codec.markerCallback = KeepJPEGMarkerCallback;
  Attempt<JPEGFailure>([&] { JPEGConsumeInput(codec); });
  format.ScanSavedMarkers(codec);
  if (!codec.savedMarkers.empty()) std::abort();
}

// The bytes of EXIF data that a write may restate, found by a walk of the first IFD of its own:
// the values of its resolution entries that read as one, each rational and each unit in its entry.
struct RestatableBytes {
  std::vector<bool> bytes;
  bool bothResolutions = false;  // the IFD holds XResolution and YResolution
};

RestatableBytes FindRestatableBytes(std::span<const uint8_t> exif) {
  RestatableBytes found{std::vector<bool>(exif.size())};
  const uint64_t size = exif.size();
  if (size < 8 || exif[0] != exif[1] || (exif[0] != 'I' && exif[0] != 'M')) return found;
  const bool big = exif[0] == 'M';
  const auto number = [&](uint64_t at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= uint32_t{exif[at + static_cast<uint64_t>(i)]} << 8 * (big ? bytes - 1 - i : i);
    return value;
  };
  const auto mark = [&](uint64_t at, uint64_t count) {
    for (uint64_t i = at; i < at + count && i < size; ++i) found.bytes[i] = true;
  };
  const uint64_t table = number(4, 4);
  if (number(2, 2) != 42 || table < 8 || table + 2 > size) return found;
  bool across = false, down = false;
  uint64_t entry = table + 2;
  for (uint32_t n = number(table, 2); n > 0 && entry + 12 <= size; --n, entry += 12) {
    const uint32_t tag = number(entry, 2), type = number(entry + 2, 2);
    const bool one = number(entry + 4, 4) == 1;
    if ((tag == kTIFFXResolution || tag == kTIFFYResolution) && one &&
        (type == kTIFFRational || type == kTIFFSignedRational))
      mark(number(entry + 8, 4), 8);
    if (tag == kTIFFResolutionUnit && one && (type == kTIFFShort || type == kTIFFLong))
      mark(entry + 8, type == kTIFFShort ? 2 : 4);
    across = across || tag == kTIFFXResolution;
    down = down || tag == kTIFFYResolution;
  }
  found.bothResolutions = across && down;
  return found;
}

}  // namespace

void ReadJPEGMarkers(Input input) {
  if (JPEGFrameArea(input) > kLargestJPEGArea) return;
  CJPEGFormat format;
  ReadMarkers(input, format);
  // Whatever the segments say, a resolution that the file states is one that a document can have.
  if (const std::optional<ResolutionInfo> resolution = format.GetResolution();
      resolution && (resolution->horizontal <= 0 || resolution->vertical <= 0))
    std::abort();
  // Written again at 300 dots per inch, the segments bring back the same profile and kept
  // resources, and EXIF data changed only to state that resolution: byte for byte as read where
  // it did already or where its entries could not state it.
  format.Flags()[kJPEGImageResourcesFlag] = 1;
  const uint32_t profileSize = format.GetICCProfile().GetSize();
  const ImageResourceSet resources = format.GetImageResources();
  ResolutionInfo written;
  written.horizontal = written.vertical = 300 << 16;
  format.SetResolution(written);
  const std::vector<uint8_t> exif = BytesOf(resources.GetResourceOrEmpty(ResourceID::kEXIFData));
  const std::optional<ResolutionInfo> exifStated = ReadEXIFResolution(exif);
  std::vector<JPEGMarkerNode> nodes;
  if (!Attempt<Quellmark::OperationFailedException>([&] { nodes = format.MakeMarkerNodes(); }))
    return;
  std::vector<uint8_t> file{0xFF, 0xD8};
  for (const JPEGMarkerNode& node : nodes)
    file.insert(file.end(), node.bytes.begin(), node.bytes.end());
  file.insert(file.end(), {0xFF, 0xD9});
  CJPEGFormat again;
  ReadMarkers(file, again);
  if (again.GetICCProfile().GetSize() != profileSize) std::abort();
  for (const ResourceID id : GetKeptResourceIDs())
    if (!(again.GetResources().GetResourceOrEmpty(id) == resources.GetResourceOrEmpty(id)))
      std::abort();
  const std::vector<uint8_t> exifBack =
      BytesOf(again.GetResources().GetResourceOrEmpty(ResourceID::kEXIFData));
  const std::optional<ResolutionInfo> stated = ReadEXIFResolution(exifBack);
  const bool statesWritten =
      stated && stated->horizontal == written.horizontal && stated->vertical == written.vertical;
  if (exifBack != exif && stated && !statesWritten) std::abort();
  if (format.KeptEXIFResolution() && exifBack != exif) std::abort();
  if (exifStated && exifStated->horizontal == written.horizontal &&
      exifStated->vertical == written.vertical && exifBack != exif)
    std::abort();
  if (exifBack.size() != exif.size()) std::abort();
  // Written again, the data differs from what was read in its resolution values alone, and data
  // whose resolution entries are left stating none has the warning.
  const RestatableBytes restatable = FindRestatableBytes(exif);
  for (size_t i = 0; i < exif.size(); ++i)
    if (!restatable.bytes[i] && exifBack[i] != exif[i]) std::abort();
  if (restatable.bothResolutions && !stated && !format.KeptEXIFResolution()) std::abort();
}

}  // namespace gvf::fuzz
