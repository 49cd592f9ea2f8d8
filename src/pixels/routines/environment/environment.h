#pragma once

// What the inner loops may ask of their surroundings without knowing the document core.

#include <cstddef>
#include <cstdint>

#include "foundation/memory/scratch_buffer.h"

namespace gvf {

enum class FatalErrorKind : uint16_t { kGeneral = 0, kVirtualMemory = 1 };

// The calls that loops make back into the environment, in slot order.
struct CoreSuite {
  void (*idleRelay)();                                    // Long loops call this between rows.
  void (*tickedIdle)();                                   // Idles if it is time to report.
  void (*fatalError)(int16_t type, FatalErrorKind kind);  // Always throws.
  void (*setNoiseTable)(const uint8_t* base, uint32_t size, uint32_t cycle);
  void (*idle)();
  bool (*gestalt)(uint32_t creator, uint32_t selector, uintptr_t* answer);
  void (*stub6)();
  void (*stub7)();
  int16_t (*testAbort)();  // Throws if pollAbort reports a code.
  int16_t (*pollAbort)();  // Never reports one: users cancel through the progress scopes.
  bool (*throwCode)(int16_t code);
  bool (*tick)();  // Whether it is time to report progress; it always is.
  int32_t (*stub12)();
  int32_t (*stub13)();
  int32_t (*stub14)();
};

extern const CoreSuite kCoreSuite;

inline constexpr uint16_t kFatalVMErrorCode = 3002;

// Throws Quellmark::OperationFailedException: the VM error for kFatalVMErrorCode, otherwise a
// message that names the type.
[[noreturn]] void ReportFatalInnerLoopError(int16_t type, uint16_t code);

// The power of two to which kernels align their row lengths: 4, and 16 once the core has started.
int32_t RowGranule();
// Raises the granule to the largest power of two within `alignment`, up to 256. Never lowers it.
void RaiseRowGranule(uint32_t alignment);

// Bytes in the standard scratch block, into which work on a rectangle is cut.
constexpr int32_t ScratchBlockSize() { return kScratchBlockSize; }
// What a routine may spend on its own tables: ScratchBlockSize() once the core has started.
int32_t ScratchBudget();
void SetScratchBudget(int32_t bytes);

// The seed that the noise filters share. It starts at 0 and outlives a core stop.
int32_t GetRandomSeed();
void SetRandomSeed(int32_t seed);
// Takes one Park-Miller step on the shared seed and returns it. A seed of 0 is taken as 666.
int32_t StepRandomSeed();

// A block from the C heap whose first word points at the `size` bytes that follow it.
using BlockHandle = uint8_t**;
// Null when there is no memory.
BlockHandle NewBlockHandle(size_t size);
// Accepts null.
void DisposeBlockHandle(BlockHandle handle);

}  // namespace gvf
