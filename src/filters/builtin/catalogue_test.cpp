#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "color/spaces/lab_color_space.h"
#include "color/spaces/rgb_color_space.h"
#include "core/core_library.h"
#include "filters/builtin/blur_filters.h"
#include "filters/builtin/builtin_filter.h"
#include "filters/builtin/builtin_filter_factories.h"
#include "filters/builtin/dedust_filter.h"
#include "filters/builtin/diffuse_filter.h"
#include "filters/builtin/emboss_filter.h"
#include "filters/builtin/filter_catalogue.h"
#include "filters/builtin/filter_registry.h"
#include "filters/builtin/radius_filters.h"
#include "filters/builtin/simple_filters.h"
#include "pixels/engine/blur/post_pass_blur.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/neighborhood/kernel_parameters.h"
#include "pixels/routines/environment/environment.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/storage/buffer/vm_buffer_budget.h"
#include "streams/descriptors/action_descriptor.h"
#include "tests/support/flat_image.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

const Teluvar::ColorSpace* Rgb() { return Teluvar::RGBColorSpace::Instance(); }
const Teluvar::ColorSpace* Lab() { return Teluvar::LabColorSpace::Instance(); }

// Collects what a catalogue creates.
struct Collected : TFilterEnumerator {
  void AddFilter(std::unique_ptr<TFilter> description) override {
    filters.push_back(std::move(description));
  }
  std::vector<std::unique_ptr<TFilter>> filters;
};

// A picture with smooth ramps, edges and specks in every channel, so that every filter changes it.
Teluvar::ImageTileArray Picture(const GRect& bounds, const Teluvar::ColorSpace* space,
                                uint64_t seed, bool hasTransparency = false) {
  Teluvar::ImageTileArray image(bounds, space, 0, 255, hasTransparency);
  Random random(seed);
  for (int channel = 0; channel < space->GetChannelCount(); ++channel) {
    FlatPlane plane(bounds);
    ForEachPoint(bounds, [&](GPoint p) {
      int value = (p.x * (channel + 1) + p.y * (3 - channel)) / 3 % 256;
      if (((p.x / 23) + (p.y / 17) + channel) % 3 == 0) value = 255 - value;
      if (random.OneIn(40)) value = random.Byte();
      plane[p] = static_cast<uint8_t>(value);
    });
    image.SetChannel(ChannelOf(plane), channel);
  }
  return image;
}

Teluvar::ImageTileArray Crop(const Teluvar::ImageTileArray& image, const GRect& rect) {
  Teluvar::ImageTileArray crop(rect, image.GetColorSpace(), 0, 255, image.HasTransparency());
  for (int channel = 0; channel < image.GetChannelCount(); ++channel) {
    const int index = channel < image.GetColorChannelCount() ? channel : kTransparencyIndex;
    FlatPlane plane(rect);
    image.ChannelAt(index).ReadPlane(rect, plane.Bytes(), plane.RowBytes());
    crop.SetChannel(ChannelOf(plane), index);
  }
  return crop;
}

struct Applied {
  Teluvar::ImageTileArray result;
  GRect changed;
};

Applied ApplyFilter(Teluvar::Filter& filter, const TActionDescriptor& parameters,
                    const Teluvar::ImageTileArray& image, bool editTransparency = false,
                    TiledChannel* selection = nullptr) {
  Applied applied{image, {}};
  const GRect bounds = image.GetBounds();
  filter.Apply(parameters, bounds, image, bounds, applied.result, editTransparency, selection,
               SharedColor(uint8_t{0}, uint8_t{0}, uint8_t{0}),
               SharedColor(uint8_t{255}, uint8_t{255}, uint8_t{255}), bounds, applied.changed,
               nullptr);
  return applied;
}

TActionDescriptor Defaults(Teluvar::Filter& filter) {
  TActionDescriptor parameters;
  filter.GetDefaultDescriptor(parameters);
  return parameters;
}

std::string NameOf(Teluvar::Filter& filter) {
  UnicodeString name;
  return filter.GetName(name).UTF8();
}

std::vector<Teluvar::Filter*> RegisteredFilters() {
  struct All : Teluvar::FilterVisitor {
    void Visit(Teluvar::Filter& filter) override { filters.push_back(&filter); }
    std::vector<Teluvar::Filter*> filters;
  } all;
  Teluvar::ForEachFilter(all);
  return all.filters;
}

class BuiltInFiltersTest : public testing::Test {
 protected:
  Teluvar::Filter& Filter(const char* name) {
    Teluvar::Filter* filter = Teluvar::FindFilterByName(name);
    EXPECT_NE(filter, nullptr) << name;
    return *filter;
  }

  StCoreLibrary core;
};

// Pre-fill and post codes of a mode, (0, 0) when it is refused.
using CodePair = std::pair<int, int>;
CodePair EntryOfFlags(const FilterModeEntry& entry) { return {entry.preFill, entry.post}; }
// Bit 0 accepts; bit 1 bleeds, else bits 2-3 give the matte; bits 4-5 the removal.
CodePair DecodedEntry(int32_t bits) {
  if ((bits & 1) == 0) return {0, 0};
  return {(bits & 2) != 0 ? 5 : 1 + ((bits >> 2) & 3), 1 + ((bits >> 4) & 3)};
}

TEST(BuiltInCatalogue, CreatesItsFiltersInMenuOrder) {
  struct Row {
    const char* name;
    const char* category;
    const char* key;
    bool labColor;
    int32_t modeFlags;  // Kept transparency in the high half, filtered in the low.
  } const expected[] = {
      {"Blur", "Blur", "blurEvent", true, 0x30015},
      {"Blur More", "Blur", "blurMore", true, 0x30015},
      {"Gaussian Blur", "Blur", "gaussianBlur", true, 0x30015},
      {"Fragment", "Pixelate", "fragment", true, 0x30015},
      {"Unsharp Mask", "Sharpen", "unsharpMask", true, 0x30003},
      {"Sharpen", "Sharpen", "sharpen", true, 0x30003},
      {"Sharpen More", "Sharpen", "sharpenMore", true, 0x30003},
      {"Facet", "Pixelate", "facet", true, 0x30003},
      {"Sharpen Edges", "Sharpen", "sharpenEdges", true, 0x30003},
      {"Despeckle", "Noise", "despeckle", true, 0x30003},
      {"Find Edges", "Stylize", "findEdges", false, 0x3D0000},
      {"Emboss", "Stylize", "emboss", false, 0x290000},
      {"Trace Contour", "Stylize", "traceContour", false, 0x30000},
      {"Mosaic", "Pixelate", "mosaic", true, 0x30015},
      {"Add Noise", "Noise", "addNoise", true, 0x10000},
      {"Diffuse", "Stylize", "diffuse", true, 0x30003},
      {"Motion Blur", "Blur", "motionBlur", true, 0x30015},
      {"Dust & Scratches", "Noise", "dustAndScratches", true, 0x30000},
      {"High Pass", "Other", "highPass", true, 0x30000},
      {"Custom", "Other", "custom", true, 0x30000},
      {"Median", "Noise", "median", true, 0x30003},
      {"Maximum", "Other", "maximum", true, 0x30003},
      {"Minimum", "Other", "minimum", true, 0x30003},
      {"Offset", "Other", "offset", true, 0x1},
  };
  Collected collected;
  CreateBuiltInFilters(collected);
  ASSERT_EQ(collected.filters.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& filter = dynamic_cast<const TBuiltInFilter&>(*collected.filters[i]);
    UnicodeString name;
    ActionKey key;
    EXPECT_EQ(std::string(filter.GetName(name).UTF8()), expected[i].name);
    EXPECT_EQ(std::string(filter.GetCategory().UTF8()), expected[i].category) << expected[i].name;
    EXPECT_EQ(filter.GetKey(key), ActionKey(expected[i].key)) << expected[i].name;
    EXPECT_EQ(filter.GetLabColorFlag(), expected[i].labColor) << expected[i].name;
    const int32_t kept = expected[i].modeFlags >> 16;
    const int32_t filtered = expected[i].modeFlags & 0xFFFF;
    for (const FilterMode mode :
         {FilterMode::kKeptFallback, FilterMode::kKept, FilterMode::kKeptSelected}) {
      EXPECT_EQ(EntryOfFlags(filter.ModeEntry(mode)), DecodedEntry(kept)) << expected[i].name;
    }
    for (const FilterMode mode :
         {FilterMode::kWithTransparency, FilterMode::kWithTransparencySelected}) {
      EXPECT_EQ(EntryOfFlags(filter.ModeEntry(mode)), DecodedEntry(filtered)) << expected[i].name;
    }
  }
}

