/*
 * Turns a set of line-drawn letters into a test of whether a point lies on the title.
 * TitleLettering spreads the letters over the box, and the function it returns keeps its own copy
 * of them, moves a point into units of the box's height and finds the one letter it can belong to.
 * IsOnLetter then tries the lines between neighbouring points of each stroke, and IsNearLine
 * decides by distance.
 */
#include "samples/lettering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gvf::sample {
namespace {

// Lines from point to point, in a cell that is 1 high.
struct Letter {
  // How far the letter pushes on the next, which may be less than its strokes take: the third is
  // 0.30 wide but drawn to 0.56.
  double width;
  std::vector<Outline> strokes;
};

// The angles are in degrees, clockwise from pointing right.
Outline Arc(Point center, double radius, int from, int to) {
  constexpr int kStep = 15;
  Outline arc;
  for (int degrees = from; degrees <= to; degrees += kStep) {
    const double angle = degrees * std::numbers::pi / 180;
    arc.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
  }
  return arc;
}

std::vector<Letter> TitleLetters() {
  return {
      {1.00, {Arc({0.5, 0.5}, 0.5, 0, 315), {{1, 0.5}, {0.58, 0.5}}}},
      {0.80, {{{0, 1}, {0.42, 0}, {0.84, 1}}, {{0.14, 0.7}, {0.7, 0.7}}}},
      {0.30, {{{0, 0}, {0, 1}, {0.56, 1}}}},
      {0.74, {{{0, 0}, {0.42, 1}, {0.84, 0}}}},
      {1.00, {Arc({0.5, 0.5}, 0.5, 0, 360)}},
      {0.66,
       {Arc({0.34, 0.28}, 0.28, -90, 90),
        {{0.34, 0}, {0, 0}, {0, 1}},
        {{0, 0.56}, {0.34, 0.56}, {0.64, 1}}}},
      {0.06, {{{0, 0}, {0, 1}}}},
      {0.82, {{{0, 1}, {0, 0}, {0.76, 1}, {0.76, 0}}}},
      {0.58, {{{0.58, 0}, {0, 0}, {0, 1}, {0.58, 1}}, {{0, 0.5}, {0.48, 0.5}}}},
  };
}

bool IsNearLine(Point point, Point from, Point to, double reach) {
  const Point line = {to.x - from.x, to.y - from.y};
  const Point offset = {point.x - from.x, point.y - from.y};
  // Held to the two ends, which rounds the strokes' caps. The ends must differ, as the squared
  // length divides.
  const double along = std::clamp(
      (offset.x * line.x + offset.y * line.y) / (line.x * line.x + line.y * line.y), 0.0, 1.0);
  const Point away = {offset.x - along * line.x, offset.y - along * line.y};
  return away.x * away.x + away.y * away.y <= reach * reach;
}

bool IsOnLetter(Point point, const Letter& letter, double reach) {
  return std::ranges::any_of(letter.strokes, [&](const Outline& stroke) {
    const auto isNear = [&](Point from, Point to) { return IsNearLine(point, from, to, reach); };
    return std::ranges::adjacent_find(stroke, isNear) != stroke.end();
  });
}

}  // namespace

Coverage TitleLettering(const Box& box, double strokeWidth) {
  const std::vector<Letter> letters = TitleLetters();
  const double height = box.bottom - box.top;
  double spare = (box.right - box.left) / height;
  for (const Letter& letter : letters) spare -= letter.width;
  // The poster's box, 420 by 32, is 13.125 wide in these units; the widths take 5.96 and leave
  // eight gaps of about 0.896.
  const double gap = spare / (letters.size() - 1);

  return [=](Point point) {
    Point inCell = {(point.x - box.left) / height, (point.y - box.top) / height};
    for (const Letter& letter : letters) {
      // A letter has the room up to the middle of the gap after it; a stroke reaching farther
      // would be cut off.
      if (inCell.x < letter.width + gap / 2) {
        return IsOnLetter(inCell, letter, strokeWidth / 2 / height);
      }
      inCell.x -= letter.width + gap;
    }
    return false;
  };
}

}  // namespace gvf::sample
