// How a read format describes an image: tags on the attributes object, and two further interfaces
// of the same object for extra planes and duotone inks.

#pragma once

#include <array>
#include <span>

#include "host/sdk/host_color.h"

namespace gvf {

// Numbers have 32 bits, flags one byte; lists of names are zero-terminated byte strings in a row.
enum class ImageTag : int32_t {
  kWidth = 100,
  kHeight = 101,
  kBitsPerPlane = 102,
  kColorModel = 103,  // An ImageColorModel.
  kPlaneCount = 106,
  kHorizontalResolution = 108,  // Pixels per inch, 16.16.
  kVerticalResolution = 109,
  kResolutionUnit = 110,
  kColorProfile = 122,
  kSetBitIsBlack = 123,
  kResources = 128,  // A block of image resources.
  // Set, to 0, when the first extra plane is a transparency that the colours are free of.
  kColorsAreMatted = 129,
  kVisibleLayerCount = 131,
  kVisibleLayerNames = 132,
  kMetadata = 133,
  kExtraPlaneKinds = 134,  // ExtraPlaneKinds.
  kExtraPlaneNames = 135,
  // Set, to 0, when the pixels are computed from the layers.
  kCompositeIsStored = 137,
};

inline constexpr int32_t kResolutionPerInch = 2;

enum class ImageColorModel : int32_t { kGray = 1, kRGB = 2, kCMYK = 4, kLab = 8 };

enum class ExtraPlaneKind : int32_t {
  // RGB colours are multiplied by it; those of the other models lie on white.
  kMergedTransparency = 1,
  kAlpha = 2,
  kSpot = 3,
  kComputedTransparency = 4,
};

class IImageAttributes : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x1705;

  // The data is copied. A transient tag describes this reading rather than the file.
  virtual void SetTag(ImageTag tag, uint32_t size, const void* data, QVBool transient) = 0;
  // 0 for a tag that is not set.
  virtual uint32_t GetTagSize(ImageTag tag) const = 0;
  // `data` needs room for GetTagSize bytes. False for a tag that is not set.
  virtual QVBool GetTag(ImageTag tag, void* data) const = 0;
  virtual QVBool IsTagSet(ImageTag tag) const = 0;
};

struct HostChannel {
  QVString name;
  int32_t index = 0;  // Among the extra planes.
  ExtraPlaneKind kind = ExtraPlaneKind::kAlpha;
  int32_t opacity = 0;  // Percent.
  HostColor color;
};

class IImageChannels : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x1774;

  virtual void AddChannel(const HostChannel& channel) = 0;
  virtual std::span<const HostChannel> GetChannels() const = 0;
};

struct HostInk {
  QVString name;
  HostColor color;
  // For each gray sample, how much of the ink is printed; 255 is all.
  std::array<uint8_t, 256> coverage{};
};

class IDuotoneInks : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x1779;

  virtual void AddInk(const HostInk& ink) = 0;
  virtual std::span<const HostInk> GetInks() const = 0;
};

}  // namespace gvf
