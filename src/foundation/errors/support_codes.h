// The 16-bit results with which pixel kernels report failure, and their way back to exceptions.

#pragma once

#include <cstdint>

namespace gvf {

inline constexpr int16_t kSupportNoError = 0;
inline constexpr int16_t kSupportFailure = -1;
inline constexpr int16_t kSupportMemoryFull = -108;
inline constexpr int16_t kSupportUserCanceled = -128;
inline constexpr int16_t kSupportFileNotCompatible = -25050;
inline constexpr int16_t kSupportNotEnoughMemory = -25060;
inline constexpr int16_t kSupportBitmapModeNotSupported = -25110;
inline constexpr int16_t kSupportInvalidExtension = -25470;
inline constexpr int16_t kSupportResultTooBig = -25580;
inline constexpr int16_t kSupportInvalidSettings = -25620;
inline constexpr int16_t kSupportSourceEmpty = -25670;
inline constexpr int16_t kSupportShapeTooBig = -25960;
inline constexpr int16_t kSupportTransformationNotSupported = -25970;

// Throws std::bad_alloc for the two memory codes and an OperationFailedException for all others. A
// code without a message of its own, even "no error" and "canceled", is shown as a number.
[[noreturn]] void ThrowSupportError(int16_t code);

// Returns for kSupportNoError. Throws std::bad_alloc for kSupportMemoryFull, CancelException for
// kSupportUserCanceled and AssertionFailedException for anything else.
void CheckSupportResult(int16_t code);

// Only inside a catch handler: the code of the exception being handled, kSupportUserCanceled for a
// CancelException, kSupportMemoryFull for std::bad_alloc and kSupportFailure for anything else.
int16_t ExceptionToSupportCode() noexcept;

// Runs `work` for a caller that takes codes rather than exceptions: kSupportNoError when it
// returns, else the code of what it threw.
template <class Work>
int16_t SupportCodeOf(Work&& work) noexcept {
  try {
    work();
    return kSupportNoError;
  } catch (...) {
    return ExceptionToSupportCode();
  }
}

}  // namespace gvf
