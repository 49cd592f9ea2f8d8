// ICC profiles of RGB displays, assembled byte by byte without the colour engine's help, in the
// forms in which pictures commonly carry them.

#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tests/support/byte_builder.h"

namespace gvf::fixture {

// A number as profiles store it, in units of 1/65536.
using Fixed16 = int32_t;
using FixedXYZ = std::array<Fixed16, 3>;

inline constexpr FixedXYZ kD50White = {63190, 65536, 54061};
inline constexpr FixedXYZ kD65White = {62289, 65536, 71374};

// sRGB's primaries adapted to D50, as the colour engine rounds them.
inline constexpr std::array<FixedXYZ, 3> kSRGBColorants = {
    {{28576, 14581, 912}, {25239, 46983, 6361}, {9375, 3972, 46787}}};

// The same as most profiles of sRGB that pictures carry state them, a few units from the engine's.
inline constexpr std::array<FixedXYZ, 3> kEmbeddedSRGBColorants = {
    {{28578, 14581, 912}, {25241, 46981, 6362}, {9376, 3972, 46799}}};

struct ParametricCurve {
  uint16_t function = 0;
  std::vector<Fixed16> parameters;
};
using SampledCurve = std::vector<uint16_t>;
using ToneCurve = std::variant<ParametricCurve, SampledCurve>;

inline Fixed16 ToFixed16(double value) { return static_cast<Fixed16>(std::lround(value * 65536)); }

inline double SRGBLight(double level) {
  return level <= 0.04045 ? level / 12.92 : std::pow((level + 0.055) / 1.055, 2.4);
}

// sRGB's curve as the function of type 3: a power with a straight foot.
inline ParametricCurve SRGBFunction() {
  return {3,
          {ToFixed16(2.4), ToFixed16(1 / 1.055), ToFixed16(0.055 / 1.055), ToFixed16(1 / 12.92),
           ToFixed16(0.04045)}};
}

// A curve sampled at `count` levels, evenly spaced, of the light that `light` gives each level.
inline SampledCurve SampleCurve(double (*light)(double level), int count) {
  SampledCurve samples;
  for (int i = 0; i < count; ++i) {
    samples.push_back(static_cast<uint16_t>(std::lround(65535 * light(i / (count - 1.0)))));
  }
  return samples;
}

inline SampledCurve SRGBSamples(int count = 1024) { return SampleCurve(SRGBLight, count); }

inline ParametricCurve PowerFunction(double gamma) { return {0, {ToFixed16(gamma)}}; }

inline std::vector<uint8_t> XYZTag(const FixedXYZ& xyz) {
  return ByteBuilder().Text("XYZ ").U32(0).U32(xyz[0]).U32(xyz[1]).U32(xyz[2]).Bytes();
}

struct DisplayProfile {
  std::vector<uint8_t> Build() const;

  bool version4 = false;
  std::string description = "Display";
  FixedXYZ white = kD50White;
  std::array<FixedXYZ, 3> colorants = kSRGBColorants;
  ToneCurve curve = SRGBFunction();  // Of each channel: the three tags share one block.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> moreTags = {};

 private:
  std::vector<uint8_t> DescriptionTag() const {
    ByteBuilder tag;
    if (version4) {
      constexpr uint32_t kRecordSize = 12;
      constexpr uint32_t kTextStart = 28;
      tag.Text("mluc").U32(0).U32(1).U32(kRecordSize).Text("enUS");
      tag.U32(2 * description.size()).U32(kTextStart);
      for (const char character : description) tag.U16(static_cast<uint8_t>(character));
      return tag.Bytes();
    }
    constexpr int kScriptCodeBytes = 67;
    tag.Text("desc").U32(0).U32(description.size() + 1).Text(description).U8(0);
    tag.U32(0).U32(0).U16(0).U8(0);
    for (int i = 0; i < kScriptCodeBytes; ++i) tag.U8(0);
    return tag.Bytes();
  }

  std::vector<uint8_t> CurveTag() const {
    ByteBuilder tag;
    if (const auto* samples = std::get_if<SampledCurve>(&curve)) {
      tag.Text("curv").U32(0).U32(samples->size());
      for (const uint16_t sample : *samples) tag.U16(sample);
    } else {
      const auto& function = std::get<ParametricCurve>(curve);
      tag.Text("para").U32(0).U16(function.function).U16(0);
      for (const Fixed16 parameter : function.parameters) tag.U32(parameter);
    }
    return tag.Bytes();
  }
};

inline std::vector<uint8_t> DisplayProfile::Build() const {
  constexpr uint32_t kHeaderSize = 128;
  constexpr uint32_t kEntrySize = 12;
  std::vector<std::pair<std::vector<std::string>, std::vector<uint8_t>>> blocks = {
      {{"desc"}, DescriptionTag()},     {{"wtpt"}, XYZTag(white)},
      {{"rXYZ"}, XYZTag(colorants[0])}, {{"gXYZ"}, XYZTag(colorants[1])},
      {{"bXYZ"}, XYZTag(colorants[2])}, {{"rTRC", "gTRC", "bTRC"}, CurveTag()}};
  for (const auto& [signature, bytes] : moreTags) blocks.push_back({{signature}, bytes});
  size_t tagCount = 0;
  for (const auto& block : blocks) tagCount += block.first.size();

  const uint32_t dataStart = kHeaderSize + 4 + kEntrySize * tagCount;
  ByteBuilder table;
  table.U32(tagCount);
  std::vector<uint8_t> data;
  for (const auto& [signatures, bytes] : blocks) {
    data.resize((data.size() + 3) / 4 * 4);
    for (const std::string& signature : signatures)
      table.Text(signature).U32(dataStart + data.size()).U32(bytes.size());
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  data.resize((data.size() + 3) / 4 * 4);

  ByteBuilder profile;
  profile.U32(dataStart + data.size()).U32(0).U32(version4 ? 0x04300000 : 0x02100000);
  profile.Text("mntr").Text("RGB ").Text("XYZ ");
  profile.U16(2024).U16(1).U16(1).U16(0).U16(0).U16(0);
  profile.Text("acsp").U32(0).U32(0).U32(0).U32(0).U64(0).U32(0);
  profile.U32(kD50White[0]).U32(kD50White[1]).U32(kD50White[2]);
  profile.U32(0).U64(0).U64(0);
  while (profile.Bytes().size() < kHeaderSize) profile.U8(0);
  return profile.Append(table.Bytes()).Append(data).Bytes();
}

// sRGB as most cameras and editors embed it: the colorants that most such profiles state, sRGB's
// curve as a table of 1024 levels, and D65 as the display's white.
inline DisplayProfile EmbeddedSRGB() {
  return {.description = "sRGB IEC61966-2.1",
          .white = kD65White,
          .colorants = kEmbeddedSRGBColorants,
          .curve = SRGBSamples()};
}

}  // namespace gvf::fixture
