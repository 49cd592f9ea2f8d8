// The life of a plug-in library: the host calls GetPlugIn, Load and Register, creates objects
// through the registered routines, releases them all, and calls Unload before it lets the library
// go.

#pragma once

#include <cstddef>

#include "host/sdk/plug_in_resources.h"
#include "host/sdk/stream.h"
#include "host/sdk/unknown.h"

namespace gvf {

// The host allocates `size()` bytes, aligned for any type, and frees them after `destroy`.
struct ImplementationRoutines {
  // Null when `memory` is, or when the object cannot be built.
  IQVUnknown* (*construct)(void* memory, IQVUnknown* owner);
  void (*destroy)(IQVUnknown* object);
  size_t (*size)();
  // Saves or loads, by the stream's direction. Null for an implementation without state to keep.
  QVBool (*readWrite)(IQVUnknown* object, IQVStream& stream, ImplementationID id);
};

class IRegistrar : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x104;

  // The host's three further registries, which hold one plain value for an id.
  enum class ValueList { kFirst, kSecond, kThird };

  virtual void RegisterImplementation(PlugInID plugIn, ImplementationID id,
                                      const ImplementationRoutines& routines,
                                      uint32_t reserved) = 0;
  virtual void RegisterValue(ValueList list, PlugInID plugIn, uint32_t id, uintptr_t value) = 0;
};

class IPlugIn {
 public:
  // A plug-in that answers false is not used.
  virtual QVBool Load(IQVUnknown* host) = 0;
  virtual QVBool Unload() = 0;
  virtual QVBool IsPurgeable() const = 0;
  virtual QVBool CanUnload() const = 0;
  virtual void SetPurgeable(QVBool purgeable) = 0;
  virtual PlugInID GetPluginID() const = 0;
  virtual void SetPluginID(PlugInID id) = 0;
  virtual FLFile GetResourceFile() const = 0;
  // `host` is asked for its IRegistrar.
  virtual void Register(PlugInID id, IQVUnknown* host) = 0;
  // A shared library has no resource section for the host to read, so its tables are compiled in.
  virtual const PlugInResources& GetResources() const = 0;

  virtual ~IPlugIn() = default;
};

}  // namespace gvf

// The one export of a plug-in library.
extern "C" QV_API gvf::IPlugIn* GetPlugIn();
