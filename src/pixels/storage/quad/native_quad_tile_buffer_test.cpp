/*
 * Checks the buffer mostly against a plain flat image that receives the same edits, and its stored
 * form against exact bytes. A random test mixes edits, shared copies, storing and restoring with
 * alpha queries in varying order; the other tests pin down edge modes, trimming, single channels,
 * masked colour mapping, refused input and page use. Copies taken before an edit or a failing read
 * show that buffers sharing a store do not disturb each other.
 */
#include "pixels/storage/quad/native_quad_tile_buffer.h"

#include <gtest/gtest.h>

#include <numeric>

#include "foundation/progress/progress_scope.h"
#include "pixels/storage/grid/bounds_scan.h"
#include "pixels/storage/quad/quad_helpers.h"
#include "tests/support/byte_streams.h"
#include "tests/support/flat_image.h"
#include "tests/support/pixel_storage.h"

namespace gvf {
namespace {

using QuadBufferTest = PixelStorageTest;
using FlatQuads = FlatImage<NativeQuad>;

// Three tiles across and two down: the last column is 44 pixels wide and the last row 72 high, so
// tiles cut off by the bounds are tested too.
constexpr GRect kBounds(0, 0, 300, 200);
constexpr NativeQuad kOpaqueBlack = NativeQuad::FromRGB(0, 0, 0);

FlatQuads ReadQuads(const NativeQuadTileBuffer& buffer, const GRect& rect,
                    EdgeMode mode = EdgeMode::kThrow, NativeQuad outside = {}) {
  FlatQuads quads(rect);
  buffer.ReadPixels(rect, quads.Bytes(), quads.RowBytes(), mode, outside);
  return quads;
}

std::vector<uint8_t> Stored(const NativeQuadTileBuffer& buffer) {
  return WrittenBytes([&](SWriteStream& stream) { buffer.Write(stream); });
}

NativeQuadTileBuffer Restored(const std::vector<uint8_t>& bytes) {
  NativeQuadTileBuffer buffer;
  ByteSource source(bytes);
  buffer.Read(source.stream);
  return buffer;
}

void EditAtRandom(Random& random, NativeQuadTileBuffer& buffer, FlatQuads& model) {
  // Zero is frequent so that the visible bounds can shrink; 1, 127 and 128 lie at the limits of
  // the queries below, which look for alpha above 0, 1 and 127.
  constexpr uint8_t kAlphas[] = {0, 0, 0, 0, 1, 127, 128};
  // Some rectangles may reach up to 200 pixels beyond the bounds, where edits must have no effect.
  const GRect rect = random.RectIn(model.bounds.GrownBy(random.Bool() ? 0 : 200));
  const NativeQuad value = {random.Byte(), 0, 0, random.Pick(kAlphas)};
  switch (random.Int(0, 6)) {
    case 0: {
      const FlatQuads noise = FlatQuads::Noise(GRect(0, 0, 9, 9) + rect.TopLeft(), random);
      buffer.WritePixels(noise.bounds, noise.Bytes(), noise.RowBytes());
      return model.Paste(noise, noise.bounds);
    }
    case 1:
      buffer.SetPixel(rect.TopLeft(), value);
      return model.Fill(GRect(0, 0, 1, 1) + rect.TopLeft(), value);
    case 2:
      // With a row step and a stride of 0 each pixel takes the same source byte.
      buffer.WriteChannel(rect, &value.alpha, -1, 0, 0);
      return ForEachPoint(rect.Intersect(model.bounds),
                          [&](GPoint point) { model[point].alpha = value.alpha; });
    case 3: {
      const GPoint destination = random.PointIn(model.bounds);
      LProgressScope progress;
      // The buffer is its own source, and the two rectangles may overlap.
      buffer.CopyRect(buffer, rect, destination, progress);
      return model.Paste(model, rect, destination - rect.TopLeft());
    }
    default:
      buffer.FillRect(rect, value);
      return model.Fill(rect, value);
  }
}

void ExpectAlphaFacts(const NativeQuadTileBuffer& buffer, const FlatQuads& model, Random& random) {
  const auto above = [&](const GRect& rect, uint8_t level) {
    return model.BoundsWhere(rect, [&](NativeQuad quad) { return quad.alpha > level; });
  };
  // An empty answer may sit at the buffer's corner, so empties are made alike before comparing.
  const auto orZeros = [](const GRect& rect) { return rect.IsEmpty() ? GRect() : rect; };
  // In any order and not always, since each answer may build on those before it.
  for (int query = 0; query < 3; ++query) {
    const GRect rect = random.RectIn(model.bounds);
    switch (random.Int(0, 3)) {
      case 0:
        EXPECT_EQ(orZeros(buffer.GetVisibleBounds()), above(model.bounds, 0));
        break;
      case 1:
        EXPECT_EQ(orZeros(buffer.GetHalfOpaqueBounds()), above(model.bounds, 127));
        break;
      case 2:
        EXPECT_EQ(buffer.IsFullyTransparent(), above(model.bounds, 0).IsEmpty());
        break;
      default:
        EXPECT_EQ(buffer.IsAlphaAtMostIn(rect, 1), above(rect, 1).IsEmpty());
    }
  }
}

TEST_F(QuadBufferTest, AgreesWithAFlatImageUnderRandomEdits) {
  Random random;
  // An origin of (-37, 11) shows up code that mixes coordinates of the image with those of the
  // store.
  FlatQuads model(kBounds + GPoint(-37, 11));
  NativeQuadTileBuffer buffer(model.bounds, {});
  for (int step = 0; step < 200 && !HasFailure(); ++step) {
    SCOPED_TRACE(step);
    // `earlier` shares the store until the edit, which must then leave the copy's pixels alone.
    const NativeQuadTileBuffer earlier = buffer;
    const FlatQuads earlierModel = model;
    EditAtRandom(random, buffer, model);
    if (random.OneIn(10)) buffer = Restored(Stored(buffer));

    EXPECT_TRUE(ReadQuads(buffer, model.bounds) == model);
    EXPECT_TRUE(ReadQuads(earlier, model.bounds) == earlierModel);
    EXPECT_EQ(buffer == earlier, model == earlierModel);
    ExpectAlphaFacts(buffer, model, random);
  }
}

TEST_F(QuadBufferTest, CompletesReadsOutsideItsBounds) {
  Random random;
  // The image is 145 pixels wide from -5, so a tile ends at 123, inside it.
  const FlatQuads model = FlatQuads::Noise({-5, 3, 140, 20}, random);
  NativeQuadTileBuffer buffer(model.bounds, {});
  buffer.WritePixels(model.bounds, model.Bytes(), model.RowBytes());

  struct Image final : QuadImage {
    GRect GetBounds() const override { return buffer.GetBounds(); }
    void ReadPixels(const GRect& rect, uint8_t* quads, ptrdiff_t rowBytes) const override {
      buffer.ReadPixels(rect, quads, rowBytes, EdgeMode::kThrow);
    }
    NativeQuadTileBuffer buffer;
  } image;
  image.buffer = buffer;

  constexpr NativeQuad kOutside = {1, 2, 3, 4};
  for (int round = 0; round < 60; ++round) {
    const GRect rect = random.RectIn(model.bounds.GrownBy(30));
    const auto mode = static_cast<EdgeMode>(round % 3);
    const FlatQuads expected = model.Read(rect, mode, kOutside);
    ASSERT_TRUE(ReadQuads(buffer, rect, mode, kOutside) == expected);

    // Reading just the inside and completing it afterwards must give what a single read with the
    // mode gives.
    FlatQuads completed = ReadQuads(buffer, rect, EdgeMode::kLeave);
    FillQuadEdges(image, rect, completed.Bytes(), completed.RowBytes(), mode, kOutside);
    ASSERT_TRUE(completed == expected);

    FlatPlane red(rect);
    buffer.ReadChannel(rect, red.Bytes(), 0, red.RowBytes(), 1, mode, kOutside.red);
    ASSERT_TRUE(std::ranges::equal(red.pixels, expected.pixels, {}, {}, &NativeQuad::red));
  }
  EXPECT_THROW(ReadQuads(buffer, {-6, 3, 0, 4}), OutOfImageBounds);
}

TEST_F(QuadBufferTest, ClearingAndTrimmingFollowTheVisiblePixels) {
  NativeQuadTileBuffer buffer = Restored(Stored(NativeQuadTileBuffer(kBounds, kOpaqueBlack)));
  EXPECT_EQ(buffer.GetVisibleBounds(), kBounds);
  EXPECT_FALSE(buffer.IsFullyTransparent());
  buffer.FillRect(kBounds, {});
  EXPECT_TRUE(buffer.IsFullyTransparent());
  EXPECT_EQ(NativeQuadTileBuffer(buffer).TrimToVisible(), GRect());

  buffer.SetPixel({200, 5}, kOpaqueBlack);
  EXPECT_EQ(buffer.TrimToVisible(), GRect(200, 5, 201, 6));
  // One pixel is left, so clamping any point lands on it.
  EXPECT_EQ(buffer.GetPixel({0, 0}, EdgeMode::kClamp), kOpaqueBlack);
}

TEST_F(QuadBufferTest, VisibleBoundsAccumulateOverBlocks) {
  FlatQuads quads({-4, 4, 16, 16}, {9, 9, 9, 0});
  GRect bounds(0, 0, 1, 1);
  AccumulateVisibleBounds(quads.bounds, quads.pixels.data(), quads.RowBytes(), bounds);
  EXPECT_EQ(bounds, GRect(0, 0, 1, 1));
  // The bounds can only grow: columns -2 and 7 give left -2 and right 8, rows 9 and 5 give bottom
  // 10, and the top stays at 0.
  quads[{-2, 9}].alpha = quads[{7, 5}].alpha = 1;
  AccumulateVisibleBounds(quads.bounds, quads.pixels.data(), quads.RowBytes(), bounds);
  EXPECT_EQ(bounds, GRect(-2, 0, 8, 10));
}

TEST_F(QuadBufferTest, ExchangesSingleChannels) {
  NativeQuadTileBuffer buffer(kBounds, NativeQuad::FromRGB(10, 20, 30, 40));
  buffer.WriteChannelFrom(TiledChannel({0, 0, 100, 200}, 77), 1);
  EXPECT_EQ(buffer.GetPixel({99, 199}), NativeQuad::FromRGB(10, 77, 30, 40));
  EXPECT_EQ(buffer.GetPixel({100, 199}), NativeQuad::FromRGB(10, 0, 30, 40));
  EXPECT_TRUE(buffer.ExtractChannel(-1) == TiledChannel(kBounds, 40));

  Random random;
  const FlatPlane gray = FlatPlane::Noise(kBounds + GPoint(1000, 0), random);
  LProgressScope progress;
  buffer.FillFromGrayChannel(ChannelOf(gray), gray.bounds, {0, 0}, progress);
  EXPECT_EQ(Flatten(buffer.ExtractChannel(2)).pixels, gray.pixels);
  EXPECT_TRUE(buffer.ExtractChannel(-1) == TiledChannel(kBounds, 255));
}

TEST_F(QuadBufferTest, MapsColorsUnderAMaskOrOutsideIt) {
  ByteTable addOne;
  std::iota(addOne.begin(), addOne.end(), 1);
  for (const bool invert : {false, true}) {
    FlatQuads quads({4, 4, 6, 6}, {1, 2, 3, 4});
    // The mask covers (5, 5) alone of these four pixels and reads as 0 elsewhere, so inverting
    // maps the other three. Alpha is not mapped and stays 4.
    MapQuadColorBytesMasked(quads.bounds, TiledChannel({5, 5, 9, 9}, 1), quads.Bytes(),
                            quads.RowBytes(), addOne, invert);
    ForEachPoint(quads.bounds, [&](GPoint point) {
      const bool mapped = (point == GPoint(5, 5)) != invert;
      EXPECT_EQ(quads[point], (mapped ? NativeQuad{2, 3, 4, 4} : NativeQuad{1, 2, 3, 4}));
    });
  }
}

// The head of a stored buffer at the origin.
ByteBuilder Head(uint32_t width, uint32_t height, uint32_t tileCount, uint32_t version = 1) {
  return ByteBuilder().U32(version).U32(0).U32(0).U32(width).U32(height).U32(tileCount);
}

// A plane of one value: the 256 packed bytes are 128 runs of two bytes, each standing for 128
// equal samples, together the 16384 of a tile.
ByteBuilder& AppendPackedPlane(ByteBuilder& bytes, uint8_t value) {
  bytes.U32(3).U32(256);
  for (int run = 0; run < 128; ++run) bytes.U8(0x81).U8(value);
  return bytes;
}

TEST_F(QuadBufferTest, WritesTheStoredFormByteForByte) {
  ByteBuilder constant = Head(300, 200, 6);
  // Each tile is its kind, 1 for a constant, then the pixel word and the length of extra bytes
  // behind it, here none.
  for (int tile = 0; tile < 6; ++tile) constant.U32(1).U32(0xFF000000).U32(0);
  EXPECT_EQ(Stored(NativeQuadTileBuffer(kBounds, kOpaqueBlack)), constant.Bytes());

  Random random;
  const FlatPlane green = FlatPlane::Noise({0, 0, 128, 128}, random);
  NativeQuadTileBuffer buffer(green.bounds, NativeQuad::FromRGB(1, 2, 3, 4));
  buffer.WriteChannelFrom(ChannelOf(green), 1);

  ByteBuilder planes = Head(128, 128, 1).U32(2);
  // Planes follow in the order red, green, blue, alpha; the noise is kept raw, as kind 4 with its
  // 16384 bytes.
  AppendPackedPlane(planes, 1).U32(4).U32(16384).Append(green.pixels);
  AppendPackedPlane(AppendPackedPlane(planes, 3), 4);
  EXPECT_EQ(Stored(buffer), ByteBuilder(planes).U32(0).Bytes());

  // The reader skips the 3 extra bytes and stops right behind them, so '!' is next.
  ByteSource source(planes.U32(3).Text("xyz!").Bytes());
  NativeQuadTileBuffer read;
  read.Read(source.stream);
  EXPECT_TRUE(read == buffer);
  EXPECT_EQ(source.stream.ReadByte(), '!');
}

TEST_F(QuadBufferTest, RefusesWhatItCannotReadAndStaysAsItWas) {
  const auto plane = [] { return Head(1, 1, 1).U32(2); };
  // Longer than four raw planes (65536 bytes), so that these cases fail by their bad field and not
  // because the stream ends.
  const std::vector<uint8_t> padding(70000);
  // Each case breaks one rule. The count of 5 is one short for 300 by 200, whereas 1 << 30 is the
  // right count for its size, 32768 tiles each way, so a check of the count alone would let it
  // pass. A raw plane needs 16384 bytes, not 16383, and two packed bytes cannot fill one. The last
  // case announces a plane and ends.
  const ByteBuilder cases[] = {
      Head(0, 0, 0, /*version=*/2),
      Head(300, 200, 5).Append(padding),
      Head(1 << 22, 1 << 22, 1 << 30).Append(padding),
      Head(1, 1, 1).U32(3).Append(padding),
      Head(1, 1, 1).U32(1).U32(0).U32(-12),
      Head(1, 1, 1).U32(1).U32(0).U32(1),
      plane().U32(5).U32(16384).Append(padding),
      plane().U32(4).U32(16383).Append(padding),
      plane().U32(3).U32(20000).Append(padding),
      plane().U32(3).U32(-1).Append(padding),
      plane().U32(3).U32(2).U16(0x8100).Append(padding),
      plane().U32(4).U32(16384),
  };
  const NativeQuadTileBuffer original(kBounds, kOpaqueBlack);
  for (const ByteBuilder& bytes : cases) {
    SCOPED_TRACE(&bytes - cases);
    NativeQuadTileBuffer buffer = original;
    ByteSource source(bytes.Bytes());
    EXPECT_THROW(buffer.Read(source.stream), Quellmark::OperationFailedException);
    // Sharing the store proves more than equal pixels: the failed read has not replaced it.
    EXPECT_TRUE(buffer.SharesRep(original));
  }
}

TEST_F(QuadBufferTest, StoredConstantTilesTakeNoPages) {
  // One row of 100 tiles, whose words 0 to 99 put the tile number into the blue byte.
  ByteBuilder bytes = Head(128 * 100, 128, 100);
  for (int tile = 0; tile < 100; ++tile) bytes.U32(1).U32(tile).U32(0);
  PageCounter pages;
  EXPECT_EQ(Restored(bytes.Bytes()).GetPixel({128 * 7, 0}).blue, 7);
  EXPECT_EQ(pages.Allocations(), 0);
}

}  // namespace
}  // namespace gvf
