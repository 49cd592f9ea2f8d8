// The refusals of the JPEG file format, and what the codec's failures become at its edge.

#pragma once

#include "foundation/errors/exceptions.h"
#include "jpeg/codec/jpeg_error.h"

namespace gvf {

// The compression error that a failure of the codec becomes, which still says what the codec
// found, so that a program can tell its user the reason.
class JPEGCompressionError : public Quellmark::OperationFailedException {
 public:
  explicit JPEGCompressionError(const JPEGFailure& failure);
  const JPEGFailure& CodecFailure() const { return failure_; }

 private:
  JPEGFailure failure_;
};

// Quellmark::OperationFailedException with the compression-error key; also what a codec failure
// other than exhausted memory becomes.
[[noreturn]] void ThrowJPEGCompressionError();
// Quellmark::OperationFailedException with the "BadJPEG" key: a decode that cannot deliver its
// rows.
[[noreturn]] void ThrowBadJPEG();

// Quellmark::OperationFailedException that says why a file of two components is not read: the
// format makes pictures of one (grey), three (colour) or four (CMYK) components alone.
[[noreturn]] void ThrowTwoComponentJPEG();

// Exhausted memory becomes std::bad_alloc, every other codec failure a JPEGCompressionError.
[[noreturn]] void RethrowAsFormatFailure(const JPEGFailure& failure);

}  // namespace gvf
