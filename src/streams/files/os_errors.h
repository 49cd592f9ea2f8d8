// How a failed file call becomes an exception: one table from the error number to the file
// exceptions, each carrying the path concerned, and the exception of shell and link failures.

#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/errors/exceptions.h"
#include "platform/files/file_system.h"

namespace gvf {

class FileSpec;

inline constexpr const char* kInvalidDriveKey =
    "$$$/Err/Brask/FileWin/InvalidDrive=the volume could not be found";
inline constexpr const char* kIllegalPathnameKey =
    "$$$/Brask/FileWin/IllegalPathname=an illegal pathname was found";
inline constexpr const char* kAppTempNotDirKey =
    "$$$/Brask/File/AppTempNotDir=found a file where a folder was expected";

// A failure of the shell or of a link, with its number: a shell result, or the low 16 bits of a
// result code, so that one that wraps a file error carries that error.
class WinOSErrException : public Quellmark::OperationFailedException {
 public:
  explicit WinOSErrException(int32_t code) : code_(code) {}

  // The empty literal key: the number is the whole report.
  Quellmark::StringKey GetKey() const override;
  int32_t GetCode() const { return code_; }

 private:
  int32_t code_;
};

[[noreturn]] void ThrowWinOSErr(int32_t code);

// Throws what the table gives for `code`, naming `path`; returns for kErrorNone.
void ThrowOSError(std::u16string_view path, int32_t code);
void ThrowOSErrorFor(const FileSpec& spec, int32_t code);

// For a call that failed: a failure reported as kErrorNone is still a MiscDiskException.
[[noreturn]] void ThrowFailedCall(std::u16string_view path, int32_t code);
[[noreturn]] void ThrowFailedCallFor(const FileSpec& spec, int32_t code);

// The same for a call on an open handle, which is closed first when `close` holds.
[[noreturn]] void ThrowLastOSError(platform::FileHandle handle, bool close,
                                   std::u16string_view path, int32_t code);

}  // namespace gvf
