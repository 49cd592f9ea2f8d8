/*
 * Converts calibrations into serialised ICC profiles and reads them back from a profile's tags.
 * Input that cannot be used leaves as an EngineFailure through Require. The way back is not a
 * strict inverse: colours come out relative to D50, and a curve that is no power function is
 * reduced to an estimated gamma.
 */
#include "host/color_engine/calibration.h"

#include <memory>

namespace gvf::host {
namespace {

using ToneCurve = std::unique_ptr<cmsToneCurve, decltype(&cmsFreeToneCurve)>;

// The comparison also rejects a NaN.
ToneCurve MakeGammaCurve(double gamma) {
  Require(gamma > 0, EngineStatus::kBadParameter);
  ToneCurve curve(cmsBuildGamma(nullptr, gamma), cmsFreeToneCurve);
  Require(curve != nullptr, EngineStatus::kOutOfMemory);
  return curve;
}

// Chromaticity divides by X + Y + Z, hence the check. White {0.9505, 1, 1.0891} sums to 3.0396 and
// gives x = 0.3127, y = 0.3290.
cmsCIExyY ToChromaticity(const cmsCIEXYZ& color) {
  Require(color.X + color.Y + color.Z > 0, EngineStatus::kBadParameter);
  cmsCIExyY chromaticity;
  cmsXYZ2xyY(&chromaticity, &color);
  return chromaticity;
}

// The tag belongs to the parsed profile, so the reference must not outlive it. The cast is
// unchecked: Tag has to be the type that Little CMS uses for this signature.
template <class Tag>
const Tag& ReadTag(Profile& profile, cmsTagSignature signature) {
  const void* tag = cmsReadTag(profile.GetParsed(), signature);
  Require(tag != nullptr, EngineStatus::kBadProfile);
  return *static_cast<const Tag*>(tag);
}

// Answers whether the curve is a pure power function.
bool ReadGamma(Profile& profile, cmsTagSignature signature, double& gamma) {
  constexpr int kPowerFunction = 1;
  // cmsEstimateGamma answers -1 when a curve strays further than this from a power function. The
  // wide limit yields a best fit for nearly any curve instead of a failure.
  constexpr double kAnyDeviation = 10;
  const auto* curve = &ReadTag<cmsToneCurve>(profile, signature);
  // A built-in reports the nominal display gamma even where its curve has another shape, as that
  // of sRGB does.
  gamma = profile.IsBuiltIn() ? kDisplayGamma : cmsEstimateGamma(curve, kAnyDeviation);
  Require(gamma > 0, EngineStatus::kBadProfile);
  return cmsGetToneCurveParametricType(curve) == kPowerFunction;
}

}  // namespace

ProfileBytes MakeCalibratedProfile(const RGBCalibration& calibration) {
  const auto& [gamma, colors, whiteColor, blackColor] = calibration;
  const cmsCIExyY white = ToChromaticity(whiteColor);
  const cmsCIExyYTRIPLE primaries = {ToChromaticity(colors[0]), ToChromaticity(colors[1]),
                                     ToChromaticity(colors[2])};
  const ToneCurve red = MakeGammaCurve(gamma[0]);
  const ToneCurve green = MakeGammaCurve(gamma[1]);
  const ToneCurve blue = MakeGammaCurve(gamma[2]);
  // Only borrowed pointers; the three owners above must live until the profile has been created.
  cmsToneCurve* const curves[] = {red.get(), green.get(), blue.get()};
  const OpenProfile profile(cmsCreateRGBProfile(&white, &primaries, curves));
  Require(profile != nullptr, EngineStatus::kBadParameter);
  return Serialize(profile);
}

ProfileBytes MakeCalibratedProfile(const GrayCalibration& calibration) {
  const cmsCIExyY white = ToChromaticity(calibration.white);
  // The temporary curve lives until the end of the whole statement, and so through the profile's
  // creation.
  return Serialize(
      OpenProfile(cmsCreateGrayProfile(&white, MakeGammaCurve(calibration.gamma).get())));
}

bool ExtractCalibration(Profile& profile, RGBCalibration& calibration) {
  constexpr cmsTagSignature kCurves[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
  constexpr cmsTagSignature kColorants[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                            cmsSigBlueColorantTag};
  // Checked first, so that a profile of another colour space fails before the calibration is
  // touched.
  Require(cmsGetColorSpace(profile.GetParsed()) == cmsSigRgbData, EngineStatus::kBadProfile);
  bool exact = true;
  for (int channel = 0; channel < 3; ++channel) {
    // The &= evaluates its right side even after an inexact channel, so all three gammas are
    // filled in.
    exact &= ReadGamma(profile, kCurves[channel], calibration.gamma[channel]);
    calibration.primaries[channel] = ReadTag<cmsCIEXYZ>(profile, kColorants[channel]);
  }
  calibration.white = *cmsD50_XYZ();
  calibration.black = {};
  return exact;
}

bool ExtractCalibration(Profile& profile, GrayCalibration& calibration) {
  Require(cmsGetColorSpace(profile.GetParsed()) == cmsSigGrayData, EngineStatus::kBadProfile);
  calibration.white = *cmsD50_XYZ();
  calibration.black = {};
  return ReadGamma(profile, cmsSigGrayTRCTag, calibration.gamma);
}

}  // namespace gvf::host
