/*
 * Turns pixels into selection values through lookup tables, and measures how far one channel lies
 * above or below the other two. The six-table and per-channel lookups read pointers kept at file
 * level, so the matching Set function has to run before them; the three-table lookup gets its
 * tables as arguments. The six-table entry points all lead to SelectBySix, which reduces samples
 * to 8-bit bins and keeps the least entry. The three-plane functions share ForEachOfThree and
 * differ only in the computation they pass to it. Explicit instantiations at the end supply the
 * 8-bit and 16-bit versions.
 */
#include "pixels/kernels/table_selection.h"

#include <algorithm>
#include <array>

#include "foundation/errors/exceptions.h"
#include "pixels/kernels/six_axes.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

// One entry for each 8-bit bin, so table i starts i * 256 bytes into the block.
constexpr ptrdiff_t kTableBytes = 256;

// Not owned, and null until SetSelectionTables is called. Both depths and all channel counts read
// the same pointer.
const uint8_t* selectionTables = nullptr;
// Not owned; an entry stays null until SetChannelTable fills it.
std::array<const uint8_t*, kSelectionChannels> channelTables = {};

// Channels is the number of planes read. With kOverAlpha false, alpha is never read and may be
// null.
template <class Sample, int Channels, bool kOverAlpha>
void SelectBySix(const Sample* const* planes, const Sample* alpha, uint8_t* dst, int32_t rows,
                 int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const uint8_t* tables = selectionTables;
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* out = dst + y * dstRowBytes;
    for (int32_t x = 0; x < cols; ++x) {
      // Channels without a plane stay 0, because SixAxisValues takes three values whatever the
      // channel count.
      int32_t value[3] = {};
      for (int k = 0; k < Channels; ++k) {
        Sample sample = RowAt(planes[k], y, srcRowBytes)[x];
        // Alpha is applied at the sample's own depth, before BinOf narrows it; multiplying the
        // bins instead would lose precision in 16 bits.
        if constexpr (kOverAlpha) sample = TimesAlpha(sample, RowAt(alpha, y, srcRowBytes)[x]);
        value[k] = BinOf(sample);
      }
      // Holds pairs of table number and bin. Only the first axes.count pairs are looked up.
      const AxisValues axes = SixAxisValues<Channels>(value[0], value[1], value[2]);
      // 255 is the highest entry, so it cannot win over a table: entries 200, 90 and 255 give 90.
      uint8_t least = 255;
      for (int32_t i = 0; i < axes.count; ++i)
        least = std::min(least, tables[axes.axis[i] * kTableBytes + axes.value[i]]);
      out[x] = least;
    }
  }
}

// An entry of a three-table lookup: 8-bit tables by the sample, 16-bit ones between entries.
template <class Sample>
int32_t LookUp(const Sample* table, Sample sample) {
  if constexpr (sizeof(Sample) == 1) {
    return table[sample];
  } else {
    // Pinning comes first because the sample becomes an index, and a table ends at the entry for
    // full.
    const int32_t v = PinSample16(sample);
    const int32_t i = v >> 3;
    const int32_t f = v & 7;
    // A sample that falls on an entry needs no neighbour. Full lands on the last entry, 4096,
    // where reading table[i + 1] would pass the end.
    if (f == 0) return table[i];
    // Sample 21 has i = 2 and f = 5. Between entries 100 and 110 it gives 100 + ((10 * 5 + 4) >>
    // 3) = 106; the 4 rounds to nearest, for falling tables too.
    return table[i] + (((table[i + 1] - table[i]) * f + 4) >> 3);
  }
}

// amount * (full - other) / full, rounded as the depth's products are.
template <class Sample>
int32_t Stretch(int32_t amount, int32_t other) {
  if constexpr (sizeof(Sample) == 1) {
    return Div255((255 - other) * amount);
  } else {
    return Mul32768(kFull16 - other, amount);
  }
}

// 8-bit samples cannot exceed full. 16-bit ones can, and would make kFull16 - other negative in
// Stretch.
template <class Sample>
Sample Pinned(Sample sample) {
  if constexpr (sizeof(Sample) == 1) {
    return sample;
  } else {
    return PinSample16(sample);
  }
}

