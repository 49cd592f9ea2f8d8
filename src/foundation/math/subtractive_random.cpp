/*
 * Draws 16-bit words from a table of 55 that is rewritten in place once used up. Seeding spreads
 * one folded value over the table and refills it five times, which also sets the position. The
 * wider, bounded and byte draws all go through Next16, so they share one sequence, and the table
 * and position together are the whole state that is saved.
 */
#include "foundation/math/subtractive_random.h"

#include <bit>
#include <cstring>

#include "foundation/errors/exceptions.h"
#include "foundation/identity/hash.h"
#include "foundation/progress/progress_scope.h"

namespace gvf {
namespace {

constexpr size_t kLag = 31;
constexpr size_t kSeedingStride = 21;
constexpr int kWarmUpRefills = 5;
constexpr size_t kSavedPosition = 112;

uint16_t WordAt(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void PutWord(uint16_t word, uint8_t* bytes) {
  bytes[0] = static_cast<uint8_t>(word);
  bytes[1] = static_cast<uint8_t>(word >> 8);
}

}  // namespace

SubtractiveRandom::SubtractiveRandom(const char* text) {
  Seed(static_cast<int32_t>(HashBytes(text, std::strlen(text), HashMode::kMultiplicative)));
}

void SubtractiveRandom::Seed(int32_t seed) {
  const auto folded = static_cast<uint16_t>((seed >> 16) ^ seed);
  words_.back() = folded;
  uint16_t previous = folded;
  uint16_t rotated = folded;
  uint16_t word = 1;
  // 21 and 55 share no factor, so the steps 21, 42, 8, 29 and so on reach 1 to 54 once each before
  // 0 ends the loop. Slot 54 already holds the folded seed.
  for (size_t i = kSeedingStride; i != 0; i = (i + kSeedingStride) % kWordCount) {
    words_[i - 1] = word;
    rotated = std::rotr(rotated, 1);
    word = static_cast<uint16_t>(previous - word - rotated);
    previous = words_[i - 1];
  }
  for (int pass = 0; pass < kWarmUpRefills; ++pass) Refill();
}

void SubtractiveRandom::Refill() {
  // From i = 24 on, the subtracted word was already changed in this pass: words_[24] takes the new
  // words_[0].
  for (size_t i = 0; i < kWordCount; ++i) words_[i] -= words_[(i + kLag) % kWordCount];
  position_ = kWordCount;
}

uint32_t SubtractiveRandom::Next32() {
  // A statement of its own, because C++ does not fix the order in which the operands of | are
  // evaluated.
  const uint32_t high = Next16();
  return (high << 16) | Next16();
}

uint32_t SubtractiveRandom::NextBelow(uint32_t bound) {
  Require(bound != 0);
  // A bound of 26 gives the mask 31, and draws of 26 to 31 are repeated, not wrapped, which would
  // favour small results.
  const uint32_t mask = UINT32_MAX >> std::countl_zero(bound);
  for (;;) {
    if (const uint32_t value = Next32() & mask; value < bound) return value;
  }
}

void SubtractiveRandom::FillBytes(uint8_t* buffer, int32_t count) {
  if (count < 1) return;
  const uint8_t* const end = buffer + count;
  if (reinterpret_cast<uintptr_t>(buffer) % 2 != 0) *buffer++ = static_cast<uint8_t>(Next16());
  for (; end - buffer >= 2; buffer += 2) PutWord(Next16(), buffer);
  if (buffer != end) *buffer = static_cast<uint8_t>(Next16());
}

SavedRandomState SubtractiveRandom::SaveState() const {
  SavedRandomState saved = {};
  for (size_t i = 0; i < kWordCount; ++i) PutWord(words_[i], &saved[2 * i]);
  PutWord(static_cast<uint16_t>(2 * position_), &saved[kSavedPosition]);
  return saved;
}

void SubtractiveRandom::RestoreState(std::span<const uint8_t> saved) {
  Require(saved.size() >= sizeof(SavedRandomState));
  const size_t offset = WordAt(saved, kSavedPosition);
  // All checks precede the first write. An offset of 110 is a full table; 0 makes the next draw
  // refill.
  Require(offset <= 2 * kWordCount && offset % 2 == 0 && WordAt(saved, kSavedPosition + 2) == 0);
  for (size_t i = 0; i < kWordCount; ++i) words_[i] = WordAt(saved, 2 * i);
  position_ = offset / 2;
}

SubtractiveRandom& SharedRandom() {
  static SubtractiveRandom generator(static_cast<int32_t>(GetTicks()));
  return generator;
}

}  // namespace gvf
