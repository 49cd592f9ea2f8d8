/*
 * Tests the older effects block byte by byte. Record and Numbers build the pieces, OlderBlock
 * joins them into a valid block of 288 bytes, and Patched overwrites chosen bytes at the offsets
 * listed below it, so a bad block differs from a good one in a known place. Other tests write a
 * record and read it back, which shows what the format limits or loses. The last one uses the
 * reader for animation frames, which also takes fills.
 */
#include "style/effects/legacy_effects.h"

#include <gtest/gtest.h>

#include <bit>
#include <string_view>
#include <vector>

#include "tests/support/byte_streams.h"
#include "tests/support/color_spaces.h"
#include "tests/support/effect_settings.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;
using enum EffectIndex;

class LegacyEffects : public ColorSpacesTest {
 protected:
  static Bytes Written(const CLayerFX& effects, const Teluvar::ColorSpace* space = rgb) {
    return WrittenBytes([&](SWriteStream& stream) { effects.WriteLegacy(stream, *space); });
  }
  static CLayerFX Read(const Bytes& bytes) {
    // The temporary ByteSource lives until the end of the full expression, so the stream stays
    // usable for the whole read.
    return ReadLegacyEffectsBlock(ByteSource(bytes).Stream());
  }
};

Bytes Record(std::string_view signatureAndKey, const ByteBuilder& body) {
  // The first argument is the signature and the key in one string of eight characters. The size is
  // taken from the body, so a wrong size has to be patched in or built by hand.
  return ByteBuilder().Text(signatureAndKey).U32(body.Bytes().size()).Append(body.Bytes()).Bytes();
}

Bytes Numbers(std::initializer_list<int32_t> wholeNumbers) {
  ByteBuilder bytes;
  for (const int32_t number : wholeNumbers) bytes.U32(LongToFixed(number));
  return bytes.Bytes();
}

// The older layout, and after its six records any others.
Bytes OlderBlock(const std::vector<Bytes>& others = {}) {
  // A colour is five 16-bit values, the space and four components; U32(0) stands for two
  // components at once.
  const Bytes red = ByteBuilder().U16(0).U16(65535).U16(0).U32(0).Bytes();
  const Bytes blue = ByteBuilder().U16(0).U32(0).U16(65535).U16(0).Bytes();
  // The numbers are blur, intensity, angle and distance. The three closing bytes are the on flag,
  // the use of the global angle, and the opacity. The body has 41 bytes, 10 fewer than a written
  // one.
  const auto shadow = [&](bool on) {
    return ByteBuilder()
        .U32(0)
        .Append(Numbers({7, 50, -30, 9}))
        .Append(red)
        .Text("8BIMdark")
        .U8(on)
        .U8(0)
        .U8(100);
  };
  const auto glow = [&](int version) {
    return ByteBuilder()
        .U32(version)
        .Append(Numbers({200, 0}))
        .Append(blue)
        .Text("8BIMover")
        .U8(1)
        .U8(60);
  };
  // Angle, height and size come first, and the style only at byte 52. Height 6 over size 4 gives a
  // depth of 150 percent. The size is doubled to a blur of 8 because style 4, the pillow emboss,
  // lies on both sides of the edge.
  const auto bevel = ByteBuilder()
                         .U32(0)
                         .Append(Numbers({45, 6, 4}))
                         .Text("8BIMover8BIMdark")
                         .Append(red)
                         .Append(blue)
                         .U8(4)
                         .U8(10)
                         .U8(20)
                         .U8(1)
                         .U8(0)
                         .U8(1);

  ByteBuilder block;
  block.U16(0)
      .U16(6 + others.size())
      .Append(Record("8BIMcmnS", ByteBuilder().U32(0).U8(0).U16(0)))
      .Append(Record("8BIMdsdw", shadow(true)))
      .Append(Record("8BIMisdw", shadow(false)))
      .Append(Record("8BIMoglw", glow(0)))
      .Append(Record("8BIMiglw", glow(1).U8(0)))
      .Append(Record("8BIMbevl", bevel));
  for (const Bytes& other : others) block.Append(other);
  return block.Bytes();
}

