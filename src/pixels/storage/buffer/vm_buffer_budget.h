#pragma once

#include <cstdint>

namespace gvf {

// Bytes that the kernels may spend on VM pixel buffers at once: a preference of the environment
// when it has one, else half the free physical memory, but at least 32 MB. The memory is measured
// at each call.
int64_t GetVMBufferBudget();
// The same where it is below `enough`, and else a figure of at least `enough`: so the memory is not
// measured where the budget's floor already covers what the caller would spend.
int64_t GetVMBufferBudget(int64_t enough);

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
