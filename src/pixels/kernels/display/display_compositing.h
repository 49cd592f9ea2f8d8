#pragma once

// Flattening pixels with transparency over a colour or a checkerboard for display, and the other
// work on 64-bit pixels. A 32-bit pixel is A, R, G, B bytes; a 64-bit pixel is an alpha byte, one
// further byte, then R, G and B as 16-bit values. Colours are given as pixels of the same form.
//
// A checkerboard has squares of s by s pixels, s a power of two: pixel (x, y) takes colour B when
// s & (x ^ y) is not 0, else A, counting from the row and column starts masked by 2s - 1 so that
// the squares line up across calls. Checkerboard rows are packed.

#include <cstddef>
#include <cstdint>

namespace gvf::display {

// Alpha 0 takes all four bytes of the colour; other alphas move each channel towards it by
// 255 - alpha, and their alpha then becomes 0.
void FlattenOverColor(uint8_t* pixels, int32_t count, uint32_t color);
void FlattenOverChecker(uint8_t* pixels, int32_t rows, int32_t cols, int32_t rowStart,
                        int32_t colStart, int32_t squareSize, uint32_t colorA, uint32_t colorB);
void FillChecker(uint8_t* pixels, int32_t rows, int32_t cols, int32_t rowStart, int32_t colStart,
                 int32_t squareSize, uint32_t colorA, uint32_t colorB);

void InvertAlpha64(uint8_t* pixels, int32_t count);
// Pixels of alpha 0 get the colour.
void ColorTransparent64(uint8_t* pixels, int32_t count, uint16_t red, uint16_t green,
                        uint16_t blue);
// As FlattenOverColor, but alpha is kept, and opaque pixels are left alone.
void FlattenOverChecker64(uint8_t* pixels, int32_t rows, int32_t cols, int32_t rowStart,
                          int32_t colStart, int32_t squareSize, uint64_t colorA, uint64_t colorB);
void FillChecker64(uint8_t* pixels, int32_t rows, int32_t cols, int32_t rowStart, int32_t colStart,
                   int32_t squareSize, uint64_t colorA, uint64_t colorB);
void FlattenOverColor64(uint8_t* pixels, int32_t count, uint64_t color);
// Moves the colour of each pixel towards the given one by the opacity less its share of alpha.
void FadeToColor64(uint8_t* pixels, int32_t count, uint16_t red, uint16_t green, uint16_t blue,
                   uint8_t opacity);

// What TintMasked64 reads: a weight for each value of a pixel's first 16-bit word (65536 entries)
// and the tint, all in 15-bit fixed point.
struct TintRecord {
  const uint16_t* weight = nullptr;
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
  uint16_t opacity = 0;
};

// Multiplies by the tint, moves towards it by the opacity, and blends back by the weight.
void TintMasked64(uint8_t* pixels, int32_t count, const TintRecord* tint);

// R, G and B of each 64-bit pixel from the table entry of one byte of a 4-byte pixel.
void ExpandGrayTo64(const uint8_t* src, uint8_t* dst, int32_t count, int32_t byteOffset,
                    const uint16_t* table);

}  // namespace gvf::display