TEST(BuiltInCatalogue, SimpleFiltersCarryTheirKernelKindAndSquare) {
  const std::map<std::string, std::pair<int32_t, int32_t>> expected = {
      {"Blur", {1, 1}},           {"Blur More", {2, 1}},  {"Sharpen", {3, 1}},
      {"Sharpen More", {4, 1}},   {"Find Edges", {5, 1}}, {"Despeckle", {10, 1}},
      {"Sharpen Edges", {11, 1}}, {"Facet", {12, 2}}};
  Collected collected;
  CreateBuiltInFilters(collected);
  std::map<std::string, std::pair<int32_t, int32_t>> found;
  for (const auto& filter : collected.filters) {
    if (const auto* simple = dynamic_cast<const TSimpleBuiltInFilter*>(filter.get())) {
      UnicodeString name;
      found[simple->GetName(name).UTF8()] = {simple->GetKernelKind(), simple->GetRadius()};
    }
  }
  EXPECT_EQ(found, expected);
}

TEST(BuiltInCatalogue, MapsSteerTheEdgeKernels) {
  LookupTable8 findEdges, despeckle, sharpenEdges;
  TFindEdgesFilter().BuildMap(findEdges);
  TDespeckleFilter().BuildMap(despeckle);
  TSharpenEdgesFilter().BuildMap(sharpenEdges);
  EXPECT_EQ(findEdges[0], 255);
  EXPECT_EQ(findEdges[200], 55);
  EXPECT_EQ(despeckle[64], 0);
  EXPECT_EQ(despeckle[65], 1);
  EXPECT_EQ(despeckle[255], 255);
  EXPECT_EQ(sharpenEdges[64], 255);
  EXPECT_EQ(sharpenEdges[65], 254);
  EXPECT_EQ(sharpenEdges[255], 0);
}

// A second start of the core registers descriptions of its own, not the stopped ones.
TEST(BuiltInCatalogue, EveryCoreStartRegistersAFreshSet) {
  Collected collected;
  CreateBuiltInFilters(collected);
  for (int start = 0; start < 2; ++start) {
    const StCoreLibrary core;
    EXPECT_EQ(Teluvar::CountFilters(), collected.filters.size());
    Teluvar::Filter* blur = Teluvar::FindFilterByKey("blurEvent");
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(NameOf(*blur), "Blur");
    EXPECT_EQ(Teluvar::FindFilterByKey("blur"), nullptr);
    // Maximum and Minimum share a description class, not a registry entry.
    EXPECT_NE(Teluvar::FindFilterByName("Maximum"), Teluvar::FindFilterByName("Minimum"));
  }
  EXPECT_EQ(Teluvar::CountFilters(), 0u);
}

// Filters whose result at a pixel depends on more than its neighbourhood: random tables laid
// out over the whole area, or the whole image moved; and the anisotropic diffusion, whose pieces
// each start from work values of their own.
bool DependsOnTheWholeArea(const std::string& name) {
  return name == "Add Noise" || name == "Offset" || name == "Diffuse";
}

// Parameters that reach further than the defaults.
void Stretch(const std::string& name, TActionDescriptor& parameters) {
  if (name == "Median" || name == "Maximum" || name == "Minimum") {
    parameters.PutUnitDouble("radius", "pixelsUnit", 3);
  } else if (name == "Dust & Scratches") {
    parameters.PutInteger("radius", 3);
    parameters.PutInteger("threshold", 12);
  } else if (name == "Gaussian Blur") {
    parameters.PutUnitDouble("radius", "pixelsUnit", 4.5);
  }
}

// Where two planes of the same bounds first differ, or "" when they agree.
std::string FirstDifference(const FlatPlane& a, const FlatPlane& b) {
  std::string found;
  ForEachPoint(a.bounds, [&](GPoint p) {
    if (found.empty() && a[p] != b[p]) {
      found = std::to_string(p.x) + "," + std::to_string(p.y) + ": " + std::to_string(a[p]) +
              " for " + std::to_string(b[p]);
    }
  });
  return found;
}

constexpr int kLeastReach = 16;

// Each crop is no larger than one band and is filtered as a whole image, its edges replicated;
// its pixels further than the filter's reach from the cut sides must match the large image's,
// which was filtered band by band. The crops meet the image's own edges and corners, and cross
// the band seams.
TEST_F(BuiltInFiltersTest, BandsMatchAWholeImageReference) {
  const GRect bounds(0, 0, 800, 456);
  const Teluvar::ImageTileArray image = Picture(bounds, Rgb(), 7);
  const GRect crops[] = {GRect(0, 0, 384, 384), GRect(208, 72, 592, 456), GRect(416, 0, 800, 384)};
  int checked = 0;
  for (Teluvar::Filter* filter : RegisteredFilters()) {
    const std::string name = NameOf(*filter);
    if (DependsOnTheWholeArea(name)) continue;
    TActionDescriptor parameters = Defaults(*filter);
    Stretch(name, parameters);
    const Applied whole = ApplyFilter(*filter, parameters, image);
    const int reach = std::max(bounds.left - whole.changed.left, kLeastReach);
    for (const GRect& crop : crops) {
      const Applied piece = ApplyFilter(*filter, parameters, Crop(image, crop));
      GRect inner = crop;
      if (crop.left > bounds.left) inner.left += reach;
      if (crop.top > bounds.top) inner.top += reach;
      if (crop.right < bounds.right) inner.right -= reach;
      if (crop.bottom < bounds.bottom) inner.bottom -= reach;
      for (int channel = 0; channel < 3; ++channel) {
        const FlatPlane expected =
            Flatten(piece.result.ChannelAt(channel)).Read(inner, EdgeMode::kFill, 0);
        const FlatPlane actual =
            Flatten(whole.result.ChannelAt(channel)).Read(inner, EdgeMode::kFill, 0);
        EXPECT_EQ(FirstDifference(actual, expected), "") << name << " channel " << channel;
      }
    }
    ++checked;
  }
  EXPECT_EQ(checked, 21);
}

