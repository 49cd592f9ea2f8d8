#include "streams/descriptors/action_key.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "streams/descriptors/action_key_table.h"

namespace gvf {
namespace {

using Atom = ActionKeyTable::Atom;

constexpr Atom kFirstId = 0x10000;

// About what a name takes beyond its own bytes.
constexpr size_t kBytesPerEntry = 128;

// So much may go to new transient names before unused ones are looked for.
constexpr size_t kSmallestAllowance = 1 << 20;

}  // namespace

// Shared by the keys of one transient name and by TransientNames, which thus sees when it is the
// last holder. Dropping a key never touches the table, so keys may outlive it at unload.
struct ActionKey::Lease {
  size_t bytes;
};

// Knows which names of the process-wide table only files have used.
class ActionKey::TransientNames {
 public:
  static TransientNames& Get() {
    static TransientNames names;
    return names;
  }

  void KeepForGood(Atom atom) {
    if (atom < std::ssize(leases_)) leases_[atom].Reset();
  }

  ActionKey KeyOf(const char* name) {
    uint32_t slot;
    const Atom atom = table_.Find(name, &slot) ? table_.Intern(name) : Add(name);
    ActionKey key;
    key.id_ = static_cast<uint32_t>(kFirstId + atom);
    if (atom < std::ssize(leases_)) key.lease_ = leases_[atom];
    return key;
  }

 private:
  Atom Add(const char* name) {
    if (addedBytes_ > allowance_) ForgetUnused();
    const auto lease = Quellmark::MakeRef<Lease>(Lease{std::strlen(name) + kBytesPerEntry});
    const Atom atom = table_.Intern(name);
    if (atom >= std::ssize(leases_)) leases_.resize(atom + 1);
    leases_[atom] = lease;
    addedBytes_ += lease->bytes;
    return atom;
  }

  // The next pass waits for as many new bytes as this one leaves, so that all take linear time.
  void ForgetUnused() {
    size_t keptBytes = 0;
    for (Atom atom = std::ssize(leases_) - 1; atom >= 0; --atom) {
      if (leases_[atom].IsUnique()) {
        table_.Remove(atom);
        leases_[atom].Reset();
      } else if (leases_[atom]) {
        keptBytes += leases_[atom]->bytes;
      }
    }
    addedBytes_ = 0;
    allowance_ = std::max({kSmallestAllowance, keptBytes, leases_.size()});
  }

  ActionKeyTable& table_ = ActionKeyTable::GetTable();
  std::vector<Quellmark::auto_ref<const Lease>> leases_;  // By atom; empty for a name that stays.
  size_t addedBytes_ = 0;
  size_t allowance_ = kSmallestAllowance;
};

ActionKey::ActionKey(const char* name) {
  if (!name) return;
  const Atom atom = ActionKeyTable::GetTable().Intern(name);
  TransientNames::Get().KeepForGood(atom);
  id_ = static_cast<uint32_t>(kFirstId + atom);
}

ActionKey ActionKey::Transient(const char* name) {
  return name ? TransientNames::Get().KeyOf(name) : ActionKey();
}

const char* ActionKey::GetName() const {
  if (IsNull()) return nullptr;
  return static_cast<const char*>(ActionKeyTable::GetTable().NameOfAtom(id_ - kFirstId));
}

uint32_t InternKeyString(const char* name) { return ActionKey(name).GetRaw(); }

}  // namespace gvf