// All three sources share one row step. The result is cast to Sample without clamping, so compute
// has to return a value within the depth's range.
template <class Sample, class Compute>
void ForEachOfThree(const Sample* a, const Sample* b, const Sample* c, Sample* dst, int32_t rows,
                    int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, Compute compute) {
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* ra = RowAt(a, y, srcRowBytes);
    const Sample* rb = RowAt(b, y, srcRowBytes);
    const Sample* rc = RowAt(c, y, srcRowBytes);
    Sample* out = RowAt(dst, y, dstRowBytes);
    for (int32_t x = 0; x < cols; ++x)
      out[x] = static_cast<Sample>(compute(Pinned(ra[x]), Pinned(rb[x]), Pinned(rc[x])));
  }
}

}  // namespace

// Keeps the pointer and copies nothing, so a table changed in place takes effect in the next
// selection. A second call replaces the first.
void SetSelectionTables(const uint8_t* tables) { selectionTables = tables; }
void EndSelectionTables() {}

void SetChannelTable(int16_t channel, const uint8_t* table) {
  // The channel indexes a fixed array, so it is checked before anything is stored.
  Require(channel >= 0 && channel < kSelectionChannels);
  channelTables[channel] = table;
}
void EndChannelTable() {}

template <class Sample>
void SelectBySixTablesOverAlpha3(const Sample* a, const Sample* b, const Sample* c,
                                 const Sample* alpha, uint8_t* dst, int32_t rows, int32_t cols,
                                 ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  // The order matters: planes become the first, second and third value of SixAxisValues, which
  // decides the table each is looked up in.
  const Sample* planes[] = {a, b, c};
  SelectBySix<Sample, 3, true>(planes, alpha, dst, rows, cols, srcRowBytes, dstRowBytes);
}
template <class Sample>
void SelectBySixTables3(const Sample* a, const Sample* b, const Sample* c, uint8_t* dst,
                        int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const Sample* planes[] = {a, b, c};
  SelectBySix<Sample, 3, false>(planes, nullptr, dst, rows, cols, srcRowBytes, dstRowBytes);
}
template <class Sample>
void SelectBySixTablesOverAlpha2(const Sample* a, const Sample* b, const Sample* alpha,
                                 uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                                 ptrdiff_t dstRowBytes) {
  const Sample* planes[] = {a, b};
  SelectBySix<Sample, 2, true>(planes, alpha, dst, rows, cols, srcRowBytes, dstRowBytes);
}
template <class Sample>
void SelectBySixTables2(const Sample* a, const Sample* b, uint8_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const Sample* planes[] = {a, b};
  SelectBySix<Sample, 2, false>(planes, nullptr, dst, rows, cols, srcRowBytes, dstRowBytes);
}
template <class Sample>
void SelectBySixTablesOverAlpha1(const Sample* a, const Sample* alpha, uint8_t* dst, int32_t rows,
                                 int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const Sample* planes[] = {a};
  SelectBySix<Sample, 1, true>(planes, alpha, dst, rows, cols, srcRowBytes, dstRowBytes);
}
template <class Sample>
void SelectBySixTables1(const Sample* a, uint8_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  const Sample* planes[] = {a};
  SelectBySix<Sample, 1, false>(planes, nullptr, dst, rows, cols, srcRowBytes, dstRowBytes);
}

// Lowers a selection that already exists, so dst must be filled beforehand, with 255 for a fresh
// one. Channels are applied by one call each, in any order: from 255, entries 180 and then 220
// leave 180.
template <class Sample>
void IntersectChannelTable(const Sample* src, uint8_t* dst, int16_t channel, int32_t rows,
                           int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  Require(channel >= 0 && channel < kSelectionChannels);
  const uint8_t* table = channelTables[channel];
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* in = RowAt(src, y, srcRowBytes);
    uint8_t* out = dst + y * dstRowBytes;
    for (int32_t x = 0; x < cols; ++x) out[x] = std::min(out[x], table[BinOf(in[x])]);
  }
}

template <class Sample>
void SelectByThreeTables(const Sample* a, const Sample* b, const Sample* c, Sample* dst,
                         const Sample* table0, const Sample* table1, const Sample* table2,
                         int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  ForEachOfThree(a, b, c, dst, rows, cols, srcRowBytes, dstRowBytes,
                 [=](Sample va, Sample vb, Sample vc) {
                   // The parameters are Sample and not int32_t because LookUp deduces one type
                   // from both the table and the value.
                   return std::min({LookUp(table0, va), LookUp(table1, vb), LookUp(table2, vc)});
                 });
}

