/*
 * Forwards the runtime library's free functions to the one host object that is alive. Its base
 * constructor registers it and its destructor clears it, so calls outside that span throw
 * std::logic_error from Current.
 */
#include "host/sdk/host_application.h"

#include <stdexcept>

namespace gvf {
namespace {

IHostApplication* currentApplication = nullptr;

}  // namespace

IHostApplication::IHostApplication() {
  // The first host stays registered, since a constructor that throws never reaches the destructor.
  if (currentApplication) throw std::logic_error("A host is already running.");
  currentApplication = this;
}

IHostApplication::~IHostApplication() { currentApplication = nullptr; }

IHostApplication& IHostApplication::Current() {
  if (!currentApplication) throw std::logic_error("No host is running.");
  return *currentApplication;
}

GRUser& GRUser::Instance() { return IHostApplication::Current(); }

IQVUnknown* CreateObject(HostClassID classID, InterfaceID interfaceID) {
  return IHostApplication::Current().CreateObject(classID, interfaceID);
}

// The implementation ID and the modification flag are not passed on.
void Dirty(IQVUnknown* owner, IQVUnknown* changed, ImplementationID, QVBool) {
  IHostApplication::Current().MarkDirty(owner, changed);
}

void ErrorUtils::QVSetGlobalErrorCode(HostErrorCode code, const QVString* message) {
  IHostApplication::Current().SetError(code, message);
}

IQVUnknown* HostUtils::QueryUtils(InterfaceID id) {
  return IHostApplication::Current().QueryUtils(id);
}

}  // namespace gvf
