/*
 * Exercises the two ports, the writing and placing of a layered file, and the matte loops. The
 * ports are checked at their limits, the format by a round trip from the writer through memory to
 * the host runtime, and the mattes against floating-point results for every pair of 8-bit colour
 * and alpha.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/core_library.h"
#include "host/runtime/placing.h"
#include "host/runtime/streams.h"
#include "plugin/facade/gvf_format.h"
#include "plugin/facade/mattes.h"
#include "plugin/facade/ports.h"
#include "streams/file_exceptions.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using Quellmark::OperationFailedException;

TEST(CMemFilePort, RefusesWhatPassesItsEnd) {
  std::array<uint8_t, 6> block = {1, 2, 3, 4, 5, 6};
  std::array<uint8_t, 4> bytes{};
  CMemFilePort port(block);
  // Reading no bytes at the very end is still in range.
  port.Read(6, 0, bytes.data());
  EXPECT_THROW(port.Read(3, 4, bytes.data()), OperationFailedException);
  // In 32 bits this offset plus 4 wraps round to 2, which a check of the plain sum would let
  // through.
  EXPECT_THROW(port.Write(UINT32_MAX - 1, 4, bytes.data()), OperationFailedException);
  port.Read(2, 4, bytes.data());
  port.Write(0, 2, bytes.data());
  EXPECT_EQ(block, (std::array<uint8_t, 6>{3, 4, 3, 4, 5, 6}));
}

TEST(IQVStreamFilePort, TransfersAllOrThrows) {
  host::MemoryWriteStream out;
  IQVStreamFilePort writer(out);
  // The end is written before the start, so the mark must be the furthest byte reached, 5, and not
  // the end of the last write, 2.
  writer.Write(2, 3, "cde");
  writer.Write(0, 2, "ab");
  EXPECT_EQ(writer.GetHighWaterMark(), 5u);

  const auto in = StreamUtil::CreatePointerStreamRead(out.GetBytes().data(), out.GetLength());
  IQVStreamFilePort reader(*in);
  char text[5] = {};
  EXPECT_EQ(reader.GetSize(), 5u);
  reader.Read(1, 4, text);
  EXPECT_STREQ(text, "bcde");
  EXPECT_THROW(reader.Read(2, 4, text), ReadOffEndException);
  EXPECT_THROW(reader.Write(0, 1, "a"), OperationFailedException);
}

TEST(GVFFormat, StreamsLayersThatTheHostCanPlace) {
  constexpr int32_t kPixels = 35;
  const GRect area(0, 0, 7, 5);
  // Gray and transparency of each pixel.
  std::vector<uint8_t> low = Random(1).Bytes(2 * kPixels), high = Random(2).Bytes(2 * kPixels);
  // Unrelated to the layers, so that the stored composite cannot be mistaken for one computed from
  // them.
  std::vector<uint8_t> merged = Random(3).Bytes(kPixels);
  std::vector<std::vector<uint8_t>> lowPlanes(2);
  for (int32_t i = 0; i < 2 * kPixels; ++i) {
    // Low is opaque, so that with High hidden the composite must be exactly its own planes.
    if (i % 2 == 1) low[i] = 255;
    lowPlanes[i % 2].push_back(low[i]);
  }

  host::Host host(*GetPlugIn());
  const StCoreLibrary core;
  host::MemoryWriteStream out;
  IQVStreamFilePort port(out);
  TXQ::GVFFormat writer(port, area.Height(), area.Width(), 72 << 16, ImageMode::kGray);
  const auto send = [&](std::vector<uint8_t>& pixels) {
    const int32_t planes = pixels.size() / kPixels;
    writer.ReadNextPlanes(PlaneReadRequest(pixels.data(), area, planes * area.Width(), planes));
  };
  writer.BeginWrite(/*useDocument=*/false, {});
  for (const std::string_view name : {"Low", "High"})
    writer.AddLayer(area, name, LayerType::kPixel);
  // Pixels follow in the order in which the layers were added, and each layer's are sent twice,
  // before and after its plane writer is selected.
  for (const auto& [name, pixels] : {std::pair{"Low", &low}, {"High", &high}}) {
    writer.BeginLayerPixels(area, name);
    send(*pixels);
    writer.SelectLayerPlaneWriter();
    send(*pixels);
    writer.EndLayer();
  }
  writer.BeginMergedImage();
  send(merged);
  writer.SelectMergedPlaneWriter();
  send(merged);
  writer.EndMergedImage();

  const auto in = StreamUtil::CreatePointerStreamRead(out.GetBytes().data(), out.GetLength());
  host::Placing placing(host, *in);
  placing.Open();
  EXPECT_EQ(placing.ReadPlanes().front(), merged);
  placing.FetchLayers();
  EXPECT_EQ(placing.GetLayers().GetEntry(0).name, QVString("High"));
  // The index here means High, which the list has as entry 0; only Low is left to composite.
  placing.SetLayerVisible(1, false);
  placing.Open();
  EXPECT_EQ(placing.ReadPlanes(), lowPlanes);
}

TEST(Mattes, AgreeWithRealArithmetic) {
  const StCoreLibrary core;
  const auto over = [](double color, double alpha) { return std::round(color * alpha / 255); };
  // A colour of 200 at alpha 128 would come to 398, so the result is held at 255.
  const auto off = [](double color, double alpha) {
    return std::min(std::round(color * 255 / alpha), 255.0);
  };
  for (int color = 0; color < 256; ++color) {
    for (int alpha = 0; alpha < 256; ++alpha) {
      const auto apply = [&](auto loop) {
        uint8_t sample = color;
        const uint8_t transparency = alpha;
        loop(&sample, &transparency, 1);
        return sample;
      };
      ASSERT_EQ(apply(TXQ::ApplyBlackMatte), over(color, alpha));
      ASSERT_EQ(apply(TXQ::ApplyWhiteMatte), 255 - over(255 - color, alpha));
      // At alpha 0 no colour can be recovered: 255 is expected, and `off` is not called, as it
      // would divide by zero.
      ASSERT_EQ(apply(TXQ::RemoveBlackMatte), alpha == 0 ? 255 : off(color, alpha));
      ASSERT_EQ(apply(TXQ::RemoveWhiteMatte), alpha == 0 ? 255 : 255 - off(255 - color, alpha));
    }
  }
}

}  // namespace
}  // namespace gvf
