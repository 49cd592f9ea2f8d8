// The host's object model. A host object is a counted owner of several implementations, each of one
// interface; any of them leads to all the others, and all live as long as the owner.

#pragma once

#include <utility>

#include "host/sdk/basics.h"

namespace gvf {

class IQVUnknown {
 public:
  // Asking for this interface yields the owner itself.
  static constexpr InterfaceID kID = 0x132;

  // Null, or the interface with a reference that the caller must release.
  virtual IQVUnknown* QueryInterface(InterfaceID id) = 0;
  virtual void AddRef() = 0;
  virtual void Release() = 0;

 protected:
  virtual ~IQVUnknown() = default;
};

// Base of an implementation: it leaves lookup and counting to its owner.
template <class Interface>
class CQVUnknown : public Interface {
 public:
  explicit CQVUnknown(IQVUnknown* owner) : owner_(owner) {}
  CQVUnknown(const CQVUnknown&) = delete;
  CQVUnknown& operator=(const CQVUnknown&) = delete;

  IQVUnknown* QueryInterface(InterfaceID id) override { return owner_->QueryInterface(id); }
  void AddRef() override { owner_->AddRef(); }
  void Release() override { owner_->Release(); }

 protected:
  IQVUnknown* GetOwner() const { return owner_; }

 private:
  IQVUnknown* const owner_;
};

// Holds one reference to an interface, or nothing.
template <class Interface>
class InterfacePtr {
 public:
  InterfacePtr() = default;
  // Asks `source`, which may be null, for the interface.
  explicit InterfacePtr(IQVUnknown* source)
      : interface_(source ? static_cast<Interface*>(source->QueryInterface(Interface::kID))
                          : nullptr) {}
  InterfacePtr(InterfacePtr&& other) noexcept : interface_(std::exchange(other.interface_, {})) {}
  InterfacePtr& operator=(InterfacePtr other) noexcept {
    std::swap(interface_, other.interface_);
    return *this;
  }
  ~InterfacePtr() {
    if (interface_) interface_->Release();
  }

  // Takes over a reference to what is known to be this interface.
  static InterfacePtr Adopt(IQVUnknown* interface) {
    InterfacePtr result;
    result.interface_ = static_cast<Interface*>(interface);
    return result;
  }

  Interface* Get() const { return interface_; }
  Interface* operator->() const { return interface_; }
  Interface& operator*() const { return *interface_; }
  explicit operator bool() const { return interface_ != nullptr; }

 private:
  Interface* interface_ = nullptr;
};

}  // namespace gvf
