#include "jpeg/format/jpeg_memory_codec.h"

#include <cstring>

#include "jpeg/codec/jpeg_error.h"
#include "jpeg/format/jpeg_quality.h"
#include "streams/ports/mem_block_port.h"
#include "streams/ports/static_ram_file.h"

namespace gvf {
namespace {

// The encoder's failure for sampling factors that put too many blocks in a unit.
constexpr int32_t kSetupClass = 1;
constexpr int32_t kTooManyBlocksReason = 5;

// JPEG's own limit on the blocks of one unit in a scan that interleaves components. The
// codec's frame set-up lifts it with extended limits, but every scan of more than one component
// that the encoder writes (the sequential scan, and a progressive script's DC scans) interleaves
// all of them, and other decoders refuse such a scan. A picture of one component takes any
// factors, as its units hold one block.
void CheckInterleavedUnit(const JPEGCodec& codec) {
  if (JPEGBlocksInAUnit(codec) > kJPEGMostBlocksInAUnit)
    JPEGFail(codec, kSetupClass, kTooManyBlocksReason);
}

}  // namespace

void JPEGDecodeRows(std::span<const uint8_t> file, const JPEGDecodeOptions& options,
                    const std::function<void(const JPEGImage&)>& start,
                    const std::function<void(std::span<const uint8_t>)>& row) {
  const auto port = NewReadOnlyStaticRamFile(file.data(), static_cast<uint32_t>(file.size()));
  SReadStream stream(*port);
  JPEGPortPair pair;
  pair.reader = &stream;
  const auto codec = JPEGNewCodec();
  if (!codec) throw std::bad_alloc();
  codec->compressed = &pair;
  codec->transform = kJPEGDecideTransform;
  codec->elevenBit = options.elevenBit;
  codec->decoding = true;
  while (JPEGConsumeInput(*codec) == 0) {
  }
  // The data may end before the frame, or before its first scan: there is then no image, though
  // the codec has nothing to refuse.
  if (codec->height == 0) JPEGFailInScan(*codec, kJPEGEndOfDataClass, kJPEGEndOfDataReason);
  const JPEGImage size{codec->width, codec->height, codec->components, {}};
  start(size);
  const auto rowBytes = static_cast<size_t>(int64_t{size.width} * size.components);
  int32_t rows = 0;
  for (; JPEGReadRow(*codec) == 0; ++rows) row({codec->rowBuffer.data(), rowBytes});
  if (rows < size.height) JPEGFailInScan(*codec, kJPEGEndOfDataClass, kJPEGEndOfDataReason);
  JPEGFreeBuffers(*codec);
  JPEGFreeMarkers(*codec);
}

JPEGImage JPEGDecodeToImage(std::span<const uint8_t> file, const JPEGDecodeOptions& options) {
  JPEGImage image;
  JPEGDecodeRows(
      file, options,
      [&](const JPEGImage& size) {
        image = size;
        image.pixels.reserve(size_t(image.width) * size_t(image.height) * size_t(image.components));
      },
      [&](std::span<const uint8_t> row) {
        image.pixels.insert(image.pixels.end(), row.begin(), row.end());
      });
  return image;
}

std::vector<uint8_t> JPEGEncodeImage(const JPEGImage& image, const JPEGEncodeOptions& options) {
  MemBlock block = NewMemBlock();
  MemBlockPort port(block, true);
  std::vector<uint8_t> result;
  {
    SWriteStream stream(port);
    JPEGPortPair pair;
    pair.writer = &stream;
    const auto codec = JPEGNewCodec();
    if (!codec) throw std::bad_alloc();
    JPEGCodec& c = *codec;
    c.compressed = &pair;
    c.width = image.width;
    c.height = image.height;
    c.components = image.components;
    c.transform = image.components == 3 || (image.components == 4 && options.ycck)
                      ? kJPEGYCbCr
                      : kJPEGNoTransform;
    c.scaledTables = options.scaledTables;
    c.elevenBit = options.elevenBit;
    JPEGApplyQuality(c, options.quality, true);
    if (options.explicitSampling) {
      for (int i = 0; i < kJPEGMaxComponents; ++i) {
        c.component[i].h = options.sampling[i][0];
        c.component[i].v = options.sampling[i][1];
      }
    }
    CheckInterleavedUnit(c);
    c.restartInterval = options.restartInterval;
    c.twoPass = options.twoPass;
    c.extendedLimits = options.twoPass == 2;
    if (options.progressive != 0) {
      c.process = kJPEGProgressive;
      c.buffered = true;
      c.scriptChoice = options.progressive;
      if (c.twoPass == 0) c.twoPass = 1;
    }
    c.versionWord = options.versionWord;
    JPEGStartCompress(c);
    const int64_t rowBytes = int64_t{image.width} * image.components;
    int status = 0;
    for (int pass = 0; status == 0; ++pass) {
      for (int32_t y = 0; y < image.height && status == 0; ++y) {
        std::memcpy(c.rowBuffer.data(), image.pixels.data() + y * rowBytes,
                    static_cast<size_t>(rowBytes));
        status = JPEGWriteRow(c);
      }
    }
    stream.Flush(true);
    JPEGFreeBuffers(c);
  }
  const StConstMemBlockLock lock(block);
  result.assign(lock.Bytes().begin(), lock.Bytes().end());
  return result;
}

}  // namespace gvf
