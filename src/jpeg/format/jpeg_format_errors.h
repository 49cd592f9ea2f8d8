// The refusals of the JPEG file format. Each throws Quellmark::OperationFailedException with its
// own message key.

#pragma once

namespace gvf {

// Also what a codec failure other than exhausted memory becomes at the format's edge.
[[noreturn]] void ThrowJPEGCompressionError();

}  // namespace gvf