// Where things lie in that block.
constexpr size_t kCommonSizeAt = 12;
// Block header 4, common state record 19 and record header 12 make 35. The bevel comes last with a
// body of 58 bytes, so it starts at 288 - 58 = 230. A change to OlderBlock moves these offsets.
constexpr size_t kShadowBodyAt = 35;
constexpr size_t kBevelBodyAt = 230;

// Overwrites in place and keeps the length, so the patch must fit between the offset and the end.
Bytes Patched(Bytes bytes, size_t offset, const Bytes& patch) {
  std::ranges::copy(patch, bytes.begin() + offset);
  return bytes;
}

TEST_F(LegacyEffects, ReadsTheOlderLayout) {
  ASSERT_EQ(OlderBlock().size(), 288u);
  CLayerFX expected;
  LayerFXRep& rep = expected.MakeUnique();
  for (ShadowFX* shadow : std::initializer_list<ShadowFX*>{&rep.dropShadow, &rep.innerShadow}) {
    shadow->blur = LongToFixed(7);
    shadow->transferSpec.SetFromIntensity(LongToFixed(50));
    shadow->localLightingAngle = LongToFixed(-30);
    shadow->distance = LongToFixed(9);
    shadow->color = SharedColor(255, 0, 0);
    shadow->blendMode = BlendMode::kDarken;
    shadow->useGlobalAngle = false;
    shadow->opacity = 100;
  }
  for (GlowFX* glow : std::initializer_list<GlowFX*>{&rep.outerGlow, &rep.innerGlow}) {
    glow->blur = LongToFixed(200);
    glow->gradient = Teluvar::Gradient(SharedColor(0, 0, 255));
    glow->blendMode = BlendMode::kOverlay;
    glow->opacity = 60;
    // The older layout stores no range, so the reader has to supply 255.
    glow->inputRange = 255;
  }
  expected.SetInnerGlowSource(false);
  expected.SetBevelLocalLightingAngle(45);
  expected.SetBevelStrengthRatio(150);
  expected.SetBevelBlur(8);
  expected.SetBevelHighlightMode(BlendMode::kOverlay);
  expected.SetBevelShadowMode(BlendMode::kDarken);
  expected.SetBevelHighlightColor(SharedColor(255, 0, 0));
  expected.SetBevelShadowColor(SharedColor(0, 0, 255));
  expected.SetBevelStyle(BevelStyle::kPillowEmboss);
  expected.SetBevelHighlightOpacity(10);
  expected.SetBevelShadowOpacity(20);
  expected.SetBevelUseGlobalAngle(false);
  expected.SetBevelDirection(true);
  expected.SetBevelInputRange(255);
  // The inner shadow is missing from this list: its record carries the flag 0, so its settings are
  // read but the effect stays absent.
  for (const auto on : {kDropShadow, kOuterGlow, kInnerGlow, kBevel})
    expected.SetEffectEnabled(on, true);

  EXPECT_TRUE(Read(OlderBlock()) == expected);

  const auto junk = ByteBuilder().Text("junk!");
  // One record has a fill's key, which the plain reader passes over, and the other a known key
  // under a foreign signature. Neither may count toward the total or have its body read, as five
  // bytes of junk would fit no effect.
  const Bytes withUnknown = OlderBlock({Record("8BIMpfil", junk), Record("elsedsdw", junk)});
  EXPECT_TRUE(Read(withUnknown) == expected);

  // What is written says the same, but for the limit on sizes and the lost intensity.
  expected.SetEffectEnabled(kColorFill, true);
  expected.SetColorFillColor(SharedColor(1, 2, 3));
  expected.SetColorFillOpacity(77);
  expected.SetColorFillBlendMode(BlendMode::kHue);
  // Written for a CMYK space, yet the colours must come back as the RGB ones that were set.
  const CLayerFX reread = Read(Written(expected, cmyk));
  expected.SetOuterGlowBlur(50);
  expected.SetInnerGlowBlur(50);
  expected.SetDropShadowTransferSpec(Contour(Contour::kLinearPreset));
  expected.SetInnerShadowTransferSpec(Contour(Contour::kLinearPreset));
  EXPECT_TRUE(reread == expected);
}

