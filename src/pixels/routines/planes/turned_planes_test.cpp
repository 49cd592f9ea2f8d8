#include "pixels/routines/planes/turned_planes.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/random.h"

namespace gvf::routines {
namespace {

template <class Sample>
class TurnedPlanes : public testing::Test {};
using Depths = testing::Types<uint8_t, uint16_t, float>;
TYPED_TEST_SUITE(TurnedPlanes, Depths);

// 8-bit planes turn in blocks of 8 by 8 and the rest sample by sample; every size, step and
// direction gives the plain turn, and nothing beyond the target is written.
TYPED_TEST(TurnedPlanes, EqualThePlainTurnAtEverySizeAndDirection) {
  using Sample = TypeParam;
  constexpr Sample kUntouched = 77;
  Random random(3);
  for (int trial = 0; trial < 300; ++trial) {
    const int32_t rows = trial < 20 ? trial : random.Int(0, 150);
    const int32_t cols = random.Int(0, 150);
    const ptrdiff_t fromStep = cols + random.Int(0, 9);
    const ptrdiff_t toStep = rows + random.Int(0, 9);
    std::vector<Sample> from(static_cast<size_t>(rows * fromStep));
    for (Sample& sample : from) sample = static_cast<Sample>(random.Int(0, 255));
    // Rows walked from the last on either side.
    const bool fromLast = random.Bool();
    const bool toLast = random.Bool();
    std::vector<Sample> to(static_cast<size_t>(cols * toStep), kUntouched);
    const Sample* first = fromLast && rows > 0 ? &from[(rows - 1) * fromStep] : from.data();
    Sample* target = toLast && cols > 0 ? &to[(cols - 1) * toStep] : to.data();
    TurnPlane(first, fromLast ? -fromStep : fromStep, rows, cols, target,
              toLast ? -toStep : toStep);

    std::vector<Sample> expected(to.size(), kUntouched);
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = 0; c < cols; ++c) {
        const int32_t fromRow = fromLast ? rows - 1 - r : r;
        const int32_t toRow = toLast ? cols - 1 - c : c;
        expected[toRow * toStep + r] = from[fromRow * fromStep + c];
      }
    }
    ASSERT_EQ(to, expected) << rows << " by " << cols;
  }
}

}  // namespace
}  // namespace gvf::routines
