#pragma once

#include <cstdint>
#include <utility>

namespace gvf {

// The base of the engine's counted buffers. An object starts with no holders and deletes itself
// when the last RCRef lets go.
class RCObject {
 public:
  RCObject() = default;
  RCObject(const RCObject&) = delete;
  RCObject& operator=(const RCObject&) = delete;
  virtual ~RCObject() = default;

  int32_t GetReferenceCount() const { return references_; }
  void AddReference() { ++references_; }
  // At 0 or below the object is gone.
  void Release() noexcept {
    if (--references_ <= 0) delete this;
  }

 private:
  int32_t references_ = 0;
};

// A counted handle on an RCObject of class T, or on nothing.
template <class T>
class RCRef {
 public:
  RCRef() = default;
  // Takes a reference of its own, so `object` may be fresh from new.
  explicit RCRef(T* object) { Assign(object); }
  RCRef(const RCRef& other) { Assign(other.object_); }
  RCRef(RCRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  RCRef& operator=(const RCRef& other) {
    Assign(other.object_);
    return *this;
  }
  RCRef& operator=(RCRef&& other) noexcept {
    if (this != &other) {
      Reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  ~RCRef() { Reset(); }

  // Nothing when it already holds `object`.
  void Assign(T* object) {
    if (object == object_) return;
    if (object) object->AddReference();
    Reset();
    object_ = object;
  }
  void Reset() noexcept {
    if (T* object = std::exchange(object_, nullptr)) object->Release();
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const RCRef& other) const { return object_ == other.object_; }

 private:
  T* object_ = nullptr;
};

template <class T, class... Args>
RCRef<T> MakeRC(Args&&... args) {
  return RCRef<T>(new T(std::forward<Args>(args)...));
}

}  // namespace gvf