// The random tables of Diffuse span the whole area. From the same seed, the kernel run once over
// the whole image, its edges replicated, gives what the filter gives band by band.
TEST_F(BuiltInFiltersTest, DiffuseMatchesAWholeImageReference) {
  const GRect bounds(0, 0, 800, 456);
  const Teluvar::ImageTileArray image = Picture(bounds, Rgb(), 12);
  constexpr int32_t kSpread = 2048;
  constexpr int32_t kMinStep = 32;
  const struct {
    const char* mode;
    int32_t kind;
    decltype(kFilterKernels.runDiffuse8) run;
  } modes[] = {{"normal", 27, kFilterKernels.runDiffuse8},
               {"darkenOnly", 31, kFilterKernels.runDiffuseDarken8},
               {"lightenOnly", 32, kFilterKernels.runDiffuseLighten8}};
  for (const auto& m : modes) {
    TActionDescriptor parameters("diffuse");
    parameters.PutEnumerated("mode", "diffuseMode", m.mode);
    SetRandomSeed(77);
    const Applied diffused = ApplyFilter(Filter("Diffuse"), parameters, image);

    // The command fills the neighbour codes first, then the row starts, from the shared seed.
    SetRandomSeed(77);
    std::vector<uint8_t> codes(static_cast<size_t>(bounds.Width() + kSpread));
    kFilterKernels.diffuseCodeFill(codes.data(), static_cast<uint16_t>(codes.size()));
    std::vector<uint16_t> starts(static_cast<size_t>(bounds.Height()));
    kFilterKernels.spreadOffsetFill(starts.data(), bounds.Height(), kSpread - 1, kMinStep);
    const VRect area = SwapRectAxes(bounds);
    for (int channel = 0; channel < 3; ++channel) {
      const FlatPlane padded =
          Flatten(image.ChannelAt(channel)).Read(bounds.GrownBy(1), EdgeMode::kClamp, 0);
      FlatPlane expected(bounds);
      kFilterKernels.setKernelParameters(
          static_cast<uint8_t>(m.kind), reinterpret_cast<intptr_t>(codes.data()),
          reinterpret_cast<intptr_t>(starts.data()), reinterpret_cast<intptr_t>(&area));
      kFilterKernels.setBandOrigin(area.top, area.left);
      m.run(padded.Bytes() + padded.RowBytes() + 1, expected.Bytes(), bounds.Height(),
            bounds.Width(), padded.RowBytes(), expected.RowBytes());
      EXPECT_EQ(FirstDifference(Flatten(diffused.result.ChannelAt(channel)), expected), "")
          << m.mode << " channel " << channel;
    }
    EXPECT_FALSE(diffused.result.Equals(image)) << m.mode;
  }
}

// Add Noise's table spans the whole area's columns, and every channel has row starts of its own
// (one set for all when monochromatic). From the same seed, the kernel run once over the whole
// image gives what the filter gives band by band.
TEST_F(BuiltInFiltersTest, AddNoiseMatchesAWholeImageReference) {
  const GRect bounds(0, 0, 800, 456);
  const Teluvar::ImageTileArray image = Picture(bounds, Rgb(), 5);
  constexpr int32_t kSpread = 4096;
  constexpr int32_t kMinStep = 32;
  const struct {
    const char* distribution;
    int32_t code;
    bool monochromatic;
  } cases[] = {{"uniformDistribution", 1, false}, {"gaussianDistribution", 2, true}};
  for (const auto& c : cases) {
    TActionDescriptor parameters = Defaults(Filter("Add Noise"));
    parameters.PutUnitDouble("noise", "percentUnit", 30);
    parameters.PutEnumerated("distribution", "distribution", c.distribution);
    parameters.PutBoolean("monochromatic", c.monochromatic);
    SetRandomSeed(91);
    const Applied noisy = ApplyFilter(Filter("Add Noise"), parameters, image);

    // The table first, then the row starts channel by channel, from the shared seed.
    SetRandomSeed(91);
    std::vector<int16_t> table(static_cast<size_t>(bounds.Width() + kSpread));
    kFilterKernels.noiseFill16(table.data(), static_cast<int32_t>(table.size()), 77, c.code);
    std::vector<std::vector<uint16_t>> starts(c.monochromatic ? 1 : 3);
    for (std::vector<uint16_t>& rows : starts) {
      rows.resize(static_cast<size_t>(bounds.Height()));
      kFilterKernels.spreadOffsetFill(rows.data(), bounds.Height(), kSpread - 1, kMinStep);
    }
    const VRect area = SwapRectAxes(bounds);
    for (int channel = 0; channel < 3; ++channel) {
      const FlatPlane source = Flatten(image.ChannelAt(channel));
      FlatPlane expected(bounds);
      const std::vector<uint16_t>& rows = starts[c.monochromatic ? 0 : channel];
      kFilterKernels.setKernelParameters(26, reinterpret_cast<intptr_t>(table.data()),
                                         reinterpret_cast<intptr_t>(rows.data()),
                                         reinterpret_cast<intptr_t>(&area));
      kFilterKernels.setBandOrigin(area.top, area.left);
      kFilterKernels.runAddNoiseAtPosition8(source.Bytes(), expected.Bytes(), bounds.Height(),
                                            bounds.Width(), source.RowBytes(), expected.RowBytes());
      EXPECT_EQ(FirstDifference(Flatten(noisy.result.ChannelAt(channel)), expected), "")
          << c.distribution << " channel " << channel;
    }
    EXPECT_FALSE(noisy.result.Equals(image)) << c.distribution;
  }
}

// The anisotropic diffusion works piece by piece; every piece is filtered to its edges, so no
// stretch of a row or a column keeps the noise it had.
TEST_F(BuiltInFiltersTest, AnisotropicDiffuseLeavesNoUnfilteredFrame) {
  const GRect bounds(0, 0, 800, 456);
  Random random(4);
  Teluvar::ImageTileArray noise(bounds, Rgb(), 0, 255, false);
  for (int channel = 0; channel < 3; ++channel) {
    noise.SetChannel(ChannelOf(FlatPlane::Noise(bounds, random)), channel);
  }
  TActionDescriptor parameters("diffuse");
  parameters.PutEnumerated("mode", "diffuseMode", "anisotropic");
  const Applied diffused = ApplyFilter(Filter("Diffuse"), parameters, noise);
  constexpr int kStretch = 32;
  for (int channel = 0; channel < 3; ++channel) {
    const FlatPlane before = Flatten(noise.ChannelAt(channel));
    const FlatPlane after = Flatten(diffused.result.ChannelAt(channel));
    const auto unchanged = [&](GPoint p) { return before[p] == after[p] ? 1 : 0; };
    int worst = 0;
    for (int y = 0; y < bounds.bottom; ++y) {
      for (int x0 = 0; x0 + kStretch <= bounds.right; x0 += kStretch / 2) {
        int row = 0;
        for (int x = x0; x < x0 + kStretch; ++x) row += unchanged({x, y});
        worst = std::max(worst, row);
      }
    }
    for (int x = 0; x < bounds.right; ++x) {
      for (int y0 = 0; y0 + kStretch <= bounds.bottom; y0 += kStretch / 2) {
        int column = 0;
        for (int y = y0; y < y0 + kStretch; ++y) column += unchanged({x, y});
        worst = std::max(worst, column);
      }
    }
    EXPECT_LT(worst, kStretch / 2) << channel;
  }
}

