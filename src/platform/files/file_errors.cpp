#include "platform/files/file_errors.h"

#include <cerrno>
#include <utility>

namespace gvf::platform {
namespace {

StFailingFileCall* failingCall = nullptr;

}  // namespace

int32_t ErrorFromErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
      return kErrorPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kErrorAccessDenied;
    case ENOMEM:
      return kErrorNotEnoughMemory;
    case EXDEV:
      return kErrorNotSameDevice;
    case EROFS:
      return kErrorWriteProtect;
    case EIO:
      return kErrorGeneralFailure;
    case EBUSY:
    case ETXTBSY:
      return kErrorSharingViolation;
    case EAGAIN:
      return kErrorLockViolation;
    case EEXIST:
      return kErrorAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrorDiskFull;
    case EINVAL:
      return kErrorInvalidParameter;
    case ENOTEMPTY:
      return kErrorDirectoryNotEmpty;
    case ENAMETOOLONG:
      return kErrorFileNameTooLong;
    case ENODEV:
    case ENXIO:
      return kErrorNotReady;
    default:
      return kErrorInvalidFunction;
  }
}

StFailingFileCall::StFailingFileCall(int32_t failAt, int32_t error)
    : failAt_(failAt), error_(error), previous_(std::exchange(failingCall, this)) {}

StFailingFileCall::~StFailingFileCall() { failingCall = previous_; }

int32_t StFailingFileCall::Count() { return calls_++ == failAt_ ? error_ : kErrorNone; }

int32_t InjectedFailure() { return failingCall ? failingCall->Count() : kErrorNone; }

}  // namespace gvf::platform
