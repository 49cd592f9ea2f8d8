#pragma once

// The start-up objects of the pixel routines. What they build stays until unload, and a second
// start builds the same again.

#include "foundation/startup/initializer.h"

namespace gvf {

// Builds the noise and division tables, installs the hue ramp and the dither matrix, and sets the
// row granule and the scratch budget.
class SInitBottlenecks final : public SInitializer {
 public:
  SInitBottlenecks() : SInitializer(100) {}

  void Initialize() override;
  void Terminate() override {}
};

// Builds the identity and expansion tables.
class CInitBlendUtils final : public SInitializer {
 public:
  CInitBlendUtils() : SInitializer(0) {}

  void Initialize() override;
  void Terminate() override {}
};

}  // namespace gvf
