#pragma once

#include "foundation/startup/initializer.h"

namespace gvf {

// Publishes the filter kernel table through Gestalt as the suite "filt". The table is constant, so
// the kernels do not wait for this, and it stays published after the core stops.
class SPublishFilterKernels : public SInitializer {
 public:
  SPublishFilterKernels();

  void Initialize() override;
  void Terminate() override {}
};

}  // namespace gvf
