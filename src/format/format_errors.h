// The refusals of the layered format's readers. Each throws Quellmark::OperationFailedException
// with its own message key. The most common one, ThrowUnknownStoredFormat, is shared with the pixel
// storage.

#pragma once

#include <cstdint>

#include "foundation/errors/exceptions.h"
#include "pixels/storage/channel/stored_rows.h"

namespace gvf {

[[noreturn]] void ThrowBadGalvorineType();
[[noreturn]] void ThrowBadGalvorineFile();
[[noreturn]] void ThrowObsoleteGalvorine();
[[noreturn]] void ThrowNoMultidisk();
// A document that a layered file cannot hold, refused before the part is written. Its words are
// for the user; a failure of the file itself stays a file exception.
class FileTooLargeException : public Quellmark::OperationFailedException {
 public:
  using OperationFailedException::OperationFailedException;
};

// Both throw FileTooLargeException. A file's lengths and positions are 32-bit: the part named
// would end past the last byte they reach.
[[noreturn]] void ThrowLayersTooLarge();
[[noreturn]] void ThrowMergedImageTooLarge();
// Throws FileTooLargeException: the file counts at most kMaxFileLayers layers.
[[noreturn]] void ThrowTooManyLayersToWrite();

// Whether `length` bytes from `position` end where a file's 32-bit positions still reach.
constexpr bool FitsInFile(int64_t position, int64_t length) {
  return position >= 0 && length >= 0 && length <= int64_t{UINT32_MAX} - position;
}

}  // namespace gvf
