/*
 * Feeds random planes and radii through two row passes and a column pass, and returns the output
 * as one run of bytes for the twin comparison.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pixels/neighborhood/tent/tent_passes.h"
#include "tests/support/vector_twins.h"

namespace gvf {
namespace {

template <class Sample>
SampleRows<Sample> RowsOf(TwinPlane<Sample>& plane) {
  return {plane.first, plane.rowBytes};
}

TEST_F(VectorTwins, TentPassesAgreeWithTheBaseline) {
  ExpectTwinsAgree("TentRowsInt8, TentRowsH8To16, TentColumnsV16To16", [](Random& random) {
    TwinPlane<uint8_t> source(random, random.Int(1, 40), TwinLength(random) + 1);
    TwinPlane<uint8_t> across(random, source.rows, source.cols);
    TwinPlane<uint16_t> wide(random, source.rows, source.cols);
    TwinPlane<uint16_t> down(random, source.rows, source.cols);
    const int32_t radius = random.Int(1, 40);
    const TentPassPlan rows(0, source.cols, 0, source.cols, radius);
    TentRowsInt8(RowsOf(source), RowsOf(across), source.rows, rows);
    TentRowsH8To16(RowsOf(source), RowsOf(wide), source.rows, rows);
    // Down the columns the line count is the plane's width and the span is its height.
    TentColumnsV16To16(RowsOf(wide), RowsOf(down), source.cols,
                       TentPassPlan(0, source.rows, 0, source.rows, random.Int(1, 40)));
    // The wide plane is not appended: a difference in it shows only through down, which the column
    // pass makes from it.
    std::vector<uint8_t> bytes = across.Bytes();
    AppendAll(bytes, down.Bytes());
    return bytes;
  });
}

}  // namespace
}  // namespace gvf
