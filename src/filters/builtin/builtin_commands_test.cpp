/*
 * Checks the built-in filter commands against slow references that compute each pixel straight
 * from its definition. A test builds a picture of seeded noise, a point or a flat colour, runs it
 * through BuiltInFilter::Apply with a hand-made descriptor, and compares the outcome as plain byte
 * grids. Other tests construct a command directly from a record and read back what it made of its
 * parameters. Pictures larger than one band of the engine are used where a result must not depend
 * on how the work is cut up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "filters/builtin/builtin_filter.h"
#include "filters/builtin/builtin_filter_factories.h"
#include "filters/builtin/convolution_filters.h"
#include "filters/builtin/motion_blur_filter.h"
#include "filters/builtin/noise_filters.h"
#include "filters/builtin/offset_filter.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/array/image_tile_array.h"
#include "streams/descriptors/action_descriptor.h"
#include "tests/support/canceller.h"
#include "tests/support/color_spaces.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

// One 8-bit channel as plain rows, for references.
struct Grid {
  GRect bounds;
  std::vector<uint8_t> pixels;

  // The width is cast before the multiplication, so that the pixel count is worked out as size_t
  // and not as a 32-bit product.
  explicit Grid(const GRect& rect, uint8_t value = 0)
      : bounds(rect), pixels(static_cast<size_t>(rect.Width()) * rect.Height(), value) {}
  // Copies the rectangle out with a row stride equal to its width, so the rows lie packed and two
  // grids of equal size can be compared element by element.
  Grid(const TiledChannel& channel, const GRect& rect) : Grid(rect) {
    channel.ReadPlane(rect, pixels.data(), rect.Width());
  }
  // Takes image coordinates, not offsets into the grid, and does not check them. With bounds (30,
  // 30, 90, 60), pixel (31, 32) is at index 2 * 60 + 1 = 121.
  uint8_t& operator()(int32_t x, int32_t y) {
    return pixels[static_cast<size_t>(y - bounds.top) * bounds.Width() + (x - bounds.left)];
  }
  // Beyond the bounds, the nearest edge pixel.
  uint8_t Clamped(int32_t x, int32_t y) {
    // The bounds are half open, so the last valid column is right - 1. An empty grid has no pixel
    // to clamp to and must not get here.
    return (*this)(std::clamp(x, bounds.left, bounds.right - 1),
                   std::clamp(y, bounds.top, bounds.bottom - 1));
  }
  int64_t Total() const {
    int64_t total = 0;
    for (const uint8_t pixel : pixels) total += pixel;
    return total;
  }
};

class BuiltInCommandsTest : public ColorSpacesTest {
 protected:
  // Wider than two bands of the engine and taller than one.
  static constexpr GRect kWide{0, 0, 900, 420};

  // One generator runs on through the three colour channels, so they differ from each other, while
  // the same seed gives the same picture again. The transparency is not written and keeps the
  // value from the constructor.
  Teluvar::ImageTileArray Noise(const GRect& bounds, uint64_t seed = 7,
                                bool hasTransparency = true) {
    Teluvar::ImageTileArray image(bounds, rgb, 0, 255, hasTransparency);
    Random random(seed);
    for (int channel = 0; channel < 3; ++channel) {
      Grid grid(bounds);
      for (uint8_t& pixel : grid.pixels) pixel = random.Byte();
      image.ChannelAt(channel).WritePlane(bounds, grid.pixels.data(), bounds.Width());
    }
    return image;
  }
  // A single pixel of 255 on black in all three colour channels; its blur shows the shape of the
  // kernel itself.
  Teluvar::ImageTileArray Point(const GRect& bounds, GPoint at) {
    Teluvar::ImageTileArray image(bounds, rgb, 0, 255, true);
    for (int channel = 0; channel < 3; ++channel) image.ChannelAt(channel).SetPixel(at, 255);
    return image;
  }
  // For tests that construct a command directly: the whole image is both the area and the
  // reference, and there is no selection.
  FilterRecord Record(const Teluvar::ImageTileArray& image) {
    return MakeFilterRecord(image.GetBounds(), image.GetBounds(), image, false, nullptr,
                            SharedColor(uint8_t{0}, uint8_t{0}, uint8_t{0}), background);
  }
  // Takes the full route through BuiltInFilter rather than calling a command. The result starts as
  // a copy of the image, so the caller's source stays available for comparison, and a null
  // progress parent means that nothing can cancel.
  Teluvar::ImageTileArray Apply(std::unique_ptr<TFilter> description,
                                const TActionDescriptor& parameters,
                                const Teluvar::ImageTileArray& image,
                                TiledChannel* selection = nullptr) {
    BuiltInFilter filter(std::move(description));
    Teluvar::ImageTileArray result = image;
    GRect changed;
    const GRect bounds = image.GetBounds();
    filter.Apply(parameters, bounds, image, bounds, result, false, selection,
                 SharedColor(uint8_t{0}, uint8_t{0}, uint8_t{0}), background, bounds, changed,
                 nullptr);
    return result;
  }
  // The descriptor is created with the filter's own key as its class before the filter adds its
  // settings; a filter without settings still yields a descriptor that carries its class.
  static TActionDescriptor Defaults(const TFilter& filter) {
    ActionKey key;
    TActionDescriptor descriptor(filter.GetKey(key));
    filter.PutDefaults(descriptor);
    return descriptor;
  }
  static TActionDescriptor Motion(int32_t angle, double distance) {
    TActionDescriptor descriptor;
    descriptor.PutInteger("angle", angle);
    descriptor.PutUnitDouble("distance", "pixelsUnit", distance);
    return descriptor;
  }
  static TActionDescriptor Offset(int32_t horizontal, int32_t vertical, const char* fill) {
    TActionDescriptor descriptor;
    descriptor.PutInteger("horizontal", horizontal);
    descriptor.PutInteger("vertical", vertical);
    descriptor.PutEnumerated("fill", "fillMode", fill);
    return descriptor;
  }
  // Every colour channel of `result` against the reference made from the same channel of `image`.
  static void ExpectMatches(const Teluvar::ImageTileArray& image,
                            const Teluvar::ImageTileArray& result,
                            const std::function<int32_t(Grid&, int32_t, int32_t)>& reference,
                            int32_t tolerance) {
    const GRect bounds = image.GetBounds();
    for (int channel = 0; channel < 3; ++channel) {
      Grid in(image.ChannelAt(channel), bounds);
      Grid out(result.ChannelAt(channel), bounds);
      // Each channel gives up after five misses, so a wholly wrong picture reports a few places
      // instead of hundreds of thousands.
      int32_t misses = 0;
      for (int32_t y = bounds.top; y < bounds.bottom && misses < 5; ++y) {
        for (int32_t x = bounds.left; x < bounds.right && misses < 5; ++x) {
          const int32_t expected = reference(in, x, y);
          if (std::abs(out(x, y) - expected) > tolerance) {
            ADD_FAILURE() << "channel " << channel << " at " << x << ", " << y << ": "
                          << int{out(x, y)} << " for " << expected;
            ++misses;
          }
        }
      }
    }
  }

  // Three different values, so that a fill shows which channel's background it came from: channel
  // n holds 10 * (n + 1).
  SharedColor background{uint8_t{10}, uint8_t{20}, uint8_t{30}};
};

TEST_F(BuiltInCommandsTest, DescriptionsCarryTheirNamesModesAndDefaults) {
  struct Case {
    std::unique_ptr<TFilter> (*make)();
    const char* name;
    const char* category;
    const char* key;
    FilterModeEntry kept;      // Entries 3, 6 and 7.
    FilterModeEntry filtered;  // Entries 4 and 5.
    uint32_t defaults;
  };
  const Case cases[] = {
      {NewFragmentFilter, "Fragment", "Pixelate", "fragment", {5, 1, 4, 0}, {2, 2, 4, 0}, 0},
      {NewCustomFilter, "Custom", "Other", "custom", {5, 1, 4, 0}, {0, 0, 4, 0}, 3},
      {NewAddNoiseFilter, "Add Noise", "Noise", "addNoise", {1, 1, 4, 0}, {0, 0, 4, 0}, 3},
      {NewMotionBlurFilter, "Motion Blur", "Blur", "motionBlur", {5, 1, 4, 0}, {2, 2, 4, 0}, 2},
      {NewOffsetFilter, "Offset", "Other", "offset", {0, 0, 4, 0}, {1, 1, 4, 0}, 3},
  };
  const auto same = [](const FilterModeEntry& a, const FilterModeEntry& b) {
    return a.preFill == b.preFill && a.post == b.post && a.maskBits == b.maskBits;
  };
  for (const Case& c : cases) {
    const std::unique_ptr<TFilter> filter = c.make();
    // The cast to a reference throws std::bad_cast if a factory returns something that is not a
    // TBuiltInFilter, which fails the test at once.
    const auto& description = dynamic_cast<const TBuiltInFilter&>(*filter);
    UnicodeString name;
    ActionKey key;
    EXPECT_EQ(filter->GetName(name), UnicodeString(c.name));
    EXPECT_EQ(description.GetCategory(), UnicodeString(c.category)) << c.name;
    EXPECT_EQ(filter->GetKey(key), ActionKey(c.key)) << c.name;
    EXPECT_TRUE(filter->GetLabColorFlag()) << c.name;
    for (const FilterMode mode :
         {FilterMode::kKeptFallback, FilterMode::kKept, FilterMode::kKeptSelected}) {
      EXPECT_TRUE(same(filter->ModeEntry(mode), c.kept)) << c.name;
    }
    for (const FilterMode mode :
         {FilterMode::kWithTransparency, FilterMode::kWithTransparencySelected}) {
      EXPECT_TRUE(same(filter->ModeEntry(mode), c.filtered)) << c.name;
    }
    EXPECT_EQ(Defaults(*filter).GetCount(), c.defaults + 1) << c.name;  // and the class
  }
  const TActionDescriptor noise = Defaults(*NewAddNoiseFilter());
  EXPECT_EQ(noise.GetUnitDouble("noise"), 12.5);
  EXPECT_EQ(noise.GetEnumerated("distribution"), ActionKey("uniformDistribution"));
  EXPECT_EQ(Defaults(*NewMotionBlurFilter()).GetUnitDouble("distance"), 10.0);
  EXPECT_EQ(Defaults(*NewOffsetFilter()).GetEnumerated("fill"), ActionKey("wrap"));
  EXPECT_EQ(Defaults(*NewCustomFilter()).GetList("matrix").GetCount(), 25u);
}

TEST_F(BuiltInCommandsTest, KernelsKeepTheirTapsScaleAndMargin) {
  const Teluvar::ImageTileArray image = Noise(GRect(0, 0, 8, 8));
  const std::unique_ptr<TFilter> custom = NewCustomFilter();
  TCustomFilterCommand command(Record(image), *custom, Defaults(*custom));
  const TConvolutionKernel& kernel = *command.GetKernel();
  // The default matrix has 25 entries but yields five taps, since zero weights are dropped. The
  // taps reach one pixel to each side, and the middle one, index 2, weighs 5.
  EXPECT_EQ(kernel.GetCount(), 5);
  EXPECT_EQ(kernel.GetLastIndex(), 4);
  EXPECT_EQ(kernel.GetMargin(), CRect(-1, -1, 1, 1));
  EXPECT_EQ(kernel.TapAt(2).weight, 5);
  EXPECT_EQ(kernel.GetScaleShift(), 0);

  // A divisor of 8 is 2 to the power 3, hence shift 3, and a weight of 6 becomes 6 / 8 = 0.75. The
  // margin starts from the origin and grows to the entry at (3, -2), giving (0, -2, 3, 0); the
  // zero weight at (1, 1) must not push the bottom to 1.
  TConvolutionKernel eighths(8, 0);
  eighths.AddEntry(3, -2, 6);
  eighths.AddEntry(1, 1, 0);  // adds nothing
  EXPECT_EQ(eighths.GetScaleShift(), 3);
  EXPECT_EQ(eighths.GetCount(), 1);
  EXPECT_EQ(eighths.TapAt(0).floatWeight, 0.75f);
  EXPECT_EQ(eighths.GetMargin(), CRect(0, -2, 3, 0));
  // A divisor that is no power of two has no shift, reported as -1. The sign does not matter for
  // the shift: -16 gives 4, as 16 would.
  EXPECT_EQ(TConvolutionKernel(6, 0).GetScaleShift(), -1);
  EXPECT_EQ(TConvolutionKernel(-16, 0).GetScaleShift(), 4);
  // The constant is kept within one byte, 0 to 255.
  EXPECT_EQ(TConvolutionKernel(1, 300).GetConstant(), 255);
  EXPECT_EQ(TConvolutionKernel(1, -5).GetConstant(), 0);

  // Out of range on the way in: the descriptor's values are limited, a direct call refused.
  TActionDescriptor hostile;
  TActionList matrix;
  // Entry 12 is the centre of the five by five matrix and entry 0 its first corner, so both the
  // upper and the lower limit of a weight are tried.
  for (int i = 0; i < 25; ++i) matrix.AppendInteger(i == 12 ? 5000 : (i == 0 ? -5000 : 0));
  hostile.PutList("matrix", matrix);
  // A scale of zero would mean a division by zero; read from a descriptor it becomes 1.
  hostile.PutInteger("scale", 0);
  hostile.PutInteger("offset", 123456);
  TCustomFilterCommand limited(Record(image), *custom, hostile);
  EXPECT_EQ(limited.GetWords().weights[12], 999);
  EXPECT_EQ(limited.GetWords().weights[0], -999);
  EXPECT_EQ(limited.GetWords().scale, 1);
  EXPECT_EQ(limited.GetWords().offset, 9999);
  CustomKernelWords wrong = DefaultCustomKernel();
  wrong.scale = 0;
  EXPECT_THROW(limited.SetCustom(wrong), Quellmark::AssertionFailedException);

  // Without a matrix the default one serves.
  TActionDescriptor bare;
  bare.PutInteger("scale", 1);
  bare.PutInteger("offset", 0);
  EXPECT_EQ(TCustomFilterCommand(Record(image), *custom, bare).GetWords(), DefaultCustomKernel());
}

// Fragment, Custom and the axis motion blurs over several bands agree with a whole-image
// reference whose edges repeat.
TEST_F(BuiltInCommandsTest, ConvolutionsMatchAWholeImageReference) {
  const Teluvar::ImageTileArray image = Noise(kWide);
  // Fragment is the mean of four copies moved 4 pixels along the diagonals. Adding 2 before
  // dividing by 4 rounds to nearest, and one level of difference is allowed for the engine's own
  // rounding.
  ExpectMatches(
      image, Apply(NewFragmentFilter(), TActionDescriptor(), image),
      [](Grid& in, int32_t x, int32_t y) {
        const int32_t sum = in.Clamped(x - 4, y - 4) + in.Clamped(x + 4, y - 4) +
                            in.Clamped(x - 4, y + 4) + in.Clamped(x + 4, y + 4);
        return (sum + 2) / 4;
      },
      1);

  TActionDescriptor custom = Defaults(*NewCustomFilter());
  TActionList matrix;
  // Entry i stands at column i % 5 - 2 and row i / 5 - 2 from the centre: 7 is (0, -1), 13 is (1,
  // 0) and 24 is (2, 2). The lopsided choice shows up a matrix that is mirrored or transposed.
  for (int i = 0; i < 25; ++i) matrix.AppendInteger(i == 7 ? 2 : (i == 13 ? 1 : (i == 24 ? 1 : 0)));
  custom.PutList("matrix", matrix);
  // The weights add up to 4, so this scale keeps the brightness before the offset is added.
  custom.PutInteger("scale", 4);
  custom.PutInteger("offset", 10);
  ExpectMatches(
      image, Apply(NewCustomFilter(), custom, image),
      [](Grid& in, int32_t x, int32_t y) {
        const int32_t sum =
            2 * in.Clamped(x, y - 1) + in.Clamped(x + 1, y) + in.Clamped(x + 2, y + 2);
        // White gives 1020 / 4 + 10 = 265, which the clamp brings to 255.
        return std::clamp(sum / 4 + 10, 0, 255);
      },
      1);

  // A distance of 6 covers seven pixels, from -3 to 3, with equal weight; adding 3 before dividing
  // by 7 rounds to nearest. Angle 0 runs along the row and 90 along the column.
  for (const int32_t angle : {0, 90}) {
    ExpectMatches(
        image, Apply(NewMotionBlurFilter(), Motion(angle, 6), image),
        [angle](Grid& in, int32_t x, int32_t y) {
          int32_t sum = 0;
          for (int32_t t = -3; t <= 3; ++t) {
            sum += angle == 0 ? in.Clamped(x + t, y) : in.Clamped(x, y + t);
          }
          return (sum + 3) / 7;
        },
        1);
  }
}

TEST_F(BuiltInCommandsTest, AnAllZeroMatrixFillsWithItsOffset) {
  // The source is noise, so any remaining dependence on it would keep the result from being
  // constant.
  const Teluvar::ImageTileArray image = Noise(GRect(0, 0, 20, 10));
  TActionDescriptor flat;
  TActionList matrix;
  for (int i = 0; i < 25; ++i) matrix.AppendInteger(0);
  flat.PutList("matrix", matrix);
  flat.PutInteger("scale", 1);
  // Without weights just the offset is left, limited to a byte: 300 becomes 255 and -5 becomes 0.
  for (const auto& [offset, expected] :
       {std::pair{300, 255}, std::pair{-5, 0}, std::pair{77, 77}}) {
    flat.PutInteger("offset", offset);
    const Teluvar::ImageTileArray result = Apply(NewCustomFilter(), flat, image);
    EXPECT_EQ(result.ChannelAt(1).IsConstantIn(image.GetBounds()), expected) << offset;
  }
}

TEST_F(BuiltInCommandsTest, MotionDisplacementRoundsHalvesUp) {
  const Teluvar::ImageTileArray image = Noise(GRect(0, 0, 8, 8));
  const std::unique_ptr<TFilter> motion = NewMotionBlurFilter();
  struct Case {
    int32_t angle;
    double distance;
    VPoint displacement;
    VRect margin;
  };
  // Points and rectangles of the engine put rows before columns, and rows grow downwards, so 90
  // degrees gives (-10, 0). In these cases the margin is half the displacement, rounded down, plus
  // 6, on an axis that moves at all: 9 gives 4 + 6 = 10 and 32767 gives 16383 + 6 = 16389. An axis
  // without movement needs no margin.
  const Case cases[] = {
      {30, 10, {-5, 9}, {-8, -10, 8, 10}},
      {-30, 10, {4, 9}, {-8, -10, 8, 10}},  // sin gives -4.5, which rounds to -4
      {90, 10, {-10, 0}, {-11, 0, 11, 0}},
      {0, 0, {0, 0}, {0, 0, 0, 0}},
      {500, 1e12, {-32767, 0}, {-16389, 0, 16389, 0}},  // limited to 90 degrees and 32767
      {-45, -3, {0, 0}, {0, 0, 0, 0}},                  // a negative distance is none
  };
  for (const Case& c : cases) {
    TMotionBlurCommand command(Record(image), *motion, Motion(c.angle, c.distance));
    EXPECT_EQ(command.GetDisplacement(0), c.displacement) << c.angle;
    VRect reach;
    int16_t level = 0;
    // The qualified name calls the base version without virtual dispatch. Starting from an empty
    // rectangle at the origin, the result is the margin alone.
    command.TBuiltInFilterCommand::GetSourceRect(reach, level, VRect(), 0);
    EXPECT_EQ(reach, c.margin) << c.angle;
  }
  // NaN compares false with everything, so an ordinary range limit can let it through; it has to
  // come out as no distance at all.
  TMotionBlurCommand nan(Record(image), *motion,
                         Motion(10, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(nan.GetDistance(), 0.0);
  // At level 2 distances shrink to a quarter, and the rounding keeps 10 from dropping to 2.
  TMotionBlurCommand reduced(Record(image), *motion, Motion(0, 10));
  EXPECT_EQ(reduced.GetDisplacement(2), VPoint(0, 3));  // (10 + 2) >> 2
}

// A point smeared along a slanted line keeps its total, and lies along the line's direction.
// The shears mix two pixels with weights that sum to one, so only rounding moves the total: a few
// levels on a point, whose smear is faint, and a small share of a larger mass.
TEST_F(BuiltInCommandsTest, SlantedMotionSmearsAPointAlongItsAngle) {
  const GRect bounds(0, 0, 80, 80);
  for (const int32_t angle : {30, -60}) {
    Teluvar::ImageTileArray block(bounds, rgb, 0, 255, true);
    // The block holds 64 pixels of 255, a total of 16320, of which 0.5 percent is about 82 levels.
    // It sits far enough from the edges that a smear of 41 pixels loses nothing over them.
    block.ChannelAt(0).FillRect(GRect(36, 36, 44, 44), 255);
    const Teluvar::ImageTileArray smeared = Apply(NewMotionBlurFilter(), Motion(angle, 41), block);
    EXPECT_NEAR(static_cast<double>(Grid(smeared.ChannelAt(0), bounds).Total()), 64 * 255.0,
                64 * 255.0 * 0.005)
        << angle;

    // For a single point the 6 percent comes to about 15 levels, since 255 is spread thinly and
    // each faint pixel is rounded by itself.
    const Teluvar::ImageTileArray result =
        Apply(NewMotionBlurFilter(), Motion(angle, 24), Point(bounds, GPoint(40, 40)));
    Grid out(result.ChannelAt(0), bounds);
    EXPECT_NEAR(static_cast<double>(out.Total()), 255.0, 255.0 * 0.06) << angle;
    // The spread's principal axis, with rows growing downwards.
    double sum = 0, mx = 0, my = 0;
    for (int32_t y = 0; y < 80; ++y) {
      for (int32_t x = 0; x < 80; ++x) {
        sum += out(x, y);
        mx += out(x, y) * x;
        my += out(x, y) * y;
      }
    }
    // The centre of mass. A blank result would make it NaN, and the checks below fail on that.
    mx /= sum;
    my /= sum;
    // Second moments about the centre, not yet divided by the total: the angle needs just their
    // ratio, while the last check divides. An even line of 24 pixels has a variance of about 24 *
    // 24 / 12 = 48, above the 30 asked for.
    double xx = 0, yy = 0, xy = 0;
    for (int32_t y = 0; y < 80; ++y) {
      for (int32_t x = 0; x < 80; ++x) {
        xx += out(x, y) * (x - mx) * (x - mx);
        yy += out(x, y) * (y - my) * (y - my);
        xy += out(x, y) * (x - mx) * (y - my);
      }
    }
    // The minus turns an angle measured with rows growing downwards into one that counts upwards.
    // A smear rising to the right at 30 degrees has a negative xy, atan2 gives -60, half of it is
    // -30, and the sign change gives 30.
    const double axis = -0.5 * std::atan2(2 * xy, xx - yy) * 180 / 3.14159265358979;
    EXPECT_NEAR(axis, angle, 3.0) << angle;
    EXPECT_NEAR(mx, 40, 1.0);
    EXPECT_NEAR(my, 40, 1.0);
    // Long and thin: the length of the line against the width of one pixel.
    EXPECT_GT((xx + yy) / sum, 30.0) << angle;
  }
}

TEST_F(BuiltInCommandsTest, SlantedMotionAgreesAcrossBands) {
  // A band of the engine is 384 pixels: the same picture set further right must blur the same.
  const GRect small(0, 0, 120, 90);
  const Teluvar::ImageTileArray near = Noise(small, 3);
  Teluvar::ImageTileArray far(kWide, rgb, 0, 255, true);
  // The copy covers columns 700 to 820 and rows 300 to 390, so it straddles the band borders at
  // column 768 and row 384, while the small picture fits in one band.
  const GRect placed = small + GPoint(700, 300);
  for (int channel = 0; channel < 3; ++channel) {
    Grid grid(near.ChannelAt(channel), small);
    far.ChannelAt(channel).WritePlane(placed, grid.pixels.data(), small.Width());
  }
  TActionDescriptor motion = Motion(-35, 17);
  const Teluvar::ImageTileArray blurredNear = Apply(NewMotionBlurFilter(), motion, near);
  const Teluvar::ImageTileArray blurredFar = Apply(NewMotionBlurFilter(), motion, far);
  // Away from the edges of the small picture, whose surroundings differ. The shears count from
  // the area's left edge; 700 columns further the slope 9 / 14 moves a column by 450 rows, a
  // whole number, so every column is sheared by the same fraction and the results are equal.
  const GRect inner(30, 30, 90, 60);
  for (int channel = 0; channel < 3; ++channel) {
    // The two grids have the same size and differ just in position, so equal indices are the same
    // pixel of the picture.
    Grid a(blurredNear.ChannelAt(channel), inner);
    Grid b(blurredFar.ChannelAt(channel), inner + GPoint(700, 300));
    int32_t largest = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
      largest = std::max(largest, std::abs(a.pixels[i] - b.pixels[i]));
    }
    EXPECT_EQ(largest, 0) << channel;
  }
}

TEST_F(BuiltInCommandsTest, OffsetMovesFillsRepeatsAndWraps) {
  const Teluvar::ImageTileArray image = Noise(kWide);
  const int32_t width = kWide.Width();
  const int32_t height = kWide.Height();
  // The remainder in C++ takes the sign of the dividend, so the extent is added before a second
  // remainder. Column 0 moved by 411 reads -411, which wraps to 489 of 900.
  const auto at = [](int32_t value, int32_t extent) {
    return ((value % extent) + extent) % extent;
  };

  // A result pixel reads from its position minus the offset, hence x - 411 and y + 37. Pixels are
  // moved and not computed, so no tolerance is given; 411 columns is also more than a band.
  ExpectMatches(
      image, Apply(NewOffsetFilter(), Offset(411, -37, "wrap"), image),
      [&](Grid& in, int32_t x, int32_t y) { return in(at(x - 411, width), at(y + 37, height)); },
      0);
  ExpectMatches(
      image, Apply(NewOffsetFilter(), Offset(-25, 390, "repeat"), image),
      [](Grid& in, int32_t x, int32_t y) { return in.Clamped(x + 25, y - 390); }, 0);
  // The uncovered part takes the background colour, or on a layer becomes transparent.
  const Teluvar::ImageTileArray layer =
      Apply(NewOffsetFilter(), Offset(100, 7, "background"), image);
  // With an offset of (100, 7), column 99 is the last uncovered one and (100, 7) the first pixel
  // the image still covers.
  Grid transparency(layer.ChannelAt(kTransparencyIndex), kWide);
  EXPECT_EQ(transparency(99, 200), 0);
  EXPECT_EQ(transparency(100, 7), 255);
  // Without transparency there is nothing to make see-through, so the background colour itself
  // must appear.
  const Teluvar::ImageTileArray flat = Noise(kWide, 7, false);
  const Teluvar::ImageTileArray moved =
      Apply(NewOffsetFilter(), Offset(100, 7, "background"), flat);
  for (int channel = 0; channel < 3; ++channel) {
    const uint8_t fill = static_cast<uint8_t>(10 * (channel + 1));
    Grid in(flat.ChannelAt(channel), kWide);
    Grid out(moved.ChannelAt(channel), kWide);
    EXPECT_EQ(out(99, 200), fill);
    EXPECT_EQ(out(500, 6), fill);
    EXPECT_EQ(out(100, 7), in(0, 0));
    // The last pixel comes from (899 - 100, 419 - 7) = (799, 412).
    EXPECT_EQ(out(899, 419), in(799, 412));
  }

  // Wrapped by the whole width nothing moves; by any amount its opposite undoes it.
  EXPECT_TRUE(Apply(NewOffsetFilter(), Offset(width, 0, "wrap"), image).Equals(image));
  // Large amounts go round many times: 30000 columns are 33 widths and 300 more, and 29999 rows
  // are 71 heights and 179 more. The picture has therefore really moved, which the next check
  // confirms before the move is undone.
  const Teluvar::ImageTileArray there =
      Apply(NewOffsetFilter(), Offset(-30000, 29999, "wrap"), image);
  EXPECT_FALSE(there.Equals(image));
  EXPECT_TRUE(Apply(NewOffsetFilter(), Offset(30000, -29999, "wrap"), there).Equals(image));

  // Far beyond the image: repeat keeps the last row, and the descriptor's range holds.
  const Teluvar::ImageTileArray repeated =
      Apply(NewOffsetFilter(), Offset(0, 5 * height, "repeat"), image);
  ExpectMatches(
      image, repeated, [](Grid& in, int32_t x, int32_t) { return in(x, 0); }, 0);
  const std::unique_ptr<TFilter> offset = NewOffsetFilter();
  // The offset reads back with the vertical part first, each limited to 30000 either way. An
  // unknown fill name falls back to wrap. The fill byte of a colour channel is its background
  // value, and that of the transparency is 0.
  TOffsetFilterCommand limited(Record(image), *offset, Offset(99999, -99999, "other"));
  EXPECT_EQ(limited.GetOffset(), VPoint(-30000, 30000));
  EXPECT_EQ(limited.GetFillMode(), OffsetFill::kWrap);
  EXPECT_EQ(limited.GetFillByte(2), 30);
  EXPECT_EQ(limited.GetFillByte(kTransparencyChannel), 0);
}

TEST_F(BuiltInCommandsTest, OffsetChangesNothingOutsideTheSelection) {
  const Teluvar::ImageTileArray image = Noise(GRect(0, 0, 60, 40));
  // Fully selected from (10, 5) to (30, 25), except that row 5 is selected by half.
  TiledChannel selection(GRect(10, 5, 30, 25), 255);
  selection.FillRect(GRect(10, 5, 30, 6), 128);
  const Teluvar::ImageTileArray result =
      Apply(NewOffsetFilter(), Offset(3, 2, "wrap"), image, &selection);
  for (int channel = 0; channel < 3; ++channel) {
    Grid in(image.ChannelAt(channel), image.GetBounds());
    Grid out(result.ChannelAt(channel), image.GetBounds());
    EXPECT_EQ(out(5, 5), in(5, 5));
    EXPECT_EQ(out(35, 30), in(35, 30));
    // Moved by (3, 2), so the pixel comes from (17, 13).
    EXPECT_EQ(out(20, 15), in(17, 13));
    // 128 of 255 is slightly more than a half, which shifts the mix by at most half a level; the
    // tolerance of 1 covers this and the rounding.
    const int32_t mixed = (in(20, 5) + in(17, 3) + 1) / 2;
    EXPECT_NEAR(out(20, 5), mixed, 1);
  }
}

TEST_F(BuiltInCommandsTest, AddNoiseReadsItsAmountAndKeepsMonochromeGrey) {
  // Equal channels, so any difference between them afterwards comes from the noise. Mid grey
  // leaves room for it both upwards and downwards.
  const Teluvar::ImageTileArray grey(GRect(0, 0, 500, 60), rgb, 128, 255, true);
  const std::unique_ptr<TFilter> noise = NewAddNoiseFilter();
  struct Case {
    double noise;
    int32_t amount;  // -1: none given
    int32_t hundredths;
    int32_t amplitude;
  };
  // The amount is kept in hundredths of a percent, the amplitude in levels of 255: 12.5 percent is
  // 31.9, rounded to 32. The percentage stops at 400, which is 1020 levels. The older key counts
  // in levels, so 255 is 100 percent, and 5000 is cut to 999, which is 391.76 percent.
  const Case cases[] = {
      {12.5, -1, 1250, 32},
      {12.5, 255, 10000, 255},  // the older key wins
      {1e9, -1, 40000, 1020},
      {-4, -1, 0, 0},
      {std::numeric_limits<double>::quiet_NaN(), -1, 0, 0},
      {0, 5000, 39176, 999},  // 999 levels at most
  };
  for (const Case& c : cases) {
    TActionDescriptor parameters = Defaults(*noise);
    parameters.PutUnitDouble("noise", "percentUnit", c.noise);
    // For -1 the older key stays absent, so that the percentage is what gets read.
    if (c.amount >= 0) parameters.PutInteger("amount", c.amount);
    TAddNoiseCommand command(Record(grey), *noise, parameters);
    EXPECT_EQ(command.GetAmount(), c.hundredths) << c.noise;
    EXPECT_EQ(command.GetAmplitude(), c.amplitude) << c.noise;
  }

  TActionDescriptor parameters = Defaults(*noise);
  parameters.PutUnitDouble("noise", "percentUnit", 0);
  EXPECT_TRUE(Apply(NewAddNoiseFilter(), parameters, grey).Equals(grey));

  parameters.PutUnitDouble("noise", "percentUnit", 40);
  parameters.PutBoolean("monochromatic", true);
  const Teluvar::ImageTileArray mono = Apply(NewAddNoiseFilter(), parameters, grey);
  parameters.PutBoolean("monochromatic", false);
  const Teluvar::ImageTileArray colour = Apply(NewAddNoiseFilter(), parameters, grey);
  // Monochromatic noise adds the same value to all three channels of a pixel, so grey stays grey;
  // otherwise each channel gets its own.
  Grid r(mono.ChannelAt(0), grey.GetBounds());
  EXPECT_EQ(Grid(mono.ChannelAt(1), grey.GetBounds()).pixels, r.pixels);
  EXPECT_EQ(Grid(mono.ChannelAt(2), grey.GetBounds()).pixels, r.pixels);
  EXPECT_NE(Grid(colour.ChannelAt(0), grey.GetBounds()).pixels,
            Grid(colour.ChannelAt(1), grey.GetBounds()).pixels);
  // The noise has to be centred, leaving the mean near 128, and dense, changing more than half of
  // the 30000 pixels.
  const double mean = static_cast<double>(r.Total()) / static_cast<double>(r.pixels.size());
  EXPECT_NEAR(mean, 128, 4);
  EXPECT_GT(std::count_if(r.pixels.begin(), r.pixels.end(), [](uint8_t p) { return p != 128; }),
            static_cast<std::ptrdiff_t>(r.pixels.size() / 2));
}

TEST_F(BuiltInCommandsTest, ACancelLeavesTheDestinationUntouched) {
  const Teluvar::ImageTileArray image = Noise(GRect(0, 0, 100, 50));
  struct Case {
    std::unique_ptr<TFilter> (*make)();
    TActionDescriptor parameters;
  };
  const Case cases[] = {
      {NewMotionBlurFilter, Motion(30, 9)},
      {NewOffsetFilter, Offset(5, 5, "repeat")},
      {NewFragmentFilter, TActionDescriptor()},
      {NewAddNoiseFilter, Defaults(*NewAddNoiseFilter())},
  };
  for (const Case& c : cases) {
    BuiltInFilter filter(c.make());
    // A flat 3 differs from the noise of the source, so even a partly stored result would be
    // noticed.
    Teluvar::ImageTileArray destination(image.GetBounds(), rgb, 3, 255, true);
    const Teluvar::ImageTileArray before = destination;
    LProgressScope parent;
    Canceller canceller;
    // The cancel arrives through the progress scope, so the parent has to be handed to Apply. The
    // exception must get out of it to the caller, not be swallowed on the way.
    parent.AddListener(&canceller);
    GRect changed;
    EXPECT_THROW(
        filter.Apply(c.parameters, image.GetBounds(), image, image.GetBounds(), destination, false,
                     nullptr, SharedColor(), SharedColor(), image.GetBounds(), changed, &parent),
        CancelException);
    EXPECT_TRUE(destination.Equals(before));
  }
}

}  // namespace
}  // namespace gvf
