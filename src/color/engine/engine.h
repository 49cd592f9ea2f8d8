// Access to the host's colour engine: its status codes and exceptions, and the base of the handles
// on its objects.

#pragma once

#include <cstdint>
#include <utility>

#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"

namespace gvf {

// An object inside the engine.
using HKWHandle = void*;

// Zero, or the four-character code of a failure.
using HKWStatus = uint32_t;

inline constexpr HKWStatus kHKWSuccess = 0;
inline constexpr HKWStatus kHKWUnavailable = FourCC("gen ");
inline constexpr HKWStatus kHKWOutOfMemory = FourCC("memF");
inline constexpr HKWStatus kHKWWrongKindOfProfile = FourCC("bPro");
inline constexpr HKWStatus kHKWStringCut = FourCC("strO");
inline constexpr HKWStatus kHKWNoUnicodeForm = FourCC("noU ");
inline constexpr HKWStatus kHKWNoASCIIForm = FourCC("noA ");
inline constexpr HKWStatus kHKWNoLocalizedForm = FourCC("noL ");

// Whether the engine can be called: the binder client is started and the binder has every one of
// the engine's procedures.
bool GetHKWInterface();

// What the two families of engine wrappers have in common.
class HKWStatusException : public Quellmark::OperationFailedException {
 public:
  explicit HKWStatusException(HKWStatus status);

  HKWStatus GetStatus() const { return status_; }

 private:
  HKWStatus status_;
};

// Thrown by the handle classes and the functions named HKW.
class HKWException : public HKWStatusException {
 public:
  using HKWStatusException::HKWStatusException;
};

// Thrown by CColorProfile and the calibrations.
class CHKWException : public HKWStatusException {
 public:
  using HKWStatusException::HKWStatusException;
};

// A reference on an engine object, or on none; the engine keeps the count. `Counting` has the
// static functions Reference and UnReference, which do nothing while the engine is not usable.
template <class Counting>
class HKWRef {
 public:
  HKWRef() = default;
  // Takes over the caller's reference.
  explicit HKWRef(HKWHandle handle) : handle_(handle) {}
  HKWRef(const HKWRef& other) { Adopt(other.handle_); }
  HKWRef(HKWRef&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  HKWRef& operator=(HKWRef other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~HKWRef() { Reset(); }

  // Adds a reference of its own on `handle`.
  void Adopt(HKWHandle handle) {
    if (handle) Counting::Reference(handle);
    *this = HKWRef(handle);
  }
  void Reset() {
    if (handle_) Counting::UnReference(std::exchange(handle_, nullptr));
  }

  HKWHandle GetHandle() const { return handle_; }
  bool IsEmpty() const { return handle_ == nullptr; }
  explicit operator bool() const { return !IsEmpty(); }

 private:
  HKWHandle handle_ = nullptr;
};

}  // namespace gvf
