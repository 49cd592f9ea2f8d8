// bench-documents: writes the benchmark's files into the current folder.
//
// It is a program of its own because a child's peak memory counts that of its parent: the program
// that measures has to stay small.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bench/documents.h"
#include "jpeg/format/jpeg_memory_codec.h"
#include "paths/records/vector_mask_block.h"
#include "tests/support/byte_streams.h"
#include "tests/support/display_profiles.h"
#include "tests/support/layered_file.h"
#include "tests/support/random.h"
#include "tests/support/test_paths.h"

namespace gvf::bench {
namespace {

using fixture::File;
using fixture::Plane;

// Noise with a short run here and there, which packs as a photograph does.
Plane Grain(int32_t side, Random& random) {
  constexpr int32_t kLongestRun = 12;
  constexpr int32_t kLongestGap = 400;
  Plane plane = random.Bytes(side * side);
  // Stopping kLongestRun short of the end keeps even the longest fill inside the plane. The step
  // is drawn anew each time and may be shorter than the run just written, so runs can overlap.
  for (size_t at = 0; at + kLongestRun < plane.size(); at += random.Int(1, kLongestGap)) {
    std::fill_n(&plane[at], random.Int(3, kLongestRun), plane[at]);
  }
  return plane;
}

// The name takes the number of layers before this one is added, so the first is "Layer 0". Callers
// use the returned reference to set the blend key, opacity or comp states.
fixture::Layer& AddGrainLayer(File& file, GPoint corner, int32_t side, Random& random) {
  fixture::Layer& layer = file.AddLayer("Layer " + std::to_string(file.layers.size()),
                                        {corner.x, corner.y, corner.x + side, corner.y + side});
  for (int16_t id = fixture::kTransparency; id < 3; ++id) layer.AddChannel(id, Grain(side, random));
  return layer;
}

// The version resource says that the merged data is not a real composite; the three merged planes
// are still there, filled with 255. Callers add the layers.
File WithoutComposite(int32_t side) {
  File file(fixture::kRGB, side, side);
  file.resources.push_back(fixture::VersionResource(/*hasRealMergedData=*/false));
  file.merged.assign(3, Plane(side * side, 255));
  return file;
}

// The counterpart of WithoutComposite: no layers and no version resource, just merged planes that
// hold the picture itself.
File Stored(Random& random) {
  File file(fixture::kRGB, kStoredSide, kStoredSide);
  for (int32_t i = 0; i < 3; ++i) file.merged.push_back(Grain(kStoredSide, random));
  return file;
}

File FullLayers(int32_t side, Random& random) {
  // Each key is four characters long, so the space in "mul " belongs to it. Layers take the keys
  // in turn: layer 0 gets "norm", layer 4 gets "norm" again.
  constexpr const char* kBlendKeys[] = {"norm", "mul ", "scrn", "over"};
  File file = WithoutComposite(side);
  for (int32_t i = 0; i < kFullLayers; ++i) {
    AddGrainLayer(file, {}, side, random).blendKey = kBlendKeys[i % std::size(kBlendKeys)];
  }
  return file;
}

File SmallLayers(int32_t count, Random& random) {
  constexpr int32_t kLayerSide = 16;
  // Bounds for a layer's top left corner, drawn in by the layer's side so that the whole layer
  // lies within the document.
  const GRect corners(0, 0, kSmallSide - kLayerSide, kSmallSide - kLayerSide);
  File file = WithoutComposite(kSmallSide);
  for (int32_t i = 0; i < count; ++i) {
    fixture::Layer& layer = AddGrainLayer(file, random.PointIn(corners), kLayerSide, random);
    // Comp state IDs count from 1. Every layer is in the plain comp, and those with an odd index
    // are in the green one as well.
    fixture::LayeredFile::AddCompStates(layer, /*id=*/i + 1, /*inPlain=*/true, /*inGreen=*/i % 2);
  }
  file.resources.push_back(fixture::LayeredFile::Comps());
  return file;
}

void Write(const std::string& name, const File& file) { WriteFileBytes(name, file.Build()); }

void WriteMaskedLayers(Random& random) {
  File file = WithoutComposite(kMaskSide);
  AddGrainLayer(file, {}, kMaskSide, random);
  // So that the lower one shows through, mask or not.
  AddGrainLayer(file, {}, kMaskSide, random).opacity = 128;
  Write(MaskedLayerFile(0), file);
  const VRect frame(0, 0, kMaskSide, kMaskSide);
  // The file is reused, and assigning `blocks` replaces the previous mask rather than adding to
  // it. The four files therefore hold the same pixels and differ in the top layer's mask, which
  // the one written above, under 0 knots, lacks.
  for (const int32_t knots : {kPlainKnots, kFewKnots, kManyKnots}) {
    const GVPathRef path = PathOf(ZigzagOutline(knots, frame));
    file.layers.back().blocks = {{"vmsk", WrittenBytes([&](SWriteStream& out) {
                                    WriteVectorMaskPath(path, {}, out, frame);
                                  })}};
    Write(MaskedLayerFile(knots), file);
  }
}

void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  WriteFileBytes(name, bytes);
}

// Smooth light and shade with fine detail and sensor noise, which codes as a photograph does.
JPEGImage Photo(Random& random) {
  JPEGImage image{kPhotoWidth, kPhotoHeight, 3, {}};
  image.pixels.resize(size_t(kPhotoWidth) * kPhotoHeight * 3);
  uint8_t* p = image.pixels.data();
  for (int32_t y = 0; y < kPhotoHeight; ++y) {
    for (int32_t x = 0; x < kPhotoWidth; ++x) {
      // Light stays between 20 and 220, as the two waves add at most 70 and 30 to either side of
      // 120.
      const double light = 120 + 70 * std::sin(x * 0.0021 + y * 0.0013) +
                           30 * std::sin(x * 0.031) * std::cos(y * 0.027);
      for (int c = 0; c < 3; ++c) {
        // The gains are 0.8, 0.95 and 1.1, and one cell of 23 by 17 pixels in five is 25 brighter,
        // a different one for each channel. At x = 0, y = 0 light is 120, so channel 0 gets 96 +
        // 25 = 121, give or take 6. Channel 2 can reach 242 + 6 + 25 = 273, hence the clamp.
        const int value = static_cast<int>(light * (0.8 + 0.15 * c)) + random.Int(-6, 6) +
                          ((x / 23 + y / 17 + c) % 5 == 0 ? 25 : 0);
        *p++ = static_cast<uint8_t>(std::clamp(value, 0, 255));
      }
    }
  }
  return image;
}

// The profile in one APP2 segment, straight after the start of the image.
std::vector<uint8_t> WithProfile(const std::vector<uint8_t>& jpeg,
                                 const std::vector<uint8_t>& profile) {
  constexpr size_t kStartOfImage = 2;
  // The explicit length keeps the closing zero byte, which is part of the identifier; without it
  // the view would end after 11 characters.
  constexpr std::string_view kIdentifier("ICC_PROFILE\0", 12);
  // The length field counts itself, the identifier, the two numbering bytes and the profile, but
  // not the marker: 16 more than the profile. Being 16 bits wide, it leaves room for a profile of
  // at most 65,519 bytes. The two ones say that this is chunk 1 of 1.
  const std::vector<uint8_t> segment = ByteBuilder()
                                           .U16(0xFFE2)
                                           .U16(2 + kIdentifier.size() + 2 + profile.size())
                                           .Text(kIdentifier)
                                           .U8(1)
                                           .U8(1)
                                           .Append(profile)
                                           .Bytes();
  std::vector<uint8_t> file(jpeg.begin(), jpeg.begin() + kStartOfImage);
  file.insert(file.end(), segment.begin(), segment.end());
  file.insert(file.end(), jpeg.begin() + kStartOfImage, jpeg.end());
  return file;
}

// One set of pixels goes into all three files. The JPEG is encoded once, so the version with a
// profile differs from the plain one by the added segment alone.
void WritePhoto(Random& random) {
  const JPEGImage photo = Photo(random);
  const std::string header =
      "P6\n" + std::to_string(kPhotoWidth) + " " + std::to_string(kPhotoHeight) + "\n255\n";
  std::vector<uint8_t> ppm(header.begin(), header.end());
  ppm.insert(ppm.end(), photo.pixels.begin(), photo.pixels.end());
  Write(kPhotoImage, ppm);
  JPEGEncodeOptions options;
  options.explicitSampling = true;
  // Twice the samples each way for the first component as for the others, which is 4:2:0. The
  // fourth entry has no component to apply to in a three-channel image.
  options.sampling = {{{2, 2}, {1, 1}, {1, 1}, {1, 1}}};
  const std::vector<uint8_t> jpeg = JPEGEncodeImage(photo, options);
  Write(kPhotoFile, jpeg);
  Write(kSRGBPhotoFile, WithProfile(jpeg, fixture::EmbeddedSRGB().Build()));
}

// Long, gentle waves in each channel, without noise: under half a level from pixel to pixel, so
// that about half the blocks hold their DC coefficient alone and most hold at most four.
JPEGImage Waves() {
  JPEGImage image{kPhotoWidth, kPhotoHeight, 3, {}};
  image.pixels.resize(size_t(kPhotoWidth) * kPhotoHeight * 3);
  uint8_t* p = image.pixels.data();
  for (int32_t y = 0; y < kPhotoHeight; ++y) {
    for (int32_t x = 0; x < kPhotoWidth; ++x) {
      for (int c = 0; c < 3; ++c) {
        // Values stay between 28 and 228, so the clamp does not alter them. The steepest change
        // along a row is in channel 2, at most 60 * 0.0015 + 40 * 0.0005 = 0.11 levels a pixel, or
        // less than one level across a block of eight.
        const double value = 128 + 60 * std::sin(x * (0.001 + 0.00025 * c) + y * 0.00075) +
                             40 * std::cos(y * (0.00125 - 0.00025 * c) - x * 0.0005);
        *p++ = static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
      }
    }
  }
  return image;
}

void WriteWaves() {
  JPEGEncodeOptions options;
  options.quality = 90;
  options.explicitSampling = true;
  options.sampling = {{{2, 2}, {1, 1}, {1, 1}, {1, 1}}};
  Write(kWavesFile, JPEGEncodeImage(Waves(), options));
}

// One generator runs through all the writers, so each file's noise depends on the draws made
// before it: reordering the calls or adding a draw changes the files that follow. WriteWaves draws
// nothing.
void WriteAll() {
  Random random;
  Write(kStoredFile, Stored(random));
  for (const int32_t side : {kSmallSide, kLargeSide}) {
    Write(FullLayersFile(side), FullLayers(side, random));
  }
  for (const int32_t count : {kFewLayers, kManyLayers}) {
    Write(SmallLayersFile(count), SmallLayers(count, random));
  }
  WriteMaskedLayers(random);
  WritePhoto(random);
  WriteWaves();
}

}  // namespace
}  // namespace gvf::bench

int main() {
  try {
    gvf::bench::WriteAll();
  } catch (const std::exception& error) {
    // Files finished before the failure stay in the folder, so the exit status is what tells a
    // full set from a partial one.
    std::fprintf(stderr, "bench-documents: %s\n", error.what());
    return 1;
  }
}
