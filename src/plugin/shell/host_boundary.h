#pragma once

#include "host/sdk/basics.h"

namespace gvf {

// Runs an operation that the host has called, where no exception may pass.
template <class Operation>
QVBool FalseOnFailure(Operation&& operation) noexcept {
  try {
    return operation();
  } catch (...) {
    return false;
  }
}

}  // namespace gvf
