#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/runtime/image_description.h"

namespace gvf::host {

class Transform;

// Turns the planes of a placed image into sRGB pixels with straight transparency, through the
// colour engine. An image without a usable profile is taken to be sRGB, sRGB's grays, or printed on
// the engine's idealised press. Alpha and spot channels are not shown.
class SRGBConverter {
 public:
  using Pixel = std::array<uint8_t, 4>;  // Red, green, blue, opacity.

  // `image` must outlive the converter.
  explicit SRGBConverter(const ImageDescription& image);

  // The colour planes, and the transparency if there is one.
  int32_t GetPlanesUsed() const;

  // `rows` holds one row of each plane used.
  void ConvertRow(std::span<const uint8_t* const> rows, std::span<Pixel> out);

 private:
  // Four bytes in one of the engine's formats.
  using EnginePixel = std::array<uint8_t, 4>;

  void GatherColors(std::span<const uint8_t* const> rows);
  void BuildGrayTable();

  const ImageDescription& image_;
  std::shared_ptr<Transform> transform_;  // None when the samples are sRGB as they are.
  std::array<EnginePixel, 256> grayTable_{};
  std::vector<EnginePixel> colors_;
  std::vector<EnginePixel> converted_;
};

}  // namespace gvf::host
