// Two small values of the web data: a clickable region of the page, a slice or an image map, by
// kind and ID; and the 16-bit RGB colour of the output settings' backgrounds.

#pragma once

#include <compare>
#include <cstdint>

#include "pixels/routines/native_quad.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/descriptors/enumerated_value.h"

namespace gvf {

// An image map's ID, as a type of its own so that it is not taken for a slice's.
struct ImageMapID {
  int32_t value = 0;
  auto operator<=>(const ImageMapID&) const = default;
};

class HotSpotID {
 public:
  enum Kind : uint32_t { kNone = 0, kSlice = 1, kImageMap = 2 };

  HotSpotID() = default;
  explicit HotSpotID(int32_t sliceID) : kind_(kSlice), id_(sliceID) {}
  explicit HotSpotID(ImageMapID imageMap) : kind_(kImageMap), id_(imageMap.value) {}

  uint32_t GetKind() const { return kind_; }
  bool IsKind(uint32_t kind) const { return kind_ == kind; }
  // Both throw the assertion exception for a hot spot of another kind.
  int32_t GetSliceID() const;
  ImageMapID GetImageMapID() const;

  bool operator==(const HotSpotID&) const = default;
  // By kind, then by ID.
  std::strong_ordering operator<=>(const HotSpotID& other) const;

  TActionDescriptor ToDescriptor() const;
  // Without "hotSpotID" the hot spot is none.
  void ReadDescriptor(const TActionDescriptor& descriptor);

 private:
  uint32_t kind_ = kNone;
  int32_t id_ = 0;
};

// The kind names, under "HotSpotType".
const EnumTable& GetHotSpotTypeTable();
// 0 for a key that the table lacks.
uint32_t HotSpotTypeFromKey(ActionKey valueKey);
// An unlisted kind is stored as "null".
void PutHotSpotType(TActionDescriptor& descriptor, ActionKey key, uint32_t kind);

// An 8-bit channel v widens to v × 257; a 16-bit channel narrows to its high byte.
struct RGBColor16 {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;

  RGBColor16() = default;
  RGBColor16(uint16_t red, uint16_t green, uint16_t blue) : red(red), green(green), blue(blue) {}
  // "r", "g" and "b" as bytes, each widened by repeating it. They must be there, as integers.
  explicit RGBColor16(const TActionDescriptor& descriptor);

  // From 0x00RRGGBB held in memory in little-endian order.
  static RGBColor16 FromRGB24(const uint8_t bytes[4]);
  // From 0x00RRGGBB.
  static RGBColor16 FromPacked(uint32_t value);
  uint32_t ToRGB24() const;
  // Opaque.
  NativeQuad ToNativeQuad() const;
  // The high bytes.
  TActionDescriptor ToDescriptor() const;

  // The three differences together within three tolerances.
  bool EqualWithin(const RGBColor16& other, uint16_t tolerance) const;
  // 0.30 red + 0.59 green + 0.11 blue, cut toward zero; callers keep 16 bits.
  int32_t Luminance() const;
  // Each pair of channels closer than the tolerance.
  bool IsNearGray(int32_t tolerance) const;
  // All three become the other's luminance.
  void MakeGray(const RGBColor16& other);
  static RGBColor16 Lerp(const RGBColor16& a, const RGBColor16& b, double t);

  bool operator==(const RGBColor16&) const = default;
};

}  // namespace gvf
