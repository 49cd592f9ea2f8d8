/*
 * Halves a plane by averaging 2 by 2 blocks, optionally leaving out masked samples.
 * ReduceEachBlock works out the source rows and columns of each block, clamped to the plane, and
 * passes them to a lambda that reads four samples, adds them and lets AverageOfFour scale the sum.
 * MaskedSum keeps its result on the scale of four samples, so both paths share that last step.
 * Sources that repeat one sample can skip the blocks and fill the destination.
 */
#include "pixels/routines/scaling/half_reduction.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "pixels/routines/scaling/reduction_loops.h"

namespace gvf::routines {
namespace {

// A row or column that stands alone is paired with itself, which rounds as an average of two would.
struct Block {
  int32_t top, bottom, left, right;

  // Top left, top right, bottom left, bottom right.
  template <class Sample>
  std::array<typename SampleTraits<Sample>::Wide, 4> Read(const ConstPlaneDescriptor& plane) const {
    return {plane.At<const Sample>(top, left), plane.At<const Sample>(top, right),
            plane.At<const Sample>(bottom, left), plane.At<const Sample>(bottom, right)};
  }
};

template <class To, class Reduce>
void ReduceEachBlock(const ConstPlaneDescriptor& src, const PlaneDescriptor& dst, int32_t rowPhase,
                     int32_t colPhase, Reduce reduce) {
  if (src.rows < 1 || src.cols < 1) return;
  // The size comes from the source, not from dst. Five columns with phase 1 give 3 blocks whose
  // left edges are -1, 1 and 3; clamping turns them into columns (0, 0), (1, 2) and (3, 4). Phases
  // other than 0 and 1 would break the clamping.
  const int32_t rows = (src.rows + rowPhase + 1) / 2;
  const int32_t cols = (src.cols + colPhase + 1) / 2;
  GeneratePlane<To>(dst, rows, cols, [&](int32_t y, int32_t x) {
    const int32_t top = 2 * y - rowPhase;
    const int32_t left = 2 * x - colPhase;
    return reduce(Block{std::max(top, 0), std::min(top + 1, src.rows - 1), std::max(left, 0),
                        std::min(left + 1, src.cols - 1)});
  });
}

template <class From, class To>
To AverageOfFour(typename SampleTraits<From>::Wide sum) {
  // This branch must come first: it also takes float to float, which leaves the shift below to
  // integers.
  if constexpr (std::is_same_v<To, float>) {
    return static_cast<float>(sum * (0.25 / SampleTraits<From>::kFull));
  } else if constexpr (std::is_same_v<From, To>) {
    return (sum + 2) >> 2;
  } else if constexpr (std::is_same_v<To, uint16_t>) {
    // This is sum * 32768 / (4 * 255) to nearest: four samples of 255 give 1020 * 8192 / 255 =
    // 32768.
    return (sum * 8192 + 127) / kFull8;
  } else {
    return (sum * kFull8 + 65536) >> 17;
  }
}

// A sample that is masked out is replaced by its neighbour in the row, and a row that is masked out
// by the other row.
int32_t MaskedSum(const std::array<int32_t, 4>& samples, const std::array<int32_t, 4>& mask) {
  const auto rowSum = [&](int left) {
    const bool hasLeft = mask[left] != 0;
    const bool hasRight = mask[left + 1] != 0;
    // Samples 10, 20, 30, 40 with only the second masked out give 2 * 10 + 70 = 90, an average of
    // 22.5 and not the mean of the three. If both are masked out, the row still needs a sum, in
    // case the other row is masked out as well.
    if (hasLeft == hasRight) return samples[left] + samples[left + 1];
    return 2 * samples[hasLeft ? left : left + 1];
  };
  const bool hasTop = mask[0] != 0 || mask[1] != 0;
  const bool hasBottom = mask[2] != 0 || mask[3] != 0;
  return hasTop == hasBottom ? rowSum(0) + rowSum(2) : 2 * rowSum(hasTop ? 0 : 2);
}

bool IsOneSample(const ConstPlaneDescriptor& plane) {
  return plane.rowBytes == 0 && plane.colBytes == 0;
}

}  // namespace

template <class From, class To>
void ReduceHalf(const ConstPlaneDescriptor& src, const PlaneDescriptor& dst, int32_t rowPhase,
                int32_t colPhase) {
  constexpr bool kFillsFromOneSample =
      std::is_same_v<From, uint8_t> || std::is_same_v<To, uint16_t>;
  if (kFillsFromOneSample && IsOneSample(src)) {
    // Four times the sample goes through the same rounding as a flat block, so the fill matches
    // what the loop would compute.
    return FillDescribedPlane(dst, AverageOfFour<From, To>(4 * src.At<const From>(0, 0)));
  }
  ReduceEachBlock<To>(src, dst, rowPhase, colPhase, [&](const Block& block) {
    const auto samples = block.Read<From>(src);
    return AverageOfFour<From, To>(samples[0] + samples[1] + samples[2] + samples[3]);
  });
}
template decltype(ReduceHalf<uint8_t, uint8_t>) ReduceHalf<uint8_t, uint8_t>;
template decltype(ReduceHalf<uint16_t, uint16_t>) ReduceHalf<uint16_t, uint16_t>;
template decltype(ReduceHalf<uint8_t, uint16_t>) ReduceHalf<uint8_t, uint16_t>;
template decltype(ReduceHalf<uint8_t, float>) ReduceHalf<uint8_t, float>;
template decltype(ReduceHalf<uint16_t, uint8_t>) ReduceHalf<uint16_t, uint8_t>;
template decltype(ReduceHalf<float, float>) ReduceHalf<float, float>;

template <class From>
void ReduceHalfMasked(const ConstPlaneDescriptor& src, const ConstPlaneDescriptor& mask,
                      const PlaneDescriptor& dst, int32_t rowPhase, int32_t colPhase) {
  // The mask is not read here, since leaving out some of four equal samples does not change their
  // average.
  if (IsOneSample(src)) {
    return FillDescribedPlane(dst, ConvertSample<uint8_t>(src.At<const From>(0, 0)));
  }
  ReduceEachBlock<uint8_t>(src, dst, rowPhase, colPhase, [&](const Block& block) {
    const int32_t sum = MaskedSum(block.Read<From>(src), block.Read<From>(mask));
    // The average is rounded in the source's depth and then again to 8 bits. A 16-bit sum of 65534
    // becomes 16384 and then 128, where ReduceHalf, rounding once, gives 127.
    return ConvertSample<uint8_t>(AverageOfFour<From, From>(sum));
  });
}
template decltype(ReduceHalfMasked<uint8_t>) ReduceHalfMasked<uint8_t>;
template decltype(ReduceHalfMasked<uint16_t>) ReduceHalfMasked<uint16_t>;

}  // namespace gvf::routines
