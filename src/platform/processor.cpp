/*
 * Tests the processor for a vector target and lets a scope override the shared setting that hot
 * loops read.
 */
#include "platform/processor.h"

#include <stdexcept>

namespace gvf::platform {
bool ProcessorRuns(VectorTarget target) {
  if (target == VectorTarget::kBaseline) return true;
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

VectorTarget BestVectorTarget() {
  return ProcessorRuns(VectorTarget::kAvx2) ? VectorTarget::kAvx2 : VectorTarget::kBaseline;
}

StVectorTarget::StVectorTarget(VectorTarget target) : previous_(VectorTargetSetting()) {
  // Throwing here leaves the setting untouched, and no destructor runs to restore it.
  if (!ProcessorRuns(target)) throw std::invalid_argument("the processor cannot run that target");
  VectorTargetSetting() = target;
}

StVectorTarget::~StVectorTarget() { VectorTargetSetting() = previous_; }

}  // namespace gvf::platform
