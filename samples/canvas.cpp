/*
 * Builds a layered document from shapes and coverage functions given in poster units. Pen scales
 * hard-edged figures and joins them into one path for a vector mask; Rasterize samples a coverage
 * function into one byte per pixel, for transparency or a layer mask. The Add methods hand their
 * layers to the image as they are called, so the order of calls is the stacking order from the
 * bottom up.
 */
#include "samples/canvas.h"

#include <algorithm>
#include <cmath>

#include "color/spaces/rgb_color_space.h"
#include "document/adjustments/color_adjustments.h"
#include "document/fills/generated_layer.h"
#include "document/layers/pixel_layer.h"
#include "document/layers/section_divider_layer.h"
#include "paths/model/path_builder.h"
#include "streams/ports/mem_block_port.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf::sample {
namespace {

constexpr uint8_t kOpaque = 255;

LayerName Named(const char* name) { return SStringPair(name, name); }

// Draws in the poster's units. Each figure joins those before it, until `Subtract` is called.
class Pen {
 public:
  explicit Pen(double scale) : scale_(scale) { path_.SetOperation(PathOperation::kUnion); }

  void Subtract() { path_.SetOperation(PathOperation::kSubtract); }
  GVPathRef GetPath() { return path_.GetPath(); }

  // The outline must not be empty, as its first point starts the figure. Closing draws the last
  // edge.
  void Polygon(const Outline& outline) {
    MoveTo(outline.front());
    std::for_each(outline.begin() + 1, outline.end(), [&](Point point) { LineTo(point); });
    Close();
  }

  // Runs clockwise, with ends rounded by half the height, so the box must be at least as wide as
  // it is high. In a square one the straight edges shrink to nothing and the four corners form a
  // disc.
  void Capsule(const Box& box) {
    const auto [left, top, right, bottom] = box;
    const double radius = (bottom - top) / 2;
    MoveTo({left + radius, top});
    LineTo({right - radius, top});
    RoundCorner({right, top}, {right, top + radius});
    RoundCorner({right, bottom}, {right - radius, bottom});
    LineTo({left + radius, bottom});
    RoundCorner({left, bottom}, {left, top + radius});
    RoundCorner({left, top}, {left + radius, top});
    Close();
  }

 private:
  void MoveTo(Point point) {
    path_.MoveTo(point.x * scale_, point.y * scale_);
    at_ = point;
  }

  void LineTo(Point point) {
    path_.LineTo(point.x * scale_, point.y * scale_);
    at_ = point;
  }

  // Draws a quarter circle from at_ to `end`. From (0, 0) round the corner (10, 0) to (10, 10),
  // the handles are (5.523, 0) and (10, 4.477).
  void RoundCorner(Point corner, Point end) {
    constexpr double kCircleHandle = 0.5523;  // Of the radius.
    const auto handle = [&](double from, double to) {
      return std::lerp(from, to, kCircleHandle) * scale_;
    };
    path_.CurveTo(handle(at_.x, corner.x), handle(at_.y, corner.y), handle(end.x, corner.x),
                  handle(end.y, corner.y), end.x * scale_, end.y * scale_, /*linked=*/true);
    at_ = end;
  }

  void Close() {
    path_.ClosePath();
    path_.EndComponent();
  }

  double scale_;
  Point at_;
  GVPathBuilder path_;
};

CLayer& AddGenerated(CImage& image, const char* name, Teluvar::GeneratorRef generator,
                     const GVPathRef& shape) {
  CLayer& layer = image.AddLayer(std::make_unique<Teluvar::GeneratedLayer>(
      &image, image.GetColorSpace(), GPoint(), Named(name), /*visible=*/true, kOpaque,
      BlendMode::kNormal, image.NewLayerID(), generator));
  if (shape) layer.SetVectorMask(shape);
  return layer;
}

CLayer& AddDivider(CImage& image, const char* name, SectionType type, BlendMode mode) {
  auto divider = std::make_unique<Teluvar::SectionDividerLayer>(
      &image, image.GetColorSpace(), GPoint(), Named(name), /*visible=*/true, kOpaque, mode,
      image.NewLayerID());
  divider->SetSectionType(type);
  return image.AddLayer(std::move(divider));
}

}  // namespace

