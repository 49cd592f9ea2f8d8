#include "format/resources/icc_resource.h"

#include "format/resources/resource_writers.h"

namespace gvf {

HKWProfileRef HKWReadICCResource(const ImageResourceSet& resources) {
  if (!resources.HasResource(ResourceID::kICCProfile)) return {};
  StReadImageResource resource(resources.GetResource(ResourceID::kICCProfile));
  return HKWReadProfile(resource.Stream());
}

void HKWWriteICCResource(const HKWProfileRef& profile, ImageResourceSet& resources) {
  if (profile.IsEmpty()) return resources.RemoveResource(ResourceID::kICCProfile);
  StWriteImageResourceGV resource(resources, ResourceID::kICCProfile);
  HKWWriteProfileData(profile, resource.Stream());
  resource.Commit();
}

}  // namespace gvf
