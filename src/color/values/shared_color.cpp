/*
 * Holds a colour in a reference-counted block that copies share, and derives pixel bytes in
 * several models from it. Changes detach the block through MakeUnique first, so other copies keep
 * their colour. The byte getters ask InSpace for a record in their model, and it fills a one-entry
 * cache in the block, so a conversion made for one copy also serves those sharing it.
 */
#include "color/values/shared_color.h"

#include <algorithm>

#include "color/values/color_conversion.h"
#include "foundation/errors/exceptions.h"
#include "foundation/math/saturate.h"
#include "pixels/routines/sample_math.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf {
namespace {

using enum ColorRecordSpace;

ColorRecord RecordOfRGB8(uint8_t red, uint8_t green, uint8_t blue) {
  return {kRGB, red * 257, green * 257, blue * 257};
}

}  // namespace

// The cache starts as the colour itself. InSpace tests the colour's own space first, so this entry
// is never taken for a conversion.
SharedColor::SharedColor(const ColorRecord& record)
    : rep_(Quellmark::MakeRef<Rep>(Rep{record, record, std::nullopt})) {}

SharedColor::SharedColor(uint8_t red, uint8_t green, uint8_t blue)
    : SharedColor(RecordOfRGB8(red, green, blue)) {}

const SharedColor::Rep& SharedColor::GetRep() const {
  RequireNonNull(rep_);
  return *rep_;
}

SharedColor::Rep& SharedColor::MakeUnique() {
  RequireNonNull(rep_);
  return rep_.MakeUnique();
}

ColorRecord SharedColor::InSpace(ColorRecordSpace space) const {
  const Rep& rep = GetRep();
  if (rep.color.space == space) return rep.color;
  // Asking for another space overwrites the single entry, so the result is handed out by value.
  if (rep.converted.space != space) rep.converted = ConvertColorRecord(rep.color, space);
  return rep.converted;
}

void SharedColor::SetColor(const ColorRecord& record) {
  // The whole block is replaced, because a conversion left over from the former colour would still
  // match its space in InSpace.
  if (record != GetRecord()) MakeUnique() = {record, record, std::nullopt};
}

void SharedColor::SetRGB8(uint8_t red, uint8_t green, uint8_t blue) {
  SetColor(RecordOfRGB8(red, green, blue));
}

void SharedColor::ConvertTo(ColorRecordSpace space) { SetColor(InSpace(space)); }

SharedColor SharedColor::GetConvertedCopy(ColorRecordSpace space) const {
  return GetSpace() == space ? *this : SharedColor(InSpace(space));
}

bool SharedColor::CanConvertTo(ColorRecordSpace space) const {
  return IsBuiltInConversion(GetSpace(), space);
}

uint16_t SharedColor::GetComponent16(int index) const {
  Require(index >= 0 && index < 4);
  return EngineComponent(GetRecord(), index);
}

std::array<uint8_t, 3> SharedColor::GetRGB8() const {
  const ColorRecord rgb = InSpace(kRGB);
  // Colours given as bytes come back exactly: 200 is held as 200 * 257 = 51400, and 51400 >> 8 is
  // 200.
  const auto highByte = [&](int index) -> uint8_t { return rgb.components[index] >> 8; };
  return {highByte(0), highByte(1), highByte(2)};
}

std::array<uint8_t, 4> SharedColor::GetCMYK8() const {
  const ColorRecord inks = InSpace(kCMYK);
  std::array<uint8_t, 4> bytes;
  for (int i = 0; i < 4; ++i) bytes[i] = EngineComponentToByte(EngineComponent(inks, i));
  return bytes;
}

std::array<uint8_t, 3> SharedColor::GetLab8() const {
  const ColorRecord lab = InSpace(kLab);
  // Division truncates toward zero: an a of -199 gives -1 + 128 = 127, while 12800 gives 256,
  // which saturates to 255.
  return {SaturateCast<uint8_t>(lab.Signed(0) * 255 / kFullPercent),
          SaturateCast<uint8_t>(lab.Signed(1) / 100 + 128),
          SaturateCast<uint8_t>(lab.Signed(2) / 100 + 128)};
}

uint8_t SharedColor::GetGray8() const {
  if (GetSpace() == kGray) return EngineComponentToByte(GetComponent16(0));
  const auto [red, green, blue] = GetRGB8();
  return GrayOfRGB(red, green, blue);
}

NativeQuad SharedColor::GetNativeQuad() const {
  const auto [red, green, blue] = GetRGB8();
  return NativeQuad::FromRGB(red, green, blue);
}

void SharedColor::SetBookName(const UnicodeString& book, const UnicodeString& color) {
  const ColorBookName name{book, color};
  // An unnamed colour reports two empty names, so setting two empty names on it changes nothing.
  if (name != GetBookName()) MakeUnique().bookName = name;
}

bool SharedColor::operator==(const SharedColor& other) const {
  // Two null colours are equal here; a null and a real one fail the next test. The remembered
  // conversion takes no part.
  if (rep_ == other.rep_) return true;
  return rep_ && other.rep_ && rep_->color == other.rep_->color &&
         rep_->bookName == other.rep_->bookName;
}

bool SharedColor::EqualsInSpace(const SharedColor& other, const Teluvar::ColorSpace& space) const {
  const Teluvar::PixelImageTile pixel(*this, &space);
  const Teluvar::PixelImageTile otherPixel(other, &space);
  return std::ranges::equal(pixel.GetColorBytes(), otherPixel.GetColorBytes());
}

ColorWithAlpha ColorWithAlphaFromQuad(NativeQuad quad, uint8_t opacity) {
  return {SharedColor(quad.red, quad.green, quad.blue), Mul255(quad.alpha, opacity)};
}

}  // namespace gvf
