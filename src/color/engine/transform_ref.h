#pragma once

#include <cstdint>

#include "color/engine/profile_ref.h"

namespace gvf {

// How the pixels that a transform reads or writes are packed.
enum class HKWPixelFormat : uint32_t {
  kRGB = FourCC("prgb"),   // Bytes: pad, red, green, blue.
  kLab = FourCC("plab"),   // Bytes: pad, L, a, b.
  kCMYK = FourCC("cmyk"),  // Four bytes; 255 is no ink.
  kXYZ = FourCC("PXYZ"),   // Native 16-bit words: pad, X, Y, Z; 32768 is 1.0.
};

inline constexpr uint32_t kHKWRelativeColorimetric = 1;

struct HKWTransformCounting {
  static void Reference(HKWHandle transform);
  static void UnReference(HKWHandle transform);
};

// A conversion from one profile to another. A failure of the engine throws HKWException.
class HKWTransformRef : public HKWRef<HKWTransformCounting> {
 public:
  using HKWRef::HKWRef;

  // Converts `count` pixels. An empty transform copies `count` bytes instead.
  void Apply(const void* source, void* destination, uint32_t count, HKWPixelFormat sourceFormat,
             HKWPixelFormat destinationFormat, bool dither = false) const;
};

// `system` and `module` choose who does the conversion; 0 leaves that to the engine.
HKWTransformRef HKWMakeTransform(const HKWProfileRef& source, const HKWProfileRef& destination,
                                 uint32_t intent, bool compensateBlackPoint, uint32_t system = 0,
                                 uint32_t module = 0);

}  // namespace gvf
