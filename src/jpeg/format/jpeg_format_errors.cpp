#include "jpeg/format/jpeg_format_errors.h"

#include <new>

#include "foundation/errors/exceptions.h"
#include "jpeg/codec/jpeg_error.h"

namespace gvf {

void ThrowJPEGCompressionError() {
  ThrowOperationFailed(
      "$$$/Err/Nexq/JPEGFormat/JPEGCompressionError=A compression error occurred.");
}

void ThrowBadJPEG() {
  ThrowOperationFailed("$$$/Err/Nexq/JPEGFormat/BadJPEG=This JPEG is in an unknown format.");
}

void RethrowAsFormatFailure(const JPEGFailure& failure) {
  if (failure.Code() == kJPEGOutOfMemoryCode) throw std::bad_alloc();
  ThrowJPEGCompressionError();
}

}  // namespace gvf
