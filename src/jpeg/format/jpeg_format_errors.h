// The refusals of the JPEG file format, and what the codec's failures become at its edge.

#pragma once

namespace gvf {

class JPEGFailure;

// Quellmark::OperationFailedException with the compression-error key; also what a codec failure
// other than exhausted memory becomes.
[[noreturn]] void ThrowJPEGCompressionError();
// Quellmark::OperationFailedException with the "BadJPEG" key: a decode that cannot deliver its
// rows.
[[noreturn]] void ThrowBadJPEG();

// Exhausted memory becomes std::bad_alloc, every other codec failure the compression error.
[[noreturn]] void RethrowAsFormatFailure(const JPEGFailure& failure);

}  // namespace gvf
