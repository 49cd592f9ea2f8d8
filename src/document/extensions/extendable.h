// Extensions let other components keep state on every document or layer, and hear of its changes,
// without the model knowing them. Each extension class has a slot in a process-wide registry, and
// every host that is built meanwhile gets one object of the class at the same index.
//
// To add one, derive from ImageExtension or LayerExtension, make a TExtensionAdder for it one of
// the core's components, and reach it with GetExtension.

#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/startup/initializer.h"

namespace gvf {

inline constexpr int32_t kNoExtensionSlot = -1;

template <class Host, class Base>
class TAbstractExtensionFactory {
 public:
  // `host` is still under construction: the extension may remember it but not yet use it.
  virtual std::unique_ptr<Base> Create(Host& host) const = 0;
  virtual ~TAbstractExtensionFactory() = default;
};

template <class Host, class Base, class Extension>
class TConcreteExtensionFactory final : public TAbstractExtensionFactory<Host, Base> {
 public:
  std::unique_ptr<Base> Create(Host& host) const override {
    return std::make_unique<Extension>(host);
  }
};

// The extensions of one host, and the registry for all hosts of its class. The host's key chooses
// among the factories of a slot.
template <class Host, class Base, class Key>
class TExtendable {
 public:
  using Factory = TAbstractExtensionFactory<Host, Base>;

  // --- The registry, which does not own its factories. A `slot` of kNoExtensionSlot asks for the
  // first free one; the slot that was used is answered.

  static int32_t RegisterFactory(const Factory& factory, int32_t slot = kNoExtensionSlot) {
    slot = AllocateSlot(slot);
    Registry()[slot].defaultFactory = &factory;
    return slot;
  }
  static int32_t RegisterTypedFactory(const Factory& factory, int32_t slot, Key key) {
    slot = AllocateSlot(slot);
    Registry()[slot].typedFactories[key] = &factory;
    return slot;
  }

  // Both do nothing when another factory has taken the place.
  static void UnregisterFactory(const Factory& factory, int32_t slot) {
    if (IsSlot(slot) && Registry()[slot].defaultFactory == &factory) {
      Registry()[slot].defaultFactory = nullptr;
      DropFreeSlotsAtEnd();
    }
  }
  static void UnregisterTypedFactory(const Factory& factory, int32_t slot, Key key) {
    if (!IsSlot(slot)) return;
    std::erase_if(Registry()[slot].typedFactories, [&](const auto& entry) {
      return entry.first == key && entry.second == &factory;
    });
    DropFreeSlotsAtEnd();
  }

  // --- The extensions of a host

  // None yet.
  TExtendable() = default;

  // Throws NullPointerException when a slot yields no extension for the key.
  TExtendable(Host& host, Key key) : key_(key) {
    extensions_.reserve(Registry().size());
    for (const Slot& slot : Registry()) {
      const auto typed = slot.typedFactories.find(key);
      const Factory* factory =
          typed != slot.typedFactories.end() ? typed->second : slot.defaultFactory;
      RequireNonNull(factory);
      extensions_.push_back(factory->Create(host));
      RequireNonNull(extensions_.back());
    }
  }

  TExtendable(Host& host, const TExtendable& other) : key_(other.key_) {
    extensions_.reserve(other.extensions_.size());
    for (const auto& extension : other) {
      extensions_.push_back(extension->Clone(host));
      RequireNonNull(extensions_.back());
    }
  }

  // Copies the state slot by slot, except where the two keys may have chosen different classes.
  void Assign(const TExtendable& other) {
    const auto count = static_cast<int32_t>(std::min(extensions_.size(), other.extensions_.size()));
    for (int32_t slot = 0; slot < count; ++slot) {
      const bool isTyped = IsSlot(slot) && !Registry()[slot].typedFactories.empty();
      if (key_ == other.key_ || !isTyped) extensions_[slot]->CopyFrom(*other.extensions_[slot]);
    }
  }

  // Destroys the extensions, which meanwhile find the host without any.
  void Clear() { std::exchange(extensions_, {}); }