TEST_F(BuiltInFiltersTest, GaussianBlurUsesTheExactSmallKernels) {
  struct Case {
    double radius;
    std::vector<int32_t> weights;
  } const cases[] = {
      {0.5, {55, 146, 55}},
      {1.0, {2, 18, 60, 96, 60, 18, 2}},
  };
  const GRect bounds(0, 0, 21, 21);
  for (const Case& c : cases) {
    Teluvar::ImageTileArray point(bounds, Rgb(), 0, 255, false);
    point.ChannelAt(1).SetPixel({10, 10}, 255);
    TActionDescriptor parameters("gaussianBlur");
    parameters.PutUnitDouble("radius", "pixelsUnit", c.radius);
    const Applied blurred = ApplyFilter(Filter("Gaussian Blur"), parameters, point);
    const KernelParameters& kernel = KernelParams();
    const int32_t half = kernel.kernelRadius;
    EXPECT_EQ(std::vector<int32_t>(kernel.weights.begin(), kernel.weights.begin() + 2 * half + 1),
              c.weights);
    // The point spreads exactly as far as the kernel.
    const GRect spread = blurred.result.ChannelAt(1).GetNonZeroBounds();
    EXPECT_LE(spread.Width(), 2 * half + 1) << c.radius;
    EXPECT_GE(spread.Width(), 2 * half - 1) << c.radius;
  }
}

