#pragma once

#include <cstdint>

namespace gvf {

// Bytes that the kernels may spend on VM pixel buffers at once: a preference of the environment
// when it has one, else half the free physical memory, but at least 32 MB. The memory is measured
// at each call.
int64_t GetVMBufferBudget();

// While one lives, the budget is as it says: tests use small budgets to force narrow passes.
class StVMBufferBudget {
 public:
  explicit StVMBufferBudget(int64_t bytes);
  ~StVMBufferBudget();
  StVMBufferBudget(const StVMBufferBudget&) = delete;
  StVMBufferBudget& operator=(const StVMBufferBudget&) = delete;

 private:
  int64_t previous_;
};

}  // namespace gvf
