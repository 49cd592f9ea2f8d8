/*
 * Checks the coverage loops of the table against plain integer models at 8 and 16 bits. The
 * unions, the clearing and the masked copy each pass a loop and a per-pixel formula to
 * ExpectDirectLoop, so a change of rounding in a loop needs the same change in its model. The
 * merging of transparencies runs on a small fixed column instead, since it also reports through
 * two flags.
 */
#include <gtest/gtest.h>

#include "pixels/blend/blend_loop_table.h"
#include "tests/support/blend_model.h"
#include "tests/support/blend_planes.h"

namespace gvf::blend_test {
namespace {

const BlendLoopTable& loops = kBlendLoops;

template <class T>
void ExpectUnions(CoverageLoop<T> over, CoverageLoop<T> behind) {
  constexpr int kTop = kFull<T>;
  for (const bool isOver : {true, false}) {
    ExpectDirectLoop<T, T>(isOver ? over : behind, [isOver](T& added, T& present) {
      // With both coverages at 128 of 255, the product is 64 and the total 192. A source over the
      // destination then holds 128 of 192, or 170; one behind it holds only the 64 it added, or
      // 85.
      const int total = added + present - Product(added, present, kTop);
      added = Share(isOver ? added : total - present, total, kTop);
      present = total;
    });
  }
}

TEST(CoverageLoops, UnionsLeaveTheSourcesShare) {
  ExpectUnions<uint8_t>(loops.uniteCoverage8, loops.mergeCoverage8);
  ExpectUnions<uint16_t>(loops.uniteCoverage16, loops.mergeCoverage16);
}

template <class T>
void ModelClear(T& mask, T& coverage) {
  constexpr int kTop = kFull<T>;
  if (mask == kTop) {
    coverage = 0;
  } else if (coverage == 0) {
    mask = 0;
  } else if (mask != 0) {
    coverage = Product(kTop - mask, coverage, kTop);
    // Rounding can empty a pixel under a partial mask: mask 254 leaves 1/255 of coverage 100,
    // which is 0, so the mask becomes full.
    mask = coverage == 0 ? kTop : 0;
  }
}

TEST(CoverageLoops, ClearingMarksTheEmptiedPixels) {
  ExpectDirectLoop<uint8_t, uint8_t>(loops.clearCoverage8, ModelClear<uint8_t>);
  ExpectDirectLoop<uint16_t, uint16_t>(loops.clearCoverage16, ModelClear<uint16_t>);
}

template <class T>
void ModelMergeUnder(T src, T& dst, T& mask) {
  constexpr int kTop = kFull<T>;
  if (mask == kTop) {
    dst = src;
  } else if (mask != 0) {
    const int brought = Product(mask, src, kTop);
    dst = brought + Product(kTop - mask, dst, kTop);
    mask = Share(brought, dst, kTop);
  }
}

TEST(CoverageLoops, AMaskedCopyMixesTheCoverages) {
  ExpectDirectLoop<uint8_t, uint8_t, uint8_t>(loops.mergeUnderCoverage8, ModelMergeUnder<uint8_t>);
  ExpectDirectLoop<uint16_t, uint16_t, uint16_t>(loops.mergeUnderCoverage16,
                                                 ModelMergeUnder<uint16_t>);
}

template <class T>
void ExpectMergedTransparency(MergeTransparencyLoop<T> loop) {
  constexpr T kTop = kFull<T>;
  using Column = std::array<T, 3>;
  Column a = {77, 50, 100};
  const Column b = {77, 200, 0};
  Column weightA = {};
  Column weightB = {};
  const auto merge = [&](int rows) {
    std::pair flags(false, false);
    loop(a.data(), b.data(), weightA.data(), weightB.data(), rows, 1, sizeof(T), sizeof(T),
         sizeof(T), &flags.first, &flags.second);
    return flags;
  };
  // The calls build on one another, because each writes the larger values back into a. The second
  // raises a[1] from 50 to 200; the third finds that row equal and sets its weight back to full,
  // so the quarter has to be checked between them.
  EXPECT_EQ(merge(1), std::pair(false, false));
  EXPECT_EQ(merge(2), std::pair(true, false));
  EXPECT_EQ(weightA[1], Nearest(kTop / 4.0));
  EXPECT_EQ(merge(3), std::pair(false, true));
  EXPECT_EQ(a, (Column{77, 200, 100}));
  EXPECT_EQ(weightA, (Column{kTop, kTop, kTop}));
  EXPECT_EQ(weightB, (Column{kTop, kTop, 0}));
}

TEST(CoverageLoops, TwoTransparenciesMergeIntoTheLarger) {
  ExpectMergedTransparency<uint8_t>(loops.mergeTransparency8);
  ExpectMergedTransparency<uint16_t>(loops.mergeTransparency16);
}

}  // namespace
}  // namespace gvf::blend_test
