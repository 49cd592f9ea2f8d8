/*
 * Sharpens a tile array by blurring a prepared copy of it and then pushing the copy's pixels away
 * from the blur. PrepareUnsharpSource makes the transparency two-valued, treats it as a plane of
 * strengths, and lets row and column scans spread colour into weaker pixels. UnsharpMaskTiles
 * blurs that copy, builds one correction table, and has the tile processor rewrite the blurred
 * tiles in place through UnsharpRows. Blur and correction have to read the same prepared copy,
 * because the table is indexed by the difference between the two.
 */
#include "pixels/engine/gaussian/unsharp_mask.h"

#include <algorithm>
#include <span>
#include <vector>

#include "foundation/memory/scratch_buffer.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/engine/gaussian/gaussian_blur_tiles.h"
#include "pixels/routines/sample_math.h"

namespace gvf {
namespace {

using Teluvar::ImageTileArray;

constexpr float kMinRadius = 0.1f;
constexpr float kMaxRadius = 250.0f;
constexpr int32_t kMinAmount = 1;
constexpr int32_t kMaxAmount = 500;
constexpr int32_t kMaxThreshold = 255;
// Where the table's entry for a difference of 0 is.
constexpr int32_t kTableCentre = 255;
constexpr uint8_t kOpaque = 255;

float LimitRadius(float radius) {
  // The negated comparison is what catches NaN: `radius < kMinRadius` would be false for it, and
  // std::min would then hand the NaN on.
  if (!(radius >= kMinRadius)) return kMinRadius;  // NaN as well.
  return std::min(radius, kMaxRadius);
}

// A whole channel in memory, a row after another.
std::vector<uint8_t> ReadWholeChannel(const ImageTileArray& array, int index) {
  const GRect bounds = array.GetBounds();
  std::vector<uint8_t> plane(static_cast<size_t>(bounds.Area()));
  array.ReadChannelPixels(bounds, plane.data(), bounds.Width(), 1, index);
  return plane;
}

void WriteWholeChannel(ImageTileArray& array, int index, const std::vector<uint8_t>& plane) {
  const GRect bounds = array.GetBounds();
  array.WriteChannelPixels(bounds, plane.data(), bounds.Width(), 1, index);
}

// Scans of `count` pixels `step` apart along `lines` lines `lineStep` apart, from `first`, all
// lines at once; see CarryColourAlongLines.
void CarryAlong(uint8_t* strength, std::span<std::vector<uint8_t>> colours, ptrdiff_t first,
                ptrdiff_t step, int32_t count, ptrdiff_t lineStep, int32_t lines) {
  std::vector<ptrdiff_t> sourceAt(static_cast<size_t>(lines));
  std::vector<int32_t> carried(static_cast<size_t>(lines));  // 0: no source yet.
  for (int32_t line = 0; line < lines; ++line) {
    sourceAt[line] = first + line * lineStep;
    carried[line] = strength[sourceAt[line]];
  }
  for (int32_t i = 1; i < count; ++i) {
    for (int32_t line = 0; line < lines; ++line) {
      const ptrdiff_t at = first + i * step + line * lineStep;
      // The floor of 1 keeps a carried strength apart from 0, which stands for no source, so a
      // colour can reach the end of a line of any length.
      const int32_t fallen = std::max(carried[line] - 1, 1);
      // The comparison is strict, so a pixel that only equals the fallen strength is overwritten.
      // Strengths 255 0 0 0 0 255 become 255 254 253 252 251 255 going forward, and 255 254 253
      // 253 254 255 after the scan back.
      if (carried[line] == 0 || strength[at] > fallen) {
        sourceAt[line] = at;
        carried[line] = strength[at];
        continue;
      }
      for (std::vector<uint8_t>& colour : colours) colour[at] = colour[sourceAt[line]];
      strength[at] = static_cast<uint8_t>(fallen);
      carried[line] = fallen;
    }
  }
}

}  // namespace

void MakeTransparencyOpaque(ImageTileArray& array) {
  if (!array.HasTransparency() || array.GetBounds().IsEmpty()) return;
  std::vector<uint8_t> plane = ReadWholeChannel(array, kTransparencyIndex);
  // The scans start from these values as strengths, so a pixel at 128 has to become 255 to carry
  // its colour as far as an opaque one.
  for (uint8_t& value : plane) value = value == 0 ? 0 : kOpaque;
  WriteWholeChannel(array, kTransparencyIndex, plane);
}

void CarryColourAlongLines(ImageTileArray& array, uint8_t* strength) {
  const GRect bounds = array.GetBounds();
  if (bounds.IsEmpty()) return;
  const int32_t width = bounds.Width();
  const int32_t height = bounds.Height();
  std::vector<std::vector<uint8_t>> colours;
  for (int index = 0; index < array.GetColorChannelCount(); ++index) {
    colours.push_back(ReadWholeChannel(array, index));
  }
  for (int32_t y = 0; y < height; ++y) {
    const ptrdiff_t row = ptrdiff_t{y} * width;
    CarryAlong(strength, colours, row, 1, width, 0, 1);
    // Going back, the scan works on the strengths the forward scan left, which is how a nearer
    // source on the right takes pixels over from one on the left.
    CarryAlong(strength, colours, row + width - 1, -1, width, 0, 1);
  }
  // The columns go down and up all at once, a row at a time.
  CarryAlong(strength, colours, 0, width, height, 1, width);
  // The last row's first pixel is the start; the product is formed in ptrdiff_t so that it cannot
  // overflow 32 bits.
  CarryAlong(strength, colours, ptrdiff_t{height - 1} * width, -width, height, 1, width);
  for (int index = 0; index < array.GetColorChannelCount(); ++index) {
    WriteWholeChannel(array, index, colours[index]);
  }
}

ImageTileArray PrepareUnsharpSource(const ImageTileArray& source) {
  ImageTileArray prepared = source;
  const GRect bounds = source.GetBounds();
  if (!source.HasTransparency() || bounds.IsEmpty() || source.IsTransparentIn(bounds)) {
    return prepared;
  }
  MakeTransparencyOpaque(prepared);
  // Read after the transparency became two-valued, so each strength starts as 0 or 255.
  std::vector<uint8_t> strength = ReadWholeChannel(prepared, kTransparencyIndex);
  CarryColourAlongLines(prepared, strength.data());
  WriteWholeChannel(prepared, kTransparencyIndex, strength);
  return prepared;
}

void UnsharpRows(const uint8_t* source, uint8_t* blurred, int32_t rows, int32_t cols,
                 ptrdiff_t sourceRowBytes, ptrdiff_t blurredRowBytes, const SharpenTable& table) {
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* s = source + y * sourceRowBytes;
    uint8_t* b = blurred + y * blurredRowBytes;
    for (int32_t x = 0; x < cols; ++x) {
      // Two bytes differ by -255 to 255, so the index runs from 0 to 510. For s = 100 and b = 90
      // it is 245; an entry of -10 there gives 110.
      const int32_t corrected = s[x] - table[b[x] - s[x] + kTableCentre];
      b[x] = static_cast<uint8_t>(std::clamp(corrected, 0, 255));
    }
  }
}

