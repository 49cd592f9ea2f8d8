// What the colour spaces have in common beyond their interface.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pixels/storage/tile/image_tile.h"

namespace gvf {

// Sets as many colour bytes as both have.
void SetColorBytes(Teluvar::PixelImageTile& pixel, std::span<const uint8_t> bytes);

// Writes `rect` of the tile as pixels of four bytes: the given colour planes as red, green and
// blue, and the transparency or 255.
void WriteNativeQuads(const Teluvar::ImageTile& tile, const std::array<int, 3>& planes,
                      const GRect& rect, uint8_t* quads, ptrdiff_t rowBytes);

// The operands of a blend across planes, in the terms that the blend loops take.
class BlendOperands {
 public:
  BlendOperands(const Teluvar::ImageTile& source, MaskPlane& mask, Teluvar::ImageTile& destination);

  // A plane that the source lacks reads as 128.
  const uint8_t* Source(int plane);
  uint8_t* Destination(int plane) const { return destination_.GetPlane(plane); }

  const bool sourceIsColor;
  const bool maskIsFull;
  const uint8_t* const mask;
  const int32_t rows;
  const int32_t cols;
  const ptrdiff_t sourceRowBytes;
  const ptrdiff_t destinationRowBytes;
  const ptrdiff_t maskRowBytes;

 private:
  const Teluvar::ImageTile& source_;
  Teluvar::ImageTile& destination_;
  std::vector<uint8_t> neutralPlane_;
};

}  // namespace gvf
