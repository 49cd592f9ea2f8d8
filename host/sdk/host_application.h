#pragma once

#include "host/sdk/host_calls.h"

namespace gvf {

// What stands behind the runtime library's free functions. A host implements it; plug-ins never
// name it. There is one at a time, for as long as it lives.
class QV_API IHostApplication : public GRUser {
 public:
  IHostApplication(const IHostApplication&) = delete;
  IHostApplication& operator=(const IHostApplication&) = delete;

  // Throws std::logic_error when there is none.
  static IHostApplication& Current();

  virtual IQVUnknown* CreateObject(HostClassID classID, InterfaceID interfaceID) = 0;
  virtual IQVUnknown* QueryUtils(InterfaceID id) = 0;
  virtual void MarkDirty(IQVUnknown* owner, IQVUnknown* changed) = 0;
  virtual void SetError(HostErrorCode code, const QVString* message) = 0;
  virtual QVString Translate(const QVString& key) = 0;
  // Untranslated; empty when the plug-in has no such table or row.
  virtual QVString GetErrorRow(PlugInID plugIn, int32_t tableID, int32_t row) = 0;

 protected:
  // Throws std::logic_error when there already is one.
  IHostApplication();
  ~IHostApplication();
};

}  // namespace gvf
