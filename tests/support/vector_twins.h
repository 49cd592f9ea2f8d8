#pragma once

// Holds each hot loop to its plain twin. Vectorized builds a loop for every vector target, but a
// machine runs only the one it picks, so a module's twin test runs its routines on the same random
// planes under each target and compares the bytes:
//
//   TEST_F(VectorTwins, AgreeWithTheBaseline) {
//     ExpectTwinsAgree("invertPlane", [](Random& random) {
//       TwinPlane<uint8_t> plane(random);
//       kPixelRoutines.invertPlane(plane.first, plane.first, plane.rows, plane.cols,
//                                  plane.rowBytes, plane.rowBytes);
//       return plane.Bytes();
//     });
//   }
//
// A new hot loop joins its module's test with a case that reaches it.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/processor.h"
#include "tests/support/random.h"

namespace gvf {

// Mostly short, sometimes none, often a few thousand: the lengths at which vector loops change
// from their head to their body and tail.
inline int32_t TwinLength(Random& random) {
  switch (random.Int(0, 3)) {
    case 0:
      return random.Int(0, 17);
    case 1:
      return random.Int(18, 300);
    default:
      return random.Int(0, 3000);
  }
}

// What fills a plane: any sample of the depth, or a mask that is mostly clear, full or both.
enum class TwinFill { kSamples, kMask };

template <class Sample>
Sample TwinSample(Random& random, TwinFill fill) {
  if (fill == TwinFill::kMask && random.Int(0, 3) != 0) {
    if (random.Bool()) return Sample{};
    if constexpr (std::is_floating_point_v<Sample>) return Sample{1};
    if constexpr (std::is_same_v<Sample, uint16_t>) return Sample{32768};
    return static_cast<Sample>(255);
  }
  if constexpr (std::is_floating_point_v<Sample>) {
    return static_cast<Sample>(random.Real());
  } else if constexpr (std::is_same_v<Sample, uint16_t>) {
    return static_cast<Sample>(random.Int(0, 32768));
  } else {
    return static_cast<Sample>(random.Bits64());
  }
}

// A plane of random samples at a random alignment, with rows that follow each other or have a
// gap. Its bytes take in what lies after it, so that a stray write shows.
template <class Sample>
struct TwinPlane {
  static constexpr size_t kAlignment = 64;

  explicit TwinPlane(Random& random, TwinFill fill = TwinFill::kSamples)
      : TwinPlane(random, random.Int(0, 3), TwinLength(random), fill) {}

  TwinPlane(Random& random, int32_t rows, int32_t cols, TwinFill fill = TwinFill::kSamples)
      : rows(rows), cols(cols) {
    const ptrdiff_t rowSamples = cols + (random.Bool() ? 0 : random.Int(1, 40));
    rowBytes = rowSamples * static_cast<ptrdiff_t>(sizeof(Sample));
    const size_t lead = random.Int(0, kAlignment / sizeof(Sample) - 1) * sizeof(Sample);
    const size_t bytes = lead + rows * rowBytes + kAlignment;
    storage_.resize(bytes + kAlignment);
    const uintptr_t base = reinterpret_cast<uintptr_t>(storage_.data());
    region_ = storage_.data() + ((base + kAlignment - 1) / kAlignment * kAlignment - base);
    region_size_ = bytes;
    auto* samples = reinterpret_cast<Sample*>(region_);
    for (size_t i = 0; i < bytes / sizeof(Sample); ++i)
      samples[i] = TwinSample<Sample>(random, fill);
    first = samples + lead / sizeof(Sample);
  }

  // The plane and the bytes after it.
  std::vector<uint8_t> Bytes() const { return {region_, region_ + region_size_}; }

  int32_t rows;
  int32_t cols;
  ptrdiff_t rowBytes;
  Sample* first;

 private:
  std::vector<uint8_t> storage_;
  uint8_t* region_;
  size_t region_size_;
};

// The bytes of a result, to compare beside those of the planes.
template <class Value>
void AppendBytes(std::vector<uint8_t>& bytes, const Value& value) {
  static_assert(std::is_trivially_copyable_v<Value>);
  const size_t end = bytes.size();
  bytes.resize(end + sizeof value);
  std::memcpy(bytes.data() + end, &value, sizeof value);
}

inline void AppendAll(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

class VectorTwins : public testing::Test {
 protected:
  static constexpr uint64_t kRounds = 150;

  // Runs `probe` on the same random cases under each target that the processor runs and expects
  // the same bytes back as under the baseline. Where the baseline is all it runs, every case still
  // goes through the baseline loops, so that the sanitizer build sees what they touch.
  template <class Probe>
  void ExpectTwinsAgree(std::string_view routine, Probe probe) {
    for (uint64_t round = 0; round < kRounds; ++round) {
      std::vector<uint8_t> baseline;
      for (const platform::VectorTarget target : platform::kVectorTargets) {
        if (!platform::ProcessorRuns(target)) continue;
        const platform::StVectorTarget chosen(target);
        Random random(round + 1);
        std::vector<uint8_t> result = probe(random);
        if (target == platform::VectorTarget::kBaseline) {
          baseline = std::move(result);
        } else {
          ASSERT_EQ(result, baseline) << routine << ", round " << round;
        }
      }
    }
  }
};

}  // namespace gvf
