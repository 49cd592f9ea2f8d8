#pragma once

#include <vector>

#include "host/sdk/image_attributes.h"

namespace gvf::host {

// What the host makes of an image's attributes.
struct ImageDescription {
  struct ExtraPlane {
    QVString name;
    ExtraPlaneKind kind = ExtraPlaneKind::kAlpha;
  };

  struct Path {
    int16_t id = 0;
    QVString name;
    std::vector<uint8_t> records;
  };

  enum class Transparency {
    kNone,
    kStraight,
    kMatted,  // See ExtraPlaneKind::kMergedTransparency.
  };

  // `attributes` must be those of an object of the host's own attributes class.
  static ImageDescription Of(IImageAttributes& attributes);

  static constexpr int32_t ColorPlanesOf(ImageColorModel model) {
    if (model == ImageColorModel::kGray) return 1;
    return model == ImageColorModel::kCMYK ? 4 : 3;
  }
  int32_t ColorPlanes() const { return ColorPlanesOf(colorModel); }
  // Of one plane, unpadded.
  int32_t RowBytes() const { return (width * bitsPerPlane + 7) / 8; }

  int32_t width = 0;
  int32_t height = 0;
  int32_t planes = 0;
  int32_t bitsPerPlane = 0;
  ImageColorModel colorModel = ImageColorModel::kGray;
  double horizontalResolution = 0;  // Pixels per inch.
  double verticalResolution = 0;
  std::vector<uint8_t> profile;  // Empty when the image has none.

  Transparency transparency = Transparency::kNone;  // In the first extra plane.
  std::vector<ExtraPlane> extraPlanes;              // One for each plane after the colours.
  std::vector<HostChannel> channels;                // Those whose look was described.
  std::vector<HostInk> inks;
  std::vector<Path> paths;
};

// The tag's data; empty when it is not set.
std::vector<uint8_t> TagBytes(const IImageAttributes& attributes, ImageTag tag);

}  // namespace gvf::host
