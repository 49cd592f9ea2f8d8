#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "foundation/memory/auto_ref.h"

namespace gvf {

// A block of raw bytes within a descriptor. Copies are cheap and independent.
class TActionData {
 public:
  TActionData() : TActionData(0) {}

  // All zeros.
  explicit TActionData(uint32_t size);

  TActionData(const void* bytes, uint32_t size);
  explicit TActionData(std::vector<uint8_t> bytes);

  // There are no moves, so a handle is never without a block.
  TActionData(const TActionData&) = default;
  TActionData& operator=(const TActionData&) = default;

  uint32_t GetSize() const { return static_cast<uint32_t>(rep_->size()); }

  // Null for an empty block.
  const uint8_t* GetBytes() const { return rep_->empty() ? nullptr : rep_->data(); }

  void SetBytes(const void* bytes, uint32_t size) { *this = TActionData(bytes, size); }

  // -1, 0 or 1: by unsigned bytes, a prefix first.
  int Compare(const TActionData& other) const;
  bool operator==(const TActionData& other) const { return Compare(other) == 0; }
  std::strong_ordering operator<=>(const TActionData& other) const { return Compare(other) <=> 0; }

 private:
  using Rep = std::vector<uint8_t>;

  Quellmark::auto_ref<const Rep> rep_;
};

}  // namespace gvf
