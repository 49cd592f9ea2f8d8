/*
 * Checks the generator's step against a long run and against plain 64-bit arithmetic.
 */
#include "foundation/math/park_miller.h"

#include <gtest/gtest.h>

namespace gvf {
namespace {

TEST(ParkMiller, ReachesThePublishedCheckValue) {
  int32_t seed = 1;
  for (int step = 0; step < 10000; ++step) seed = ParkMillerStep(seed);
  EXPECT_EQ(seed, 1043618065);
}

TEST(ParkMiller, ReducesAnySeedModuloThePrime) {
  // 127773 is the quotient in Schrage's method, where the first term vanishes and the result needs
  // correcting.
  for (const int32_t seed : {0, -1, INT32_MIN, INT32_MAX, 127773, -127772}) {
    const int64_t rest = int64_t{seed} * 16807 % kParkMillerModulus;
    EXPECT_EQ(ParkMillerStep(seed), (rest + kParkMillerModulus) % kParkMillerModulus) << seed;
  }
}

}  // namespace
}  // namespace gvf
