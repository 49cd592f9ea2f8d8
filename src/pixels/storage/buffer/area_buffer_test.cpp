/*
 * Checks the transfers between planes and plain sample buffers by running them beside a flat model
 * and comparing the results. ModelledPlane supplies a plane and the model it was built from,
 * holding noise next to constant tiles, so that reads meet both the constant fill and the pixel
 * copy. The remaining tests pin down sample forms, edge rules, round trips through a buffer and
 * the places where band walks stop, with values small enough to work out by hand.
 */
#include "pixels/storage/buffer/area_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "pixels/storage/buffer/band_iterators.h"
#include "pixels/storage/plane/pixel_plane.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"

namespace gvf {
namespace {

using AreaBufferTest = PixelStorageTest;

// A plane of noise with whole constant tiles in it, and its flat model.
struct ModelledPlane {
  // The plane is built from the model after the tiles are filled, so the two hold the same pixels;
  // changing one later does not update the other.
  ModelledPlane(const GRect& bounds, Random& random) : model(FlatPlane::Noise(bounds, random)) {
    for (int i = 0; i < 3; ++i) {
      // With bounds.left at -30 the tiles start at x = -30, 98 and 226, and hold 0, 40 and 80.
      const GRect tile = GRect(0, 0, 128, 128) + GPoint(bounds.left + 128 * i, bounds.top);
      model.Fill(tile, static_cast<uint8_t>(40 * i));
    }
    plane = MakePlaneFromChannel(ChannelOf(model));
  }

  // The model seen with rows and columns exchanged.
  FlatPlane Transposed() const {
    // GRect takes left, top, right, bottom, so bounds of (-30, 20, 400, 300) become (20, -30, 300,
    // 400).
    FlatPlane transposed(
        GRect(model.bounds.top, model.bounds.left, model.bounds.bottom, model.bounds.right));
    ForEachPoint(model.bounds, [&](GPoint point) {
      transposed[{point.y, point.x}] = model[point];
    });
    return transposed;
  }

