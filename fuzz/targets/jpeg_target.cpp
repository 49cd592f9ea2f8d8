#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "document/image/image.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "fuzz/targets/resource_bytes.h"
#include "fuzz/targets/restatable_bytes.h"
#include "fuzz/targets/targets.h"
#include "jpeg/codec/jpeg_codec.h"
#include "jpeg/codec/jpeg_error.h"
#include "jpeg/format/jpeg_format.h"
#include "jpeg/format/jpeg_memory_codec.h"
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
