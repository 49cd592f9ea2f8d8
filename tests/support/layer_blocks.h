// Makes layers from the data of their tagged block, through the core's factories, and back.

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "document/image/image.h"
#include "document/layers/layer.h"
#include "document/layers/layer_factory.h"
#include "style/blend_keys.h"
#include "tests/support/byte_streams.h"

namespace gvf {

// The layer belongs to `image`, but is not in its stack.
inline std::unique_ptr<CLayer> LayerFromBlock(CImage& image, uint32_t key,
                                              const std::vector<uint8_t>& data,
                                              uint8_t maskDefaultColor = 255) {
  constexpr int64_t kElsewhere = 1;
  ByteSource source(ByteBuilder().U32(0).Append(data).Bytes());
  source.stream.SetPosition(kElsewhere);
  const LayerRecordView record = {key, 4, static_cast<int64_t>(data.size()), maskDefaultColor};
  auto layer = CreateLayer(FindLayerTypeForBlock(kEditorSignature, key).value(), image, record,
                           source.stream, 1);
  EXPECT_EQ(source.stream.GetPosition(), kElsewhere);
  return layer;
}

// Also checks the block's header, and that what follows the block is written after it.
inline std::vector<uint8_t> BlockDataOf(const CLayer& layer) {
  const std::vector<uint8_t> bytes = WrittenBytes([&](SWriteStream& stream) {
    layer.WriteTaggedBlock(stream);
    stream.WriteByte(0xEE);
  });
  const std::vector<uint8_t> data(bytes.begin() + 12, bytes.end() - 1);
  ByteBuilder expected;
  expected.Text("8BIM").U32(layer.GetTaggedBlockKey()).U32(data.size()).Append(data).U8(0xEE);
  EXPECT_EQ(bytes, expected.Bytes());
  EXPECT_EQ(layer.GetTaggedBlockSize(), data.size());
  return data;
}

}  // namespace gvf