  FlatPlane model;
  PixelPlaneRef plane;
};

// Modes other than leave and replicate count as a fill, which is why callers also pass the mode
// itself, cast to a byte, as the fill value.
EdgeMode ChannelModeOf(int16_t edgeMode) {
  if (edgeMode == kAreaEdgeLeave) return EdgeMode::kLeave;
  return edgeMode == kAreaEdgeReplicate ? EdgeMode::kClamp : EdgeMode::kFill;
}

TEST_F(AreaBufferTest, ReadsMatchAClampOrFillModel) {
  Random random(11);
  const ModelledPlane source(GRect(-30, 20, 400, 300), random);
  const GRect around = source.model.bounds.GrownBy(200);
  constexpr uint8_t kBefore = 77;
  // Inside, across every edge, wholly beside, above and diagonally off the plane, and then any.
  const std::vector<GRect> chosen = {
      {0, 40, 100, 200},    {-100, 10, 500, 310}, {450, 50, 520, 90},  {-200, -100, -40, 10},
      {100, 350, 200, 420}, {-90, -50, -31, 19},  {399, 299, 420, 330}};
  const std::vector<int16_t> modes = {-2, -1, 0, 9, 255};
  // Seven rectangles, five modes and two orientations make 70 fixed trials before the 300 random
  // ones.
  const int32_t chosenTrials = static_cast<int32_t>(chosen.size() * modes.size() * 2);
  for (int trial = 0; trial < chosenTrials + 300; ++trial) {
    const bool isChosen = trial < chosenTrials;
    const bool transposed = isChosen ? trial % 2 == 1 : random.OneIn(3);
    // The trial number is split into orientation, mode and rectangle. Trial 23 is odd, so
    // transposed; 23 / 2 = 11 picks mode 11 % 5 = 1, which is -1, and rectangle 11 / 5 = 2, the
    // one beside the plane.
    const int16_t edgeMode = isChosen ? modes[trial / 2 % modes.size()]
                                      : random.Pick(std::vector<int16_t>{-2, -1, -1, 0, 9, 255});
    const FlatPlane model = transposed ? source.Transposed() : source.model;
    GRect rect = isChosen ? chosen[trial / 2 / modes.size()]
                          : random.RectIn(transposed ? model.bounds.GrownBy(200) : around);
    // The chosen rectangles are written for the upright plane, so they are exchanged too and meet
    // the same edges of the transposed model.
    if (isChosen && transposed) rect = GRect(rect.top, rect.left, rect.bottom, rect.right);
    if (rect.IsEmpty()) continue;

    // The marker value fills the buffer first and is given to the model as well, so a byte that
    // the leave mode should not touch shows up when it changes.
    std::vector<uint8_t> bytes(rect.Area(), kBefore);
    const AreaView view{SwapRectAxes(rect), bytes.data(), rect.Width(), 8};
    ReadArea(*source.plane, view, 1, edgeMode, 1, transposed, false);

    const FlatPlane expected =
        model.Read(rect, ChannelModeOf(edgeMode), static_cast<uint8_t>(edgeMode), kBefore);
    ASSERT_EQ(bytes, expected.pixels)
        << "trial " << trial << " mode " << edgeMode << (transposed ? " transposed " : " ") << rect;
  }
}

// The area starts 50 pixels before the view on both axes. Offset 50 is therefore coordinate -300,
// the first inside, 849 is 499, the last inside, and 850 is 500, which takes the edge value 7.
TEST_F(AreaBufferTest, ViewsOfFilledPlanesReadTheirValueBeyondTheChannel) {
  const PixelPlaneRef filled = MakeFilledPlane(66, {0, 0, 10, 10});
  const PixelPlaneRef view = MakePlaneView(filled, {-300, -300, 500, 500});
  std::vector<uint8_t> bytes(900 * 900, 1);
  ReadArea(*view, {{-350, -350, 550, 550}, bytes.data(), 900, 8}, 1, 7, 1, false, false);
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(bytes[50 * 900 + 50], 66);
  EXPECT_EQ(bytes[849 * 900 + 849], 66);
  EXPECT_EQ(bytes[850 * 900 + 850], 7);
}

TEST_F(AreaBufferTest, InterleavedChannelsTouchOnlyTheirOwnBytes) {
  Random random(12);
  const ModelledPlane source(GRect(0, 0, 50, 40), random);
  const GRect rect(-5, -5, 60, 45);
  // Two and four channels give depths 16 and 32, which are bytes here, not levels or floats.
  for (const int32_t channels : {2, 3, 4}) {
    std::vector<uint8_t> bytes(rect.Area() * channels, 1);
    // The base is moved one byte on, so the view addresses the second channel; the last sample
    // still fits because there are at least two channels.
    const AreaView view{SwapRectAxes(rect), bytes.data() + 1, rect.Width() * channels,
                        static_cast<int16_t>(8 * channels)};
    // Both modes write into the same buffer without a reset, so the other channels must still hold
    // their 1 after two reads.
    for (const int16_t edgeMode : {int16_t{-1}, int16_t{200}}) {
      ReadArea(*source.plane, view, channels, edgeMode, 1, false, false);
      const FlatPlane expected =
          source.model.Read(rect, ChannelModeOf(edgeMode), static_cast<uint8_t>(edgeMode));
      for (size_t i = 0; i < expected.pixels.size(); ++i) {
        for (int32_t channel = 0; channel < channels; ++channel) {
          ASSERT_EQ(bytes[i * channels + channel], channel == 1 ? expected.pixels[i] : 1)
              << channels << " channels, mode " << edgeMode << ", pixel " << i;
        }
      }
    }
    // Written back, the second channel gives the plane again.
    const PixelPlaneRef target = MakeBlankPlane(SwapRectAxes(source.model.bounds));
    // The view reaches past the plane on all four sides; the write takes the part inside and drops
    // the border that the reads filled in.
    WriteArea(view, *target, channels, 1, false, false);
    EXPECT_EQ(Flatten(target->Channel()), source.model) << channels << " channels";
  }
}

// Full white is 32768 in 16-bit levels, so a byte of 1 gives 32768 / 255 = 128.5, rounded to 129.
// Going back from floats, 0.5 gives 127.5, rounded to 128, and values outside 0 to 1 are clamped.
TEST_F(AreaBufferTest, WideSamplesAreLevelsAndFloats) {
  const PixelPlaneRef plane = MakePlaneFromChannel(ChannelOf([] {
    FlatPlane pixels(GRect(0, 0, 2, 1));
    pixels.pixels = {255, 1};
    return pixels;
  }()));
  uint16_t levels[4] = {};
  // The area is four columns wide over a plane of two, so the last two levels come from edge mode
  // 0.
  ReadArea(*plane, {{0, 0, 1, 4}, reinterpret_cast<uint8_t*>(levels), 8, 16}, 1, 0, 1, false,
           false);
  EXPECT_EQ(levels[0], 32768);
  EXPECT_EQ(levels[1], 129);
  EXPECT_EQ(levels[2], 0);

  float floats[3] = {0.5f, 1.5f, -0.1f};
  const PixelPlaneRef target = MakeBlankPlane({0, 0, 1, 3});
  WriteArea({{0, 0, 1, 3}, reinterpret_cast<uint8_t*>(floats), 12, 32}, *target, 1, 1, false,
            false);
  EXPECT_EQ(target->GetPixel({0, 0}), 128);
  EXPECT_EQ(target->GetPixel({0, 1}), 255);
  EXPECT_EQ(target->GetPixel({0, 2}), 0);
}

TEST_F(AreaBufferTest, BitAreasRefuseEdgeRulesAndExpandToBytes) {
  const PixelPlaneRef plane = MakeFilledPlane(0, {0, 0, 10, 10});
  uint8_t bits[20] = {};
  // Ten columns of one bit need two bytes a row, hence 20 bytes for ten rows.
  const AreaView view{{0, 0, 10, 10}, bits, 2, 1};
  EXPECT_THROW(ReadArea(*plane, view, 1, -1, 1, false, false), Quellmark::AssertionFailedException);
  EXPECT_THROW(ReadArea(*plane, view, 1, -2, 1, true, false), Quellmark::AssertionFailedException);

  ReadArea(*plane, view, 1, -2, 1, false, false);
  EXPECT_EQ(bits[0], 0xFF);  // Dark pixels are set bits.
  // Columns 8 and 9 take the two high bits of the second byte; the other six bits stay clear.
  EXPECT_EQ(bits[1], 0xC0);

  // The highest bit is the leftmost pixel, and a set bit expands to 0, a clear one to 255.
  bits[0] = 0b10100000;
  const PixelPlaneRef target = MakeBlankPlane({0, 0, 1, 8});
  WriteArea({{0, 0, 1, 8}, bits, 1, 1}, *target, 1, 1, false, false);
  EXPECT_EQ(target->GetPixel({0, 0}), 0);
  EXPECT_EQ(target->GetPixel({0, 1}), 255);
  EXPECT_EQ(target->GetPixel({0, 2}), 0);
  EXPECT_EQ(target->GetPixel({0, 3}), 255);
}

TEST_F(AreaBufferTest, BuffersWriteBackTransposed) {
  Random random(13);
  const ModelledPlane source(GRect(0, 0, 300, 200), random);
  // VRect starts with top, so this buffer has 300 rows of 200 columns, the exchanged shape of the
  // plane. Row bytes of 0 ask for a default, here 200.
  const RCRef<TAreaBuffer> buffer = MakeAreaBuffer({0, 0, 300, 200}, 0, 8);
  EXPECT_EQ(buffer->GetRowBytes(), 200);
  buffer->ReadFromPlane(*source.plane, /*transposed=*/true);
  const PixelPlaneRef target = MakeBlankPlane(source.plane->GetBounds());
  buffer->WriteToPlane(*target, /*transposed=*/true);
  EXPECT_EQ(Flatten(target->Channel()), source.model);
}

TEST_F(AreaBufferTest, BandsStopAtGridLines) {
  const PixelPlaneRef plane = MakeBlankPlane({0, 0, 1000, 10});
  const auto bands = [&](int32_t perBand, bool columns) {
    std::vector<int32_t> edges;
    PlaneBand band;
    if (columns) {
      const PixelPlaneRef wide = MakeBlankPlane({0, 0, 10, 1000});
      ColumnBandIterator walk(*wide, wide->GetBounds(), perBand);
      while (walk.Next(band)) edges.push_back(band.rect.right);
    } else {
      RowBandIterator walk(*plane, plane->GetBounds(), perBand);
      while (walk.Next(band)) edges.push_back(band.rect.bottom);
    }
    return edges;
  };
  EXPECT_EQ(bands(0, false), (std::vector<int32_t>{384, 768, 1000}));
  EXPECT_EQ(bands(100, false),
            (std::vector<int32_t>{100, 200, 300, 384, 484, 584, 684, 768, 868, 968, 1000}));
  EXPECT_EQ(bands(0, true), (std::vector<int32_t>{384, 768, 1000}));
}

}  // namespace
}  // namespace gvf
