/*
 * Moves two kinds of web settings between their objects and the plug-in resources of an image
 * resource set. A reader takes the resource at index 1, gives a default object when it is empty,
 * and otherwise builds the settings from a stream over the data. A writer streams the settings
 * into a resource writer and commits it last. Only the optimisation resource gets a version number
 * here, in front of the settings.
 */
#include "web/settings/settings_resources.h"

#include "format/resources/image_resource_data.h"
#include "format/resources/image_resource_set.h"
#include "format/resources/resource_writers.h"
#include "foundation/bytes/four_cc.h"

namespace gvf {
namespace {

constexpr uint32_t kOutputSettingsKey = FourCC("mset");
constexpr uint32_t kOptimizationKey = FourCC("mopt");
constexpr int32_t kFirstResource = 1;
constexpr int32_t kOptimizationVersion = 3;

}  // namespace

OutputSettings ReadOutputSettingsResource(const ImageResourceSet& resources) {
  const ImageResourceData& data =
      resources.GetPluginResourceOrEmpty(kOutputSettingsKey, kFirstResource);
  if (data.IsEmpty()) return OutputSettings();
  StReadImageResource reader(data);
  return OutputSettings(reader.Stream());
}

void WriteOutputSettingsResource(ImageResourceSet& resources, const OutputSettings& settings) {
  StWritePluginImageResource resource(resources, kOutputSettingsKey);
  settings.WriteToStream(resource.Stream());
  resource.Commit();
}

COptimizationSettings ReadOptimizationResource(const ImageResourceSet& resources) {
  const ImageResourceData& data =
      resources.GetPluginResourceOrEmpty(kOptimizationKey, kFirstResource);
  if (data.IsEmpty()) return COptimizationSettings();
  StReadImageResource reader(data);
  // Taking the version off the stream leaves it at the first byte of the settings, which is where
  // the constructor below starts.
  if (reader.Stream().ReadInt32() != kOptimizationVersion) {
    ThrowBadTargetSettingsVersion();
  }
  return COptimizationSettings(reader.Stream());
}

void WriteOptimizationResource(ImageResourceSet& resources, const COptimizationSettings& settings) {
  StWritePluginImageResource resource(resources, kOptimizationKey);
  resource.Stream().WriteInt32(kOptimizationVersion);
  settings.WriteToStream(resource.Stream());
  resource.Commit();
}

}  // namespace gvf
