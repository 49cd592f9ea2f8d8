#pragma once

// The ordered-dither matrices and quantisers of the display conversions. The threshold at output
// pixel (x, y) is M[(y + row phase) & 7][(x + column phase) & 7].

#include <algorithm>
#include <cstdint>

namespace gvf::display {

using DitherMatrix = uint8_t[8][8];

// 0..7, for five-bit channels.
inline constexpr DitherMatrix kMatrix5 = {
    {0, 4, 1, 5, 0, 4, 1, 5}, {6, 2, 7, 3, 6, 2, 7, 3}, {1, 5, 0, 4, 1, 5, 0, 4},
    {7, 3, 6, 2, 7, 3, 6, 2}, {0, 4, 1, 5, 0, 4, 1, 5}, {6, 2, 7, 3, 6, 2, 7, 3},
    {1, 5, 0, 4, 1, 5, 0, 4}, {7, 3, 6, 2, 7, 3, 6, 2},
};
// 3..252, for bright colours and one bit.
inline constexpr DitherMatrix kMatrixBright = {
    {3, 129, 35, 161, 11, 137, 43, 169},  {192, 66, 224, 98, 200, 74, 232, 106},
    {51, 177, 19, 145, 59, 183, 27, 153}, {240, 114, 208, 82, 248, 122, 216, 90},
    {15, 141, 47, 173, 7, 133, 39, 165},  {204, 78, 236, 110, 196, 80, 228, 102},
    {63, 189, 31, 157, 55, 181, 23, 149}, {252, 126, 220, 94, 244, 118, 212, 86},
};
// 171..254, for dark colours.
inline constexpr DitherMatrix kMatrixDark = {
    {171, 212, 182, 223, 174, 215, 184, 226}, {234, 192, 245, 203, 237, 195, 247, 206},
    {187, 229, 176, 218, 190, 231, 179, 221}, {250, 208, 239, 198, 253, 211, 242, 200},
    {175, 217, 186, 227, 172, 214, 183, 225}, {238, 196, 249, 207, 235, 197, 246, 204},
    {191, 233, 180, 222, 188, 230, 178, 219}, {254, 212, 243, 202, 251, 210, 241, 199},
};
// 1..83, for four gray levels.
inline constexpr DitherMatrix kMatrix4 = {
    {1, 43, 11, 53, 3, 45, 14, 56},  {64, 22, 74, 32, 66, 24, 77, 35},
    {17, 58, 6, 48, 19, 61, 9, 51},  {79, 37, 69, 27, 82, 40, 71, 30},
    {5, 47, 15, 57, 2, 44, 13, 54},  {68, 26, 78, 36, 65, 23, 75, 34},
    {20, 62, 10, 52, 18, 60, 7, 49}, {83, 41, 73, 31, 81, 39, 70, 28},
};
// 0..16, for sixteen gray levels.
inline constexpr DitherMatrix kMatrix16 = {
    {0, 8, 2, 10, 0, 9, 2, 11},   {12, 4, 14, 6, 13, 4, 15, 7}, {3, 11, 1, 9, 3, 12, 1, 10},
    {15, 7, 13, 5, 16, 8, 14, 6}, {1, 9, 3, 11, 0, 8, 2, 10},   {13, 5, 15, 7, 13, 4, 15, 6},
    {4, 12, 2, 10, 3, 12, 1, 9},  {16, 8, 14, 6, 16, 7, 14, 5},
};

constexpr int32_t Threshold(const DitherMatrix& matrix, int64_t y, int64_t x, int32_t rowPhase,
                            int32_t colPhase) {
  return matrix[(y + rowPhase) & 7][(x + colPhase) & 7];
}

// u is a sample plus its threshold.
constexpr int32_t Quantize5(int32_t u) { return (4 * u + 4) / 33; }
constexpr int32_t Level4(int32_t u) { return std::min(3, u / 85); }
constexpr int32_t Level16(int32_t u) { return 15 - std::min(15, u / 17); }

// Calls visit(y, x, pixel) for each output pixel of a source magnified `zoom` times, with the
// source sample (or 4-byte pixel) that it shows. The source rows are packed.
template <class Visit>
void ForEachZoomedPixel(const uint8_t* src, int32_t rows, int32_t cols, int16_t zoom,
                        int32_t bytesPerPixel, Visit visit) {
  if (zoom < 1 || rows < 1 || cols < 1) return;
  for (int64_t y = 0; y < int64_t{rows} * zoom; ++y) {
    const uint8_t* row = src + y / zoom * cols * bytesPerPixel;
    for (int64_t x = 0; x < int64_t{cols} * zoom; ++x) visit(y, x, row + x / zoom * bytesPerPixel);
  }
}

}  // namespace gvf::display
