#pragma once

// Repetition of the pattern that the caller has put in a plane's top left corner over the whole
// plane. The bytes between rows are left alone; a pattern without pixels does nothing.

#include <cstddef>
#include <cstdint>

namespace gvf::routines {

template <class Sample>
void TilePlane(Sample* plane, int32_t rows, int32_t cols, int32_t tileRows, int32_t tileCols,
               ptrdiff_t rowBytes);
inline constexpr auto& TilePlane8 = TilePlane<uint8_t>;
inline constexpr auto& TilePlane16 = TilePlane<uint16_t>;
inline constexpr auto& TilePlane32 = TilePlane<uint32_t>;

void TileBitPlane(uint8_t* base, int32_t bitOffset, int32_t rows, int32_t cols, int32_t tileRows,
                  int32_t tileCols, ptrdiff_t rowBytes);

}  // namespace gvf::routines
