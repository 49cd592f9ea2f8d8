/*
 * Makes an object for a class ID and builds its implementations on demand through the registry's
 * routines. Each one built is kept until the object ends, so repeated queries for an interface
 * give the same pointer.
 */
#include "host/runtime/host_object.h"

#include <algorithm>

namespace gvf::host {

InterfacePtr<IQVUnknown> HostObject::Create(const ClassRegistry& registry, HostClassID classID) {
  if (!registry.classes.contains(classID)) return {};
  return InterfacePtr<IQVUnknown>::Adopt(new HostObject(registry, classID));
}

IQVUnknown* HostObject::QueryInterface(InterfaceID id) {
  IQVUnknown* interface = id == IQVUnknown::kID ? this : FindOrBuild(id);
  // The reference is counted on this owner, which keeps all its implementations alive together.
  if (interface) AddRef();
  return interface;
}

IQVUnknown* HostObject::FindOrBuild(InterfaceID id) {
  const auto found = std::ranges::find(built_, id, &Built::interface);
  if (found != built_.end()) return found->object.get();

  const auto& bindings = registry_.classes.at(classID_);
  const auto binding = bindings.find(id);
  if (binding == bindings.end()) return nullptr;
  const auto registered = registry_.implementations.find(binding->second);
  if (registered == registry_.implementations.end()) return nullptr;

  const ImplementationRoutines& routines = registered->second;
  auto memory = std::make_unique_for_overwrite<std::byte[]>(routines.size());
  IQVUnknown* object = routines.construct(memory.get(), this);
  // Only a successful build is kept; after a null the memory is freed and a later query tries
  // again. Built declares memory before object, so the object is destroyed before its storage
  // goes.
  if (object) built_.push_back({id, std::move(memory), {object, routines.destroy}});
  return object;
}

}  // namespace gvf::host
