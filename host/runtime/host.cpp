/*
 * Fills one registry with the host's own classes and then the plug-in's class tables, starts the
 * plug-in, and makes objects from that registry. Failures are kept as one code and one message,
 * which a later failure overwrites. DescribeError prefers the recorded message, then a translated
 * key that one of the plug-in's classes gives for the code, then a fixed English text.
 */
#include "host/runtime/host.h"

#include <algorithm>

#include "host/binder/binder.h"
#include "host/color_engine/color_engine.h"
#include "host/runtime/host_classes.h"
#include "host/sdk/services.h"

namespace gvf::host {
namespace {

// The first element whose `field` has that value, or null.
template <class Element, class Value>
const Element* FindBy(std::span<const Element> table, Value Element::*field, const Value& value) {
  const auto found = std::ranges::find(table, value, field);
  // The result points into the table itself and is valid only as long as the table's storage.
  return found == table.end() ? nullptr : &*found;
}

}  // namespace

std::string_view TextOfHostCode(HostErrorCode code) {
  switch (code) {
    case kHostUserCancelled:
      return "Cancelled.";
    case kHostOutOfMemory:
      return "There is not enough memory.";
    default:
      return "The file cannot be read. It may be damaged.";
  }
}

Host::Host(IPlugIn& plugIn) : plugIn_(plugIn), resources_(plugIn.GetResources()) {
  RegisterColorEngine();
  RegisterHostClasses(registry_);
  for (const ClassTableEntry& entry : resources_.classes) {
    for (const InterfaceBinding& binding : entry.bindings) {
      // Assignment replaces an earlier binding, so a plug-in entry with the class and interface of
      // one of the host's own takes its place.
      registry_.classes[entry.id][binding.interface] = binding.implementation;
    }
  }
  plugIn_.SetPluginID(resources_.id);
  if (!plugIn_.Load(&registrar_)) {
    // A constructor that throws never reaches the destructor, so the plug-in must be unloaded
    // here.
    plugIn_.Unload();
    throw HostError("The plug-in could not be started.");
  }
  plugIn_.Register(resources_.id, &registrar_);
}

Host::~Host() { plugIn_.Unload(); }

IQVUnknown* Host::Registrar::QueryInterface(InterfaceID id) {
  return id == IRegistrar::kID || id == IQVUnknown::kID ? this : nullptr;
}

void Host::Registrar::RegisterImplementation(PlugInID, ImplementationID id,
                                             const ImplementationRoutines& routines, uint32_t) {
  // Class tables only name implementations; this supplies the routines that build them. Until an
  // ID is registered, HostObject gives null for the interfaces bound to it, and a second
  // registration of the same ID replaces the first.
  registry_.implementations[id] = routines;
}

GRUser::LookupEntry Host::GetProcedureLookup() { return LookUpProcedure; }

IQVUnknown* Host::CreateObject(HostClassID classID, InterfaceID interfaceID) {
  const InterfacePtr<IQVUnknown> object = HostObject::Create(registry_, classID);
  // QueryInterface counts a reference for the caller before the local pointer gives up its own, so
  // the object outlives this call. When the interface is unknown, no reference remains and the
  // object goes.
  return object ? object->QueryInterface(interfaceID) : nullptr;
}

IQVUnknown* Host::QueryUtils(InterfaceID id) { return CreateObject(kUtilitiesClass, id); }

InterfacePtr<IQVUnknown> Host::CreateServiceProvider(int32_t serviceID) {
  for (const ClassTableEntry& entry : resources_.classes) {
    // The namespace is needed: inside this class the plain name would find the member
    // CreateObject.
    const auto provider = gvf::CreateObject<IZ9ServiceProvider>(entry.id);
    if (!provider) continue;
    std::vector<int32_t> services;
    provider->GetServiceIDs(services);
    if (std::ranges::count(services, serviceID) > 0)
      return InterfacePtr<IQVUnknown>(provider.Get());
  }
  return {};
}

bool Host::ReadWriteState(HostClassID classID, IQVUnknown& object, InterfaceID id,
                          IQVStream& stream) {
  // QueryInterface has already counted this reference, so it is adopted rather than counted again.
  const auto interface = InterfacePtr<IQVUnknown>::Adopt(object.QueryInterface(id));
  if (!interface) return false;
  // The class must be the one that the object was made from. Then both lookups find the entries
  // that built the interface; with another class, at() may throw.
  const ImplementationID implementation = registry_.classes.at(classID).at(id);
  const auto readWrite = registry_.implementations.at(implementation).readWrite;
  // The host's own implementations have a null readWrite and so report false.
  return readWrite && readWrite(interface.Get(), stream, implementation);
}

void Host::ClearError() { SetError(kHostSuccess, nullptr); }

void Host::SetError(HostErrorCode code, const QVString* message) {
  errorCode_ = code;
  // A null message also wipes the previous text, which would otherwise be shown for the new code.
  errorMessage_ = message ? *message : QVString();
}

HostError Host::DescribeError() {
  const HostErrorCode code = errorCode_ == kHostSuccess ? kHostFailure : errorCode_;
  const QVString message = errorMessage_.IsEmpty() ? FindErrorText(code) : errorMessage_;
  return HostError(message.GetUTF8(), code);
}

QVString Host::FindErrorText(HostErrorCode code) {
  // Codes belong to the plug-in when they differ from its ID in the low eight bits at most: an ID
  // of 0x12300 covers 0x12300 to 0x123FF.
  const bool isPlugInCode = static_cast<PlugInID>(code) >> 8 == resources_.id >> 8;
  if (!isPlugInCode) return QVString(TextOfHostCode(code));
  for (const ClassTableEntry& entry : resources_.classes) {
    const auto service = gvf::CreateObject<IErrorStringService>(entry.id);
    // A class without the service and one that returns an empty key are treated alike, and the
    // next class in the table is asked.
    const QVString key = service ? service->GetUserErrorString(code, &registrar_) : QVString();
    if (!key.IsEmpty()) return Translate(key);
  }
  return QVString(TextOfHostCode(kHostFailure));
}

QVString Host::GetErrorRow(PlugInID plugIn, int32_t tableID, int32_t row) {
  if (plugIn != resources_.id || tableID != resources_.errorTableID) return {};
  const ErrorTableRow* found = FindBy(resources_.errorTable, &ErrorTableRow::row, row);
  return found ? QVString(found->key) : QVString();
}

QVString Host::Translate(const QVString& key) {
  const std::string bytes = key.GetBytes();
  // The default locale is tried second, so a language with gaps still gives readable text. A key
  // found in neither comes back unchanged.
  for (const HostLocale locale : {locale_, kDefaultHostLocale}) {
    if (const auto text = FindTranslation(locale, bytes)) return QVString(*text);
  }
  return key;
}

std::optional<std::string_view> Host::FindTranslation(HostLocale locale,
                                                      std::string_view key) const {
  // The search goes from locale to table ID, from ID to table and from key to text. A miss at any
  // step gives nothing, which sends Translate on to its next locale.
  const auto* choice = FindBy(resources_.stringTableIndex, &StringTableChoice::locale, locale);
  if (!choice) return std::nullopt;
  const auto* table = FindBy(resources_.stringTables, &StringTable::id, choice->tableID);
  if (!table) return std::nullopt;
  const auto* translation = FindBy(table->translations, &Translation::key, key);
  if (!translation) return std::nullopt;
  return translation->text;
}

const HostColor* Host::FindNamedColor(const QVString& name) const {
  const auto found = namedColors_.find(name);
  return found == namedColors_.end() ? nullptr : &found->second;
}

}  // namespace gvf::host
