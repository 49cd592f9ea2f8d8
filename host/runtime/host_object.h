#pragma once

#include <map>
#include <memory>
#include <new>
#include <vector>

#include "host/binder/counted.h"
#include "host/sdk/plug_in.h"

namespace gvf::host {

// The routines through which the host builds one of its own implementations.
template <class Implementation>
inline constexpr ImplementationRoutines kRoutinesOf = {
    .construct = [](void* memory, IQVUnknown* owner) -> IQVUnknown* {
      return new (memory) Implementation(owner);
    },
    .destroy = [](IQVUnknown* object) { std::destroy_at(static_cast<Implementation*>(object)); },
    .size = [] { return sizeof(Implementation); },
    .readWrite = nullptr};

// Which implementation stands behind each interface of each class, and how it is built.
struct ClassRegistry {
  std::map<HostClassID, std::map<InterfaceID, ImplementationID>> classes;
  std::map<ImplementationID, ImplementationRoutines> implementations;
};

// The owner of one object's implementations, each of which it builds when it is first asked for.
class HostObject final : public IQVUnknown, public Counted<HostObject> {
 public:
  // Null for an unknown class. The registry must outlive the object.
  static InterfacePtr<IQVUnknown> Create(const ClassRegistry& registry, HostClassID classID);

  // Also null when the implementation cannot be built.
  IQVUnknown* QueryInterface(InterfaceID id) override;
  void AddRef() override { AddReference(); }
  void Release() override { Counted::Release(); }

 private:
  struct Built {
    InterfaceID interface;
    std::unique_ptr<std::byte[]> memory;
    std::unique_ptr<IQVUnknown, void (*)(IQVUnknown*)> object;
  };

  HostObject(const ClassRegistry& registry, HostClassID classID)
      : registry_(registry), classID_(classID) {}

  IQVUnknown* FindOrBuild(InterfaceID id);

  const ClassRegistry& registry_;
  const HostClassID classID_;
  std::vector<Built> built_;
};

}  // namespace gvf::host
