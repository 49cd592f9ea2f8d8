#include <algorithm>

#include "fuzz/seeds/seeds.h"
#include "jpeg/format/jpeg_memory_codec.h"
#include "tests/support/exif_data.h"

namespace gvf::fuzz {
namespace {

JPEGImage Picture(int32_t width, int32_t height, int32_t components) {
  JPEGImage image{width, height, components, {}};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      for (int32_t c = 0; c < components; ++c)
        image.pixels.push_back(static_cast<uint8_t>((x * (7 + c) + y * (3 + 2 * c)) ^ (x * y)));
  return image;
}

}  // namespace

// Every coding process, sampling and script that the encoder writes, in small files.
Seeds JPEGSeeds() {
  struct Recipe {
    const char* name;
    int components;
    JPEGEncodeOptions options;
  };
  auto make = [](auto change) {
    JPEGEncodeOptions options;
    change(options);
    return options;
  };
  const Recipe recipes[] = {
      {"grey", 1, {}},
      {"colour-420-restarts", 3, make([](auto& o) {
         o.quality = 30;
         o.restartInterval = 1;
       })},
      {"colour-odd-sampling", 3, make([](auto& o) {
         o.explicitSampling = true;
         o.sampling = {{{3, 2}, {2, 1}, {1, 1}, {1, 1}}};
         o.twoPass = 1;
       })},
      {"cmyk-per-component", 4, make([](auto& o) { o.twoPass = 2; })},
      {"two-components", 2, {}},
      {"progressive-1", 3, make([](auto& o) { o.progressive = 1; })},
      {"progressive-2-grey", 1, make([](auto& o) { o.progressive = 2; })},
      {"progressive-3-cmyk", 4, make([](auto& o) {
         o.progressive = 3;
         o.restartInterval = 2;
       })},
      {"progressive-4", 3, make([](auto& o) { o.progressive = 4; })},
      {"eleven-bit", 3, make([](auto& o) {
         o.quality = 45;
         o.elevenBit = o.scaledTables = true;
       })},
  };
  Seeds seeds;
  for (const Recipe& recipe : recipes)
    seeds[recipe.name] = JPEGEncodeImage(Picture(21, 13, recipe.components), recipe.options);
  // Other encoders lay out their APP14 segment as the codec's own under a tag of their own; the
  // decoder takes its transform alone.
  for (const bool ycck : {true, false}) {
    JPEGEncodeOptions options;
    options.ycck = ycck;
    std::vector<uint8_t> file = JPEGEncodeImage(Picture(21, 13, 4), options);
    for (size_t i = 0; i + 9 < file.size(); ++i) {
      if (file[i] == 0xFF && file[i + 1] == 0xEE) {
        std::copy_n("Qwfpz", 5, file.begin() + static_cast<ptrdiff_t>(i) + 4);
        break;
      }
    }
    seeds[ycck ? "another-tag-ycck" : "another-tag-cmyk"] = std::move(file);
  }
  // One component in units of one block, whatever the factors that its frame states. The encoder
  // writes 1x1 for it, and other encoders write what they were given: here 4x4.
  std::vector<uint8_t> grey = JPEGEncodeImage(Picture(21, 13, 1), {});
  constexpr size_t kFirstFactorsAt = 11;  // after marker, length, precision, size, count and id
  for (size_t at = 2; at + kFirstFactorsAt < grey.size();
       at += 2 + size_t(grey[at + 2] << 8 | grey[at + 3])) {
    if (grey[at + 1] == 0xC0) {
      grey[at + kFirstFactorsAt] = 0x44;
      break;
    }
  }
  seeds["grey-large-factors"] = std::move(grey);
  // A camera's EXIF data without a JFIF segment, in each byte order, with another tag beside the
  // resolution entries and a pointer to an IFD that is never read.
  for (const bool bigEndian : {false, true}) {
    const uint32_t at = TIFFWordsAt(5);
    const std::vector<uint8_t> tiff =
        TIFFData(bigEndian,
                 {{kTIFFMake, 2, 4, 0x41424300},
                  {kTIFFXResolution, kTIFFRational, 1, at},
                  {kTIFFYResolution, kTIFFRational, 1, at + 8},
                  {kTIFFResolutionUnit, kTIFFShort, 1, bigEndian ? 3u : 2u},
                  {kTIFFExifIFD, kTIFFLong, 1, at + 16}},
                 {300, 1, 118, 1, 0});
    std::vector<uint8_t> file = JPEGEncodeImage(Picture(21, 13, 3), {});
    std::vector<uint8_t> segment{0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    segment[2] = static_cast<uint8_t>((segment.size() - 2) >> 8);
    segment[3] = static_cast<uint8_t>(segment.size() - 2);
    file.insert(file.begin() + 2, segment.begin(), segment.end());
    seeds[bigEndian ? "exif-big-endian" : "exif-little-endian"] = std::move(file);
  }
  return seeds;
}

}  // namespace gvf::fuzz
