/*
 * Runs the tent, blur, box, convolution and extreme-value kernels on random planes and returns
 * their output bytes to ExpectTwinsAgree for comparison. Each case draws its sizes, samples and
 * parameters from the Random it is given, so the same generator state builds the same input.
 * Kernels that depend on parameters set beforehand have them set inside the case, just before the
 * call. Sizes are chosen to reach short rows as well as the separate paths for large windows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/neighborhood/tent/tent_passes.h"
#include "tests/support/vector_twins.h"

namespace gvf {
namespace {

// Bundles the first sample with the row step in bytes, the form in which the tent passes take
// their planes.
template <class Sample>
SampleRows<Sample> RowsOf(TwinPlane<Sample>& plane) {
  return {plane.first, plane.rowBytes};
}

TEST_F(VectorTwins, TentPassesAgreeWithTheBaseline) {
  ExpectTwinsAgree("TentRows*, TentColumnsV16To16", [](Random& random) {
    // The added 1 leaves a column even if the drawn length is 0; the draw of `start` below needs
    // one.
    TwinPlane<uint8_t> source(random, random.Int(1, 40), TwinLength(random) + 1);
    TwinPlane<uint8_t> across(random, source.rows, source.cols);
    TwinPlane<uint16_t> wide(random, source.rows, source.cols);
    TwinPlane<uint16_t> rounded(random, source.rows, source.cols);
    TwinPlane<uint16_t> words(random, source.rows, source.cols);
    TwinPlane<uint16_t> down(random, source.rows, source.cols);
    const int32_t radius = random.Int(1, 40);
    const TentPassPlan rows(0, source.cols, 0, source.cols, radius);
    TentRowsInt8(RowsOf(source), RowsOf(across), source.rows, rows);
    // Has to come before the two passes that read `wide`. A difference made here shows through
    // `words` and `down`, which are computed from it.
    TentRowsH8To16(RowsOf(source), RowsOf(wide), source.rows, rows);
    // A part of a line, as the effects blur it: the steps before it only gather.
    const int32_t start = random.Int(0, source.cols - 1);
    // The end is drawn from start + 1 upward, so the part is never empty: with 10 columns and
    // start 9 it is 9..10. The radii begin at 51, above those of the whole-line passes.
    const TentPassPlan part(0, source.cols, start, random.Int(start + 1, source.cols),
                            random.Int(51, kMaxTentRadius));
    TentRowsDouble(RowsOf(source), RowsOf(rounded), source.rows, part);
    TentRowsInt16(RowsOf(wide), RowsOf(words), source.rows, part);
    // Lines run down the plane here, so the plan spans the rows and the count passed is that of
    // the columns.
    TentColumnsV16To16(RowsOf(wide), RowsOf(down), source.cols,
                       TentPassPlan(0, source.rows, 0, source.rows, random.Int(1, 40)));
    std::vector<uint8_t> bytes = across.Bytes();
    AppendAll(bytes, rounded.Bytes());
    AppendAll(bytes, words.Bytes());
    AppendAll(bytes, down.Bytes());
    return bytes;
  });
}

// A source with `margin` samples around the rows that a kernel writes.
struct MarginedSource {
  // `first` points past the margin rows and margin samples, so a kernel may read up to `margin`
  // samples outside the written area on each side.
  MarginedSource(Random& random, int32_t rows, int32_t cols, int32_t margin)
      : plane(random, rows + 2 * margin, cols + 2 * margin),
        first(RowAt(plane.first, margin, plane.rowBytes) + margin) {}

  // Must stay declared before `first`, whose initializer reads it.
  TwinPlane<uint8_t> plane;
  const uint8_t* first;
};

TEST_F(VectorTwins, FilterKernelsAgreeWithTheBaseline) {
  ExpectTwinsAgree("blur8, boxPass2D8, unsharp8", [](Random& random) {
    // Zero rows is one of the cases, so the kernels must also cope with an empty plane.
    const int32_t rows = random.Int(0, 6);
    const int32_t cols = TwinLength(random) + 1;
    // Now and then a square that divides exactly rather than by the reciprocal.
    const int32_t radius = random.OneIn(8) ? random.Int(68, 75) : random.Int(1, 5);
    const MarginedSource window(random, rows, cols, 1);
    // A radius r takes a square of side 2r + 1: 68 gives 137 * 137 = 18769 samples, against at
    // most 121 for the small radii.
    const MarginedSource box(random, rows, cols, radius);
    TwinPlane<uint8_t> blurred(random, rows, cols);
    TwinPlane<uint8_t> boxed(random, rows, cols);
    kFilterKernels.blur8(window.first, blurred.first, rows, cols, window.plane.rowBytes,
                         blurred.rowBytes);
    kFilterKernels.boxPass2D8(box.first, boxed.first, rows, cols, box.plane.rowBytes,
                              boxed.rowBytes, radius);
    // The unsharp call takes no such arguments itself, so this has to precede it.
    kFilterKernels.setKernelParameters(19, 0, random.Int(1, 500), random.Int(0, 20));
    kFilterKernels.unsharp8(window.first, boxed.first, rows, cols, window.plane.rowBytes,
                            boxed.rowBytes);
    std::vector<uint8_t> bytes = blurred.Bytes();
    AppendAll(bytes, boxed.Bytes());
    return bytes;
  });
  ExpectTwinsAgree("convolveRows8, convolveColumns8", [](Random& random) {
    const int32_t radius = random.Int(0, 6);
    // One weight for the centre and one for each step to either side, so radius 0 gives a single
    // weight and radius 6 gives 13.
    std::vector<int32_t> weights(2 * radius + 1);
    for (int32_t& weight : weights) weight = random.Int(0, 60);
    // Sets the kernel for both convolutions below; `weights` stays alive until they have run.
    kFilterKernels.setSeparableKernel(weights.data(), radius);
    const int32_t rows = random.Int(0, 5);
    const MarginedSource source(random, rows, TwinLength(random) + 1, radius);
    // Takes the margins off again, leaving the width that may be written.
    const int32_t cols = source.plane.cols - 2 * radius;
    TwinPlane<uint8_t> across(random, rows, cols);
    TwinPlane<uint8_t> down(random, rows, cols);
    kFilterKernels.convolveRows8(source.first, across.first, rows, cols, source.plane.rowBytes,
                                 across.rowBytes);
    kFilterKernels.convolveColumns8(source.first, down.first, rows, cols, source.plane.rowBytes,
                                    down.rowBytes);
    std::vector<uint8_t> bytes = across.Bytes();
    AppendAll(bytes, down.Bytes());
    return bytes;
  });
  ExpectTwinsAgree("rowBox8, columnBox8", [](Random& random) {
    // Wide enough at times to take the columns in more than one piece.
    const int32_t rows = random.Int(1, 6);
    int32_t cols = random.OneIn(4) ? random.Int(2000, 4500) : TwinLength(random) + 1;
    // Short, long and longest windows take three roads along rows; the longest of all divide
    // exactly.
    int32_t length = random.OneIn(3) ? random.Int(10, 300) : random.Int(1, 9);
    // The columns are drawn again because the tall plane grows with the window: 17005 rows of 300
    // samples are about 5 MB, where 4500 columns would need 76 MB.
    if (random.OneIn(10)) {
      length = random.Int(16744, 17000);
      cols = random.Int(1, 300);
    }
    // A window of length L over n results reads n + L - 1 samples: 5 results with length 3 need 7.
    TwinPlane<uint8_t> wide(random, rows, cols + length - 1);
    TwinPlane<uint8_t> tall(random, rows + length - 1, cols);
    TwinPlane<uint8_t> across(random, rows, cols);
    TwinPlane<uint8_t> down(random, rows, cols);
    kFilterKernels.rowBox8(wide.first, across.first, rows, cols, wide.rowBytes, across.rowBytes,
                           length);
    kFilterKernels.columnBox8(tall.first, down.first, rows, cols, tall.rowBytes, down.rowBytes,
                              length);
    std::vector<uint8_t> bytes = across.Bytes();
    AppendAll(bytes, down.Bytes());
    return bytes;
  });
  ExpectTwinsAgree("minMaxOfThreeRows8", [](Random& random) {
    // The first plane picks its own size and the others take it over, since the kernel gets one
    // row and column count for all.
    TwinPlane<uint8_t> a(random);
    TwinPlane<uint8_t> b(random, a.rows, a.cols);
    TwinPlane<uint8_t> c(random, a.rows, a.cols);
    TwinPlane<uint8_t> extremes(random, a.rows, a.cols);
    // Drawing the flag at random brings both of its values into the cases.
    kFilterKernels.setKernelParameters(13, random.Bool(), 0, 0);
    kFilterKernels.minMaxOfThreeRows8(a.first, b.first, c.first, extremes.first, a.rows, a.cols,
                                      a.rowBytes, b.rowBytes, c.rowBytes, extremes.rowBytes);
    return extremes.Bytes();
  });
}

}  // namespace
}  // namespace gvf
