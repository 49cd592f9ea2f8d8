#pragma once

#include "host/sdk/services.h"
#include "plugin/shell/identifiers.h"

namespace gvf {

// Gives the host the text for a code that the plug-in has reported.
class GVErrorStringService final : public CErrorStringService {
 public:
  explicit GVErrorStringService(IQVUnknown* owner)
      : CErrorStringService(owner, kFilterPlugInID, kErrorTableID) {}

  QVString GetUserErrorString(HostErrorCode code, IQVUnknown* context) const override {
    return CErrorStringService::GetUserErrorString(code & 0xFF, context);
  }
};

}  // namespace gvf
