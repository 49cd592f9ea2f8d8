/*
 * Picks a byte budget by precedence: a scoped override, the environment's preference, the floor if
 * it covers the caller's need, and last half the free memory.
 */
#include "pixels/storage/buffer/vm_buffer_budget.h"

#include <algorithm>
#include <limits>

#include "foundation/bytes/four_cc.h"
#include "foundation/memory/global_memory.h"
#include "pixels/routines/environment/environment.h"

namespace gvf {
namespace {

inline constexpr int64_t kMinimumBudget = 33'554'432;

// 0 for none.
int64_t& BudgetOverride() {
  static int64_t bytes = 0;
  return bytes;
}

int64_t PreferredBudget() {
  // Initialised once, so later calls reuse the first answer, 0 included.
  static const int64_t preferred = [] {
    uintptr_t answer = 0;
    return kCoreSuite.gestalt(FourCC("Korr"), FourCC("VmBs"), &answer)
               ? static_cast<int64_t>(static_cast<uint32_t>(answer))
               : 0;
  }();
  return preferred;
}

}  // namespace

// No floor covers this need, so the shortcut for small needs is not taken.
int64_t GetVMBufferBudget() { return GetVMBufferBudget(std::numeric_limits<int64_t>::max()); }

int64_t GetVMBufferBudget(int64_t enough) {
  if (BudgetOverride() != 0) return BudgetOverride();
  if (const int64_t preferred = PreferredBudget(); preferred != 0) return preferred;
  if (enough <= kMinimumBudget) return kMinimumBudget;
  return std::max<int64_t>(FreePhysicalMemory() / 2, kMinimumBudget);
}

// Keeping the previous value lets budgets nest, if they end in reverse order.
StVMBufferBudget::StVMBufferBudget(int64_t bytes) : previous_(BudgetOverride()) {
  BudgetOverride() = bytes;
}

StVMBufferBudget::~StVMBufferBudget() { BudgetOverride() = previous_; }

}  // namespace gvf