// A large radius takes the two-dimensional road when memory allows, separate passes with a
// buffered intermediate below that, and banded column passes below that again.
TEST_F(BuiltInFiltersTest, TheRoadsOfALargeBlurAgree) {
  const GRect bounds(0, 0, 900, 520);
  const Teluvar::ImageTileArray image = Picture(bounds, Rgb(), 3);
  TActionDescriptor parameters("gaussianBlur");
  parameters.PutUnitDouble("radius", "pixelsUnit", 60);
  Teluvar::Filter& blur = Filter("Gaussian Blur");
  const Applied twoD = ApplyFilter(blur, parameters, image);
  std::vector<Applied> lower;
  for (const int64_t budget : {2'500'000, 300'000}) {
    const StVMBufferBudget small(budget);
    lower.push_back(ApplyFilter(blur, parameters, image));
  }
  for (int channel = 0; channel < 3; ++channel) {
    const FlatPlane reference = Flatten(twoD.result.ChannelAt(channel));
    for (const Applied& other : lower) {
      const FlatPlane pixels = Flatten(other.result.ChannelAt(channel));
      int largest = 0;
      for (size_t i = 0; i < pixels.pixels.size(); ++i) {
        largest = std::max(largest, std::abs(pixels.pixels[i] - reference.pixels[i]));
      }
      EXPECT_LE(largest, 3) << channel;
    }
  }
  EXPECT_FALSE(twoD.result.Equals(image));
}

// A flat picture stays flat through the blurs of every radius, whichever road the size of the
// margin takes: its own colour for Gaussian Blur and Unsharp Mask, mid-grey for High Pass. An
// opaque layer with transparency stays opaque, its colours as they were.
TEST_F(BuiltInFiltersTest, FlatPicturesStayFlatAtEveryRadius) {
  const GRect bounds(0, 0, 40, 30);
  const int colour[] = {40, 150, 220};
  for (const bool hasTransparency : {false, true}) {
    Teluvar::ImageTileArray flat(bounds, Rgb(), 0, 255, hasTransparency);
    for (int channel = 0; channel < 3; ++channel) {
      flat.ChannelAt(channel).FillRect(bounds, static_cast<uint8_t>(colour[channel]));
    }
    if (hasTransparency) flat.ChannelAt(kTransparencyIndex).FillRect(bounds, 255);
    for (const char* name : {"Gaussian Blur", "High Pass", "Unsharp Mask"}) {
      for (const double radius : {87.0, 88.0, 150.0, 250.0}) {
        TActionDescriptor parameters = Defaults(Filter(name));
        parameters.PutUnitDouble("radius", "pixelsUnit", radius);
        const Applied result = ApplyFilter(Filter(name), parameters, flat, hasTransparency);
        const std::string where = std::string(name) + " " + std::to_string(radius);
        for (int channel = 0; channel < 3; ++channel) {
          const int expected = std::string(name) == "High Pass" ? 128 : colour[channel];
          const FlatPlane plane = Flatten(result.result.ChannelAt(channel));
          EXPECT_EQ(plane, FlatPlane(bounds, static_cast<uint8_t>(expected))) << where;
        }
        if (hasTransparency) {
          EXPECT_EQ(Flatten(result.result.ChannelAt(kTransparencyIndex)),
                    FlatPlane(bounds, uint8_t{255}))
              << where;
        }
      }
    }
  }
}

// With its defaults, every filter but Add Noise leaves a flat picture flat: as it was, or the
// grey of a high pass and an emboss, or the white of an edge-free Find Edges and Trace Contour
// (their maps invert, and no sample lies on an edge). So does a motion blur as long as it can be,
// whose runs are longer than any blur's.
TEST_F(BuiltInFiltersTest, FlatPicturesStayFlatWithTheDefaults) {
  const GRect bounds(0, 0, 40, 30);
  const uint8_t colour[] = {40, 150, 255};
  Teluvar::ImageTileArray flat(bounds, Rgb(), 0, 255, false);
  for (int channel = 0; channel < 3; ++channel)
    flat.ChannelAt(channel).FillRect(bounds, colour[channel]);
  const std::map<std::string, uint8_t> others = {
      {"High Pass", 128}, {"Emboss", 128}, {"Find Edges", 255}, {"Trace Contour", 255}};
  struct Run {
    std::string name;
    TActionDescriptor parameters;
  };
  std::vector<Run> runs;
  for (Teluvar::Filter* filter : RegisteredFilters()) {
    if (NameOf(*filter) != "Add Noise") runs.push_back({NameOf(*filter), Defaults(*filter)});
  }
  for (const int32_t angle : {0, 90}) {
    TActionDescriptor longest = Defaults(Filter("Motion Blur"));
    longest.PutInteger("angle", angle);
    longest.PutUnitDouble("distance", "pixelsUnit", 30000);
    runs.push_back({"Motion Blur", longest});
  }
  ASSERT_EQ(runs.size(), 25u);
  for (const Run& run : runs) {
    const Applied result = ApplyFilter(Filter(run.name.c_str()), run.parameters, flat);
    for (int channel = 0; channel < 3; ++channel) {
      const auto other = others.find(run.name);
      const uint8_t expected = other != others.end() ? other->second : colour[channel];
      EXPECT_EQ(Flatten(result.result.ChannelAt(channel)), FlatPlane(bounds, expected))
          << run.name << " channel " << channel;
    }
  }
}

// Red on transparency, the colour under the transparency black: neither the bleeding of kept
// transparency nor the matte of filtered transparency lets the black into the red.
TEST_F(BuiltInFiltersTest, BlurringAShapeOnTransparencyLeavesNoDarkFringe) {
  const GRect bounds(0, 0, 60, 50);
  Teluvar::ImageTileArray shape(bounds, Rgb(), 0, 0, true);
  shape.ChannelAt(0).FillRect(GRect(15, 12, 45, 38), 255);
  shape.ChannelAt(kTransparencyIndex).FillRect(GRect(15, 12, 45, 38), 255);
  shape.ChannelAt(kTransparencyIndex).FillRect(GRect(20, 20, 40, 30), 130);
  TActionDescriptor parameters("gaussianBlur");
  parameters.PutUnitDouble("radius", "pixelsUnit", 3);
  for (const bool editTransparency : {false, true}) {
    const Applied blurred =
        ApplyFilter(Filter("Gaussian Blur"), parameters, shape, editTransparency);
    const TiledChannel& alpha = blurred.result.ChannelAt(kTransparencyIndex);
    EXPECT_EQ(alpha.GetPixel({14, 25}) > 0, editTransparency);
    int visible = 0;
    ForEachPoint(bounds, [&](GPoint p) {
      if (alpha.GetPixel(p) < 8) return;
      ++visible;
      EXPECT_GE(blurred.result.ChannelAt(0).GetPixel(p), 250) << p.x << "," << p.y;
      EXPECT_LE(blurred.result.ChannelAt(1).GetPixel(p), 2) << p.x << "," << p.y;
    });
    EXPECT_GT(visible, 30 * 26 - 1) << editTransparency;
  }
}

// A selection as the editor keeps it, a channel over the whole canvas that is 0 beyond a soft
// rectangle, with a hole and a checker of soft values and 0 inside: wherever the selection is 0
// every byte stays as it was, on soft pixels, whatever the filter prepares its source with and
// takes out again afterwards, and on a background. A selected pixel depends on its own selection
// value alone, so it comes out as it does under the same selection without the holes.
TEST_F(BuiltInFiltersTest, PixelsOutsideTheSelectionStayAsTheyWere) {
  const GRect bounds(0, 0, 64, 48);
  Teluvar::ImageTileArray soft = Picture(bounds, Rgb(), 11, true);
  soft.ChannelAt(kTransparencyIndex).FillRect(bounds, 120);
  soft.ChannelAt(kTransparencyIndex).FillRect(GRect(0, 0, 64, 6), 0);
  soft.ChannelAt(kTransparencyIndex).FillRect(GRect(30, 20, 64, 48), 201);
  soft.ChannelAt(kTransparencyIndex).FillRect(GRect(16, 12, 24, 18), 0);
  const Teluvar::ImageTileArray background = Picture(bounds, Rgb(), 12, false);
  const GRect selected(10, 8, 40, 30);
  TiledChannel holed(bounds, 0);
  holed.FillRect(selected, 255);
  holed.FillRect(GRect(10, 8, 40, 10), 90);
  holed.FillRect(GRect(20, 14, 28, 20), 0);
  ForEachPoint(GRect(28, 20, 40, 30), [&](GPoint p) {
    holed.SetPixel(p, (p.x + p.y) % 2 == 0 ? 0 : static_cast<uint8_t>(1 + 25 * (p.x % 11)));
  });
  TiledChannel whole = holed;
  ForEachPoint(selected, [&](GPoint p) {
    if (whole.GetPixel(p) == 0) whole.SetPixel(p, 255);
  });

  struct Layer {
    const char* name;
    const Teluvar::ImageTileArray& pixels;
    bool editTransparency;
  };
  const Layer layers[] = {{"soft, transparency kept", soft, false},
                          {"soft, transparency filtered", soft, true},
                          {"background", background, false}};
  // Every filter with its defaults, and the settings that take another road through the filter.
  struct Setting {
    Teluvar::Filter* filter;
    std::string name;
    TActionDescriptor parameters;
  };
  std::vector<Setting> settings;
  const std::vector<Teluvar::Filter*> filters = RegisteredFilters();
  ASSERT_EQ(filters.size(), 24u);
  for (Teluvar::Filter* filter : filters) {
    settings.push_back({filter, NameOf(*filter), Defaults(*filter)});
    if (settings.back().name == "Offset") settings.back().parameters.PutInteger("horizontal", 7);
  }
  const auto add = [&](const char* filter, const char* road, auto set) {
    Setting setting{&Filter(filter), std::string(filter) + " (" + road + ")",
                    Defaults(Filter(filter))};
    set(setting.parameters);
    settings.push_back(std::move(setting));
  };
  add("Diffuse", "anisotropic", [](TActionDescriptor& parameters) {
    parameters.PutEnumerated("mode", "diffuseMode", "anisotropic");
  });
  add("Motion Blur", "slanted", [](TActionDescriptor& parameters) {
    parameters.PutInteger("angle", 30);
    parameters.PutUnitDouble("distance", "pixelsUnit", 9);
  });
  for (const char* fill : {"background", "repeat"}) {
    add("Offset", fill, [&](TActionDescriptor& parameters) {
      parameters.PutInteger("horizontal", 7);
      parameters.PutInteger("vertical", -5);
      parameters.PutEnumerated("fill", "fillMode", fill);
    });
  }
  add("Custom", "one value", [](TActionDescriptor& parameters) {
    TActionList zeros;
    for (int i = 0; i < 25; ++i) zeros.AppendInteger(0);
    parameters.PutList("matrix", zeros);
    parameters.PutInteger("offset", 40);
  });
  for (const Layer& layer : layers) {
    for (const Setting& setting : settings) {
      Teluvar::Filter* const filter = setting.filter;
      const std::string& name = setting.name;
      const std::string what = name + " on " + layer.name;
      const TActionDescriptor& parameters = setting.parameters;
      ASSERT_TRUE(filter->CanApply(bounds, layer.pixels, layer.editTransparency, &holed, bounds))
          << what;
      SetRandomSeed(7);
      const Applied filtered =
          ApplyFilter(*filter, parameters, layer.pixels, layer.editTransparency, &holed);
      SetRandomSeed(7);
      const Applied unholed =
          ApplyFilter(*filter, parameters, layer.pixels, layer.editTransparency, &whole);
      EXPECT_TRUE(selected.Contains(filtered.changed)) << what;
      bool changedInside = false;
      for (int channel = 0; channel < layer.pixels.GetChannelCount(); ++channel) {
        const int index = channel < 3 ? channel : kTransparencyIndex;
        const TiledChannel& before = layer.pixels.ChannelAt(index);
        const TiledChannel& after = filtered.result.ChannelAt(index);
        const TiledChannel& reference = unholed.result.ChannelAt(index);
        ForEachPoint(bounds, [&](GPoint p) {
          if (holed.GetPixel(p) == 0) {
            ASSERT_EQ(after.GetPixel(p), before.GetPixel(p))
                << what << ", channel " << index << " at " << p.x << "," << p.y;
          } else {
            ASSERT_EQ(after.GetPixel(p), reference.GetPixel(p))
                << what << ", channel " << index << " at " << p.x << "," << p.y;
            if (after.GetPixel(p) != before.GetPixel(p)) changedInside = true;
          }
        });
      }
      EXPECT_TRUE(changedInside) << what;
    }
  }
}

// Holes in a selection wider than the pieces that the filters walk, one of them across the seam
// between two pieces: there too every byte stays as it was, under each way of preparing the
// colours (a bleed, and a black, grey or white matte).
TEST_F(BuiltInFiltersTest, HolesAcrossTheSelectionsPiecesStayAsTheyWere) {
  const GRect bounds(0, 0, 420, 40);
  Teluvar::ImageTileArray soft = Picture(bounds, Rgb(), 13, true);
  soft.ChannelAt(kTransparencyIndex).FillRect(bounds, 120);
  soft.ChannelAt(kTransparencyIndex).FillRect(GRect(360, 10, 400, 30), 0);
  TiledChannel selection(bounds, 200);
  selection.FillRect(GRect(20, 5, 60, 35), 0);
  selection.FillRect(GRect(370, 5, 396, 35), 0);
  const struct {
    const char* filter;
    bool editTransparency;
  } cases[] = {
      {"Gaussian Blur", false}, {"Gaussian Blur", true}, {"Emboss", false}, {"Find Edges", false}};
  for (const auto& c : cases) {
    Teluvar::Filter& filter = Filter(c.filter);
    const Applied filtered =
        ApplyFilter(filter, Defaults(filter), soft, c.editTransparency, &selection);
    for (const int channel : {0, 1, 2, kTransparencyIndex}) {
      const FlatPlane before = Flatten(soft.ChannelAt(channel));
      const FlatPlane after = Flatten(filtered.result.ChannelAt(channel));
      ForEachPoint(bounds, [&](GPoint p) {
        if (selection.GetPixel(p) != 0) return;
        ASSERT_EQ(after[p], before[p]) << c.filter << " " << c.editTransparency << ", channel "
                                       << channel << " at " << p.x << "," << p.y;
      });
      if (channel != kTransparencyIndex || c.editTransparency) {
        EXPECT_FALSE(after == before)
            << c.filter << " " << c.editTransparency << ", channel " << channel;
      }
    }
  }
}

// Filters without the Lab flag leave a and b to themselves.
TEST_F(BuiltInFiltersTest, EdgeFiltersOnLabChangeOnlyLightness) {
  const Teluvar::ImageTileArray image = Picture(GRect(0, 0, 40, 30), Lab(), 5);
  for (const char* name : {"Find Edges", "Emboss", "Trace Contour"}) {
    Teluvar::Filter& filter = Filter(name);
    EXPECT_FALSE(filter.AppliesToLabColor());
    const Applied filtered = ApplyFilter(filter, Defaults(filter), image);
    EXPECT_FALSE(filtered.result.ChannelAt(0) == image.ChannelAt(0)) << name;
    EXPECT_TRUE(filtered.result.ChannelAt(1) == image.ChannelAt(1)) << name;
    EXPECT_TRUE(filtered.result.ChannelAt(2) == image.ChannelAt(2)) << name;
  }
}

TEST_F(BuiltInFiltersTest, DustAndScratchesKeepsWhatTheMedianHardlyChanges) {
  const GRect bounds(0, 0, 30, 20);
  const Teluvar::ImageTileArray image = Picture(bounds, Rgb(), 9);
  Teluvar::Filter& dedust = Filter("Dust & Scratches");
  const auto parameters = [](int32_t radius, int32_t threshold) {
    TActionDescriptor descriptor("dustAndScratches");
    descriptor.PutInteger("radius", radius);
    descriptor.PutInteger("threshold", threshold);
    return descriptor;
  };
  EXPECT_TRUE(ApplyFilter(dedust, parameters(2, 255), image).result.Equals(image));

  TActionDescriptor median("median");
  median.PutUnitDouble("radius", "pixelsUnit", 2);
  EXPECT_TRUE(ApplyFilter(dedust, parameters(2, 0), image)
                  .result.Equals(ApplyFilter(Filter("Median"), median, image).result));

  // A speck that stands out in one channel only takes the median in all three.
  Teluvar::ImageTileArray flat(bounds, Rgb(), 100, 255, false);
  flat.ChannelAt(0).SetPixel({7, 7}, 140);
  flat.ChannelAt(1).SetPixel({20, 5}, 115);
  const Applied cleaned = ApplyFilter(dedust, parameters(1, 30), flat);
  EXPECT_EQ(cleaned.result.ChannelAt(0).GetPixel({7, 7}), 100);
  EXPECT_EQ(cleaned.result.ChannelAt(1).GetPixel({20, 5}), 115);

  // The selection weighs the change before the threshold: 40 at 128 counts as 20 and goes back,
  // 40 at 230 counts as 36 and keeps the whole median, not a blend; outside it all goes back.
  Teluvar::ImageTileArray specks(bounds, Rgb(), 100, 255, false);
  for (const GPoint p : {GPoint{4, 4}, GPoint{12, 4}, GPoint{20, 4}, GPoint{27, 15}}) {
    specks.ChannelAt(2).SetPixel(p, 140);
  }
  TiledChannel selection(GRect(0, 0, 24, 10), 255);
  selection.FillRect(GRect(0, 0, 8, 10), 128);
  selection.FillRect(GRect(8, 0, 16, 10), 230);
  const Applied weighed = ApplyFilter(dedust, parameters(1, 30), specks, false, &selection);
  const struct {
    GPoint at;
    int expected;
  } weighings[] = {{{4, 4}, 140}, {{12, 4}, 100}, {{20, 4}, 100}, {{27, 15}, 140}};
  for (const auto& w : weighings) {
    EXPECT_EQ(weighed.result.ChannelAt(2).GetPixel(w.at), w.expected) << w.at.x;
  }
}

// Cells of 10 on the document's grid, cut by an area that starts off that grid and spans bands
// of 384, which 10 does not divide: a grid laid from the band, the tile or the area's corner
// breaks some cell.
TEST_F(BuiltInFiltersTest, MosaicCellsLieOnTheDocumentGrid) {
  const GRect bounds(13, 7, 813, 463);
  const Teluvar::ImageTileArray image = Picture(bounds, Rgb(), 21);
  TActionDescriptor parameters("mosaic");
  parameters.PutUnitDouble("cellSize", "pixelsUnit", 10);
  const Applied tiled = ApplyFilter(Filter("Mosaic"), parameters, image);
  constexpr int kCell = 10;
  for (int channel = 0; channel < 3; ++channel) {
    const FlatPlane before = Flatten(image.ChannelAt(channel));
    const FlatPlane after = Flatten(tiled.result.ChannelAt(channel));
    int broken = 0;
    for (int top = bounds.top / kCell * kCell; top < bounds.bottom; top += kCell) {
      for (int left = bounds.left / kCell * kCell; left < bounds.right; left += kCell) {
        const GRect cell(std::max(left, bounds.left), std::max(top, bounds.top),
                         std::min(left + kCell, bounds.right),
                         std::min(top + kCell, bounds.bottom));
        const uint8_t value = after[{cell.left, cell.top}];
        uint8_t lo = 255;
        uint8_t hi = 0;
        bool uniform = true;
        ForEachPoint(cell, [&](GPoint p) {
          lo = std::min(lo, before[p]);
          hi = std::max(hi, before[p]);
          uniform = uniform && after[p] == value;
        });
        if (!uniform || value < lo || value > hi) ++broken;
      }
    }
    EXPECT_EQ(broken, 0) << channel;
  }
  EXPECT_FALSE(tiled.result.Equals(image));
}

// A grey square on white. The upper edge marks the dark side of a crossing of the level and the
// lower edge the light side; the bound that an edge does not use marks nothing, white areas
// included.
TEST_F(BuiltInFiltersTest, TraceContourMarksOnlyItsOwnSideOfTheLevel) {
  const GRect bounds(0, 0, 20, 20);
  Teluvar::ImageTileArray square(bounds, Rgb(), 255, 255, false);
  for (int channel = 0; channel < 3; ++channel)
    square.ChannelAt(channel).FillRect(GRect(5, 5, 15, 15), 100);
  const struct {
    const char* edge;
    int32_t level;
    int marked;  // The square's own edge has 36 pixels; the ring beside it, 40.
    std::vector<GPoint> black;
  } cases[] = {
      {"upper", 50, 0, {}},
      {"upper", 120, 36, {{5, 5}, {14, 9}, {9, 14}}},
      {"lower", 150, 40, {{4, 9}, {15, 9}, {9, 4}}},
      {"lower", 90, 0, {}},
  };
  for (const auto& c : cases) {
    TActionDescriptor parameters;
    parameters.PutInteger("level", c.level);
    parameters.PutEnumerated("edge", "contourEdge", c.edge);
    const Applied traced = ApplyFilter(Filter("Trace Contour"), parameters, square);
    const TiledChannel& red = traced.result.ChannelAt(0);
    int blackCount = 0;
    ForEachPoint(bounds, [&](GPoint p) { blackCount += red.GetPixel(p) == 0 ? 1 : 0; });
    EXPECT_EQ(blackCount, c.marked) << c.edge << " " << c.level;
    for (const GPoint p : c.black) EXPECT_EQ(red.GetPixel(p), 0) << c.edge << " " << c.level;
    EXPECT_EQ(red.GetPixel({9, 9}), 255) << c.edge << " " << c.level;
  }
}

// Maximum spreads light colours, so on the transparency it must spread the transparent pixels,
// which are 0: the opaque square shrinks under Maximum and grows under Minimum.
TEST_F(BuiltInFiltersTest, MaximumAndMinimumSwapOnTheTransparency) {
  const GRect bounds(0, 0, 40, 40);
  Teluvar::ImageTileArray square(bounds, Rgb(), 90, 0, true);
  square.ChannelAt(kTransparencyIndex).FillRect(GRect(10, 10, 30, 30), 255);
  TActionDescriptor parameters;
  parameters.PutUnitDouble("radius", "pixelsUnit", 3);
  const struct {
    const char* name;
    GRect opaque;
  } cases[] = {{"Maximum", GRect(13, 13, 27, 27)}, {"Minimum", GRect(7, 7, 33, 33)}};
  for (const auto& c : cases) {
    const Applied filtered = ApplyFilter(Filter(c.name), parameters, square, true);
    EXPECT_EQ(filtered.result.ChannelAt(kTransparencyIndex).GetNonZeroBounds(), c.opaque) << c.name;
  }
}

// Angle 0, height 3: a light tent 1.5 pixels to the right and a dark one 1.5 to the left, on
// the centre row only, over 100 and lifted by 128.
TEST(BuiltInCatalogue, EmbossBuildsTwoTentsAlongItsAngle) {
  const Teluvar::ImageTileArray image(GRect(0, 0, 4, 4), Rgb(), 9, 255, false);
  const FilterRecord record = MakeFilterRecord(image.GetBounds(), image.GetBounds(), image, false,
                                               nullptr, SharedColor(), SharedColor());
  TActionDescriptor parameters;
  parameters.PutInteger("angle", 0);
  parameters.PutInteger("height", 3);
  parameters.PutInteger("amount", 100);
  const std::unique_ptr<TFilterCommand> command =
      NewEmbossFilter()->MakeCommand(record, parameters);
  const TConvolutionKernel& kernel =
      *dynamic_cast<const TEmbossFilterCommand&>(*command).GetKernel();
  std::map<std::pair<int, int>, int> taps;
  for (uint16_t i = 0; i < kernel.GetCount(); ++i) {
    taps[{kernel.TapAt(i).dy, kernel.TapAt(i).dx}] = kernel.TapAt(i).weight;
  }
  const std::map<std::pair<int, int>, int> expected = {
      {{0, -2}, -50}, {{0, -1}, -50}, {{0, 1}, 50}, {{0, 2}, 50}};
  EXPECT_EQ(taps, expected);
  EXPECT_EQ(kernel.GetScale(), 100);
  EXPECT_EQ(kernel.GetOffset(), 128);
  EXPECT_EQ(kernel.GetMargin(), CRect(0, -2, 0, 2));
}

// A command made from parameters out of every range, NaN and infinities among them.
template <class Command>
const Command& MadeCommand(const TFilter& filter, const TActionDescriptor& parameters,
                           std::unique_ptr<TFilterCommand>& holder) {
  static const Teluvar::ImageTileArray image(GRect(0, 0, 4, 4), Rgb(), 9, 255, false);
  const FilterRecord record =
      MakeFilterRecord(image.GetBounds(), image.GetBounds(), image, false, nullptr,
                       SharedColor(uint8_t{0}, uint8_t{0}, uint8_t{0}),
                       SharedColor(uint8_t{255}, uint8_t{255}, uint8_t{255}));
  holder = filter.MakeCommand(record, parameters);
  return dynamic_cast<const Command&>(*holder);
}

TEST_F(BuiltInFiltersTest, HostileParametersAreLimited) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kHuge = 1e300;
  std::unique_ptr<TFilterCommand> holder;

  struct RadiusCase {
    double given;
    float blur;
    float unsharp;
  } const radii[] = {
      {kNaN, 0.1F, 0}, {-4, 0.1F, 0}, {0.05, 0.1F, 0.05F}, {300, 250, 250}, {kHuge, 250, 250}};
  const auto gaussian = NewGaussianBlurFilter();
  const auto unsharp = NewUnsharpMaskFilter();
  for (const RadiusCase& c : radii) {
    TActionDescriptor parameters;
    parameters.PutUnitDouble("radius", "pixelsUnit", c.given);
    EXPECT_EQ(MadeCommand<TFixedRadiusFilterCommand>(*gaussian, parameters, holder).GetRadius(),
              c.blur);
    parameters.PutUnitDouble("amount", "percentUnit", -c.given);
    parameters.PutInteger("threshold", 1000);
    const auto& sharpen = MadeCommand<TUnsharpMaskCommand>(*unsharp, parameters, holder);
    EXPECT_EQ(sharpen.GetRadius(), c.unsharp) << c.given;
    EXPECT_GE(sharpen.GetAmount(), 0);
    EXPECT_EQ(sharpen.GetThreshold(), 255);
  }
  TActionDescriptor lots;
  lots.PutUnitDouble("amount", "percentUnit", 1e9);
  lots.PutUnitDouble("radius", "pixelsUnit", 1);
  lots.PutInteger("threshold", -3);
  const auto& strong = MadeCommand<TUnsharpMaskCommand>(*unsharp, lots, holder);
  EXPECT_EQ(strong.GetAmount(), 1500);
  EXPECT_EQ(strong.GetThreshold(), 0);
  // Without a radius the smallest one serves.
  EXPECT_EQ(
      MadeCommand<TFixedRadiusFilterCommand>(*NewHighPassFilter(), TActionDescriptor(), holder)
          .GetRadius(),
      0.1F);

  struct CountCase {
    const char* key;
    double given;
    int32_t median;
    int32_t mosaic;
  } const counts[] = {{"radius", kNaN, 1, 2},      {"radius", 0, 1, 2},
                      {"cellSize", 1.9, 1, 2},     {"radius", 150, 100, 150},
                      {"cellSize", 500, 100, 200}, {"radius", -kHuge, 1, 2}};
  const auto median = NewMedianFilter();
  const auto mosaic = NewMosaicFilter();
  for (const CountCase& c : counts) {
    TActionDescriptor parameters;
    parameters.PutUnitDouble(c.key, "pixelsUnit", c.given);
    EXPECT_EQ(MadeCommand<TIntegerRadiusFilterCommand>(*median, parameters, holder).GetRadius(),
              c.median)
        << c.key << " " << c.given;
    EXPECT_EQ(MadeCommand<TIntegerRadiusFilterCommand>(*mosaic, parameters, holder).GetRadius(),
              c.mosaic)
        << c.key << " " << c.given;
  }

  // A whole number, as older descriptors hold it, counts as pixels.
  TActionDescriptor whole;
  whole.PutInteger("radius", 7);
  EXPECT_EQ(MadeCommand<TIntegerRadiusFilterCommand>(*median, whole, holder).GetRadius(), 7);
  // Either key serves; "cellSize" is read after "radius".
  whole.PutUnitDouble("cellSize", "pixelsUnit", 12);
  EXPECT_EQ(MadeCommand<TIntegerRadiusFilterCommand>(*median, whole, holder).GetRadius(), 12);
  EXPECT_EQ(MadeCommand<TIntegerRadiusFilterCommand>(*mosaic, whole, holder).GetRadius(), 12);

  TActionDescriptor contour;
  contour.PutInteger("level", 4000);
  contour.PutEnumerated("edge", "contourEdge", "lower");
  const auto& traced = MadeCommand<TTraceContourCommand>(*NewTraceContourFilter(), contour, holder);
  EXPECT_EQ(traced.GetLevel(), 255);
  EXPECT_FALSE(traced.IsUpperEdge());

  TActionDescriptor emboss;
  emboss.PutInteger("angle", 999);
  emboss.PutInteger("height", 0);
  emboss.PutInteger("amount", 1 << 30);
  const auto& relief = MadeCommand<TEmbossFilterCommand>(*NewEmbossFilter(), emboss, holder);
  EXPECT_EQ(relief.GetAngle(), 180);
  EXPECT_EQ(relief.GetHeight(), 1);
  EXPECT_EQ(relief.GetAmount(), 500);

  const struct {
    const char* mode;
    DiffuseFilterMode read;
  } modes[] = {{"darkenOnly", DiffuseFilterMode::kDarkenOnly},
               {"lightenOnly", DiffuseFilterMode::kLightenOnly},
               {"anisotropic", DiffuseFilterMode::kAnisotropic},
               {"sideways", DiffuseFilterMode::kNormal}};
  for (const auto& m : modes) {
    TActionDescriptor diffuse;
    diffuse.PutEnumerated("mode", "diffuseMode", m.mode);
    EXPECT_EQ(MadeCommand<TDiffuseCommand>(*NewDiffuseFilter(), diffuse, holder).GetDiffuseMode(),
              m.read)
        << m.mode;
  }

  TActionDescriptor dust;
  dust.PutInteger("radius", 1 << 30);
  dust.PutInteger("threshold", -1 << 30);
  const auto& cleaned = MadeCommand<TDeDustCommand>(*NewDeDustFilter(), dust, holder);
  EXPECT_EQ(cleaned.GetRadius(), 100);
  EXPECT_EQ(cleaned.GetThreshold(), 0);
}

