#pragma once

#include "foundation/startup/initializer.h"

namespace gvf {

// Publishes the blend table and its three curves through Gestalt. They are constant data, so the
// loops themselves do not wait for this, and they stay published after the core stops.
class SSetupBlendLoops : public SInitializer {
 public:
  SSetupBlendLoops();

  void Initialize() override;
  void Terminate() override {}
};

// The core calls this at every start. The loops have nothing to prepare.
inline void StartBlendLoops() {}

}  // namespace gvf
