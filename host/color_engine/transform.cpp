#include "host/color_engine/transform.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "host/color_engine/built_in_profiles.h"
#include "host/color_engine/matrix_shaper.h"

namespace gvf::host {
namespace {

struct PixelFormat {
  uint32_t code;
  cmsColorSpaceSignature space;
  cmsUInt32Number layout;
};

constexpr cmsUInt32Number kLeadingPad = EXTRA_SH(1) | SWAPFIRST_SH(1);

constexpr PixelFormat kPixelFormats[] = {
    {EngineCode("gray"), cmsSigGrayData, TYPE_GRAY_8},
    {EngineCode("prgb"), cmsSigRgbData, TYPE_RGB_8 | kLeadingPad},
    {EngineCode("plab"), cmsSigLabData, TYPE_Lab_8 | kLeadingPad},
    {EngineCode("cmyk"), cmsSigCmykData, TYPE_CMYK_8_REV},
    {EngineCode("PXYZ"), cmsSigXYZData, TYPE_XYZ_16 | kLeadingPad},
};

cmsUInt32Number LayoutOf(uint32_t formatCode, cmsHPROFILE profile) {
  for (const PixelFormat& format : kPixelFormats) {
    if (format.code == formatCode && format.space == cmsGetColorSpace(profile))
      return format.layout;
  }
  throw EngineFailure{EngineStatus::kBadParameter};
}

bool IsBuiltInXYZ(Profile& profile) {
  return profile.IsBuiltIn() && cmsGetColorSpace(profile.GetParsed()) == cmsSigXYZData;
}

bool IsMatrixShaperRGB(Profile& profile) {
  cmsHPROFILE parsed = profile.GetParsed();
  // Tables take precedence over the matrix.
  for (const cmsTagSignature table :
       {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag, cmsSigBToA1Tag,
        cmsSigBToA2Tag, cmsSigDToB1Tag, cmsSigBToD1Tag}) {
    if (cmsIsTag(parsed, table)) return false;
  }
  return cmsGetColorSpace(parsed) == cmsSigRgbData && cmsIsMatrixShaper(parsed);
}

bool IsBuiltInSRGB(Profile& profile) {
  if (!profile.IsBuiltIn()) return false;
  Profile* const srgb = NewBuiltInProfile(EngineCode("sRGB"));
  const bool same = srgb->GetBytes() == profile.GetBytes();
  srgb->Release();
  return same;
}

// Whether the light of every level of each channel, as a conversion evaluates the channel's curve,
// lies between the light of level 0 and that of level 255.
bool KeepsLightBetweenTheEnds(cmsHPROFILE profile) {
  constexpr int kTopLevel = 255;
  for (const cmsTagSignature tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag}) {
    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
    if (!curve) return false;
    const auto [darkest, brightest] =
        std::minmax({cmsEvalToneCurveFloat(curve, 0), cmsEvalToneCurveFloat(curve, 1)});
    for (int level = 1; level < kTopLevel; ++level) {
      // As a conversion hands the curve its level of 16 bits.
      const float light = cmsEvalToneCurveFloat(curve, level * 257.0F / 65535.0F);
      if (!(darkest <= light && light <= brightest)) return false;
    }
  }
  return true;
}

}  // namespace

Transform::Transform(Profile& source, Profile& destination, uint32_t intent,
                     bool compensateBlackPoint)
    : source_(source),
      destination_(destination),
      intent_(intent),
      compensateBlackPoint_(compensateBlackPoint) {
  source_.AddReference();
  destination_.AddReference();
}

Transform::~Transform() {
  source_.Release();
  destination_.Release();
}

