#pragma once

#include <cstdint>
#include <vector>

namespace gvf {

// A small array of 32-bit values. Copies own their values.
class WordArray {
 public:
  uint32_t GetCount() const { return static_cast<uint32_t>(values_.size()); }

  // Every value is 0 afterwards; the old ones are not kept.
  void Resize(uint32_t count) { values_.assign(count, 0); }

  uint32_t& operator[](uint32_t index) { return values_[index]; }
  uint32_t operator[](uint32_t index) const { return values_[index]; }

 private:
  std::vector<uint32_t> values_;
};

}  // namespace gvf
