// Caches that give their memory back when an allocation fails.

#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace gvf {

class CTossable {
 public:
  CTossable();
  CTossable(const CTossable&) : CTossable() {}
  CTossable& operator=(const CTossable&) { return *this; }
  virtual ~CTossable();

  // Gives memory back now. It may be called from inside any allocation.
  virtual void Toss() = 0;

  // False at first.
  bool IsTossable() const { return tossable_; }
  void SetTossable(bool tossable) { tossable_ = tossable; }

  // Tosses every tossable object, oldest first, ignoring failures. Does nothing when re-entered.
  static void TossAll();

 private:
  // The registry is linked through its members, so that joining it never allocates.
  CTossable* previous_;
  CTossable* next_ = nullptr;
  bool tossable_ = false;
};

[[noreturn]] void TossAllAndThrowBadAlloc();

// Never asks for the allocation to be tried again.
[[noreturn]] void FoundationNewHandler();

// Makes FoundationNewHandler the runtime's new handler for a scope.
class StFoundationNewHandler {
 public:
  StFoundationNewHandler() : previous_(std::set_new_handler(FoundationNewHandler)) {}
  ~StFoundationNewHandler() { std::set_new_handler(previous_); }
  StFoundationNewHandler(const StFoundationNewHandler&) = delete;
  StFoundationNewHandler& operator=(const StFoundationNewHandler&) = delete;

 private:
  std::new_handler previous_;
};

// Uninitialised bytes. A failure gives null or std::bad_alloc, as asked.
uint8_t* TryNewArray(size_t size, bool nullOnFailure);
inline void DeleteArray(uint8_t* bytes) { delete[] bytes; }

}  // namespace gvf
