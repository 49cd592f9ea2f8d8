#pragma once

// What the inner loops may ask of their surroundings without knowing the document core.

#include <cstddef>
#include <cstdint>

#include "foundation/memory/scratch_buffer.h"
#include "foundation/routine_slots.h"
#include "pixels/routines/environment/noise.h"

namespace gvf {

enum class FatalErrorKind : uint16_t { kGeneral = 0, kVirtualMemory = 1 };

// The calls that loops make back into the environment. They are reached through kCoreSuite.
void EnvIdleRelay();
void EnvTickedIdle();
[[noreturn]] void EnvFatalError(int16_t type, FatalErrorKind kind);
void EnvIdle();
bool EnvGestalt(uint32_t creator, uint32_t selector, uintptr_t* answer);
void EnvStub6();
void EnvStub7();
int16_t EnvTestAbort();
int16_t EnvPollAbort();
bool EnvThrowCode(int16_t code);
bool EnvTick();
int32_t EnvStub12();
int32_t EnvStub13();
int32_t EnvStub14();

// Published as the suite "core".
struct CoreSuite {
  Slot<EnvIdleRelay> idleRelay = EnvIdleRelay;     // Long loops call this between rows.
  Slot<EnvTickedIdle> tickedIdle = EnvTickedIdle;  // Idles if it is time to report.
  Slot<EnvFatalError> fatalError = EnvFatalError;  // Always throws.
  Slot<SetNoiseTable> setNoiseTable = SetNoiseTable;
  Slot<EnvIdle> idle = EnvIdle;
  Slot<EnvGestalt> gestalt = EnvGestalt;
  Slot<EnvStub6> stub6 = EnvStub6;
  Slot<EnvStub7> stub7 = EnvStub7;
  Slot<EnvTestAbort> testAbort = EnvTestAbort;  // Throws if pollAbort reports a code.
  Slot<EnvPollAbort> pollAbort =
      EnvPollAbort;  // Never reports one: users cancel through the progress scopes.
  Slot<EnvThrowCode> throwCode = EnvThrowCode;
  Slot<EnvTick> tick = EnvTick;  // Whether it is time to report progress; it always is.
  Slot<EnvStub12> stub12 = EnvStub12;
  Slot<EnvStub13> stub13 = EnvStub13;
  Slot<EnvStub14> stub14 = EnvStub14;
};
GVF_SLOT(CoreSuite, idleRelay, 0);
GVF_SLOT(CoreSuite, tickedIdle, 1);
GVF_SLOT(CoreSuite, fatalError, 2);
GVF_SLOT(CoreSuite, setNoiseTable, 3);
GVF_SLOT(CoreSuite, idle, 4);
GVF_SLOT(CoreSuite, gestalt, 5);
GVF_SLOT(CoreSuite, stub6, 6);
GVF_SLOT(CoreSuite, stub7, 7);
GVF_SLOT(CoreSuite, testAbort, 8);
GVF_SLOT(CoreSuite, pollAbort, 9);
GVF_SLOT(CoreSuite, throwCode, 10);
GVF_SLOT(CoreSuite, tick, 11);
GVF_SLOT(CoreSuite, stub12, 12);
GVF_SLOT(CoreSuite, stub13, 13);
GVF_SLOT(CoreSuite, stub14, 14);
GVF_SLOT_COUNT(CoreSuite, 15);

inline constexpr CoreSuite kCoreSuite{};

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
