/*
 * Makes colour transforms between two profiles and runs pixels through them. The pixel formats are
 * given at each use and not when the transform is made, so the caller must match them to its
 * profiles.
 */
#include "color/engine/transform_ref.h"

#include <cstring>

#include "color/engine/engine_suite.h"

namespace gvf {

void HKWTransformCounting::Reference(HKWHandle transform) {
  hkw::TryCall(hkw::kReferenceTransform, transform);
}
void HKWTransformCounting::UnReference(HKWHandle transform) {
  hkw::TryCall(hkw::kUnReferenceTransform, transform);
}

void HKWTransformRef::Apply(const void* source, void* destination, uint32_t count,
                            HKWPixelFormat sourceFormat, HKWPixelFormat destinationFormat,
                            bool dither) const {
  if (IsEmpty()) {
    // With memmove the two buffers may overlap or be the same.
    std::memmove(destination, source, count);
    return;
  }
  // The first word counts the pairs of key and value that follow: one here, three in
  // HKWMakeTransform.
  const uint32_t options[] = {1, FourCC("dth8"), dither};
  hkw::Call(hkw::kApplyTransform, GetHandle(), source, destination, count,
            static_cast<uint32_t>(sourceFormat), static_cast<uint32_t>(destinationFormat), options);
}

HKWTransformRef HKWMakeTransform(const HKWProfileRef& source, const HKWProfileRef& destination,
                                 uint32_t intent, bool compensateBlackPoint, uint32_t system,
                                 uint32_t module) {
  const uint32_t options[] = {
      3, FourCC("kptc"), compensateBlackPoint, FourCC("CMS "), system, FourCC("CMM "), module};
  return hkw::Make<HKWTransformRef>(hkw::kMakeColorTransform, source.GetHandle(),
                                    destination.GetHandle(), intent, options);
}

}  // namespace gvf
