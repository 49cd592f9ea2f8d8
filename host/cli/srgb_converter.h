#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "host/runtime/image_description.h"

namespace gvf::host {

class Transform;

// What a converter must know of the pixels that it is handed. The profile and the inks are read
// while the converter is made, and need not outlive that.
struct SRGBSource {
  static SRGBSource Of(const ImageDescription& image) {
    return {.width = image.width,
            .bitsPerPlane = image.bitsPerPlane,
            .colorModel = image.colorModel,
            .transparency = image.transparency,
            .profile = image.profile,
            .inks = image.inks};
  }

  int32_t width = 0;
  int32_t bitsPerPlane = 8;
  ImageColorModel colorModel = ImageColorModel::kRGB;
  ImageDescription::Transparency transparency = ImageDescription::Transparency::kNone;
  std::span<const uint8_t> profile;  // Empty when the pixels have none.
  std::span<const HostInk> inks;     // A gray image's, when it is printed with them.
};

// What the tools say, once, of a picture that they make of an image whose profile the engine cannot
// use.
inline constexpr std::string_view kUnusableProfileWarning =
    "The colour engine cannot use the document's colour profile: its colours are shown as those of "
    "a document without one.";

// Turns the planes of an image into sRGB pixels with straight transparency, through the colour
// engine. An image without a usable profile is taken to be sRGB, sRGB's grays, or printed on the
// engine's idealised press; an RGB image whose profile the conversion would change no sample of
// keeps its samples, unconverted. Alpha and spot channels are not shown.
class SRGBConverter {
 public:
  using Pixel = std::array<uint8_t, 4>;  // Red, green, blue, opacity.

  explicit SRGBConverter(const SRGBSource& source);

  // The image has a profile that the engine cannot convert through, so it is shown as though it
  // had none. A gray image printed in inks uses no profile, and never has one refused.
  bool IsProfileRefused() const { return profileRefused_; }

  // The colour planes, and the transparency if there is one.
  int32_t GetPlanesUsed() const;

  // `rows` holds one row of each plane used.
  void ConvertRow(std::span<const uint8_t* const> rows, std::span<Pixel> out);

 private:
  // Four bytes in one of the engine's formats.
  using EnginePixel = std::array<uint8_t, 4>;

  void GatherColors(std::span<const uint8_t* const> rows);
  void BuildGrayTable(std::span<const HostInk> inks);

  const int32_t width_;
  const int32_t bitsPerPlane_;
  const ImageColorModel colorModel_;
  const ImageDescription::Transparency transparency_;
  bool profileRefused_ = false;
  std::shared_ptr<Transform> transform_;  // None when the samples are sRGB as they are.
  std::array<EnginePixel, 256> grayTable_{};
  std::vector<EnginePixel> colors_;
  std::vector<EnginePixel> converted_;
};

}  // namespace gvf::host
