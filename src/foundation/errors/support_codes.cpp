/*
 * Translates between 16-bit support codes and C++ exceptions in both directions. Going out, memory
 * codes become std::bad_alloc, and other codes are looked up in a message table, with a numbered
 * text as the fallback. Coming back, the exception being handled is rethrown and sorted by type,
 * so the detail of a message is lost and just a code remains.
 */
#include "foundation/errors/support_codes.h"

#include <new>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

struct SupportMessage {
  int16_t code;
  const char* keyText;
};

// Searched from the front by code, so a second entry with the same code would never be reached.
constexpr SupportMessage kSupportMessages[] = {
    {kSupportFileNotCompatible,
     "$$$/GVSupport/ErrorStrings/FileNotCompatible=The file is not compatible with this version of "
     "Galvorine."},
    {kSupportBitmapModeNotSupported,
     "$$$/GVSupport/Err/Transform/BitmapModeNotSupported=It does not work with Bitmap images."},
    {kSupportInvalidExtension,
     "$$$/GVSupport/ErrorStrings/InvalidExtension=An invalid extension module is installed."},
    {kSupportResultTooBig, "$$$/GVSupport/ErrorStrings/ResultTooBig=The result would be too big."},
    {kSupportInvalidSettings,
     "$$$/GVSupport/ErrorStrings/InvalidSettings=The settings in the file are invalid."},
    {kSupportSourceEmpty, "$$$/GVSupport/ErrorStrings/SourceEmpty=The source rectangle is empty."},
    {kSupportShapeTooBig, "$$$/GVSupport/ErrorStrings/ShapeTooBig=The resulting shape is too big."},
    {kSupportTransformationNotSupported,
     "$$$/GVSupport/ErrorStrings/TransformationNotSupported=The required transformation isn^}t "
     "supported."},
};

// The code replaces ^0: -128 gives "An error of type -128 occurred."
constexpr char kErrorWithCodeKey[] =
    "$$$/GVSupport/Err/Failure/ErrorWithCode=An error of type ^0 occurred.";

}  // namespace

void ThrowSupportError(int16_t code) {
  if (code == kSupportMemoryFull || code == kSupportNotEnoughMemory) ThrowBadAlloc();
  for (const SupportMessage& message : kSupportMessages) {
    // Leaves the loop by throwing, so the numbered text below is reached just when no entry
    // matches.
    if (message.code == code) ThrowOperationFailed(message.keyText);
  }
  ThrowOperationFailedKey(Quellmark::StringKey(kErrorWithCodeKey, code));
}

void CheckSupportResult(int16_t code) {
  if (code == kSupportMemoryFull) ThrowBadAlloc();
  if (code == kSupportUserCanceled) ThrowCancel();
  Require(code == kSupportNoError);
}

int16_t ExceptionToSupportCode() noexcept {
  try {
    // A bare throw with no exception in flight calls std::terminate, hence the need for an
    // enclosing handler.
    throw;
  } catch (const CancelException&) {
    return kSupportUserCanceled;
  } catch (const std::bad_alloc&) {
    return kSupportMemoryFull;
  } catch (...) {
    return kSupportFailure;
  }
}

}  // namespace gvf