TEST_F(LegacyEffects, AlwaysWrites396Bytes) {
  CLayerFX full = FullyChangedEffects(FlatPattern(9));
  Teluvar::Gradient noise;
  noise.SetForm(Teluvar::GradientForm::kColorNoise);
  full.SetOuterGlowGradient(noise);
  for (const auto* space : {rgb, cmyk, lab, gray}) EXPECT_EQ(Written(full, space).size(), 396u);
  // A noise gradient has no colour stop to store, and black is what comes back.
  EXPECT_EQ(Read(Written(full)).GetOuterGlowColor(), SharedColor(0, 0, 0));

  EXPECT_EQ(Written(CLayerFX()).size(), 396u);
  EXPECT_TRUE(Read(Written(CLayerFX())) == CLayerFX::Empty());
}

TEST_F(LegacyEffects, StoresABevelAsHeightAndSize) {
  // In the written layout: 4 for the block header, 19 for the common state, 63 for each shadow, 54
  // and 55 for the glows and 12 for the bevel's record header lead to its body at 270; the version
  // and the angle take 8 more.
  constexpr size_t kHeightAt = 278;
  const struct {
    BevelStyle style;
    double blur, depth;
    int32_t height, size;
    // An emboss stores half its blur as the size, so 10 becomes 5. In the third row the size is
    // limited to 50 and the height, 50 * 1000% = 500, to 20. Reading gives 20 / 50 = 0.4, cut to
    // 26214 / 65536, hence a depth just under 40. In the last row a size of 0 has no ratio, and a
    // depth of 100 comes back.
    double blurRead, depthRead;
  } kCases[] = {{BevelStyle::kEmboss, 10, 100, 5, 5, 10, 100},
                {BevelStyle::kOuterBevel, 10, 50, 5, 10, 10, 50},
                {BevelStyle::kInnerBevel, 80, 1000, 20, 50, 50, 26214 * 100 / 65536.0},
                {BevelStyle::kInnerBevel, 0, 100, 1, 0, 0, 100}};
  for (const auto& test : kCases) {
    CLayerFX effects = WithEffectOn(kBevel);
    effects.SetBevelStyle(test.style);
    effects.SetBevelBlur(test.blur);
    effects.SetBevelStrengthRatio(test.depth);
    const Bytes bytes = Written(effects);
    EXPECT_EQ(Bytes(&bytes[kHeightAt], &bytes[kHeightAt + 8]), Numbers({test.height, test.size}));
    EXPECT_EQ(Read(bytes).GetBevelBlur(), test.blurRead);
    EXPECT_EQ(Read(bytes).GetBevelStrengthRatio(), test.depthRead);
  }

  // The size becomes 1/65536, the smallest step. Height 6 divided by it does not fit a Fixed, so
  // the ratio must stop at the largest value instead of wrapping.
  const Bytes tinySize = Patched(OlderBlock(), kBevelBodyAt + 12, {0, 0, 0, 1});
  EXPECT_EQ(Read(tinySize).GetRep().bevel.strengthRatio, INT32_MAX);

  CLayerFX onStroke = WithEffectOn(kAll);
  onStroke.SetBevelStyle(BevelStyle::kStrokeEmboss);
  // The format has no form for a bevel on the stroke, so the effect comes back absent and with the
  // outer bevel style.
  EXPECT_FALSE(Read(Written(onStroke)).IsEffectPresent(kBevel));
  EXPECT_EQ(Read(Written(onStroke)).GetBevelStyle(), BevelStyle::kOuterBevel);
}

