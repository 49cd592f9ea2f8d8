#pragma once

#include <cstdint>
#include <utility>

#include "foundation/errors/exceptions.h"

namespace gvf {

enum class CWError : int32_t {
  // What was caught, by its class.
  kOther = 1,
  kCancel = 2,
  kSilent = 3,
  kNullPointer = 4,
  kAssertionFailed = 5,
  kUnknown = 6,
  kOutOfMemory = 7,
  kFile = 10,
  kFileNotFound = 11,
  kDiskFull = 12,
  kFileLocked = 13,
  kDiskLocked = 14,
  kDiskWriteProtected = 15,
  kNoWritePermission = 16,
  kFileOpen = 17,
  kFileAlreadyOpen = 18,
  kFileOpenForWrite = 19,
  kIllegalName = 20,
  kDuplicateName = 21,
  kReadOffEnd = 22,
  kNameTooLong = 23,
  kMiscDisk = 24,

  // The library's own refusals.
  kBadSignature = 25,  // Or version.
  kBadMode = 27,
  kBadLength = 28,  // Any length, count or code in the file that cannot be honoured.
  kLayerNotAdded = 32,
  kLayersUnfinished = 33,
};

// The failure of the format library. It stands outside every other family of exceptions.
class CWException {
 public:
  explicit CWException(CWError code) : code_(code) {}
  explicit CWException(const Quellmark::BaseException& caught);
  // A refusal that has words for the user.
  CWException(CWError code, const Quellmark::StringKey& key) : code_(code), key_(key) {}

  CWError GetCode() const { return code_; }
  // Empty unless the failure has words of its own.
  const Quellmark::StringKey& GetKey() const { return key_; }

 private:
  CWError code_;
  Quellmark::StringKey key_;
};

// For a `catch (...)` handler.
[[noreturn]] void RethrowAsCWException();

// Runs `body`, and lets nothing but a CWException out of it.
template <class Body>
decltype(auto) WithCWExceptions(Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    RethrowAsCWException();
  }
}

}  // namespace gvf
