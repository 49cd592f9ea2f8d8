// Hands libFuzzer's inputs to the target that GVF_FUZZ_TARGET names.

#include <algorithm>

#include "fuzz/targets/targets.h"

using gvf::fuzz::Environment;
using gvf::fuzz::kTargets;
using gvf::fuzz::Target;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Never destroyed, as in a host that exits with a file still open.
  [[maybe_unused]] static const Environment* volatile environment = new Environment;
  constexpr Target kTarget = *std::ranges::find(kTargets, GVF_FUZZ_TARGET, &Target::name);
  kTarget.run({data, size});
  return 0;
}
