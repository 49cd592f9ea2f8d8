// The forms that the fields of effects take in descriptors, and a reader and a writer with one call
// between them, so that an effect lists its items once for both directions.

#pragma once

#include <cstdint>

#include "streams/descriptors/standard_enumerations.h"
#include "streams/descriptors/units.h"
#include "style/contours/contour_storage.h"
#include "style/effects/descriptor_values.h"
#include "style/effects/effect_settings.h"
#include "style/patterns/pattern_storage.h"

namespace gvf::descriptor_fields {

template <class Field>
struct Form {
  TActionValue (*write)(const Field&);
  Field (*read)(const TActionValue&);
};

inline constexpr Form<bool> kFlag{[](const bool& flag) { return TActionValue(flag); },
                                  [](const TActionValue& value) { return value.GetBoolean(); }};

inline constexpr Form<uint8_t> kBytePercent{
    [](const uint8_t& byte) { return MakePercentFromByte(byte); },
    [](const TActionValue& value) { return SaturateCast<uint8_t>(PercentToByte(value)); }};

inline constexpr Form<Fixed> kNumber{[](const Fixed& number) { return MakeFixedValue(number); },
                                     GetFixedValue};

inline constexpr Form<Fixed> kPercent{
    [](const Fixed& percent) { return MakePercentValue(percent, kFixedHundredPercent); },
    [](const TActionValue& value) { return RoundToFixed16(GetUnitDoubleValue(value)); }};

inline constexpr Form<Fixed> kLightAngle{
    [](const Fixed& angle) { return MakeFixedUnitValue(angle, kAngleUnit); }, GetUnitFixedValue};

// The stroke's takes an integer too.
inline constexpr Form<double> kFillAngle{[](const double& angle) { return MakeAngleValue(angle); },
                                         GetUnitDoubleValue};
inline constexpr Form<double> kStrokeAngle{
    kFillAngle.write, [](const TActionValue& value) { return value.GetDouble(); }};

inline constexpr Form<Contour> kContour{MakeContourDescriptor, ReadContourDescriptor};

inline constexpr Form<Teluvar::Gradient> kGradient{
    [](const Teluvar::Gradient& gradient) { return gradient.ToDescriptor(); },
    Teluvar::Gradient::FromDescriptor};

// An enumeration whose codes a pair of functions translates.
template <class Enum, auto kMake, auto kLookUp>
inline constexpr Form<Enum> kEnumOf{
    [](const Enum& code) { return kMake(static_cast<int32_t>(code)); },
    [](const TActionValue& value) { return static_cast<Enum>(kLookUp(value)); }};

template <class Enum, const EnumTable& kTable>
inline constexpr Form<Enum> kEnumIn{
    [](const Enum& code) { return MakeEnumValue(kTable, static_cast<int32_t>(code)); },
    [](const TActionValue& value) { return static_cast<Enum>(LookupEnumCode(kTable, value)); }};

inline constexpr Form<BlendMode> kBlendMode{
    [](const BlendMode& mode) { return MakeBlendModeEnum(mode); }, BlendModeFromEnum};

// Leaves a field as it is when its item is missing.
class Reader {
 public:
  explicit Reader(const TActionDescriptor& descriptor) : descriptor_(descriptor) {}

  // Whether the item is there.
  template <class Field>
  bool Item(ActionKey key, Field& field, const Form<Field>& form) const {
    const TActionValue value = descriptor_.GetValue(key);
    if (!value.IsEmpty()) field = form.read(value);
    return !value.IsEmpty();
  }

  bool Color(ActionKey key, SharedColor& color) const;
  void Pattern(Teluvar::GVPatternRef& pattern) const;
  void Phase(DoublePoint& phase) const;
  void Offset(DoublePoint& offset) const;

  // Items that are written only when they are in use are read whenever they are there.
  static constexpr bool Covers(bool /*inUse*/) { return true; }

 private:
  void Point(ActionKey key, DoublePoint& point, const Form<double>& coordinate) const;

  const TActionDescriptor& descriptor_;
};

class Writer {
 public:
  explicit Writer(TActionDescriptor& descriptor) : descriptor_(descriptor) {}

  template <class Field>
  void Item(ActionKey key, const Field& field, const Form<Field>& form) const {
    descriptor_.PutValue(form.write(field), key);
  }

  void Color(ActionKey key, const SharedColor& color) const;
  // Nothing for a pattern without identifier or pixels.
  void Pattern(const Teluvar::GVPatternRef& pattern) const;
  void Phase(DoublePoint phase) const;
  void Offset(DoublePoint offset) const;

  static constexpr bool Covers(bool inUse) { return inUse; }

 private:
  void Point(ActionKey key, DoublePoint point, const Form<double>& coordinate) const;

  TActionDescriptor& descriptor_;
};

}  // namespace gvf::descriptor_fields