TEST_F(LegacyEffects, RefusesBadBlocks) {
  // The low byte of the bevel's size goes from 58 to 59, and one byte is appended so that the
  // record can still be read in full. That leaves the total, 289, as the sole reason to refuse.
  // The other blocks have a count of -1, a size of -12 and a size far beyond the data.
  Bytes total289 = Patched(OlderBlock(), kBevelBodyAt - 1, {59});
  total289.push_back(0);
  for (const Bytes& bytes : {total289, Patched(OlderBlock(), 2, {0xFF, 0xFF}),
                             Patched(OlderBlock(), kCommonSizeAt, {0xFF, 0xFF, 0xFF, 0xF4}),
                             Patched(OlderBlock(), kCommonSizeAt, {0x7F, 0xFF, 0xFF, 0xFF})}) {
    try {
      Read(bytes);
      ADD_FAILURE();
    } catch (const Quellmark::OperationFailedException& error) {
      EXPECT_EQ(error.GetKey().Format(), UnicodeString("The file format is incorrect."));
    }
  }

  // These blocks are sound in structure, so the exception is the assertion one, not that of a bad
  // format. Most values lie one step outside a limit: 251 for a blur up to 250, -181 for an angle
  // down to -180, 6 for a style up to 5.
  const std::pair<size_t, Bytes> kOutOfRange[] = {
      {kShadowBodyAt + 4, Numbers({251})},   {kShadowBodyAt + 8, Numbers({601})},
      {kShadowBodyAt + 12, Numbers({-181})}, {kShadowBodyAt + 16, Numbers({-1})},
      {kBevelBodyAt + 8, Numbers({0})},      {kBevelBodyAt + 52, {6}}};
  for (const auto& [offset, patch] : kOutOfRange) {
    EXPECT_THROW(Read(Patched(OlderBlock(), offset, patch)), Quellmark::AssertionFailedException)
        << offset;
  }
}

TEST_F(LegacyEffects, FramesHaveFillsAndAPhase) {
  const auto bits = [](double value) { return std::bit_cast<uint64_t>(value); };
  ByteBuilder gradient;
  gradient.U32(0).U8(1).U32(2).U32(2);
  // The first midpoint, 0.25, must turn up on the second stop: the file keeps a midpoint with the
  // stop before the gap, the gradient with the stop after it. The 0.75 stored with the last stop
  // has no gap to describe and is dropped, and the first stop gets 0.5.
  gradient.U64(bits(0)).U64(bits(0.25)).U16(0).U64(0).U32(0);
  gradient.U64(bits(1)).U64(bits(0.75)).U16(0).U64(0).U32(1);
  gradient.U32(0).Text("8BIMdark").U8(33).U32(2).U64(bits(12.5)).U8(0).U8(1);

  for (const bool aligned : {true, false}) {
    ByteBuilder pattern;
    pattern.U32(0)
        .U8(1)
        .U32(1)
        .U64(0)
        .U64(0)
        .Text("8BIMover")
        .U8(44)
        .U32(aligned ? 2 : 1)
        .U32(3)
        .U32(-4);
    ByteSource source(OlderBlock({Record("8BIMgrad", gradient), Record("8BIMpfil", pattern)}));
    // A start value other than zero shows that the reader clears the phase when the pattern is not
    // aligned. The stored numbers 3 and -4 come out in the opposite order, as (-4, 3).
    DoublePoint phase(9, 9);
    const LayerFXRep rep = ReadLegacyEffectsBlockWithPhase(source.stream, phase).GetRep();

    EXPECT_EQ(phase, aligned ? DoublePoint(-4, 3) : DoublePoint());
    EXPECT_EQ(rep.patternFill.phase, aligned ? DoublePoint() : DoublePoint(-4, 3));
    EXPECT_EQ(rep.patternFill.opacity, 44);

    const GradientFillFX& fill = rep.gradientFill;
    EXPECT_EQ(std::tuple(fill.IsOn(), fill.opacity, fill.angle, fill.dither, fill.reverse),
              std::tuple(true, 33, 12.5, false, true));
    EXPECT_EQ(fill.gradientType, Teluvar::GradientStyle::kRadial);
    EXPECT_EQ(fill.gradient.GetColorStop(0).midpoint, 0.5);
    EXPECT_EQ(fill.gradient.GetColorStop(1), (Teluvar::ColorStop{1, 0.25, {255, 255, 255}}));
  }
  // Reading the gradient must not have altered the shared default.
  EXPECT_EQ(DefaultFillGradient().GetColorStop(1).midpoint, 0.5);

  // The size 13 covers just the fields before the first stop, so reading the gradient runs past
  // the stored end. A fill does not count toward the total, which stays 288, so the check of the
  // position is what must refuse the block.
  const Bytes overrun = ByteBuilder().Text("8BIMgrad").U32(13).Append(gradient.Bytes()).Bytes();
  DoublePoint phase;
  EXPECT_THROW(ReadLegacyEffectsBlockWithPhase(ByteSource(OlderBlock({overrun})).Stream(), phase),
               Quellmark::OperationFailedException);
}

}  // namespace
}  // namespace gvf