  // Null for a slot that the host does not have.
  Base* GetExtensionAt(int32_t slot) const {
    return slot >= 0 && slot < std::ssize(extensions_) ? extensions_[slot].get() : nullptr;
  }

  // In the order of the slots; none is null.
  auto begin() const { return extensions_.begin(); }
  auto end() const { return extensions_.end(); }

 private:
  struct Slot {
    bool IsFree() const { return !defaultFactory && typedFactories.empty(); }

    const Factory* defaultFactory = nullptr;
    std::map<Key, const Factory*> typedFactories;
  };

  static std::vector<Slot>& Registry() {
    static std::vector<Slot> slots;
    return slots;
  }

  static bool IsSlot(int32_t slot) { return slot >= 0 && slot < std::ssize(Registry()); }

  static int32_t AllocateSlot(int32_t slot) {
    if (slot == kNoExtensionSlot) {
      slot = 0;
      while (IsSlot(slot) && !Registry()[slot].IsFree()) ++slot;
    }
    if (!IsSlot(slot)) Registry().resize(slot + 1);
    return slot;
  }

  // A free slot would make every new host fail.
  static void DropFreeSlotsAtEnd() {
    while (!Registry().empty() && Registry().back().IsFree()) Registry().pop_back();
  }

  std::vector<std::unique_ptr<Base>> extensions_;
  Key key_{};
};

// The slot of an extension class, or of a family of them. It stays the same from one start of the
// core to the next.
template <class Family>
struct TVirtualExtensionKey {
  static inline int32_t slot = kNoExtensionSlot;
};

// Gives every host an `Extension` while the core runs.
template <class Host, class Base, class Extension>
class TExtensionAdder final : public SInitializer {
 public:
  void Initialize() override { Slot() = Base::List::RegisterFactory(factory_, Slot()); }
  void Terminate() override { Base::List::UnregisterFactory(factory_, Slot()); }

 private:
  static int32_t& Slot() { return TVirtualExtensionKey<Extension>::slot; }

  TConcreteExtensionFactory<Host, Base, Extension> factory_;
};

// The base of a family is its default: hosts get it unless a TVirtualExtensionAdder has their key.
template <class Host, class Base, class Family>
using TVirtualDefaultExtensionAdder = TExtensionAdder<Host, Base, Family>;

// Gives the hosts with `key` an `Extension` in the slot of its base class `Family`.
template <class Host, class Base, class Family, class Extension, auto key>
class TVirtualExtensionAdder final : public SInitializer {
 public:
  void Initialize() override { Slot() = Base::List::RegisterTypedFactory(factory_, Slot(), key); }
  void Terminate() override { Base::List::UnregisterTypedFactory(factory_, Slot(), key); }

 private:
  static int32_t& Slot() { return TVirtualExtensionKey<Family>::slot; }

  TConcreteExtensionFactory<Host, Base, Extension> factory_;
};

// The host's extension of a class or family that an adder has registered; null when it has none.
template <class Family, class Host>
Family* FindExtension(const Host& host) {
  return dynamic_cast<Family*>(host.GetExtensionAt(TVirtualExtensionKey<Family>::slot));
}

// The same, but throws AssertionFailedException when it has none.
template <class Family, class Host>
Family& GetExtension(const Host& host) {
  Family* extension = FindExtension<Family>(host);
  Require(extension != nullptr);
  return *extension;
}

// What every Clone does: a new extension for `host` with the state of `original`.
template <class Extension, class Host>
std::unique_ptr<Extension> CloneExtension(const Extension& original, Host& host) {
  auto clone = std::make_unique<Extension>(host);
  clone->CopyFrom(original);
  return clone;
}

// The argument of CopyFrom as what it has to be; throws AssertionFailedException if it is not.
template <class Extension, class Base>
const Extension& ExtensionCast(const Base& other) {
  const auto* extension = dynamic_cast<const Extension*>(&other);
  Require(extension != nullptr);
  return *extension;
}

}  // namespace gvf
