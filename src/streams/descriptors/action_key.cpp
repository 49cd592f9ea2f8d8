#include "streams/descriptors/action_key.h"

#include "streams/descriptors/action_key_table.h"

namespace gvf {
namespace {

constexpr ActionKeyTable::Atom kFirstId = 0x10000;

}  // namespace

ActionKey::ActionKey(const char* name) {
  if (name) id_ = static_cast<uint32_t>(kFirstId + ActionKeyTable::GetTable().Intern(name));
}

const char* ActionKey::GetName() const {
  if (IsNull()) return nullptr;
  return static_cast<const char*>(ActionKeyTable::GetTable().NameOfAtom(id_ - kFirstId));
}

uint32_t InternKeyString(const char* name) { return ActionKey(name).GetRaw(); }

}  // namespace gvf
