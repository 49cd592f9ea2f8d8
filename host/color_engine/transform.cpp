#include "host/color_engine/transform.h"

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

}  // namespace gvf::host
