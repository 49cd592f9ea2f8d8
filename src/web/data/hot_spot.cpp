/*
 * Turns hot spots and 16-bit colours into action descriptors and back, and does the colour
 * arithmetic. A hot spot's kind passes through one enum table in both directions, so the stored
 * names and the codes stay in step. Colours enter as bytes, each repeated to fill 16 bits, and
 * leave as high bytes, so a round trip keeps a channel only if its two bytes are equal.
 */
#include "web/data/hot_spot.h"

#include <cstdlib>

#include "foundation/errors/exceptions.h"
#include "foundation/math/saturate.h"
#include "streams/descriptors/key_codes.h"

namespace gvf {
namespace {

// The strings are the stored form: a name changed here would make descriptors written with the old
// one read as kNone.
constexpr EnumPair kHotSpotPairs[] = {
    {HotSpotID::kNone, "none"}, {HotSpotID::kSlice, "slice"}, {HotSpotID::kImageMap, "imageMap"}};
constexpr EnumTable kHotSpotTypes{"HotSpotType", kHotSpotPairs};

const ActionKey kHotSpotClass("HotSpotID");
const ActionKey kHotSpotTypeKey("hotSpotType");
const ActionKey kHotSpotIDKey("hotSpotID");
const ActionKey kRedKey("r");
const ActionKey kGreenKey("g");
const ActionKey kBlueKey("b");

// 65535 / 255, or 0x0101: 0xFF widens to the full 0xFFFF, where a shift by 8 would stop at 0xFF00.
constexpr uint16_t kWiden = 257;

uint16_t Widen(uint8_t value) { return static_cast<uint16_t>(value * kWiden); }
uint8_t HighByte(uint16_t value) { return static_cast<uint8_t>(value >> 8); }

// For a byte this equals Widen: 0x12 gives 0x1200 | 0x12 = 0x1212.
uint16_t ReplicatedByte(const TActionDescriptor& descriptor, ActionKey key) {
  const int32_t value = descriptor.GetInteger(key);
  return static_cast<uint16_t>(((value & 0xFF) << 8) | value);
}

// The difference is signed, so a falling channel works too: from 1000 to 200 at 0.5 it adds -400
// and gives 600.
uint16_t LerpChannel(uint16_t a, uint16_t b, double t) {
  const int32_t difference = int32_t{b} - int32_t{a};
  return static_cast<uint16_t>(a + SaturateCast<int32_t>(difference * t));
}

}  // namespace

// Slices and image maps are numbered separately, so the kind check keeps map 5 from being used as
// slice 5.
int32_t HotSpotID::GetSliceID() const {
  if (kind_ != kSlice) ThrowAssertionFailed("hot spot is not a slice");
  return id_;
}

ImageMapID HotSpotID::GetImageMapID() const {
  if (kind_ != kImageMap) ThrowAssertionFailed("hot spot is not an image map");
  return {id_};
}

std::strong_ordering HotSpotID::operator<=>(const HotSpotID& other) const {
  if (const auto order = kind_ <=> other.kind_; order != 0) return order;
  return id_ <=> other.id_;
}

TActionDescriptor HotSpotID::ToDescriptor() const {
  TActionDescriptor descriptor(kHotSpotClass);
  PutHotSpotType(descriptor, kHotSpotTypeKey, kind_);
  descriptor.PutInteger(kHotSpotIDKey, id_);
  return descriptor;
}

// Starts from none, so that nothing of the old value survives a descriptor without an ID. A type
// that the table lacks gives kNone but the ID is still taken, so such a hot spot differs from
// HotSpotID() and is recognised by its kind.
void HotSpotID::ReadDescriptor(const TActionDescriptor& descriptor) {
  *this = HotSpotID();
  if (!descriptor.HasKey(kHotSpotIDKey)) return;
  kind_ = HotSpotTypeFromKey(descriptor.GetEnumerated(kHotSpotTypeKey));
  id_ = descriptor.GetInteger(kHotSpotIDKey);
}

const EnumTable& GetHotSpotTypeTable() { return kHotSpotTypes; }

uint32_t HotSpotTypeFromKey(ActionKey valueKey) {
  return static_cast<uint32_t>(FindEnumCode(kHotSpotTypes, valueKey));
}

void PutHotSpotType(TActionDescriptor& descriptor, ActionKey key, uint32_t kind) {
  descriptor.PutValue(MakeEnumValueOrNull(kHotSpotTypes, static_cast<int32_t>(kind)),
                      NormalizeActionKey(key));
}

RGBColor16::RGBColor16(const TActionDescriptor& descriptor)
    : red(ReplicatedByte(descriptor, kRedKey)),
      green(ReplicatedByte(descriptor, kGreenKey)),
      blue(ReplicatedByte(descriptor, kBlueKey)) {}

// Blue comes first in memory and red third; the fourth byte is ignored.
RGBColor16 RGBColor16::FromRGB24(const uint8_t bytes[4]) {
  return {Widen(bytes[2]), Widen(bytes[1]), Widen(bytes[0])};
}

RGBColor16 RGBColor16::FromPacked(uint32_t value) {
  return {Widen(static_cast<uint8_t>(value >> 16)), Widen(static_cast<uint8_t>(value >> 8)),
          Widen(static_cast<uint8_t>(value))};
}

uint32_t RGBColor16::ToRGB24() const {
  return uint32_t{HighByte(red)} << 16 | uint32_t{HighByte(green)} << 8 | HighByte(blue);
}

NativeQuad RGBColor16::ToNativeQuad() const {
  return NativeQuad::FromRGB(HighByte(red), HighByte(green), HighByte(blue), 255);
}

TActionDescriptor RGBColor16::ToDescriptor() const {
  TActionDescriptor descriptor;
  descriptor.PutInteger(kRedKey, HighByte(red));
  descriptor.PutInteger(kGreenKey, HighByte(green));
  descriptor.PutInteger(kBlueKey, HighByte(blue));
  return descriptor;
}

// The tolerance is shared by the channels: with 10, one channel may differ by 30 if the other two
// match.
bool RGBColor16::EqualWithin(const RGBColor16& other, uint16_t tolerance) const {
  const int32_t distance = std::abs(int32_t{red} - other.red) +
                           std::abs(int32_t{green} - other.green) +
                           std::abs(int32_t{blue} - other.blue);
  return distance <= 3 * int32_t{tolerance};
}

// The weights add up to 1, so a grey keeps its level. Red alone at 65535 gives 19660.5, cut to
// 19660.
int32_t RGBColor16::Luminance() const {
  const double luminance = 0.11 * blue + 0.59 * green + 0.30 * red;
  return static_cast<int32_t>(luminance);
}

// The comparison is strict, so a tolerance of 0 refuses even equal channels. The third pair is
// needed because two steps of 5 can add up to 10 between red and blue.
bool RGBColor16::IsNearGray(int32_t tolerance) const {
  return std::abs(int32_t{red} - green) < tolerance &&
         std::abs(int32_t{green} - blue) < tolerance && std::abs(int32_t{red} - blue) < tolerance;
}

void RGBColor16::MakeGray(const RGBColor16& other) {
  const auto gray = static_cast<uint16_t>(other.Luminance());
  red = green = blue = gray;
}

RGBColor16 RGBColor16::Lerp(const RGBColor16& a, const RGBColor16& b, double t) {
  return {LerpChannel(a.red, b.red, t), LerpChannel(a.green, b.green, t),
          LerpChannel(a.blue, b.blue, t)};
}

}  // namespace gvf
