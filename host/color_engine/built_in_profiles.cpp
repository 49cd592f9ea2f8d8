/*
 * Builds each built-in profile in memory with Little CMS and serialises it to bytes. One maker
 * function per profile produces the bytes; NewProfileOf runs it on the first request and keeps the
 * result, so later requests only create another Profile over the same content. The wide-gamut RGB
 * and gray spaces go through MakeCalibratedProfile, the standard ones through constructors of
 * Little CMS, and the CMYK press is assembled from pipeline stages whose tables two sampler
 * callbacks fill.
 */
#include "host/color_engine/built_in_profiles.h"

#include <lcms2_plugin.h>

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "host/color_engine/calibration.h"

namespace gvf::host {
namespace {

// Full scale of a 16-bit sample. It is unsigned 32-bit so that the product of two samples, at most
// 0xFFFE0001, still fits; in int it would overflow.
constexpr uint32_t kFull = 0xFFFF;

// The primaries are XYZ colours that add up to the white, but only their chromaticities survive
// MakeCalibratedProfile.
ProfileBytes MakeWideGamutRGB() {
  return MakeCalibratedProfile(RGBCalibration{
      .gamma = {kDisplayGamma, kDisplayGamma, kDisplayGamma},
      .primaries = {{0.6370, 0.2627, 0}, {0.1446, 0.6780, 0.0281}, {0.1689, 0.0593, 1.0610}},
      .white = {0.9505, 1, 1.0891},
      .black = {}});
}

// Each ink takes light from one channel and black from all three: inks {65535, 0, 0, 0} give RGB
// {0, 65535, 65535}. The result is still gamma-encoded, as the curves after the table expect.
cmsInt32Number SampleInksToRGB(const cmsUInt16Number inks[], cmsUInt16Number rgb[], void*) {
  for (int i = 0; i < 3; ++i) rgb[i] = (kFull - inks[i]) * (kFull - inks[3]) / kFull;
  // A zero here would make Little CMS stop sampling.
  return true;
}

// Inverts SampleInksToRGB by giving black whatever the brightest channel lacks. RGB {30000, 30000,
// 30000} becomes inks {0, 0, 0, 35535}, which convert back to 30000 each.
cmsInt32Number SampleRGBToInks(const cmsUInt16Number rgb[], cmsUInt16Number inks[], void*) {
  const uint32_t brightest = std::max({rgb[0], rgb[1], rgb[2]});
  // Pure black has no hue to divide out, so it gets no coloured ink. Otherwise no channel exceeds
  // the brightest, so the quotient stays within kFull and the subtraction cannot wrap.
  for (int i = 0; i < 3; ++i) inks[i] = brightest == 0 ? 0 : kFull - rgb[i] * kFull / brightest;
  inks[3] = kFull - brightest;
  return true;
}

// Calls the sampler once for each grid node, so the cost grows as gridPoints to the power of
// inputs: 9^4 = 6561 nodes for inks. Null on failure, which WritePipeline reports.
cmsStage* SampledStage(uint32_t gridPoints, uint32_t inputs, uint32_t outputs,
                       cmsSAMPLER16 sampler) {
  cmsStage* stage = cmsStageAllocCLut16bit(nullptr, gridPoints, inputs, outputs, nullptr);
  if (stage) cmsStageSampleCLut16bit(stage, sampler, nullptr, 0);
  return stage;
}

cmsStage* IdentityCurves(uint32_t channels) {
  return cmsStageAllocToneCurves(nullptr, channels, nullptr);
}

// The stage holds its own copies of the curves, so one curve can serve three channels and is freed
// here.
cmsStage* GammaCurves(double gamma) {
  cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
  if (!curve) return nullptr;
  cmsToneCurve* const curves[] = {curve, curve, curve};
  cmsStage* stage = cmsStageAllocToneCurves(nullptr, 3, curves);
  cmsFreeToneCurve(curve);
  return stage;
}

// Flattens the matrix row by row: element 5 is row 1, column 2.
cmsStage* MatrixStage(const cmsMAT3& matrix) {
  double elements[9];
  for (int i = 0; i < 9; ++i) elements[i] = matrix.v[i / 3].n[i % 3];
  return cmsStageAllocMatrix(nullptr, 3, 3, elements, nullptr);
}

// From linear sRGB to XYZ as the tables of a profile encode it, where 1.0 stands for almost 2.
cmsMAT3 LinearRGBToEncodedXYZ() {
  constexpr double kScale = 32768.0 / 65535.0;
  Profile srgb(Serialize(OpenProfile(cmsCreate_sRGBProfile())));
  RGBCalibration calibration;
  // Only the colorants are needed, so the answer about the gammas is ignored.
  ExtractCalibration(srgb, calibration);
  cmsMAT3 matrix;
  for (int channel = 0; channel < 3; ++channel) {
    matrix.v[0].n[channel] = calibration.primaries[channel].X * kScale;
    matrix.v[1].n[channel] = calibration.primaries[channel].Y * kScale;
    matrix.v[2].n[channel] = calibration.primaries[channel].Z * kScale;
  }
  return matrix;
}

// Takes the stages over, whether it succeeds or not.
void WritePipeline(const OpenProfile& profile, cmsTagSignature tag,
                   std::initializer_list<cmsStage*> stages) {
  // The pipeline frees the stages inserted into it, and cmsWriteTag stores a copy, so everything
  // can be released on return.
  const std::unique_ptr<cmsPipeline, decltype(&cmsPipelineFree)> pipeline(
      cmsPipelineAlloc(nullptr, 0, 0), cmsPipelineFree);
  bool complete = true;
  for (cmsStage* stage : stages) {
    // The loop goes on after a failure because the remaining stages still need an owner. A null
    // stage makes the insertion fail, which is how a failed allocation in the argument list is
    // noticed.
    if (!pipeline && stage) cmsStageFree(stage);
    complete &= pipeline && cmsPipelineInsertStage(pipeline.get(), cmsAT_END, stage);
  }
  Require(complete && cmsWriteTag(profile.get(), tag, pipeline.get()), EngineStatus::kOutOfMemory);
}

// The tables are indexed by inks and by RGB rather than by Lab, so that paper white and the
// neutrals lie on grid points.
ProfileBytes MakeSyntheticCMYK() {
  constexpr uint32_t kInkGridPoints = 9;
  constexpr uint32_t kRGBGridPoints = 33;
  const OpenProfile profile(cmsCreateProfilePlaceholder(nullptr));
  Require(profile != nullptr, EngineStatus::kOutOfMemory);
  // This must precede the tags: Little CMS picks the table format by profile version, and the
  // version 4 formats have room for a matrix between sets of curves.
  cmsSetProfileVersion(profile.get(), 4.3);
  cmsSetDeviceClass(profile.get(), cmsSigColorSpaceClass);
  cmsSetColorSpace(profile.get(), cmsSigCmykData);
  cmsSetPCS(profile.get(), cmsSigXYZData);
  cmsWriteTag(profile.get(), cmsSigMediaWhitePointTag, cmsD50_XYZ());

  const cmsMAT3 toXYZ = LinearRGBToEncodedXYZ();
  cmsMAT3 toRGB;
  _cmsMAT3inverse(&toXYZ, &toRGB);
  // The format fixes the order as curves, table, curves, matrix, curves. The identity curves do no
  // work but fill the places that it demands.
  WritePipeline(profile, cmsSigAToB0Tag,
                {IdentityCurves(4), SampledStage(kInkGridPoints, 4, 3, SampleInksToRGB),
                 GammaCurves(kDisplayGamma), MatrixStage(toXYZ), IdentityCurves(3)});
  // The same path backwards, with the inverse matrix and the reciprocal gamma.
  WritePipeline(profile, cmsSigBToA0Tag,
                {IdentityCurves(3), MatrixStage(toRGB), GammaCurves(1 / kDisplayGamma),
                 SampledStage(kRGBGridPoints, 3, 4, SampleRGBToInks), IdentityCurves(4)});
  return Serialize(profile);
}

ProfileBytes MakeStandardRGB() { return Serialize(OpenProfile(cmsCreate_sRGBProfile())); }
ProfileBytes MakeLab() { return Serialize(OpenProfile(cmsCreateLab4Profile(nullptr))); }
ProfileBytes MakeXYZ() { return Serialize(OpenProfile(cmsCreateXYZProfile())); }
ProfileBytes MakeGray() {
  return MakeCalibratedProfile(GrayCalibration{kDisplayGamma, *cmsD50_XYZ(), {}});
}

// Each maker instantiates its own static, initialised once even when threads race. If the maker
// throws, nothing is kept and the next call tries again.
template <ProfileBytes (*kMake)()>
Profile* NewProfileOf() {
  static const ProfileBytes bytes = kMake();
  return new Profile(bytes, /*isBuiltIn=*/true);
}

}  // namespace

// Throws kBadParameter for an unknown code, so the result is not null.
Profile* NewBuiltInProfile(uint32_t code) {
  switch (code) {
    case EngineCode("sRGB"):
      return NewProfileOf<MakeStandardRGB>();
    case EngineCode("aRGB"):
      return NewProfileOf<MakeWideGamutRGB>();
    case EngineCode("GG22"):
      return NewProfileOf<MakeGray>();
    case EngineCode("LD50"):
      return NewProfileOf<MakeLab>();
    case EngineCode("fXYZ"):
      return NewProfileOf<MakeXYZ>();
  }
  throw EngineFailure{EngineStatus::kBadParameter};
}

Profile* NewSyntheticCMYKProfile() { return NewProfileOf<MakeSyntheticCMYK>(); }

}  // namespace gvf::host