// A length L at level l is (L + 2^(l-1)) >> l; a radius stays at least 1 below full size, and
// the fixed kernels keep their squares at every level.
TEST_F(BuiltInFiltersTest, MarginsShrinkWithTheLevel) {
  const auto withRadius = [](double radius) {
    TActionDescriptor parameters;
    parameters.PutUnitDouble("radius", "pixelsUnit", radius);
    return parameters;
  };
  TActionDescriptor dust;
  dust.PutInteger("radius", 3);
  dust.PutInteger("threshold", 0);
  TActionDescriptor contour;
  contour.PutInteger("level", 128);
  contour.PutEnumerated("edge", "contourEdge", "upper");
  const struct {
    std::unique_ptr<TFilter> filter;
    TActionDescriptor parameters;
    int16_t level;
    int32_t margin;
  } cases[] = {
      {NewMedianFilter(), withRadius(5), 0, 5},
      {NewMedianFilter(), withRadius(5), 1, 3},
      {NewMedianFilter(), withRadius(1), 2, 1},
      {NewMinOrMaxFilter(true), withRadius(6), 2, 2},
      {NewDeDustFilter(), dust, 2, 1},
      {NewDeDustFilter(), dust, 0, 3},
      {MakeSimpleBuiltInFilter("Pixelate", "Facet", kKindFacet, "facet", 2, 0x30003),
       TActionDescriptor(), 3, 2},
      {NewTraceContourFilter(), contour, 4, 1},
      {NewGaussianBlurFilter(), withRadius(2), 0, GaussianMarginThroughTable(2 * kFixedOne, false)},
      {NewGaussianBlurFilter(), withRadius(2), 1, GaussianMarginThroughTable(kFixedOne, false)},
  };
  std::unique_ptr<TFilterCommand> holder;
  for (const auto& c : cases) {
    MadeCommand<TBuiltInFilterCommand>(*c.filter, c.parameters, holder);
    auto& command = static_cast<TBuiltInFilterCommand&>(*holder);
    VRect source;
    int16_t level = -1;
    const VRect area(40, 40, 60, 60);
    command.GetSourceRect(source, level, area, c.level);
    UnicodeString name;
    EXPECT_EQ(source, VRect(40 - c.margin, 40 - c.margin, 60 + c.margin, 60 + c.margin))
        << c.filter->GetName(name).UTF8() << " at level " << c.level;
    EXPECT_EQ(level, c.level);
  }
}

