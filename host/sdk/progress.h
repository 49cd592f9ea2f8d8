#pragma once

#include "host/sdk/unknown.h"

namespace gvf {

class IProgress : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x1b702;

  virtual QVBool WasCancelled() = 0;
};

// A progress object that offers this interface may be used only in the state kUsable.
class IProgressState : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x1b703;
  static constexpr int32_t kUsable = 3;

  virtual int32_t GetState() = 0;
};

class IProgressUtils : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x1b701;

  virtual InterfacePtr<IProgress> CreateProgress() = 0;
};

}  // namespace gvf
