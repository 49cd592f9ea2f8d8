#pragma once

#include "foundation/startup/initializer.h"

namespace gvf {

// Publishes the display routine table through Gestalt. It is constant data, so the routines do not
// wait for this, and it stays published after the core stops.
class SPublishDisplayRoutines final : public SInitializer {
 public:
  SPublishDisplayRoutines() : SInitializer(100) {}

  void Initialize() override;
  void Terminate() override {}
};

}  // namespace gvf
