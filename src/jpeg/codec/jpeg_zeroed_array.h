#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace gvf {

// A zero-filled array whose large allocations take untouched pages from the system.
template <class T>
class JPEGZeroedArray {
 public:
  // False when the memory is not to be had.
  bool Allocate(int64_t count) {
    data_.reset(static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T))));
    size_ = data_ ? count : 0;
    return data_ != nullptr;
  }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  int64_t size() const { return size_; }

 private:
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, Free> data_;
  int64_t size_ = 0;
};

}  // namespace gvf
