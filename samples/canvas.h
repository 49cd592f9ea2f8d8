// A few drawing tools over the document model. All of them measure in the poster's own units, from
// its top left corner, so that it can be built at any scale.

#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "document/image/image.h"
#include "style/gradients/gradient.h"

namespace gvf::sample {

struct Point {
  double x = 0;
  double y = 0;
};

struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

using Outline = std::vector<Point>;
// How much of a point is covered: nothing at 0 or below, all at 1 or above.
using Coverage = std::function<double(Point)>;

// From 0xRRGGBB.
SharedColor Rgb(uint32_t code);
// Opaque, with the colours evenly spaced.
Teluvar::Gradient Ramp(std::initializer_list<uint32_t> colors);

class Canvas {
 public:
  static constexpr Box kPage = {0, 0, 900, 600};

  // An RGB document without layers, at `scale` pixels to the unit. The core must be started.
  explicit Canvas(double scale);

  CImage& GetImage() { return image_; }
  // As the effects' settings take it.
  Fixed Length(double units) const;

  // --- Layers. Each goes on top of those before it.

  // A fill layer covers the page, or else its vector mask. A gradient runs down what it covers.
  CLayer& AddFill(const char* name, uint32_t color, const GVPathRef& shape = {});
  CLayer& AddFill(const char* name, const Teluvar::Gradient& gradient, const GVPathRef& shape = {});
  // A pixel layer of one colour.
  CLayer& AddPaint(const char* name, uint32_t color, const Box& area, const Coverage& coverage);
  // An adjustment. For red, green and blue: the percentages of the three that go into it.
  CLayer& AddChannelMixer(const char* name, const int16_t (&percentages)[3][3]);
  // A group of the layers that `addMembers` adds.
  CLayer& AddGroup(const char* name, BlendMode mode, const std::function<void()>& addMembers);

  // The mask hides all that lies outside `area`.
  void GiveLayerMask(CLayer& layer, const Box& area, const Coverage& coverage) const;

  // --- Shapes for vector masks

  GVPathRef Polygons(const std::vector<Outline>& outlines) const;
  GVPathRef Rectangle(const Box& box) const;
  // A square box makes a disc.
  GVPathRef Capsules(const std::vector<Box>& boxes) const;
  // A disc, less one of the same size that is moved by `bite`.
  GVPathRef Crescent(const Box& disc, Point bite) const;

 private:
  GRect PixelsOf(const Box& box) const;
  std::vector<uint8_t> Rasterize(const GRect& pixels, const Coverage& coverage) const;

  double scale_;
  CImage image_;
};

}  // namespace gvf::sample
