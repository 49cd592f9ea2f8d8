#pragma once

#include <type_traits>
#include <utility>

namespace gvf {

// Gives a variable another value until the scope ends.
template <class T>
class StValueChange {
 public:
  StValueChange(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  ~StValueChange() { Restore(); }
  StValueChange(const StValueChange&) = delete;
  StValueChange& operator=(const StValueChange&) = delete;

  // Puts the old value back now; the end of the scope does so again.
  void Restore() { variable_ = saved_; }

 private:
  T& variable_;
  T saved_;
};

}  // namespace gvf
