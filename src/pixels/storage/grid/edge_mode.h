#pragma once

#include <cstdint>

#include "foundation/errors/exceptions.h"

namespace gvf {

// What a read gives for the pixels outside the bounds of a channel or buffer. Any other value acts
// as kLeave.
enum class EdgeMode : int32_t {
  kLeave = 0,  // The destination keeps its bytes.
  kClamp = 1,  // The nearest pixel inside; OutOfImageBounds when there is none.
  kFill = 2,   // The value that the caller passes for the outside.
  kThrow = 3,  // OutOfImageBounds.
};

class OutOfImageBounds : public Quellmark::OperationFailedException {
 public:
  Quellmark::StringKey GetKey() const override;
};

}  // namespace gvf
