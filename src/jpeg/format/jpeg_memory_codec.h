#pragma once

// Whole images through the codec, in memory: what the stand-alone program, the tests and the
// measurements use. Codec failures pass on as JPEGFailure.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "jpeg/codec/jpeg_codec.h"

namespace gvf {

// Interleaved 8-bit samples, rows top to bottom.
struct JPEGImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t components = 0;
  std::vector<uint8_t> pixels;
};

// The settings a decode of the file format makes; elevenBit selects the finer colour path.
struct JPEGDecodeOptions {
  bool elevenBit = true;
};

JPEGImage JPEGDecodeToImage(std::span<const uint8_t> file, const JPEGDecodeOptions& options = {});

// The same, a row at a time, so that no whole image is held: `start` is given the image's size
// (its pixels empty) before the first row, `row` each row, top to bottom.
void JPEGDecodeRows(std::span<const uint8_t> file, const JPEGDecodeOptions& options,
                    const std::function<void(const JPEGImage&)>& start,
                    const std::function<void(std::span<const uint8_t>)>& row);

// What the writer of the file format sets, from a quality, and what may differ from it. A scan
// that interleaves components may hold at most 10 blocks in a unit, whatever the process, so
// factors that put more there are refused (1, 5) even with tables per component. A picture of one
// component takes any factors, with any options: its units hold one block, and its frame states
// 1x1.
struct JPEGEncodeOptions {
  int quality = 75;
  int twoPass = 0;      // 0 default tables, 1 one optimised set, 2 per component
  int progressive = 0;  // 0 sequential, else the script 1 to 4
  int32_t restartInterval = 0;
  bool explicitSampling = false;  // else the quality's rule
  std::array<JPEGFactors, kJPEGMaxComponents> sampling{};
  bool scaledTables = false;
  bool elevenBit = false;
  uint16_t versionWord = 100;  // writes the maker's marker; 0 leaves it out
  // Four components are coded as YCCK, which only the maker's marker says; false stores them as
  // given, with no colour transform, as other decoders read four components without that marker.
  bool ycck = true;
};

std::vector<uint8_t> JPEGEncodeImage(const JPEGImage& image, const JPEGEncodeOptions& options);

}  // namespace gvf
