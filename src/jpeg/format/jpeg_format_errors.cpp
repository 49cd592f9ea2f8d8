/*
 * Turns JPEG failures into exceptions: refusals with a fixed message go through
 * ThrowOperationFailed, while RethrowAsFormatFailure picks the exception type from the codec's
 * failure code.
 */
#include "jpeg/format/jpeg_format_errors.h"

#include <new>

namespace gvf {
namespace {

// Shared by the exception class and the plain throw, so both report the same key.
constexpr char kCompressionErrorKey[] =
    "$$$/Err/Nexq/JPEGFormat/JPEGCompressionError=A compression error occurred.";

}  // namespace

JPEGCompressionError::JPEGCompressionError(const JPEGFailure& failure)
    : OperationFailedException(Quellmark::StringKey(kCompressionErrorKey)), failure_(failure) {}

void ThrowJPEGCompressionError() { ThrowOperationFailed(kCompressionErrorKey); }

void ThrowBadJPEG() {
  ThrowOperationFailed("$$$/Err/Nexq/JPEGFormat/BadJPEG=This JPEG is in an unknown format.");
}

void ThrowTwoComponentJPEG() {
  ThrowOperationFailed(
      "$$$/Err/Nexq/JPEGFormat/TwoComponents=This JPEG file has two components, which the JPEG "
      "format does not read: it reads one component as gray, three as colour and four as CMYK, "
      "and two stand for none of them.");
}

void RethrowAsFormatFailure(const JPEGFailure& failure) {
  // Must come first: the throw below would turn exhausted memory into a compression error.
  if (failure.Code() == kJPEGOutOfMemoryCode) throw std::bad_alloc();
  throw JPEGCompressionError(failure);
}

}  // namespace gvf
