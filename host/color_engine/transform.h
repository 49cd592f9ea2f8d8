#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "host/color_engine/profile.h"

namespace gvf::host {

// A conversion from one profile to another. The pixel formats are known only when it is applied, so
// it is compiled then, once for each pair of formats:
//   "gray"  one byte, with 255 as white
//   "prgb"  bytes: pad, red, green, blue
//   "plab"  bytes: pad, L, a, b, with 128 as neutral
//   "cmyk"  bytes: cyan, magenta, yellow, black, with 255 as no ink
//   "PXYZ"  native 16-bit words: pad, X, Y, Z, with 32768 as 1.0
class Transform : public EngineObject {
 public:
  Transform(Profile& source, Profile& destination, uint32_t intent, bool compensateBlackPoint);
  ~Transform() override;

  // Leaves the pad of each destination pixel alone. Fails, touching nothing, when a format is
  // unknown or is not one of its profile's colour space.
  void Apply(const void* source, void* destination, uint32_t pixelCount, uint32_t sourceFormat,
             uint32_t destinationFormat);

  // Whether applying this from `format` into the same format gives back every sample as it was,
  // so that the pixels may be kept instead. It answers only for a conversion from an RGB space of
  // curves and a matrix into the engine's own sRGB, and no for any other.
  bool KeepsEverySample(uint32_t format);

 private:
  using Compiled = std::function<void(const void* source, void* destination, uint32_t pixelCount)>;

  Compiled Compile(uint32_t sourceFormat, uint32_t destinationFormat) const;
  // Empty unless this leads between the built-in XYZ and an RGB space of curves and a matrix.
  Compiled CompileMatrixShaper() const;
  bool KeepsAxisColors() const;
  std::shared_ptr<void> Link(Profile& from, uint32_t fromLayout, Profile& to,
                             uint32_t toLayout) const;

  Profile& source_;
  Profile& destination_;
  const uint32_t intent_;
  const bool compensateBlackPoint_;
  std::map<std::pair<uint32_t, uint32_t>, Compiled> compiled_;
};

}  // namespace gvf::host
