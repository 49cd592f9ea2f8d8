// The files that bench-documents writes and bench-table places. All are square and RGB.

#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace gvf::bench {

// Throws if the file cannot be written whole.
inline void WriteFileBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out;
  out.exceptions(std::ios::failbit | std::ios::badbit);
  out.open(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
  out.close();
}

// No layers; a composite in PackBits of mostly literal runs.
inline constexpr int32_t kStoredSide = 6144;
inline constexpr char kStoredFile[] = "stored.gvf";

// Layers that cover the document, packed likewise, transparency too. No composite is stored.
inline constexpr int32_t kFullLayers = 8;
inline constexpr int32_t kSmallSide = 1024;
inline constexpr int32_t kLargeSide = 3072;
inline std::string FullLayersFile(int32_t side) { return "full-" + std::to_string(side) + ".gvf"; }

// Small layers strewn over a document of kSmallSide, and a comp that changes what they show.
inline constexpr int32_t kFewLayers = 1'000;
inline constexpr int32_t kManyLayers = 10'000;
inline std::string SmallLayersFile(int32_t count) {
  return "strewn-" + std::to_string(count) + ".gvf";
}

// Two layers of grain over kMaskSide², the upper at half opacity and with a vector mask of a zigzag
// whose every edge spans the layer's height; 0 knots for the layer without a mask.
inline constexpr int32_t kMaskSide = 2048;
inline constexpr int32_t kFewKnots = 2'437;
inline constexpr int32_t kManyKnots = 19'500;
inline constexpr int32_t kPlainKnots = 100;
inline std::string MaskedLayerFile(int32_t knots) {
  return "masked-" + std::to_string(knots) + ".gvf";
}

// A photograph of 12 megapixels as PPM, and as a baseline 4:2:0 JPEG of it.
inline constexpr int32_t kPhotoWidth = 4000;
inline constexpr int32_t kPhotoHeight = 3000;
inline constexpr char kPhotoImage[] = "photo.ppm";
inline constexpr char kPhotoFile[] = "photo.jpg";
// The same JPEG file with a profile of sRGB, in the form that cameras and editors embed.
inline constexpr char kSRGBPhotoFile[] = "photo-srgb.jpg";

// Slow waves of the same size at quality 90, baseline 4:2:0, so that most blocks hold few
// coefficients.
inline constexpr char kWavesFile[] = "waves.jpg";

}  // namespace gvf::bench
