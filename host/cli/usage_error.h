// The one failure that the tools answer with their usage.

#pragma once

#include <stdexcept>

namespace gvf::host {

// The command line asks for something that cannot be.
class UsageError : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

}  // namespace gvf::host
