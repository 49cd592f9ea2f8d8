#include "host/color_engine/transform.h"

namespace gvf::host {
namespace {

struct PixelFormat {
  uint32_t code;
  cmsColorSpaceSignature space;
  cmsUInt32Number layout;
};

constexpr cmsUInt32Number kLeadingPad = EXTRA_SH(1) | SWAPFIRST_SH(1);

constexpr PixelFormat kPixelFormats[] = {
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

Transform::Compiled Transform::Compile(uint32_t sourceFormat, uint32_t destinationFormat) const {
  // Optimising would sample the conversion on a grid, which is far too coarse for the shadows of
  // linear XYZ.
  const cmsUInt32Number flags =
      cmsFLAGS_NOOPTIMIZE | (compensateBlackPoint_ ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
  cmsHPROFILE from = source_.GetParsed();
  cmsHPROFILE to = destination_.GetParsed();
  Compiled compiled(cmsCreateTransform(from, LayoutOf(sourceFormat, from), to,
                                       LayoutOf(destinationFormat, to), intent_, flags),
                    cmsDeleteTransform);
  Require(compiled != nullptr, EngineStatus::kBadProfile);
  return compiled;
}

void Transform::Apply(const void* source, void* destination, uint32_t pixelCount,
                      uint32_t sourceFormat, uint32_t destinationFormat) {
  const std::pair formats(sourceFormat, destinationFormat);
  auto found = compiled_.find(formats);
  if (found == compiled_.end()) {
    found = compiled_.emplace(formats, Compile(sourceFormat, destinationFormat)).first;
  }
  cmsDoTransform(found->second.get(), source, destination, pixelCount);
}

}  // namespace gvf::host
