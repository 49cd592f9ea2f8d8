/*
 * Supplies service functions for idling, abort polling and fatal errors, together with a few
 * settings and a simple handle allocator. Several of the services reach one another through the
 * kCoreSuite table instead of by direct calls, so what they do depends on its entries. The row
 * granule, scratch budget and random seed are file-level variables shared by all callers.
 */
#include "pixels/routines/environment/environment.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "foundation/math/park_miller.h"
#include "pixels/routines/environment/gestalt.h"
#include "pixels/routines/environment/noise.h"

namespace gvf {
namespace {

constexpr uint32_t kMaxRowGranule = 256;

int32_t rowGranule = 4;
int32_t scratchBudget = ScratchBlockSize();
int32_t randomSeed = 0;

}  // namespace

void EnvIdleRelay() { kCoreSuite.idle(); }

void EnvTickedIdle() {
  if (!kCoreSuite.tick()) return;
  kCoreSuite.idle();
  kCoreSuite.idle();
}

// Only the virtual memory kind has a code of its own; any other kind is passed on as 0 and
// reported by its type.
void EnvFatalError(int16_t type, FatalErrorKind kind) {
  ReportFatalInnerLoopError(type, kind == FatalErrorKind::kVirtualMemory ? kFatalVMErrorCode : 0);
}

// A plug-in has no events of its own to serve.
void EnvIdle() {}

bool EnvGestalt(uint32_t creator, uint32_t selector, uintptr_t* answer) {
  return Gestalt(creator, selector, answer);
}

int16_t EnvTestAbort() {
  // If throwCode returns instead of throwing, the caller still receives the code.
  const int16_t code = kCoreSuite.pollAbort();
  if (code != kSupportNoError) kCoreSuite.throwCode(code);
  return code;
}

// Each path returns kSupportNoError; the call serves to give idle time when tick() allows it.
int16_t EnvPollAbort() {
  if (!kCoreSuite.tick()) return kSupportNoError;
  try {
    kCoreSuite.tickedIdle();
  } catch (...) {
    // A failure while idling is no request to abort.
  }
  return kSupportNoError;
}

bool EnvThrowCode(int16_t code) {
  if (kCoreSuite.tick()) ThrowSupportError(code);
  return false;
}

bool EnvTick() { return true; }

void EnvStub6() {}
void EnvStub7() {}
int32_t EnvStub12() { return 0; }
int32_t EnvStub13() { return 1; }
int32_t EnvStub14() { return 1; }

void ReportFatalInnerLoopError(int16_t type, uint16_t code) {
  if (code == kFatalVMErrorCode) {
    ThrowOperationFailed("$$$/GVSupport/Err/InnerLoop/VMError=A fatal VM error occurred.");
  }
  ThrowOperationFailedKey(Quellmark::StringKey(
      "$$$/GVSupport/Err/InnerLoop/FatalError=A fatal error of type ^0 occurred.", int32_t{type}));
}

int32_t RowGranule() { return rowGranule; }

void RaiseRowGranule(uint32_t alignment) {
  // Rounds down to a power of two, so 48 counts as 32 and 1000 is capped at 256. The granule never
  // shrinks, and an alignment of 0 leaves it alone. It thus remains a power of two from 4 to 256.
  rowGranule = std::max<int32_t>(rowGranule, std::min(std::bit_floor(alignment), kMaxRowGranule));
}

int32_t ScratchBudget() { return scratchBudget; }

void SetScratchBudget(int32_t bytes) { scratchBudget = bytes; }

int32_t GetRandomSeed() { return randomSeed; }

void SetRandomSeed(int32_t seed) { randomSeed = seed; }

int32_t StepRandomSeed() {
  // A Park-Miller generator multiplies its state, so it would stay at 0 for ever. Seed 0 therefore
  // yields the same sequence as seed 666.
  constexpr int32_t kSeedForZero = 666;
  return randomSeed = ParkMillerStep(randomSeed == 0 ? kSeedForZero : randomSeed);
}

BlockHandle NewBlockHandle(size_t size) {
  // Keeps the sum below from wrapping round to a small allocation. The caller sees null, as when
  // malloc fails.
  if (size > PTRDIFF_MAX - sizeof(uint8_t*)) return nullptr;
  const auto handle = static_cast<BlockHandle>(std::malloc(sizeof(uint8_t*) + size));
  // One allocation holds the master pointer and, right behind it, the data it points to.
  if (handle) *handle = reinterpret_cast<uint8_t*>(handle + 1);
  return handle;
}

// Freeing the handle releases the data too, so *handle must not be freed separately. A null handle
// is allowed.
void DisposeBlockHandle(BlockHandle handle) { std::free(handle); }

}  // namespace gvf
