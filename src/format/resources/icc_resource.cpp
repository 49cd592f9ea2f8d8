/*
 * Carries a colour profile between the resource set and the colour engine, with an absent resource
 * and an empty profile standing for each other in both directions.
 */
#include "format/resources/icc_resource.h"

#include <vector>

#include "format/resources/image_resource_set.h"
#include "format/resources/resource_writers.h"

namespace gvf {

HKWProfileRef HKWReadICCResource(const ImageResourceSet& resources) {
  if (!resources.HasResource(ResourceID::kICCProfile)) return {};
  const ImageResourceData& data = resources.GetResource(ResourceID::kICCProfile);
  std::vector<uint8_t> bytes(data.GetSize());
  data.GetBuffer().Read(0, data.GetSize(), bytes.data());
  return HKWMakeProfile(bytes);
}

void HKWWriteICCResource(const HKWProfileRef& profile, ImageResourceSet& resources) {
  if (profile.IsEmpty()) return resources.RemoveResource(ResourceID::kICCProfile);
  StWriteImageResourceGV resource(resources, ResourceID::kICCProfile);
  HKWWriteProfileData(profile, resource.Stream());
  // Comes after the profile data, so a failure while writing skips the commit.
  resource.Commit();
}

}  // namespace gvf
