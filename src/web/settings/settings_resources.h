// Where a document keeps its web output settings: the output settings in the plug-in resource
// 'mset', and the per-group optimisation settings in 'mopt'.

#pragma once

#include "web/settings/optimization_settings.h"
#include "web/settings/output_settings.h"

namespace gvf {

class ImageResourceSet;

// An absent or empty resource gives the defaults.
OutputSettings ReadOutputSettingsResource(const ImageResourceSet& resources);
void WriteOutputSettingsResource(ImageResourceSet& resources, const OutputSettings& settings);

// An absent or empty resource gives the default map. A version other than 3 throws the
// "BadInternalVersion" failure of the target settings.
COptimizationSettings ReadOptimizationResource(const ImageResourceSet& resources);
void WriteOptimizationResource(ImageResourceSet& resources, const COptimizationSettings& settings);

}  // namespace gvf
