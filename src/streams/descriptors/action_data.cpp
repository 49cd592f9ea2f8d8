/*
 * Every constructor ends by moving its bytes into a shared constant block; setting new bytes
 * replaces the handle's block, so other copies keep theirs.
 */
#include "streams/descriptors/action_data.h"

#include <utility>

namespace gvf {

TActionData::TActionData(uint32_t size) : TActionData(Rep(size)) {}

// Null with size 0 gives an empty block, so the null that GetBytes returns for one can be passed
// back in.
TActionData::TActionData(const void* bytes, uint32_t size)
    : TActionData(
          Rep(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size)) {}

TActionData::TActionData(std::vector<uint8_t> bytes)
    : rep_(Quellmark::MakeRef<Rep>(std::move(bytes))) {}

int TActionData::Compare(const TActionData& other) const {
  const auto order = *rep_ <=> *other.rep_;
  return (order > 0) - (order < 0);
}

}  // namespace gvf
