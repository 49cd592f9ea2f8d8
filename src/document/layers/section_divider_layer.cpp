/*
 * Holds the type of a group's end and carries it to and from a tagged block. Writing puts out
 * signature, key and length, then the type, then the blend mode for anything but a bounding
 * divider. The factory claims blocks with the same signature and key and builds a layer from them,
 * falling back to an open group in normal mode where the record is too short.
 */
#include "document/layers/section_divider_layer.h"

#include "document/image/image.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "style/blend_keys.h"

namespace gvf {
namespace {

constexpr uint32_t kSizeOfType = 4;
// The type's 4 bytes and 8 for the blend mode.
constexpr uint32_t kSizeWithBlendMode = 12;

}  // namespace

namespace Teluvar {

SectionDividerLayer::SectionDividerLayer(CImage* image, const ColorSpace* space, GPoint offset,
                                         const LayerName& name, bool visible, uint8_t opacity,
                                         BlendMode mode, LayerID id)
    : CLayer(image, space, offset, name, visible, opacity, mode, LayerType::kSectionDivider, id) {}

SectionDividerLayer& SectionDividerLayer::operator=(const SectionDividerLayer& other) {
  CLayer::operator=(other);
  sectionType_ = other.sectionType_;
  groupFlag_ = other.groupFlag_;
  // Comes after the members are copied, so that it finds the new type in place.
  SectionTypeChanged();
  return *this;
}

std::unique_ptr<CLayer> SectionDividerLayer::Clone() const {
  return std::make_unique<SectionDividerLayer>(*this);
}

void SectionDividerLayer::SetSectionType(SectionType type) {
  sectionType_ = type;
  SectionTypeChanged();
  Invalidate({}, false, true, ChangeKind::kWholeLayer);
}

void SectionDividerLayer::PutChannelTile(const MaskPlane& plane, int channel, ImageMode) {
  if (channel == kLayerMaskIndex) PutLayerMaskTile(plane);
}

// Counts only what follows the length field, and must agree with what WriteTaggedBlock puts there:
// 4 bytes for a bounding divider, else 12.
uint32_t SectionDividerLayer::GetTaggedBlockSize() const {
  return IsBoundingDivider() ? kSizeOfType : kSizeWithBlendMode;
}

void SectionDividerLayer::WriteTaggedBlock(SWriteStream& stream) const {
  stream.WriteOSType(kEditorSignature);
  stream.WriteOSType(kBlockKey);
  stream.WriteInt32(static_cast<int32_t>(GetTaggedBlockSize()));
  stream.WriteInt32(static_cast<int32_t>(sectionType_));
  if (!IsBoundingDivider()) WriteBlendModeKey(GetBlendMode(), stream);
}

}  // namespace Teluvar

bool SectionDividerLayerFactory::Accepts(uint32_t signature, uint32_t key) const {
  return signature == kEditorSignature && key == Teluvar::SectionDividerLayer::kBlockKey;
}

std::unique_ptr<CLayer> SectionDividerLayerFactory::Create(CImage& image,
                                                           const LayerRecordView& record,
                                                           SReadStream& stream, LayerID id) const {
  SectionType type = SectionType::kOpenGroup;
  BlendMode mode = BlendMode::kNormal;
  // Each part is read only if the record is long enough. A length of 8 gives the type but leaves
  // the mode normal.
  if (record.length >= kSizeOfType) {
    const int64_t position = stream.GetPosition();
    stream.SetPosition(record.position);
    // A value outside the enumeration is kept as it is, and is written back unchanged.
    type = static_cast<SectionType>(stream.ReadUInt32());
    if (type != SectionType::kBoundingDivider && record.length >= kSizeWithBlendMode) {
      mode = ReadBlendModeKey(stream);
    }
    // The caller's place in the stream is restored, since the record may lie elsewhere.
    stream.SetPosition(position);
  }

  auto layer = std::make_unique<Teluvar::SectionDividerLayer>(
      &image, image.GetColorSpace(), GPoint(), DefaultLayerName(0), true, 255, mode, id);
  layer->SetLayerMaskDefaultColor(record.maskDefaultColor);
  layer->SetSectionType(type);
  return layer;
}

}  // namespace gvf
