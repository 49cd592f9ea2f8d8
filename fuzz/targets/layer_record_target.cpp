#include <cstdlib>
#include <memory>

#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "format/layers/layer_record.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "fuzz/targets/targets.h"
#include "tests/support/byte_streams.h"

namespace gvf::fuzz {
namespace {

using Refusal = Quellmark::BaseException;

// Records follow each other in a file; a few of them show how they meet in one document.
constexpr int32_t kMaxRecords = 4;
constexpr int32_t kSide = 64;

// The layer that the record makes: that of its factory, or one of pixels.
CLayer& AddLayerFor(const LayerRecord& record, CImage& document, SReadStream& stream) {
  const LayerID id =
      record.GetLayerID() == kNoLayerID ? document.NewLayerID() : record.GetLayerID();
  std::unique_ptr<CLayer> made;
  if (IsLayerTypeRegistered(record.GetLayerType())) {
    made = CreateLayer(record.GetLayerType(), document, record.GetView(), stream, id);
  }
  if (!made) {
    made = std::make_unique<Teluvar::PixelLayer>(&document, document.GetColorSpace(),
                                                 record.GetName(), record.GetBounds(), 0, 255, id);
  }
  CLayer& layer = document.AddLayer(std::move(made));
  record.ApplyToLayer(layer);
  return layer;
}

std::vector<uint8_t> RecordOf(const CLayer& layer) {
  LProgressScope progress;
  const LayerRecord record = LayerRecord::BuildFromLayer(layer, nullptr, ChannelCompression::kRaw,
                                                         /*renderVectorMask=*/false, progress);
  return WrittenBytes([&](SWriteStream& stream) { record.Write(stream); });
}

// The record that a layer made from the written one writes, in a document of its own.
std::vector<uint8_t> Rewritten(const std::vector<uint8_t>& written) {
  ByteSource source(written);
  RecordSection section(0, std::ssize(written));
  CImage document(kSide, kSide);
  const LayerRecord record = LayerRecord::Read(source.stream, section, &document);
  return RecordOf(AddLayerFor(record, document, source.stream));
}

// What the layer writes is read and written again, to the same bytes once it has settled: the
// first writing drops what it cannot express, such as a blend mode of no name.
void CheckRoundTrip(const CLayer& layer) {
  const std::vector<uint8_t> settled = Rewritten(RecordOf(layer));
  if (Rewritten(settled) != settled) std::abort();
}

}  // namespace

void ReadLayerRecord(Input input) {
  ByteSource source({input.begin(), input.end()});
  RecordSection section(0, std::ssize(input));
  CImage document(kSide, kSide);
  for (int32_t i = 0; i < kMaxRecords && source.stream.GetPosition() < std::ssize(input); ++i) {
    const CLayer* layer = nullptr;
    if (!Attempt<Refusal>([&] {
          const LayerRecord record = LayerRecord::Read(source.stream, section, &document);
          const int64_t recordEnd = source.stream.GetPosition();
          layer = &AddLayerFor(record, document, source.stream);
          source.stream.SetPosition(recordEnd);
        })) {
      return;
    }
    CheckRoundTrip(*layer);
  }
}

}  // namespace gvf::fuzz
