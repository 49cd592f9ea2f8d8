#pragma once

// Selections made by looking pixels up in tables that the caller has built, typically from the
// histograms: six tables over the six axes of the histograms, one table per channel intersected
// into a selection, three tables with their minimum; and two formulas for how far one channel
// stands out from the other two. The tables belong to the caller and must outlive the selections.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// Room for channels 0..57.
inline constexpr int32_t kSelectionChannels = 58;
// Entries of a 16-bit table of SelectByThreeTables, one for every eighth sample and full.
inline constexpr int32_t kFineTableEntries = 4097;

// Six 256-byte tables T0..T5, one after another, on the axes of the six histograms.
void SetSelectionTables(const uint8_t* tables);
void EndSelectionTables();
void SetChannelTable(int16_t channel, const uint8_t* table);
void EndChannelTable();

// The least of the tables of the pixel's axes; 16-bit samples are narrowed to 8 bits first, so the
// results are 8-bit in both depths.
template <class Sample>
void SelectBySixTablesOverAlpha3(const Sample* a, const Sample* b, const Sample* c,
                                 const Sample* alpha, uint8_t* dst, int32_t rows, int32_t cols,
                                 ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class Sample>
void SelectBySixTables3(const Sample* a, const Sample* b, const Sample* c, uint8_t* dst,
                        int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class Sample>
void SelectBySixTablesOverAlpha2(const Sample* a, const Sample* b, const Sample* alpha,
                                 uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                                 ptrdiff_t dstRowBytes);
template <class Sample>
void SelectBySixTables2(const Sample* a, const Sample* b, uint8_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class Sample>
void SelectBySixTablesOverAlpha1(const Sample* a, const Sample* alpha, uint8_t* dst, int32_t rows,
                                 int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class Sample>
void SelectBySixTables1(const Sample* a, uint8_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

// dst = min(dst, table[src]); never raises the destination.
template <class Sample>
void IntersectChannelTable(const Sample* src, uint8_t* dst, int16_t channel, int32_t rows,
                           int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

// min(T0[a], T1[b], T2[c]). 16-bit tables hold kFineTableEntries entries, read between entries
// by eighths.
template <class Sample>
void SelectByThreeTables(const Sample* a, const Sample* b, const Sample* c, Sample* dst,
                         const Sample* table0, const Sample* table1, const Sample* table2,
                         int32_t rows, int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

// How far a stands above max(b, c), and below min(b, c), stretched towards full.
template <class Sample>
void ChannelExcess(const Sample* a, const Sample* b, const Sample* c, Sample* dst, int32_t rows,
                   int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class Sample>
void ChannelDeficit(const Sample* a, const Sample* b, const Sample* c, Sample* dst, int32_t rows,
                    int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

inline constexpr auto& SelectBySixTablesOverAlpha3x8 = SelectBySixTablesOverAlpha3<uint8_t>;
inline constexpr auto& SelectBySixTablesOverAlpha3x16 = SelectBySixTablesOverAlpha3<uint16_t>;
inline constexpr auto& SelectBySixTables3x8 = SelectBySixTables3<uint8_t>;
inline constexpr auto& SelectBySixTables3x16 = SelectBySixTables3<uint16_t>;
inline constexpr auto& SelectBySixTablesOverAlpha2x8 = SelectBySixTablesOverAlpha2<uint8_t>;
inline constexpr auto& SelectBySixTablesOverAlpha2x16 = SelectBySixTablesOverAlpha2<uint16_t>;
inline constexpr auto& SelectBySixTables2x8 = SelectBySixTables2<uint8_t>;
inline constexpr auto& SelectBySixTables2x16 = SelectBySixTables2<uint16_t>;
inline constexpr auto& SelectBySixTablesOverAlpha1x8 = SelectBySixTablesOverAlpha1<uint8_t>;
inline constexpr auto& SelectBySixTablesOverAlpha1x16 = SelectBySixTablesOverAlpha1<uint16_t>;
inline constexpr auto& SelectBySixTables1x8 = SelectBySixTables1<uint8_t>;
inline constexpr auto& SelectBySixTables1x16 = SelectBySixTables1<uint16_t>;
inline constexpr auto& IntersectChannelTable8 = IntersectChannelTable<uint8_t>;
inline constexpr auto& IntersectChannelTable16 = IntersectChannelTable<uint16_t>;
inline constexpr auto& SelectByThreeTables8 = SelectByThreeTables<uint8_t>;
inline constexpr auto& SelectByThreeTables16 = SelectByThreeTables<uint16_t>;
inline constexpr auto& ChannelExcess8 = ChannelExcess<uint8_t>;
inline constexpr auto& ChannelExcess16 = ChannelExcess<uint16_t>;
inline constexpr auto& ChannelDeficit8 = ChannelDeficit<uint8_t>;
inline constexpr auto& ChannelDeficit16 = ChannelDeficit<uint16_t>;

}  // namespace gvf::kernels
