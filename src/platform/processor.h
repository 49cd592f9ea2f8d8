#pragma once

// What the processor can run. Hot loops are built for each vector target, and the best one that
// this processor runs is chosen once, at the first call that asks.

#include <cstdint>

namespace gvf::platform {

enum class VectorTarget : uint8_t { kBaseline, kAvx2 };

inline constexpr VectorTarget kVectorTargets[] = {VectorTarget::kBaseline, VectorTarget::kAvx2};

// The baseline always; AVX2 on an x86-64 processor that has it.
bool ProcessorRuns(VectorTarget target);

// The best target that the processor runs.
VectorTarget BestVectorTarget();

// The target that hot loops run now: the best, chosen at the first call, unless a test says other.
inline VectorTarget& VectorTargetSetting() {
  static VectorTarget target = BestVectorTarget();
  return target;
}

inline VectorTarget VectorTargetInUse() { return VectorTargetSetting(); }

// While one lives, hot loops run `target`, which the processor must run.
class StVectorTarget {
 public:
  explicit StVectorTarget(VectorTarget target);
  ~StVectorTarget();
  StVectorTarget(const StVectorTarget&) = delete;
  StVectorTarget& operator=(const StVectorTarget&) = delete;

 private:
  VectorTarget previous_;
};

}  // namespace gvf::platform
