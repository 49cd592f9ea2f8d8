#include "pixels/neighborhood/lookup/lookup_map.h"

#include <algorithm>

#include "pixels/routines/sample_math.h"

namespace gvf {
namespace {

uint32_t nextStamp = 2;

// The place of an 8-bit value in the 16-bit table.
constexpr int32_t PlaceOf(int32_t value) { return (value * 4096 + 127) / 255; }

}  // namespace

LookupMap::LookupMap(bool has16) : stamp_(nextStamp++) {
  if (has16) table16_ = std::make_unique<Table16>();
}

void LookupMap::Changed() {
  marked = false;
  stamp_ = nextStamp++;
}

void LookupMap::SetRange(int32_t lo, int32_t hi, uint8_t value) {
  Changed();
  lo = std::max(lo, 0);
  hi = std::min(hi, kFull8);
  if (lo > hi) return;
  std::fill(table8_.begin() + lo, table8_.begin() + hi + 1, value);
  if (table16_) {
    std::fill(table16_->begin() + PlaceOf(lo), table16_->begin() + PlaceOf(hi) + 1,
              Widen8To16Sample(value));
  }
}

void LookupMap::MakeThreshold(int16_t t) {
  SetRange(0, t - 1, 0);
  SetRange(t, kFull8, kFull8);
  // Between the places of t - 1 and t no range reaches; the lower one's value holds there.
  if (table16_ && t > 0 && t <= kFull8) {
    std::fill(table16_->begin() + PlaceOf(t - 1), table16_->begin() + PlaceOf(t), 0);
  }
}

void LookupMap::Invert() {
  Changed();
  for (uint8_t& entry : table8_) entry = static_cast<uint8_t>(kFull8 - entry);
  if (table16_) {
    for (uint16_t& entry : *table16_) entry = static_cast<uint16_t>(kFull16 - entry);
  }
}

}  // namespace gvf
