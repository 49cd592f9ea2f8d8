/*
 * Holds the single plug-in object that GetPlugIn returns and its answers to the host. Load keeps
 * the host pointer and starts the binder client, Register passes the implementation records to the
 * registrar found through that pointer, and Unload clears the pointer and stops the client.
 */
#include "plugin/shell/plug_in.h"

#include <array>

#include "color/binder/binder_client.h"
#include "host/sdk/host_calls.h"
#include "platform/module.h"
#include "plugin/shell/host_boundary.h"
#include "plugin/shell/implementations.h"
#include "plugin/shell/resources.h"

namespace gvf {
namespace {

class WResourceAccess final : public WBaseResourceAccess {
 public:
  using WBaseResourceAccess::WBaseResourceAccess;
};

struct ValueRecord {
  IRegistrar::ValueList list;
  uint32_t id;
  uintptr_t value;
};

// The filter has nothing for the host's registries of plain values.
constexpr std::array<ValueRecord, 0> kValueRecords;

GVFilterClientPlugIn thePlugIn;

// The address of thePlugIn lies inside this library, which lets the platform call find the
// library's own file.
const WBaseResourceAccess::ResourceFileInfo resourceFileInfo = {
    .file = {platform::ModuleFileOf(&thePlugIn)}};

}  // namespace

QVBool PlugIn::Load(IQVUnknown* host) {
  host_ = host;
  return true;
}

QVBool PlugIn::Unload() {
  host_ = nullptr;
  return true;
}

FLFile PlugIn::GetResourceFile() const {
  return WResourceAccess(resourceFileInfo).GetResourceFile();
}

const PlugInResources& PlugIn::GetResources() const { return FilterResources(); }

// Sets the host again, so registration does not depend on an earlier Load.
void PlugIn::Register(PlugInID id, IQVUnknown* host) {
  host_ = host;
  RegisterValues(id, IRegistrar::ValueList::kFirst);
  RegisterImplementations(id);
  RegisterValues(id, IRegistrar::ValueList::kSecond);
  RegisterValues(id, IRegistrar::ValueList::kThird);
}

void PlugIn::RegisterImplementations(PlugInID id) const {
  const InterfacePtr<IRegistrar> registrar(host_);
  if (!registrar) return;
  for (const ImplementationRecord& record : ImplementationRecords()) {
    registrar->RegisterImplementation(id, record.id, record.routines, record.reserved);
  }
}

void PlugIn::RegisterValues(PlugInID id, IRegistrar::ValueList list) const {
  const InterfacePtr<IRegistrar> registrar(host_);
  if (!registrar) return;
  for (const ValueRecord& record : kValueRecords) {
    // Each pass takes only the records of its own list, so the three passes in Register would
    // enter a record once. A zero value is skipped.
    if (record.list != list || record.value == 0) continue;
    registrar->RegisterValue(list, id, record.id, record.value);
  }
}

// The base class's result is always true and is dropped; the answer is whether the binder client
// started, and an exception counts as false.
QVBool GVFilterClientPlugIn::Load(IQVUnknown* host) {
  PlugIn::Load(host);
  return FalseOnFailure([] { return QDXClientStart(GRUser::Instance().GetProcedureLookup()); });
}

QVBool GVFilterClientPlugIn::Unload() {
  const QVBool result = PlugIn::Unload();
  // The client is stopped whatever the base class returned.
  QDXClientStop();
  return result;
}

}  // namespace gvf

gvf::IPlugIn* GetPlugIn() { return &gvf::thePlugIn; }
