// What a plug-in may ask of the host at any time between its Load and its Unload.

#pragma once

#include "host/sdk/qv_string.h"
#include "host/sdk/unknown.h"

namespace gvf {

// The user of the host's graphics libraries, which shares its interface binder with plug-ins.
class QV_API GRUser {
 public:
  using Procedure = void (*)();
  using LookupEntry = Procedure (*)(const char* interface, const char* selector, const char* name);

  static GRUser& Instance();

  virtual LookupEntry GetProcedureLookup() = 0;

 protected:
  ~GRUser() = default;
};

// One interface of a new object, with its only reference. Null when either is unknown.
QV_API IQVUnknown* CreateObject(HostClassID classID, InterfaceID interfaceID);

template <class Interface>
InterfacePtr<Interface> CreateObject(HostClassID classID) {
  return InterfacePtr<Interface>::Adopt(CreateObject(classID, Interface::kID));
}

// Says that `changed`, an implementation of `owner`, must be saved with the host's document.
QV_API void Dirty(IQVUnknown* owner, IQVUnknown* changed, ImplementationID implementation,
                  QVBool allowModification);

namespace ErrorUtils {

// Without a message the host shows the text that the plug-in's error-string service has for `code`.
QV_API void QVSetGlobalErrorCode(HostErrorCode code, const QVString* message = nullptr);

}  // namespace ErrorUtils

namespace HostUtils {

// Null, or the utility with a reference that the caller must release.
QV_API IQVUnknown* QueryUtils(InterfaceID id);

template <class Interface>
InterfacePtr<Interface> QueryUtils() {
  return InterfacePtr<Interface>::Adopt(QueryUtils(Interface::kID));
}

}  // namespace HostUtils
}  // namespace gvf