bool StUnSharpMaskTileProcessor::Process(Teluvar::ImageTile& tile) {
  const GRect& bounds = tile.GetBounds();
  StScratchBuffer sourceRows(static_cast<size_t>(bounds.Area()));
  for (int index = 0; index < tile.GetPlaneCount(); ++index) {
    source_.ReadChannelPixels(bounds, sourceRows.Data(), bounds.Width(), 1, index,
                              EdgeMode::kClamp);
    UnsharpRows(sourceRows.Data(), tile.GetPlane(index), bounds.Height(), bounds.Width(),
                bounds.Width(), tile.GetRowBytes(), table_);
  }
  return true;
}

ImageTileArray UnsharpMaskTiles(const ImageTileArray& source, float radius, int32_t amount,
                                int32_t threshold, LProgressScope& progress, const GRect& rect) {
  radius = LimitRadius(radius);
  amount = std::clamp(amount, kMinAmount, kMaxAmount);
  threshold = std::clamp(threshold, 0, kMaxThreshold);
  const ImageTileArray prepared = PrepareUnsharpSource(source);
  // The lambda ends the blur's progress scope before the correction opens its own on the same
  // parent. The blurred tiles it returns are the ones the processor then overwrites.
  ImageTileArray result = [&] {
    LProgressScope blurring(&progress, 0.5);
    return GaussianBlurTiles(prepared, radius, rect, blurring);
  }();
  SharpenTable table;
  BuildSharpenTable(amount, threshold, table);
  StUnSharpMaskTileProcessor processor(prepared, table);
  LProgressScope correcting(&progress, 1.0);
  result.ProcessTiles(rect.Intersect(source.GetBounds()), processor, correcting);
  return result;
}

}  // namespace gvf
