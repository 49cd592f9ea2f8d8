#pragma once

#include "foundation/startup/initializer.h"

namespace gvf {

// Publishes the kernel routine table through Gestalt, as its resampling, rasterising, painting,
// selection and plane-service suites. It is constant data, so the kernels do not wait for this,
// and it stays published after the core stops.
class SPublishKernelRoutines final : public SInitializer {
 public:
  SPublishKernelRoutines();

  void Initialize() override;
  void Terminate() override {}
};

}  // namespace gvf
