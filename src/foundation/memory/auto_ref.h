#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace gvf::Quellmark {

namespace internal {

// The number of handles to one object, kept apart from it. It remembers how to destroy the object,
// so handles can be copied and dropped where the object's class is incomplete.
class RefCount {
 public:
  virtual ~RefCount() = default;

  int32_t Value() const { return value_; }
  void Retain() { ++value_; }
  void Release() noexcept {
    if (--value_ == 0) Destroy();
  }

 private:
  void Destroy() noexcept;

  int32_t value_ = 1;
};

template <class T>
class OwningRefCount final : public RefCount {
 public:
  explicit OwningRefCount(std::unique_ptr<T>&& object) : object_(std::move(object)) {}

 private:
  std::unique_ptr<T> object_;
};

// Holds the object itself, so that a handle made by MakeRef costs one allocation.
template <class T>
class InlineRefCount final : public RefCount {
 public:
  template <class... Args>
  explicit InlineRefCount(Args&&... args) : object_(std::forward<Args>(args)...) {}

  T* Object() { return &object_; }

 private:
  T object_;
};

}  // namespace internal

// A counted handle: the object is destroyed when its last handle lets go. Counts are not atomic, so
// the handles of one object must stay on one thread. Access does not test for an empty handle.
template <class T>
class auto_ref {
 public:
  constexpr auto_ref() = default;
  constexpr auto_ref(std::nullptr_t) {}

  // Takes ownership, even when it throws. An object may be wrapped only once.
  template <class U>
  requires std::convertible_to<U*, T*>
  explicit auto_ref(U* object) : auto_ref(std::unique_ptr<U>(object)) {}

  template <class U>
  requires std::convertible_to<U*, T*> auto_ref(std::unique_ptr<U> object) : object_(object.get()) {
    if (object) count_ = new internal::OwningRefCount<U>(std::move(object));
  }

  // Shares the ownership of `owner` but points at `view`, the same object seen as another class.
  // Empty when `view` is null.
  template <class U>
  auto_ref(const auto_ref<U>& owner, T* view) noexcept
      : object_(view), count_(view ? owner.count_ : nullptr) {
    if (count_) count_->Retain();
  }

  auto_ref(const auto_ref& other) noexcept : auto_ref(other, other.object_) {}

  template <class U>
  requires std::convertible_to<U*, T*> auto_ref(const auto_ref<U>& other)
  noexcept : auto_ref(other, other.get()) {}

  auto_ref(auto_ref&& other) noexcept { swap(other); }

  auto_ref& operator=(auto_ref other) noexcept {
    swap(other);
    return *this;
  }

  ~auto_ref() {
    if (count_) count_->Release();
  }

  void Reset() noexcept { *this = nullptr; }

  void swap(auto_ref& other) noexcept {
    std::swap(object_, other.object_);
    std::swap(count_, other.count_);
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // The number of handles that share the object; 0 for an empty handle.
  int32_t UseCount() const { return count_ ? count_->Value() : 0; }
  bool IsUnique() const { return UseCount() == 1; }

  // Copy-on-write: the object, first replaced by a copy when another handle shares it. The handle
  // must not be empty, and T must be the object's own class.
  T& MakeUnique() {
    if (!IsUnique()) *this = Inline(new internal::InlineRefCount<T>(std::as_const(*object_)));
    return *object_;
  }

  // A handle of the object that `count` holds, which it owns.
  template <class U>
  static auto_ref Inline(internal::InlineRefCount<U>* count) noexcept {
    auto_ref handle;
    handle.object_ = count->Object();
    handle.count_ = count;
    return handle;
  }

  // Handles compare by the identity of their objects.
  template <class U>
  bool operator==(const auto_ref<U>& other) const {
    return object_ == other.get();
  }
  bool operator==(std::nullptr_t) const { return object_ == nullptr; }

 private:
  template <class U>
  friend class auto_ref;

  T* object_ = nullptr;
  internal::RefCount* count_ = nullptr;
};

template <class T, class... Args>
auto_ref<T> MakeRef(Args&&... args) {
  return auto_ref<T>::Inline(new internal::InlineRefCount<T>(std::forward<Args>(args)...));
}

// A handle to the same object as a T; empty when the object is not one.
template <class T, class U>
auto_ref<T> DynamicRefCast(const auto_ref<U>& handle) {
  return auto_ref<T>(handle, dynamic_cast<T*>(handle.get()));
}

// A handle to the same object, which the caller knows to be a T.
template <class T, class U>
auto_ref<T> StaticRefCast(const auto_ref<U>& handle) {
  return auto_ref<T>(handle, static_cast<T*>(handle.get()));
}

}  // namespace gvf::Quellmark
