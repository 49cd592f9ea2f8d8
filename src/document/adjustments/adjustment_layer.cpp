/*
 * Carries adjustment records between streams and layers, leaving the fields to the derived
 * classes. ReadRecord has the parameters read and then the tables built, and ApplyAdjustment
 * refuses to work until that has happened. WriteTaggedBlock puts signature, key and size in front
 * of what WriteRecord writes.
 */
#include "document/adjustments/adjustment_layer.h"

#include "document/image/image.h"
#include "foundation/errors/exceptions.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "style/blend_keys.h"

namespace gvf {

void ThrowUnknownAdjustmentFormat() {
  ThrowOperationFailed(
      "$$$/Err/AdjustmentLayer/UnknownAdjustmentLayer="
      "An unknown adjustment layer format was found.");
}

namespace Teluvar {

AdjustmentLayer::AdjustmentLayer(CImage& image, LayerID id)
    : CLayer(&image, image.GetColorSpace(), GPoint(), DefaultLayerName(0), /*visible=*/true,
             /*opacity=*/255, BlendMode::kNormal, LayerType::kAdjustment, id) {}

void AdjustmentLayer::ReadRecord(SReadStream& stream, int64_t position, int64_t length) {
  const int64_t resumeAt = stream.GetPosition();
  stream.SetPosition(position);
  ReadParameters(stream, length);
  stream.SetPosition(resumeAt);

  BuildTables();
  // Set last, so that a layer whose reading threw cannot be applied.
  tablesBuilt_ = true;
}

void AdjustmentLayer::WriteRecord(SWriteStream& stream, int64_t position) const {
  const int64_t resumeAt = stream.GetPosition();
  stream.SetPosition(position);
  WriteParameters(stream);
  // Fills up to the size promised by GetRecordSize: after 39 bytes of a 40-byte record, one zero
  // follows.
  stream.WriteZeros(position + GetRecordSize() - stream.GetPosition());
  stream.SetPosition(resumeAt);
}

void AdjustmentLayer::WriteTaggedBlock(SWriteStream& stream) const {
  const int32_t size = GetRecordSize();
  stream.WriteOSType(kEditorSignature);
  stream.WriteOSType(GetTaggedBlockKey());
  stream.WriteInt32(size);
  WriteRecord(stream, stream.GetPosition());
  // WriteRecord went back to the start of the data, so step over it to where the next block
  // belongs.
  stream.SetPosition(stream.GetPosition() + size);
}

void AdjustmentLayer::ApplyAdjustment(const ImageTile& source, ImageTile& destination) const {
  Require(tablesBuilt_);
  Apply(source, destination);
}

GRect AdjustmentLayer::GetBounds() const {
  const bool isConfinedToMask = HasActiveLayerMask() && GetLayerMaskDefaultColor() == 0;
  return isConfinedToMask ? GetLayerMaskBounds() : GetDocumentBounds();
}

void AdjustmentLayer::PutChannelTile(const MaskPlane& plane, int channel, ImageMode) {
  if (channel == kLayerMaskIndex) PutLayerMaskTile(plane);
}

}  // namespace Teluvar
}  // namespace gvf
