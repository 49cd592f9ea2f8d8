#pragma once

// Image pyramids for smooth magnification and minification: a source area and successively halved
// copies of it, colour premultiplied by the coverage in channel 0, built into one caller-owned
// block and sampled bilinearly at one level or trilinearly between two.
//
// Positions are 16.16 in level-0 samples. A level is read where -1 <= index < size on both axes (a
// zero border rings every level); elsewhere its samples are 0. A scale, 16.16, chooses the blend
// between levels L and L + 1: 65536 >> L samples level L alone, half of that level L + 1 alone.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

inline constexpr uint32_t kPyramidMarker = 2;
inline constexpr int32_t kMostPyramidLevels = 15;
inline constexpr int32_t kPyramidSlots = 13;

// The head of a pyramid block, in 32-bit words; the samples follow. Level origins are offsets from
// the start of the block, of each level's sample (0, 0) in channel 0.
struct KernelPyramid {
  uint32_t marker;
  uint32_t bitsPerSample;
  uint32_t totalBytes;     // channelStride * channels
  uint32_t channelStride;  // bytes from a sample of one channel to the same of the next
  uint32_t channels;       // 0 is the coverage, the others colour premultiplied by it
  uint32_t levels;
  uint32_t origins[kMostPyramidLevels];
  uint32_t rowBytes[kMostPyramidLevels];
  uint32_t sizes[2 * kMostPyramidLevels];  // rows, then columns, of each level
};
static_assert(sizeof(KernelPyramid) == 264);

// Bytes for the block of a rows x cols source, and in `scratchBytes` those for the scratch that
// building it needs. Sizes must be below 32768.
uint32_t PyramidBytesNeeded(uint32_t* scratchBytes, int32_t rows, int32_t cols,
                            int32_t bitsPerSample, int32_t channels);
// Builds from the kernel source: channel c lies c * channelOffset bytes after its base.
void BuildPyramid(void* block, void* scratch, ptrdiff_t srcRowBytes, ptrdiff_t channelOffset,
                  int32_t rows, int32_t cols, int32_t bitsPerSample, int32_t channels);
// Registers a built pyramid under an index, 0 .. kPyramidSlots - 1, for the samplers.
void SetPyramid(void* block, int32_t index);

// The pyramid filter along a line of n samples `inStep` apart, into (n >> 1) + 1 outputs.
template <class Sample>
void ReducePyramidLine(const Sample* in, int32_t n, ptrdiff_t inStep, Sample* out,
                       ptrdiff_t outStep);

// Every sampler takes (dst, index, level, scale, ...) so that they can stand in for each other.
// Outputs of channel k lie dstChannelStride bytes after those of channel k - 1.
using PyramidSpanRoutine = void (*)(void* dst, int32_t index, int32_t level, int32_t scale,
                                    int32_t count, int32_t x, int32_t dx, int32_t y, int32_t dy,
                                    int32_t channels, ptrdiff_t dstChannelStride);
using PyramidAreaRoutine = void (*)(void* dst, int32_t index, int32_t level, int32_t scale,
                                    int32_t cols, int32_t rows, int32_t x0, int32_t dx, int32_t y0,
                                    int32_t dy, ptrdiff_t dstRowBytes, int32_t channels,
                                    ptrdiff_t dstChannelStride);

// `count` samples along a line: trilinear, or bilinear at level L; colour un-premultiplied.
template <class Sample>
void SamplePyramidSpanBlend(void* dst, int32_t index, int32_t level, int32_t scale, int32_t count,
                            int32_t x, int32_t dx, int32_t y, int32_t dy, int32_t channels,
                            ptrdiff_t dstChannelStride);
template <class Sample>
void SamplePyramidSpan(void* dst, int32_t index, int32_t level, int32_t scale, int32_t count,
                       int32_t x, int32_t dx, int32_t y, int32_t dy, int32_t channels,
                       ptrdiff_t dstChannelStride);
// Coverage only, combined over the destination; the channel arguments are not read.
template <class Sample>
void SamplePyramidSpanOverBlend(void* dst, int32_t index, int32_t level, int32_t scale,
                                int32_t count, int32_t x, int32_t dx, int32_t y, int32_t dy,
                                int32_t channels, ptrdiff_t dstChannelStride);
template <class Sample>
void SamplePyramidSpanOver(void* dst, int32_t index, int32_t level, int32_t scale, int32_t count,
                           int32_t x, int32_t dx, int32_t y, int32_t dy, int32_t channels,
                           ptrdiff_t dstChannelStride);
// An axis-aligned area, row by row.
template <class Sample>
void SamplePyramidAreaBlend(void* dst, int32_t index, int32_t level, int32_t scale, int32_t cols,
                            int32_t rows, int32_t x0, int32_t dx, int32_t y0, int32_t dy,
                            ptrdiff_t dstRowBytes, int32_t channels, ptrdiff_t dstChannelStride);
template <class Sample>
void SamplePyramidArea(void* dst, int32_t index, int32_t level, int32_t scale, int32_t cols,
                       int32_t rows, int32_t x0, int32_t dx, int32_t y0, int32_t dy,
                       ptrdiff_t dstRowBytes, int32_t channels, ptrdiff_t dstChannelStride);

inline constexpr auto& SamplePyramidSpanBlend8 = SamplePyramidSpanBlend<uint8_t>;
inline constexpr auto& SamplePyramidSpanBlend16 = SamplePyramidSpanBlend<uint16_t>;
inline constexpr auto& SamplePyramidSpan8 = SamplePyramidSpan<uint8_t>;
inline constexpr auto& SamplePyramidSpan16 = SamplePyramidSpan<uint16_t>;
inline constexpr auto& SamplePyramidSpanOverBlend8 = SamplePyramidSpanOverBlend<uint8_t>;
inline constexpr auto& SamplePyramidSpanOverBlend16 = SamplePyramidSpanOverBlend<uint16_t>;
inline constexpr auto& SamplePyramidSpanOver8 = SamplePyramidSpanOver<uint8_t>;
inline constexpr auto& SamplePyramidSpanOver16 = SamplePyramidSpanOver<uint16_t>;
inline constexpr auto& SamplePyramidAreaBlend8 = SamplePyramidAreaBlend<uint8_t>;
inline constexpr auto& SamplePyramidAreaBlend16 = SamplePyramidAreaBlend<uint16_t>;
inline constexpr auto& SamplePyramidArea8 = SamplePyramidArea<uint8_t>;
inline constexpr auto& SamplePyramidArea16 = SamplePyramidArea<uint16_t>;

// Level 0 at whole samples from (x, y), un-premultiplied; what lies off the level becomes 0.
void CopyPyramidRegion(void* dst, int32_t index, int32_t cols, int32_t rows, int32_t x, int32_t y,
                       ptrdiff_t dstRowBytes, int32_t channels, ptrdiff_t dstChannelStride);

// Walks a quadrilateral row by row. Each edge is (x, u, v): where it crosses the row and the source
// position there; the steps are their changes per row. The span between the edges goes to `span`.
void ScanQuadSpans(const double* edgeA, const double* edgeB, const double* stepA,
                   const double* stepB, void* dst, PyramidSpanRoutine span, int32_t rows,
                   int32_t width, int32_t index, int32_t level, int32_t scale,
                   ptrdiff_t dstRowBytes, int32_t bytesPerPixel, int32_t channels,
                   ptrdiff_t dstChannelStride);

// Clears `count` bytes: the runs of a span that fall off a level.
void ZeroBytes(void* dst, int32_t count);

}  // namespace gvf::kernels
