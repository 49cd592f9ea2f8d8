#include "jpeg/format/jpeg_format_errors.h"

#include "foundation/errors/exceptions.h"

namespace gvf {

void ThrowJPEGCompressionError() {
  ThrowOperationFailed(
      "$$$/Err/Nexq/JPEGFormat/JPEGCompressionError=A compression error occurred.");
}

}  // namespace gvf
