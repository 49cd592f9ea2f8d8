/*
 * Keeps a gradient and two flags, expands the gradient into one ramp for each colour channel, and
 * maps tiles through those ramps. BuildTables has to run before Apply, which passes on pointers
 * into ramps_ rather than copies.
 */
#include "document/adjustments/gradient_map_layer.h"

#include "document/adjustments/record_words.h"
#include "foundation/errors/exceptions.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf {
namespace {

constexpr int16_t kVersion = 1;
// The version and the two flags.
constexpr int32_t kHeaderBytes = 4;

}  // namespace

int32_t CGradientMapAdjustmentLayer::GetRecordSize() const {
  return PaddedRecordSize(kHeaderBytes + gradient_.GetBinarySize());
}

void CGradientMapAdjustmentLayer::ReadParameters(SReadStream& stream, int64_t) {
  ReadVersion(stream, kVersion);
  reversed_ = stream.ReadBool();
  dither_ = stream.ReadBool();
  gradient_.ReadBinary(stream);
}

void CGradientMapAdjustmentLayer::WriteParameters(SWriteStream& stream) const {
  stream.WriteInt16(kVersion);
  stream.WriteBool(reversed_);
  stream.WriteBool(dither_);
  gradient_.WriteBinary(stream);
}

void CGradientMapAdjustmentLayer::BuildTables() {
  const int channelCount = GetColorSpace()->GetChannelCount();
  // Apply stores one pointer per channel in a GradientMapRamps, so a colour space with more
  // channels than a tile has colour planes is refused here.
  Require(channelCount <= Teluvar::ImageTile::kMaxColorPlanes);
  ramps_.resize(channelCount);
  for (int channel = 0; channel < channelCount; ++channel) {
    gradient_.GetRamp(ramps_[channel], reversed_, channel, GetColorSpace());
  }
}

void CGradientMapAdjustmentLayer::Apply(const Teluvar::ImageTile& source,
                                        Teluvar::ImageTile& destination) const {
  // Entries past the channel count stay null. The others point into ramps_, so they hold only
  // until it is resized.
  Teluvar::GradientMapRamps ramps{};
  for (size_t channel = 0; channel < ramps_.size(); ++channel) {
    ramps[channel] = ramps_[channel].data();
  }
  destination.ApplyGradientMap(source, ramps, dither_);
}

}  // namespace gvf
