#pragma once

#include <stdexcept>
#include <string>

#include "host/sdk/basics.h"

namespace gvf::host {

// A failure as the user is told of it. The message is UTF-8.
class HostError : public std::runtime_error {
 public:
  explicit HostError(const std::string& message, HostErrorCode code = kHostFailure)
      : runtime_error(message), code_(code) {}

  HostErrorCode GetCode() const { return code_; }

 private:
  HostErrorCode code_;
};

}  // namespace gvf::host
