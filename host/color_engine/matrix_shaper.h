#pragma once

#include <lcms2_plugin.h>

#include <array>
#include <cstdint>
#include <memory>

namespace gvf::host {

// The conversion between XYZ and an RGB space made of three curves and a matrix, as tables. Little
// CMS has no fast path for it that is also accurate, and nearly every RGB profile is of this kind.
class MatrixShaper {
 public:
  // Samples a transform from TYPE_RGB_8 to TYPE_XYZ_DBL. Null when it cannot be inverted.
  static std::unique_ptr<MatrixShaper> Sample(cmsHTRANSFORM rgbToXYZ);

  // Between the formats "prgb" and "PXYZ".
  void ToXYZ(const uint8_t* rgb, uint16_t* xyz, uint32_t pixelCount) const;
  void ToRGB(const uint16_t* xyz, uint8_t* rgb, uint32_t pixelCount) const;

 private:
  // Linear light is counted in as many steps as XYZ is.
  static constexpr int kUnit = 32768;

  bool SampleChannel(cmsHTRANSFORM rgbToXYZ, int channel);

  cmsVEC3 black_;
  // Column c is what channel c adds to black at full strength.
  cmsMAT3 primaries_;
  cmsMAT3 inverse_;
  std::array<std::array<double, 256>, 3> lightOfLevel_;
  std::array<std::array<uint8_t, kUnit + 1>, 3> levelOfLight_;
};

}  // namespace gvf::host