// Red is not masked, so the code's top eight bits must be zero.
SharedColor Rgb(uint32_t code) { return SharedColor(code >> 16, code >> 8 & 0xFF, code & 0xFF); }

Teluvar::Gradient Ramp(std::initializer_list<uint32_t> colors) {
  std::vector<Teluvar::ColorStop> stops;
  for (const uint32_t color : colors) {
    // The size before the push is this stop's index: three colours land at 0, 0.5 and 1. There
    // must be at least two, as one would divide 0 by 0.
    stops.push_back({.location = stops.size() / (colors.size() - 1.0), .color = Rgb(color)});
  }
  Teluvar::Gradient gradient(stops.front().color, stops.back().color);
  gradient.SetColorStops(stops);
  return gradient;
}

// PixelsOf reads scale_, which must therefore stay declared before image_. At scale 0.5 the page
// is 450 by 300 pixels.
Canvas::Canvas(double scale)
    : scale_(scale),
      image_(PixelsOf(kPage).Width(), PixelsOf(kPage).Height(),
             Teluvar::RGBColorSpace::Instance()) {}

// Rounds up, so that a thin line does not vanish at a small scale: 3 units at 0.25 give 1 pixel.
Fixed Canvas::Length(double units) const { return LongToFixed(std::ceil(units * scale_)); }

CLayer& Canvas::AddFill(const char* name, uint32_t color, const GVPathRef& shape) {
  return AddGenerated(image_, name, Quellmark::MakeRef<Teluvar::SolidColorGenerator>(Rgb(color)),
                      shape);
}

CLayer& Canvas::AddFill(const char* name, const Teluvar::Gradient& gradient,
                        const GVPathRef& shape) {
  const Teluvar::GradientGeneratorSettings downwards = {.gradient = gradient, .angle = -90};
  return AddGenerated(image_, name, Quellmark::MakeRef<Teluvar::GradientGenerator>(downwards),
                      shape);
}

CLayer& Canvas::AddPaint(const char* name, uint32_t color, const Box& area,
                         const Coverage& coverage) {
  const GRect pixels = PixelsOf(area);
  const Teluvar::ImageTileArray clear(pixels, image_.GetColorSpace(), Rgb(color), 0, true);
  auto layer =
      std::make_unique<Teluvar::PixelLayer>(&image_, clear, Named(name), image_.NewLayerID());
  // The coverage goes into the transparency channel alone, so a soft edge fades without changing
  // colour. Rasterize leaves no gap between rows, which makes the width the row stride.
  layer->WriteTileRect(pixels, kTransparencyIndex, Rasterize(pixels, coverage).data(),
                       pixels.Width(), 1);
  return image_.AddLayer(std::move(layer));
}

// An adjustment takes its parameters only from a record, as a file would hold it.
CLayer& Canvas::AddChannelMixer(const char* name, const int16_t (&percentages)[3][3]) {
  constexpr int16_t kVersion = 1;
  constexpr int32_t kRowBytes = 5 * sizeof(int16_t);  // Four channels and a constant.
  MemBlockPort record(NewMemBlock(), /*writable=*/true);
  SWriteStream out(record);
  out.WriteInt16(kVersion);
  out.WriteInt16(/*monochrome=*/false);
  for (const auto& row : percentages) {
    for (const int16_t percentage : row) out.WriteInt16(percentage);
    // `row` is a reference to an array of 6 bytes, so 4 zero bytes follow for the fourth channel
    // and the constant.
    out.WriteZeros(kRowBytes - sizeof row);
  }
  // A fourth row completes the record: 4 bytes of header and four rows of 10 make 44.
  out.WriteZeros(kRowBytes);
  out.Flush();

  auto mixer = std::make_unique<CChannelMixerAdjustmentLayer>(image_, image_.NewLayerID());
  SReadStream in(record);
  mixer->ReadRecord(in, 0, record.GetSize());
  mixer->SetName(Named(name));
  return image_.AddLayer(std::move(mixer));
}

