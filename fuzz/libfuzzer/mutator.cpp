// The formats are nests of lengths around big-endian numbers. Left to itself libFuzzer mostly
// inserts and removes bytes, which the outermost length refuses, and seldom hits an extreme number.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "tests/support/byte_builder.h"
#include "tests/support/random.h"

// Supplied by libFuzzer: it changes the data in place, may use up to maxSize bytes and returns the
// new size.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace gvf::fuzz {
namespace {

// PutInteger may complement each of these, so 0 also stands for -1 and INT32_MAX for INT32_MIN.
constexpr int32_t kIntegers[] = {0,     1,     2,     3,     100,     255,     256,     1000,
                                 30000, 32767, 32768, 65535, 1 << 24, 1 << 29, 1 << 30, INT32_MAX};
constexpr double kReals[] = {0,
                             1e-300,
                             1e-5,
                             0.5,
                             1,
                             2,
                             30,
                             99.9,
                             100,
                             250,
                             360,
                             1000,
                             30000,
                             32768,
                             2e9,
                             0x1p31,
                             1e19,
                             1e300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};

// Never changes the length: a number that would run past the end is dropped whole. Four bytes at
// position 7 of 10 would need 11, so nothing is written.
void Overwrite(std::span<uint8_t> data, size_t position, const ByteBuilder& number) {
  if (position + number.Bytes().size() > data.size()) return;
  std::ranges::copy(number.Bytes(), data.begin() + position);
}

void PutInteger(std::span<uint8_t> data, size_t position, Random& random) {
  const int32_t magnitude = random.Pick(kIntegers);
  // Complement rather than negation, so 255 turns into -256 and no value can overflow.
  const int32_t value = random.OneIn(3) ? ~magnitude : magnitude;
  Overwrite(data, position, random.OneIn(3) ? ByteBuilder().U16(value) : ByteBuilder().U32(value));
}

// Into the next descriptor value that holds one.
void PutReal(std::span<uint8_t> data, size_t position, Random& random) {
  // The number starts 4 bytes after "doub", but 8 after "UntF", where a four-byte unit stands in
  // between.
  const bool hasUnit = !random.OneIn(3);
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  const size_t type = text.find(hasUnit ? "UntF" : "doub", position);
  // The search does not wrap round to the front. With no such value from `position` on, an integer
  // is written instead.
  if (type == text.npos) return PutInteger(data, position, random);
  const double value = random.Pick(kReals) * (random.OneIn(3) ? -1 : 1);
  Overwrite(data, type + (hasUnit ? 8 : 4), ByteBuilder().U64(std::bit_cast<uint64_t>(value)));
}

// libFuzzer's own mutation, of a few bytes, with all others staying in their places.
void MutateInPlace(std::span<uint8_t> data, size_t position) {
  // `position` must lie inside the data. With 100 bytes and position 90, only the last 10 are
  // offered; the limit equals the size, so nothing can grow, and a shorter result is ignored.
  const size_t size = std::min<size_t>(data.size() - position, 32);
  LLVMFuzzerMutate(&data[position], size, size);
}

size_t Mutate(std::span<uint8_t> data, size_t maxSize, Random random) {
  // The only way by which the size can change. Empty data must leave here, as it has no position
  // to choose.
  if (data.empty() || random.OneIn(5)) return LLVMFuzzerMutate(data.data(), data.size(), maxSize);
  const size_t position = random.Int(0, static_cast<int32_t>(data.size()) - 1);
  if (random.Bool()) {
    MutateInPlace(data, position);
  } else {
    (random.Bool() ? PutInteger : PutReal)(data, position, random);
  }
  return data.size();
}

}  // namespace
}  // namespace gvf::fuzz

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  return gvf::fuzz::Mutate({data, size}, maxSize, gvf::Random(seed));
}
