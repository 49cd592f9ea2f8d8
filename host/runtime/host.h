#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "host/runtime/host_error.h"
#include "host/runtime/host_object.h"
#include "host/sdk/host_application.h"
#include "host/sdk/host_color.h"

namespace gvf::host {

// What the user is told for one of the host's own codes.
std::string_view TextOfHostCode(HostErrorCode code);

// The stand-in for the page-layout program, with one plug-in loaded. There is one at a time, and
// every object that it made must be released before it ends.
class Host final : public IHostApplication {
 public:
  // Loads and registers the plug-in. Throws HostError when that refuses.
  explicit Host(IPlugIn& plugIn);
  ~Host();

  static Host& Current() { return static_cast<Host&>(IHostApplication::Current()); }

  // --- Objects

  // An object of the plug-in's first class that provides the service, or null.
  InterfacePtr<IQVUnknown> CreateServiceProvider(int32_t serviceID);
  // Saves or loads the state of one interface of an object of that class, as with the host's own
  // document. False when it has no such state or the transfer fails.
  bool ReadWriteState(HostClassID classID, IQVUnknown& object, InterfaceID id, IQVStream& stream);
  // How often the plug-in has asked for something to be saved.
  int64_t GetDirtyCount() const { return dirtyCount_; }

  // --- The global error

  void ClearError();
  HostErrorCode GetErrorCode() const { return errorCode_; }
  // What the user is told. A failure that left no code counts as kHostFailure.
  HostError DescribeError();

  // --- The user

  // Asked at every progress step of the plug-in; true cancels the work. May be empty.
  void SetCancelQuery(std::function<bool()> query) { cancelQuery_ = std::move(query); }
  bool WasCancelled() const { return cancelQuery_ && cancelQuery_(); }

  void SetLocale(HostLocale locale) { locale_ = locale; }

  // The colour books start out empty.
  void AddNamedColor(const QVString& name, const HostColor& color) { namedColors_[name] = color; }
  const HostColor* FindNamedColor(const QVString& name) const;

  // --- IHostApplication

  LookupEntry GetProcedureLookup() override;
  IQVUnknown* CreateObject(HostClassID classID, InterfaceID interfaceID) override;
  IQVUnknown* QueryUtils(InterfaceID id) override;
  void MarkDirty(IQVUnknown*, IQVUnknown*) override { ++dirtyCount_; }
  void SetError(HostErrorCode code, const QVString* message) override;
  QVString Translate(const QVString& key) override;
  QVString GetErrorRow(PlugInID plugIn, int32_t tableID, int32_t row) override;

 private:
  // The object that the plug-in is handed. It lives as long as the host, and so is not counted.
  class Registrar final : public IRegistrar {
   public:
    explicit Registrar(ClassRegistry& registry) : registry_(registry) {}

    IQVUnknown* QueryInterface(InterfaceID id) override;
    void AddRef() override {}
    void Release() override {}
    void RegisterImplementation(PlugInID, ImplementationID id,
                                const ImplementationRoutines& routines, uint32_t) override;
    // This host keeps no registry of values.
    void RegisterValue(ValueList, PlugInID, uint32_t, uintptr_t) override {}

   private:
    ClassRegistry& registry_;
  };

  QVString FindErrorText(HostErrorCode code);
  std::optional<std::string_view> FindTranslation(HostLocale locale, std::string_view key) const;

  IPlugIn& plugIn_;
  const PlugInResources& resources_;
  ClassRegistry registry_;
  Registrar registrar_{registry_};

  HostErrorCode errorCode_ = kHostSuccess;
  QVString errorMessage_;
  int64_t dirtyCount_ = 0;
  std::function<bool()> cancelQuery_;
  HostLocale locale_ = kDefaultHostLocale;
  std::map<QVString, HostColor> namedColors_;
};

}  // namespace gvf::host
