/*
 * Pins the generator's exact output for fixed seeds, then checks that a saved state resumes the
 * same sequence and that malformed states are refused.
 */
#include "foundation/math/subtractive_random.h"

#include <gmock/gmock.h>

#include <vector>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

using testing::ElementsAre;

// Takes the generator by value, so the caller's own does not advance.
std::vector<uint16_t> Draws(SubtractiveRandom generator, size_t count) {
  std::vector<uint16_t> draws(count);
  for (uint16_t& draw : draws) draw = generator.Next16();
  return draws;
}

TEST(SubtractiveRandom, GivesTheKnownSequences) {
  EXPECT_THAT(Draws(SubtractiveRandom(0), 5), ElementsAre(2878, 36828, 50437, 48574, 6912));
  EXPECT_THAT(Draws(SubtractiveRandom(1), 5), ElementsAre(38193, 31211, 30527, 59025, 23544));
  // 65537 folds to 1 ^ 1 = 0, so it repeats seed 0: 2878 * 65536 + 36828.
  EXPECT_EQ(SubtractiveRandom(65537).Next32(), 188'649'436);
  EXPECT_EQ(SubtractiveRandom("").Next32(), 188'649'436);

  SubtractiveRandom letters(0);
  // The first two pairs are rejected: 36828 & 31 is 28 and 48574 & 31 is 30, both above 25.
  for (const uint32_t expected : {21, 25, 9, 16}) EXPECT_EQ(letters.NextBelow(26), expected);
  EXPECT_THROW(letters.NextBelow(0), Quellmark::AssertionFailedException);

  alignas(2) uint8_t bytes[6] = {};
  SubtractiveRandom(0).FillBytes(bytes + 1, 4);
  // The odd start takes one low byte, the even address a whole word, and the last byte another low
  // byte: three draws for four bytes.
  EXPECT_THAT(bytes, ElementsAre(0, 2878 % 256, 36828 % 256, 36828 / 256, 50437 % 256, 0));
}

TEST(SubtractiveRandom, RestoresOnlyASoundState) {
  SubtractiveRandom generator(7);
  for (int i = 0; i < 50; ++i) generator.Next16();
  SavedRandomState saved = generator.SaveState();
  // 50 of 55 words are gone, so the position is 5 and its byte offset 10.
  EXPECT_EQ(saved[112], 10);

  SubtractiveRandom restored(8);
  restored.RestoreState(saved);
  EXPECT_EQ(Draws(restored, 100), Draws(generator, 100));

  EXPECT_THROW(restored.RestoreState(std::span(saved).first(115)),
               Quellmark::AssertionFailedException);
  saved[112] = 112;
  EXPECT_THROW(restored.RestoreState(saved), Quellmark::AssertionFailedException);
}

}  // namespace
}  // namespace gvf
