#pragma once

// A map of 8-bit values, with an optional 16-bit twin, that the find-edges, despeckle,
// sharpen-edges and dust & scratches filters hand to the edge kernels. Its stamp tells a holder
// that cached something derived from it whether it has changed: no two maps, and no two states of
// one map, share a stamp.

#include <array>
#include <cstdint>
#include <memory>

namespace gvf {

class LookupMap {
 public:
  // Entry i of the 16-bit table is the map at the 16-bit value 8i.
  using Table16 = std::array<uint16_t, 4097>;

  // Every entry starts at 0.
  explicit LookupMap(bool has16);

  // Entries lo to hi, limited to 0..255, become `value` (and its 16-bit form at their places).
  void SetRange(int32_t lo, int32_t hi, uint8_t value);
  // 0 below t, 255 from t on; the 16-bit entries between the places of t - 1 and t take 0.
  void MakeThreshold(int16_t t);
  void Invert();

  uint32_t Stamp() const { return stamp_; }
  bool Has16() const { return table16_ != nullptr; }
  const std::array<uint8_t, 256>& Table8() const { return table8_; }
  // Null without the 16-bit table.
  const Table16* Table16Bit() const { return table16_.get(); }

  // A flag for the holder of the map; every change clears it.
  bool marked = false;

 private:
  void Changed();

  uint32_t stamp_ = 0;
  std::array<uint8_t, 256> table8_ = {};
  std::unique_ptr<Table16> table16_;
};

}  // namespace gvf