std::shared_ptr<void> Transform::Link(Profile& from, uint32_t fromLayout, Profile& to,
                                      uint32_t toLayout) const {
  // Optimising would sample the conversion on a grid, which is far too coarse for the shadows of
  // linear XYZ.
  const cmsUInt32Number flags =
      cmsFLAGS_NOOPTIMIZE | (compensateBlackPoint_ ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
  cmsHTRANSFORM linked =
      cmsCreateTransform(from.GetParsed(), fromLayout, to.GetParsed(), toLayout, intent_, flags);
  Require(linked != nullptr, EngineStatus::kBadProfile);
  return {linked, cmsDeleteTransform};
}

Transform::Compiled Transform::CompileMatrixShaper() const {
  const bool toXYZ = IsBuiltInXYZ(destination_);
  Profile& rgb = toXYZ ? source_ : destination_;
  Profile& xyz = toXYZ ? destination_ : source_;
  if (intent_ != INTENT_RELATIVE_COLORIMETRIC || !IsBuiltInXYZ(xyz) || !IsMatrixShaperRGB(rgb))
    return {};
  const std::shared_ptr shaper =
      MatrixShaper::Sample(Link(rgb, TYPE_RGB_8, xyz, TYPE_XYZ_DBL).get());
  if (!shaper) return {};
  return [shaper, toXYZ](const void* in, void* out, uint32_t pixelCount) {
    if (toXYZ) {
      shaper->ToXYZ(static_cast<const uint8_t*>(in), static_cast<uint16_t*>(out), pixelCount);
    } else {
      shaper->ToRGB(static_cast<const uint16_t*>(in), static_cast<uint8_t*>(out), pixelCount);
    }
  };
}

Transform::Compiled Transform::Compile(uint32_t sourceFormat, uint32_t destinationFormat) const {
  const cmsUInt32Number sourceLayout = LayoutOf(sourceFormat, source_.GetParsed());
  const cmsUInt32Number destinationLayout = LayoutOf(destinationFormat, destination_.GetParsed());
  if (Compiled tables = CompileMatrixShaper()) return tables;
  const auto linked = Link(source_, sourceLayout, destination_, destinationLayout);
  return [linked](const void* in, void* out, uint32_t pixelCount) {
    cmsDoTransform(linked.get(), in, out, pixelCount);
  };
}

void Transform::Apply(const void* source, void* destination, uint32_t pixelCount,
                      uint32_t sourceFormat, uint32_t destinationFormat) {
  const std::pair formats(sourceFormat, destinationFormat);
  auto found = compiled_.find(formats);
  if (found == compiled_.end()) {
    found = compiled_.emplace(formats, Compile(sourceFormat, destinationFormat)).first;
  }
  found->second(source, destination, pixelCount);
}

// A conversion between two spaces of curves and a matrix takes each channel through a curve, mixes
// the three by an affine map and takes each through a curve again. Where the first curves light no
// level beyond levels 0 and 255, each output channel, for any level of its own input, is at its
// least and its most where the two other inputs are 0 or 255. So a conversion that brings back
// those colours nearer to their levels than the rounding to 8 bits needs, with room left for the
// rounding of the arithmetic in between, brings back every colour.
bool Transform::KeepsAxisColors() const {
  using Color = std::array<uint16_t, 3>;
  constexpr int kLevels = 256;
  constexpr int kStepsPerLevel = 257;
  constexpr uint16_t kFullSample = 0xFFFF;
  // A sample of 16 bits rounds to the level of 8 bits that it lies at most 128 steps from. The
  // rounding of the arithmetic in between moves a sample by about one step at most.
  constexpr int kKeptDeviation = 124;

  std::vector<Color> colors;
  for (int channel = 0; channel < 3; ++channel) {
    for (int level = 0; level < kLevels; ++level) {
      for (const uint16_t second : {uint16_t{0}, kFullSample}) {
        for (const uint16_t third : {uint16_t{0}, kFullSample}) {
          Color color;
          color[channel] = level * kStepsPerLevel;
          color[(channel + 1) % 3] = second;
          color[(channel + 2) % 3] = third;
          colors.push_back(color);
        }
      }
    }
  }
  std::vector<Color> converted(colors.size());
  const auto linked = Link(source_, TYPE_RGB_16, destination_, TYPE_RGB_16);
  cmsDoTransform(linked.get(), colors.data(), converted.data(), colors.size());
  for (size_t i = 0; i < colors.size(); ++i) {
    for (int channel = 0; channel < 3; ++channel) {
      if (std::abs(converted[i][channel] - colors[i][channel]) > kKeptDeviation) return false;
    }
  }
  return true;
}

bool Transform::KeepsEverySample(uint32_t format) {
  try {
    // Into sRGB alone: its curve is nowhere steep, so that the rounding in between moves no sample
    // far, where a power curve would magnify it near black.
    return format == EngineCode("prgb") && IsBuiltInSRGB(destination_) &&
           IsMatrixShaperRGB(source_) && cmsGetPCS(source_.GetParsed()) == cmsSigXYZData &&
           KeepsLightBetweenTheEnds(source_.GetParsed()) && KeepsAxisColors();
  } catch (const EngineFailure&) {
    return false;
  }
}

}  // namespace gvf::host
