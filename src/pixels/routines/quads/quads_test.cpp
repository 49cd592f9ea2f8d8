/*
 * Draws into a small canvas whose origin is not its first pixel, then compares the whole canvas as
 * text, so that stray writes show up as well as missing ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixels/routines/quads/quad_drawing.h"
#include "pixels/routines/quads/quad_rect.h"

namespace gvf {
namespace {

// Seven by five pixels from (-1, -1), each of which holds a character.
class Quads : public testing::Test {
 protected:
  static constexpr uint32_t kOpaque = 0xFF000000;

  uint8_t* At(const GRect& rect) {
    return QuadPixelAddress(canvas_.bounds, 28, canvas_.base, rect);
  }

  std::string Picture() const {
    std::string text;
    for (size_t i = 0; i < pixels_.size(); ++i) {
      if (i > 0 && i % 7 == 0) text += ' ';
      // Keeps the low byte, so an opaque pixel shows the same letter as one without alpha.
      text += static_cast<char>(pixels_[i]);
    }
    return text;
  }

  // Must be declared before the canvas, which takes its address while the members are initialized
  // in this order.
  std::vector<uint32_t> pixels_ = std::vector<uint32_t>(35, '.');
  const QuadCanvas canvas_ = {{-1, -1, 6, 4}, pixels_.data(), 28};
};

TEST_F(Quads, FillAndReplicate) {
  const uint32_t line[] = {'a', 'b', 'c'};
  FillQuadRect({0, -1, 2, 0}, At({0, -1, 2, 0}), 28, 'x');
  ReplicateQuadRow({-1, 1, 2, 3}, At({-1, 1, 2, 3}), 28, line);
  ReplicateQuadColumn({3, 1, 6, 3}, At({3, 1, 6, 3}), 28, line);
  EXPECT_EQ(Picture(), ".xx.... ....... abc.aaa abc.bbb .......");
}

TEST_F(Quads, FramesAreClippedAndCloseUpWhenThick) {
  FrameQuadRect(canvas_, {-2, 0, 3, 4}, '#', 2, 1);
  // 4 wide with sides of 2, so no hole remains and the visible part is solid.
  FrameQuadRect(canvas_, {4, -5, 8, 1}, 'o', 2, 1);
  EXPECT_EQ(Picture(), ".....oo ####.oo #.##... #.##... ####...");
}

TEST_F(Quads, PatternsStartAtTheOriginAndSkipTransparentPixels) {
  const uint8_t bits[8] = {0b11, 0, 0, 0, 0, 0, 0, 0b10000000};
  // The first pixel, (-1, -1), takes bit 7 of pattern[7], which is set.
  ExpandPattern8x8ToQuads({-1, -1, 3, 1}, canvas_.base, 28, bits, '1', '0');
  const uint32_t pixels[] = {kOpaque | 'a', 'b', kOpaque | 'c'};
  // Column -1 takes the third pattern pixel, c. The b has alpha 0, so what was there before stays.
  PatternFrameQuadRect(canvas_, {-1, 1, 6, 4}, 1, 1, {1, 3, pixels, 0});
  EXPECT_EQ(Picture(), "1000... 0110... ca.ca.c c.....c ca.ca.c");
}

TEST_F(Quads, LinesAreThickAcrossTheirMainDirection) {
  DrawQuadLine(canvas_, {0, 0}, {4, 1}, '#', 3);
  // Starts below the canvas and runs upward; just its last step, y = 3, is visible, at x = 4 and
  // 5.
  DrawQuadLine(canvas_, {5, 9}, {5, 3}, 'o', 2);
  EXPECT_EQ(Picture(), ".##.... .#####. .#####. ...###. .....oo");
}

TEST_F(Quads, EllipsesMarkThePixelsThatTheOutlineCrosses) {
  DrawQuadEllipseEdge(canvas_, {-1, -1, 5, 3}, '#');
  // The 4 by 2 pixels inside are fully covered and stay untouched, while the corners are covered
  // enough to count.
  EXPECT_EQ(Picture(), "######. #....#. #....#. ######. .......");
}

}  // namespace
}  // namespace gvf