// A key that a command reads without asking first must be there: the command is not made from
// the defaults less that key. Keys it asks for first may be missing.
TEST_F(BuiltInFiltersTest, CommandsNeedTheKeysTheyReadOutright) {
  const struct {
    std::unique_ptr<TFilter> filter;
    std::vector<const char*> needed;
    std::vector<const char*> optional;
  } cases[] = {
      {NewUnsharpMaskFilter(), {"amount", "radius", "threshold"}, {}},
      {NewEmbossFilter(), {"angle", "height", "amount"}, {}},
      {NewTraceContourFilter(), {"level", "edge"}, {}},
      {NewDeDustFilter(), {"radius", "threshold"}, {}},
      {NewDiffuseFilter(), {"mode"}, {}},
      {NewGaussianBlurFilter(), {}, {"radius"}},
      {NewHighPassFilter(), {}, {"radius"}},
      {NewMedianFilter(), {}, {"radius"}},
      {NewMosaicFilter(), {}, {"cellSize"}},
  };
  std::unique_ptr<TFilterCommand> holder;
  for (const auto& c : cases) {
    UnicodeString name;
    const std::string filterName = c.filter->GetName(name).UTF8();
    TActionDescriptor defaults;
    c.filter->PutDefaults(defaults);
    EXPECT_NO_THROW(MadeCommand<TBuiltInFilterCommand>(*c.filter, defaults, holder)) << filterName;
    for (const char* key : c.needed) {
      TActionDescriptor lacking = defaults;
      lacking.EraseKey(key);
      EXPECT_ANY_THROW(MadeCommand<TBuiltInFilterCommand>(*c.filter, lacking, holder))
          << filterName << " without " << key;
    }
    for (const char* key : c.optional) {
      TActionDescriptor lacking = defaults;
      lacking.EraseKey(key);
      EXPECT_NO_THROW(MadeCommand<TBuiltInFilterCommand>(*c.filter, lacking, holder))
          << filterName << " without " << key;
    }
  }
}

}  // namespace
}  // namespace gvf