template <class Sample>
void ChannelExcess(const Sample* a, const Sample* b, const Sample* c, Sample* dst, int32_t rows,
                   int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  ForEachOfThree(a, b, c, dst, rows, cols, srcRowBytes, dstRowBytes,
                 [](int32_t va, int32_t vb, int32_t vc) {
                   const int32_t highest = std::max(vb, vc);
                   // Without this the excess would be zero or negative, and a negative one would
                   // wrap in the cast to Sample.
                   if (va <= highest) return 0;
                   const int32_t excess = va - highest;
                   // In 8 bits, a = 204 over a highest of 104 has an excess of 100 and gains 51 *
                   // 100 / 255 = 20, giving 120. As the excess is at most va, the sum cannot pass
                   // full. At va = full nothing is added.
                   return excess + Stretch<Sample>(excess, va);
                 });
}

template <class Sample>
void ChannelDeficit(const Sample* a, const Sample* b, const Sample* c, Sample* dst, int32_t rows,
                    int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes) {
  ForEachOfThree(a, b, c, dst, rows, cols, srcRowBytes, dstRowBytes,
                 [](int32_t va, int32_t vb, int32_t vc) {
                   const int32_t lowest = std::min(vb, vc);
                   if (va >= lowest) return 0;
                   const int32_t deficit = lowest - va;
                   // Stretches by the higher of b and c, while the deficit is measured from the
                   // lower. With a = 54, b = 204 and c = 154 the deficit is 100 and the result
                   // 120. The deficit is at most that higher value, so the sum stays within full.
                   return deficit + Stretch<Sample>(deficit, std::max(vb, vc));
                 });
}

// The template bodies are visible only here, so the references in the header link only to what
// this list instantiates. A new template or a changed signature has to be entered here as well.
#define GVF_TABLE_SELECTION_DEPTH(Sample)                                                          \
  template void SelectBySixTablesOverAlpha3(const Sample*, const Sample*, const Sample*,           \
                                            const Sample*, uint8_t*, int32_t, int32_t, ptrdiff_t,  \
                                            ptrdiff_t);                                            \
  template void SelectBySixTables3(const Sample*, const Sample*, const Sample*, uint8_t*, int32_t, \
                                   int32_t, ptrdiff_t, ptrdiff_t);                                 \
  template void SelectBySixTablesOverAlpha2(const Sample*, const Sample*, const Sample*, uint8_t*, \
                                            int32_t, int32_t, ptrdiff_t, ptrdiff_t);               \
  template void SelectBySixTables2(const Sample*, const Sample*, uint8_t*, int32_t, int32_t,       \
                                   ptrdiff_t, ptrdiff_t);                                          \
  template void SelectBySixTablesOverAlpha1(const Sample*, const Sample*, uint8_t*, int32_t,       \
                                            int32_t, ptrdiff_t, ptrdiff_t);                        \
  template void SelectBySixTables1(const Sample*, uint8_t*, int32_t, int32_t, ptrdiff_t,           \
                                   ptrdiff_t);                                                     \
  template void IntersectChannelTable(const Sample*, uint8_t*, int16_t, int32_t, int32_t,          \
                                      ptrdiff_t, ptrdiff_t);                                       \
  template void SelectByThreeTables(const Sample*, const Sample*, const Sample*, Sample*,          \
                                    const Sample*, const Sample*, const Sample*, int32_t, int32_t, \
                                    ptrdiff_t, ptrdiff_t);                                         \
  template void ChannelExcess(const Sample*, const Sample*, const Sample*, Sample*, int32_t,       \
                              int32_t, ptrdiff_t, ptrdiff_t);                                      \
  template void ChannelDeficit(const Sample*, const Sample*, const Sample*, Sample*, int32_t,      \
                               int32_t, ptrdiff_t, ptrdiff_t);
GVF_TABLE_SELECTION_DEPTH(uint8_t)
GVF_TABLE_SELECTION_DEPTH(uint16_t)
#undef GVF_TABLE_SELECTION_DEPTH

}  // namespace gvf::kernels
