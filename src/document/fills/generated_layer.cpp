/*
 * Wraps a content generator as a layer: pixels come from the generator on request, and a put is
 * kept only for the layer mask. The generator is const and shared between copies, so an edit
 * installs a new one. On saving, the generator's descriptor becomes the data of a tagged block; on
 * loading, the factory reads that descriptor, picks a generator by the block's key, fills it and
 * builds a layer around it.
 */
#include "document/fills/generated_layer.h"

#include <utility>

#include "document/image/image.h"
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/read_stream.h"
#include "streams/written_size.h"
#include "style/blend_keys.h"

namespace gvf {
namespace Teluvar {

GeneratedLayer::GeneratedLayer(CImage* image, const ColorSpace* space, GPoint offset,
                               const LayerName& name, bool visible, uint8_t opacity, BlendMode mode,
                               LayerID id, GeneratorRef generator)
    : CLayer(image, space, offset, name, visible, opacity, mode, LayerType::kFill, id),
      generator_(std::move(generator)) {
  RequireNonNull(generator_);
}

std::unique_ptr<CLayer> GeneratedLayer::Clone() const {
  return std::make_unique<GeneratedLayer>(*this);
}

SharedColor GeneratedLayer::GetSolidColor() const {
  const auto* solid = dynamic_cast<const SolidColorGenerator*>(generator_.get());
  return solid ? solid->GetColor() : SharedColor();
}

void GeneratedLayer::SetSolidColor(const SharedColor& color) {
  // The generator is replaced, not altered, so clones keep their colour; doing it inside
  // ChangeLayer has the whole layer reported as changed.
  ChangeLayer(ChangeKind::kWholeLayer,
              [&] { generator_ = Quellmark::MakeRef<SolidColorGenerator>(color); });
}

GRect GeneratedLayer::GetBoundsForSettings(const LayerSettings& settings, int32_t, uint32_t,
                                           bool) const {
  // With the layer's offset at (2, 0) and the settings' at (5, 0), the bounds move 3 to the right.
  return GetBounds() + (settings.GetOffset() - GetOffset());
}

void GeneratedLayer::ReadChannel(MaskPlane& plane, int channel) const {
  generator_->RenderChannel(*this, plane, channel);
}

void GeneratedLayer::PutChannelTile(const MaskPlane& plane, int channel, ImageMode) {
  if (channel == kLayerMaskIndex) PutLayerMaskTile(plane);
}

uint32_t GeneratedLayer::GetTaggedBlockSize() const {
  // Counts the data only, without the 12 bytes of signature, key and length that WriteTaggedBlock
  // puts before it. Both write the same cached descriptor, so the length matches.
  return CountWrittenBytes([&](SWriteStream& stream) {
    WriteActionDescriptorValue(stream, generator_->GetDescriptor());
  });
}

void GeneratedLayer::WriteTaggedBlock(SWriteStream& stream) const {
  stream.WriteOSType(kEditorSignature);
  stream.WriteOSType(GetTaggedBlockKey());
  stream.WriteInt32(static_cast<int32_t>(GetTaggedBlockSize()));
  WriteActionDescriptorValue(stream, generator_->GetDescriptor());
}

}  // namespace Teluvar

namespace {

// Null for a key that is not a fill's.
std::unique_ptr<Teluvar::LayerContentGenerator> MakeGenerator(uint32_t key) {
  switch (key) {
    case Teluvar::SolidColorGenerator::kKey:
      return std::make_unique<Teluvar::SolidColorGenerator>();
    case Teluvar::GradientGenerator::kKey:
      return std::make_unique<Teluvar::GradientGenerator>();
    case Teluvar::PatternGenerator::kKey:
      return std::make_unique<Teluvar::PatternGenerator>();
    default:
      return nullptr;
  }
}

}  // namespace

bool GeneratedLayerFactory::Accepts(uint32_t signature, uint32_t key) const {
  // These keys must match the cases of MakeGenerator; one accepted here but absent there would
  // make Create throw.
  return signature == kEditorSignature &&
         (key == Teluvar::SolidColorGenerator::kKey || key == Teluvar::GradientGenerator::kKey ||
          key == Teluvar::PatternGenerator::kKey);
}

std::unique_ptr<CLayer> GeneratedLayerFactory::Create(CImage& image, const LayerRecordView& record,
                                                      SReadStream& stream, LayerID id) const {
  // The block's data may lie elsewhere in the stream, so the caller's position is put back, and
  // this happens before the key is checked, so an unknown key leaves it restored too.
  const int64_t resumeAt = stream.GetPosition();
  stream.SetPosition(record.position);
  const TActionValue descriptor = ReadActionDescriptorValue(stream);
  stream.SetPosition(resumeAt);

  std::unique_ptr<Teluvar::LayerContentGenerator> generator = MakeGenerator(record.key);
  if (!generator) {
    ThrowOperationFailed(
        "$$$/Err/GeneratedLayer/UnknownGeneratedLayer=Unknown generated layer type.");
  }
  // Must come before the layer takes the generator, which it holds as const.
  generator->SetDescriptor(descriptor);

  auto layer = std::make_unique<Teluvar::GeneratedLayer>(
      &image, image.GetColorSpace(), GPoint(), LayerName(), /*visible=*/true, /*opacity=*/255,
      BlendMode::kNormal, id, std::move(generator));
  layer->SetLayerMaskDefaultColor(record.maskDefaultColor);
  return layer;
}

}  // namespace gvf
