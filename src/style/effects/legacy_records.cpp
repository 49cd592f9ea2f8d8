// The record bodies of the legacy effects block. From version 2 on, a body ends with its colours
// over again, as they were in the document's space.

#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "style/blend_keys.h"
#include "style/effects/effect_settings.h"

namespace gvf {
namespace {

// Later versions only add fields, so the readers test with >=.
constexpr int32_t kVersionWithGlowSource = 1;
constexpr int32_t kVersionWithNativeColors = 2;

// The form is written within narrower ranges than it is read.
constexpr SettingRange kWrittenBlurRange{0, 50};
constexpr SettingRange kWrittenHeightRange{1, 20};
constexpr SettingRange kReadHeightRange{1, 250};
constexpr SettingRange kIntensityRange{0, 600};

// The form has no ranges: its contours span all of their input.
constexpr uint8_t kFullInputRange = 255;
constexpr int32_t kPatternAlignedWithLayer = 2;

// Refuses a value outside the range instead of pinning it. The writers pin instead, as a setting
// in memory may exceed what they are allowed to store.
Fixed ReadWithin(SReadStream& stream, SettingRange range) {
  const Fixed value = stream.ReadInt32();
  Require(range.Contains(value));
  return value;
}

void ReadBlurAndIntensity(SReadStream& stream, Fixed& blur, Contour& contour) {
  blur = ReadWithin(stream, kEffectBlurRange);
  const Fixed intensity = ReadWithin(stream, kIntensityRange);
  // Intensity 0 leaves the contour that the effect already had. WriteBlurAndIntensity stores 0, so
  // a record written here never replaces it.
  if (intensity > 0) contour.SetFromIntensity(intensity);
}

void WriteBlurAndIntensity(SWriteStream& stream, Fixed blur) {
  stream.WriteInt32(kWrittenBlurRange.Pin(blur));
  stream.WriteInt32(0);
}

// `source` is null for the outer glow, which has none.
void ReadGlow(SReadStream& stream, GlowFX& glow, bool* source) {
  const int32_t version = stream.ReadInt32();
  ReadBlurAndIntensity(stream, glow.blur, glow.transferSpec);
  SharedColor color;
  color.ReadBinary(stream);
  glow.blendMode = ReadBlendModeKey(stream);
  glow.SetEnabled(stream.ReadBool());
  glow.opacity = stream.ReadByte();
  // Outer glows have no source byte in any version, so taking one would shift all that follows. A
  // version 0 inner glow keeps the source it had.
  if (source && version >= kVersionWithGlowSource) *source = stream.ReadBool();
  // The native form of the colour comes last, but must be read before the gradient is built, which
  // copies the colour into its stops.
  if (version >= kVersionWithNativeColors) color.ReadNativeBinary(stream);
  glow.gradient = Teluvar::Gradient(color);
  glow.inputRange = kFullInputRange;
}

// Writes the layout that ReadGlow expects from version 2 on, without the version number that it
// reads first. The order must stay in step with ReadGlow, as the fields have no tags.
void WriteGlow(SWriteStream& stream, const Teluvar::ColorSpace& space, const GlowFX& glow,
               const bool* source) {
  // Only one colour fits the record: the first stop's, or black for a noise gradient.
  const SharedColor color = glow.gradient.GetDisplayColor();
  WriteBlurAndIntensity(stream, glow.blur);
  color.WriteBinary(stream);
  WriteBlendModeKey(glow.blendMode, stream);
  stream.WriteBool(glow.IsOn());
  stream.WriteByte(glow.opacity);
  if (source) stream.WriteBool(*source);
  color.WriteBinaryInSpace(stream, space);
}

// The record keeps a segment's midpoint with its first stop; gradients keep it with the second.
void ShiftMidpoints(Teluvar::Gradient& gradient) {
  const auto stored = gradient.GetColorStops();
  std::vector<Teluvar::ColorStop> stops(stored.begin(), stored.end());
  double carried = 0.5;
  // Each swap gives this stop the previous one's midpoint and carries its own on. Midpoints 0.3,
  // 0.6, 0.5 become 0.5, 0.3, 0.6; the last one has no segment after it and is dropped.
  for (Teluvar::ColorStop& stop : stops) std::swap(stop.midpoint, carried);
  gradient.SetColorStops(std::move(stops));
}

}  // namespace

void ShadowFX::ReadLegacy(SReadStream& stream) {
  const int32_t version = stream.ReadInt32();
  ReadBlurAndIntensity(stream, blur, transferSpec);
  localLightingAngle = ReadWithin(stream, kEffectAngleRange);
  distance = ReadWithin(stream, kEffectDistanceRange);
  color.ReadBinary(stream);
  blendMode = ReadBlendModeKey(stream);
  SetEnabled(stream.ReadBool());
  useGlobalAngle = stream.ReadBool();
  opacity = stream.ReadByte();
  if (version >= kVersionWithNativeColors) color.ReadNativeBinary(stream);
}

void ShadowFX::WriteLegacy(SWriteStream& stream, const Teluvar::ColorSpace& space) const {
  WriteBlurAndIntensity(stream, blur);
  stream.WriteInt32(kEffectAngleRange.Pin(localLightingAngle));
  stream.WriteInt32(kEffectDistanceRange.Pin(distance));
  color.WriteBinary(stream);
  WriteBlendModeKey(blendMode, stream);
  stream.WriteBool(IsOn());
  stream.WriteBool(useGlobalAngle);
  stream.WriteByte(opacity);
  color.WriteBinaryInSpace(stream, space);
}

void OuterGlowFX::ReadLegacy(SReadStream& stream) { ReadGlow(stream, *this, nullptr); }

void OuterGlowFX::WriteLegacy(SWriteStream& stream, const Teluvar::ColorSpace& space) const {
  WriteGlow(stream, space, *this, nullptr);
}

void InnerGlowFX::ReadLegacy(SReadStream& stream) { ReadGlow(stream, *this, &innerGlowSource); }

void InnerGlowFX::WriteLegacy(SWriteStream& stream, const Teluvar::ColorSpace& space) const {
  WriteGlow(stream, space, *this, &innerGlowSource);
}

// The record has the bevel's height in pixels, and its size on one side of the edge.
void BevelFX::ReadLegacy(SReadStream& stream) {
  const int32_t version = stream.ReadInt32();
  localLightingAngle = ReadWithin(stream, kEffectAngleRange);
  const Fixed height = ReadWithin(stream, kReadHeightRange);
  const Fixed size = ReadWithin(stream, kEffectBlurRange);
  blendMode = ReadBlendModeKey(stream);
  shadowMode = ReadBlendModeKey(stream);
  highlightColor.ReadBinary(stream);
  shadowColor.ReadBinary(stream);
  bevelStyle = static_cast<BevelStyle>(stream.ReadByte());
  // Checked because a byte can hold a number that is no style. Stroke emboss is let through by
  // name, as HasShapeStyle is false for it.
  Require(HasShapeStyle() || bevelStyle == BevelStyle::kStrokeEmboss);
  opacity = stream.ReadByte();
  shadowOpacity = stream.ReadByte();
  SetEnabled(stream.ReadBool());
  useGlobalAngle = stream.ReadBool();
  bevelDirection = stream.ReadBool();
  if (version >= kVersionWithNativeColors) {
    highlightColor.ReadNativeBinary(stream);
    shadowColor.ReadNativeBinary(stream);
  }

  // Height 5 over size 10 is 0.5 in fixed point, and times 100 is 50 percent. The product is taken
  // in 64 bits and saturated, as a tiny size gives a huge ratio. Size 0 would divide by zero, so
  // the old ratio stays.
  if (size != 0) strengthRatio = SaturateCast<Fixed>(int64_t{FixedDivide(height, size)} * 100);
  blur = StraddlesEdge() ? 2 * size : size;
  inputRange = kFullInputRange;
}

void BevelFX::WriteLegacy(SWriteStream& stream, const Teluvar::ColorSpace& space) const {
  // Undoes the doubling done on reading: a blur of 20 gives size 10.
  const Fixed size = StraddlesEdge() ? blur >> 1 : blur;
  // The reading in reverse: size 10 at 50 percent gives height 5. Size 0 gives height 0, which the
  // pinning below raises to 1, the least that the reader accepts.
  const auto height = SaturateCast<Fixed>(int64_t{size} * strengthRatio / kFixedHundredPercent);

  stream.WriteInt32(kEffectAngleRange.Pin(localLightingAngle));
  stream.WriteInt32(kWrittenHeightRange.Pin(height));
  stream.WriteInt32(kWrittenBlurRange.Pin(size));
  WriteBlendModeKey(blendMode, stream);
  WriteBlendModeKey(shadowMode, stream);
  highlightColor.WriteBinary(stream);
  shadowColor.WriteBinary(stream);
  // The form has no stroke for a stroke emboss to lie on.
  stream.WriteByte(static_cast<uint8_t>(HasShapeStyle() ? bevelStyle : BevelStyle::kOuterBevel));
  stream.WriteByte(opacity);
  stream.WriteByte(shadowOpacity);
  // A stroke emboss, written above as an outer bevel, goes out switched off, so that no bevel
  // shows where none belongs.
  stream.WriteBool(IsOn() && HasShapeStyle());
  stream.WriteBool(useGlobalAngle);
  stream.WriteBool(bevelDirection);
  highlightColor.WriteBinaryInSpace(stream, space);
  shadowColor.WriteBinaryInSpace(stream, space);
}

void ColorFillFX::ReadLegacy(SReadStream& stream) {
  stream.ReadInt32();  // Every version has the native colour.
  blendMode = ReadBlendModeKey(stream);
  color.ReadBinary(stream);
  opacity = stream.ReadByte();
  SetEnabled(stream.ReadBool());
  color.ReadNativeBinary(stream);
}

void ColorFillFX::WriteLegacy(SWriteStream& stream, const Teluvar::ColorSpace& space) const {
  WriteBlendModeKey(blendMode, stream);
  color.WriteBinary(stream);
  stream.WriteByte(opacity);
  stream.WriteBool(IsOn());
  color.WriteBinaryInSpace(stream, space);
}

void GradientFillFX::ReadLegacy(SReadStream& stream) {
  stream.ReadInt32();  // The version.
  SetEnabled(stream.ReadBool());
  gradient.ReadSimple(stream);
  // Must follow ReadSimple exactly once, since a second pass would move the midpoints on by
  // another stop.
  ShiftMidpoints(gradient);
  blendMode = ReadBlendModeKey(stream);
  opacity = stream.ReadByte();
  gradientType = static_cast<Teluvar::GradientStyle>(stream.ReadInt32());
  angle = stream.ReadDouble();
  dither = stream.ReadBool();
  reverse = stream.ReadBool();
}

void PatternFillFX::ReadLegacy(SReadStream& stream) {
  stream.ReadInt32();  // The version.
  SetEnabled(stream.ReadBool());
  // A new pattern, so the tiles are not put into an object that others may still hold.
  pattern = Quellmark::MakeRef<Teluvar::GVPattern>();
  pattern->SetTiles(Teluvar::PatternTiles::ReadQuadTiles(stream));
  blendMode = ReadBlendModeKey(stream);
  opacity = stream.ReadByte();
  // Any number but 2 counts as not aligned.
  align = stream.ReadInt32() == kPatternAlignedWithLayer;
  phase.h = stream.ReadInt32();
  phase.v = stream.ReadInt32();
}

}  // namespace gvf
