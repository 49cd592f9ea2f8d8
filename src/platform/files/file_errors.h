// The error numbers of the file calls, in the numbering that the file layer maps to its exceptions.
// Every call of platform/files answers one of them; a failure is never answered with kErrorNone.

#pragma once

#include <cstdint>

namespace gvf::platform {

inline constexpr int32_t kErrorNone = 0;
inline constexpr int32_t kErrorInvalidFunction = 1;
inline constexpr int32_t kErrorFileNotFound = 2;
inline constexpr int32_t kErrorPathNotFound = 3;
inline constexpr int32_t kErrorTooManyOpenFiles = 4;
inline constexpr int32_t kErrorAccessDenied = 5;
inline constexpr int32_t kErrorNotEnoughMemory = 8;
inline constexpr int32_t kErrorOutOfMemory = 14;
inline constexpr int32_t kErrorInvalidDrive = 15;
inline constexpr int32_t kErrorNotSameDevice = 17;
inline constexpr int32_t kErrorWriteProtect = 19;
inline constexpr int32_t kErrorNotReady = 21;
inline constexpr int32_t kErrorWriteFault = 29;
inline constexpr int32_t kErrorReadFault = 30;
inline constexpr int32_t kErrorGeneralFailure = 31;
inline constexpr int32_t kErrorSharingViolation = 32;
inline constexpr int32_t kErrorLockViolation = 33;
inline constexpr int32_t kErrorHandleEndOfFile = 38;
inline constexpr int32_t kErrorNotSupported = 50;
inline constexpr int32_t kErrorBadNetworkName = 67;
inline constexpr int32_t kErrorFileExists = 80;
inline constexpr int32_t kErrorInvalidParameter = 87;
inline constexpr int32_t kErrorDriveLocked = 108;
inline constexpr int32_t kErrorDiskFull = 112;
inline constexpr int32_t kErrorInvalidName = 123;
inline constexpr int32_t kErrorDirectoryNotEmpty = 145;
inline constexpr int32_t kErrorBadPathname = 161;
inline constexpr int32_t kErrorAlreadyExists = 183;
inline constexpr int32_t kErrorFileNameTooLong = 206;
inline constexpr int32_t kErrorNotALink = 4390;
inline constexpr int32_t kErrorOpenFiles = 2401;

// The number for an errno value; 0 gives kErrorInvalidFunction, because it followed a failure.
int32_t ErrorFromErrno(int errnoValue);

// While one lives, the mutating file calls are counted, and the one numbered `failAt` (from 0)
// fails with `error` without touching the disk. Tests walk a sequence of calls with it.
class StFailingFileCall {
 public:
  StFailingFileCall(int32_t failAt, int32_t error);
  ~StFailingFileCall();
  StFailingFileCall(const StFailingFileCall&) = delete;
  StFailingFileCall& operator=(const StFailingFileCall&) = delete;

  int32_t CallsMade() const { return calls_; }
  bool Failed() const { return calls_ > failAt_; }

  // Counts the call; answers the error when it is the one to fail.
  int32_t Count();

 private:
  int32_t failAt_;
  int32_t error_;
  int32_t calls_ = 0;
  StFailingFileCall* previous_;
};

// kErrorNone, or the injected failure of the current scope.
int32_t InjectedFailure();

}  // namespace gvf::platform
