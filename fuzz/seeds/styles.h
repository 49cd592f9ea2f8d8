// What the seeds' layers are painted and shaped with.

#pragma once

#include <map>
#include <string>

#include "document/settings/layer_settings.h"
#include "paths/model/path_ref.h"
#include "streams/descriptors/action_descriptor.h"
#include "style/patterns/pattern.h"

namespace gvf::fuzz {

// It has the same identifier in every space.
Teluvar::GVPatternRef SeedPattern(const Teluvar::ColorSpace* space = nullptr);

Teluvar::Gradient StopsGradient();
Teluvar::Gradient NoiseGradient();

// Each effect alone, in each of its styles.
std::map<std::string, CLayerFX> SeedEffects();

struct SeedFill {
  std::string key;
  TActionValue descriptor;
};
std::map<std::string, SeedFill> SeedFills();

// Every setting differs from its default.
LayerSettings ChangedSettings(LayerSettings settings = {});

// Within the rectangle from the origin to 16 by 16.
std::map<std::string, GVPathRef> SeedPaths();

}  // namespace gvf::fuzz
