/*
 * Turns an operating-system error number into a typed file exception that carries the path
 * concerned. One switch makes the choice, and the other throwers that take a path or a file
 * reference pass their code to it. Those that must not return add a throw of their own for the one
 * code on which the switch returns.
 */
#include "streams/files/os_errors.h"

#include "platform/files/file_errors.h"
#include "streams/file_exceptions.h"
#include "streams/files/file_spec.h"

namespace gvf {

using namespace platform;

Quellmark::StringKey WinOSErrException::GetKey() const {
  return Quellmark::StringKey(UnicodeString());
}

void ThrowWinOSErr(int32_t code) { throw WinOSErrException(code); }

void ThrowOSError(std::u16string_view path, int32_t code) {
  const UnicodeString name(path);
  switch (code) {
    case kErrorNone:
      return;
    case kErrorFileNotFound:
    case kErrorPathNotFound:
      throw FileNotFoundException(name);
    case kErrorTooManyOpenFiles:
      throw TooManyFilesException(name);
    // No break follows, so the call must not return, or a lack of memory would be reported as a
    // missing volume.
    case kErrorNotEnoughMemory:
    case kErrorOutOfMemory:
      ThrowBadAlloc();
    case kErrorInvalidDrive:
    case kErrorNotReady:
      throw MiscDiskStringException(Quellmark::StringKey(kInvalidDriveKey), name);
    case kErrorWriteProtect:
      throw DiskWriteProtectedException(name);
    case kErrorWriteFault:
    case kErrorReadFault:
    case kErrorSharingViolation:
      throw FileAlreadyOpenException(name);
    case kErrorLockViolation:
      throw FileLockedException(name);
    case kErrorFileExists:
      throw DuplicateNameException(name);
    case kErrorDriveLocked:
      throw DiskLockedException(name);
    case kErrorDiskFull:
      throw DiskFullException(name);
    case kErrorInvalidName:
    case kErrorBadPathname:
      throw IllegalNameException(name);
    case kErrorOpenFiles:
      throw FileOpenException(name);
    // kErrorAccessDenied has no case of its own and ends here.
    default:
      throw MiscDiskException(name);
  }
}

void ThrowOSErrorFor(const FileSpec& spec, int32_t code) { ThrowOSError(spec.GetWidePath(), code); }

void ThrowFailedCall(std::u16string_view path, int32_t code) {
  ThrowOSError(path, code);
  // Reached only for kErrorNone; without it a [[noreturn]] function would return.
  throw MiscDiskException(UnicodeString(path));
}

void ThrowFailedCallFor(const FileSpec& spec, int32_t code) {
  ThrowFailedCall(spec.GetWidePath(), code);
}

void ThrowLastOSError(FileHandle handle, bool close, std::u16string_view path, int32_t code) {
  // The close must come before the throw, and the code was fetched by the caller, so closing
  // cannot change what is reported.
  if (close && handle.IsValid()) CloseFile(handle);
  ThrowFailedCall(path, code);
}

}  // namespace gvf