CLayer& Canvas::AddGroup(const char* name, BlendMode mode,
                         const std::function<void()>& addMembers) {
  // A group is the run of layers between two dividers. As layers stack upwards, the bounding one
  // must come first and the one with the name and mode last. Groups can nest, since `addMembers`
  // may call AddGroup itself.
  AddDivider(image_, "</Layer set>", SectionType::kBoundingDivider, BlendMode::kNormal);
  addMembers();
  return AddDivider(image_, name, SectionType::kOpenGroup, mode);
}

void Canvas::GiveLayerMask(CLayer& layer, const Box& area, const Coverage& coverage) const {
  const GRect pixels = PixelsOf(area);
  TiledChannel mask(pixels, 0);
  mask.WritePlane(pixels, Rasterize(pixels, coverage).data(), pixels.Width());
  layer.SetLayerMaskDefaultColor(0);
  layer.SetLayerMask(mask);
}

GVPathRef Canvas::Polygons(const std::vector<Outline>& outlines) const {
  Pen pen(scale_);
  for (const Outline& outline : outlines) pen.Polygon(outline);
  return pen.GetPath();
}

GVPathRef Canvas::Rectangle(const Box& box) const {
  const auto [left, top, right, bottom] = box;
  return Polygons({{{left, top}, {right, top}, {right, bottom}, {left, bottom}}});
}

GVPathRef Canvas::Capsules(const std::vector<Box>& boxes) const {
  Pen pen(scale_);
  for (const Box& box : boxes) pen.Capsule(box);
  return pen.GetPath();
}

GVPathRef Canvas::Crescent(const Box& disc, Point bite) const {
  Pen pen(scale_);
  pen.Capsule(disc);
  // The switch affects later figures, so the whole disc has to be drawn before it.
  pen.Subtract();
  pen.Capsule({disc.left + bite.x, disc.top + bite.y, disc.right + bite.x, disc.bottom + bite.y});
  return pen.GetPath();
}

// Rounds outwards to keep pixels that the box covers in part: 1 to 3 units at scale 0.5 become
// pixels 0 to 2.
GRect Canvas::PixelsOf(const Box& box) const {
  return GRect(std::floor(box.left * scale_), std::floor(box.top * scale_),
               std::ceil(box.right * scale_), std::ceil(box.bottom * scale_));
}

// A pixel is the mean of a grid of samples, which smooths the edges.
std::vector<uint8_t> Canvas::Rasterize(const GRect& pixels, const Coverage& coverage) const {
  static constexpr double kGrid[] = {0.125, 0.375, 0.625, 0.875};
  // Sixteen samples weigh 15.9375 each: 4 covered ones sum to 63.75 and are stored as 64, and 16
  // give 255.
  constexpr double kSampleWeight = 255.0 / (std::size(kGrid) * std::size(kGrid));
  std::vector<uint8_t> bytes;
  for (int32_t y = pixels.top; y < pixels.bottom; ++y) {
    for (int32_t x = pixels.left; x < pixels.right; ++x) {
      double sum = 0;
      for (const double down : kGrid) {
        for (const double across : kGrid) {
          // Dividing by the scale leads back to poster units. Clamping each sample, not the sum,
          // keeps a value far above 1 from making up for empty neighbours.
          sum += std::clamp(coverage({(x + across) / scale_, (y + down) / scale_}), 0.0, 1.0);
        }
      }
      bytes.push_back(RoundToInt32(sum * kSampleWeight));
    }
  }
  return bytes;
}

}  // namespace gvf::sample
