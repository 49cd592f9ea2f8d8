/*
 * Scales colours in XYZ by stored factors that a density weakens. Reading fills in the parameters,
 * BuildTables derives the factors in use and drops the transforms, and Apply fetches transforms
 * when it holds none and passes both to the tile's colour space. BuildTables therefore has to run
 * between a change of parameters and the next Apply.
 */
#include "document/adjustments/photo_filter_layer.h"

#include "color/adjustments/plane_rows.h"
#include "color/engine/transform_ref.h"
#include "color/values/shared_color.h"
#include "document/adjustments/record_words.h"
#include "document/image/image.h"
#include "foundation/math/saturate.h"

namespace gvf::Teluvar {
namespace {

constexpr int16_t kVersion = 3;

// A factor of 1, which lets all light through.
constexpr int64_t kClear = 32768;

HKWTransformRef MakeTransform(const HKWProfileRef& source, const HKWProfileRef& destination) {
  return HKWMakeTransform(source, destination, kHKWRelativeColorimetric,
                          /*compensateBlackPoint=*/true);
}

}  // namespace

// To XYZ and back.
struct PhotoFilterAdjustmentLayer::Transforms {
  explicit Transforms(const HKWProfileRef& profile)
      : profile(profile),
        forward(MakeTransform(profile, HKWXYZProfile())),
        backward(MakeTransform(HKWXYZProfile(), profile)) {}

  HKWProfileRef profile;
  HKWTransformRef forward;
  HKWTransformRef backward;
};

void PhotoFilterAdjustmentLayer::ReadParameters(SReadStream& stream, int64_t) {
  if (ReadVersion(stream, kVersion) == kVersion) {
    for (uint16_t& factor : color_) factor = static_cast<uint16_t>(stream.ReadInt32());
  } else {
    // Older versions have an ordinary colour here, which is not converted.
    stream.Skip(SharedColor::BinarySize());
    color_ = {};
  }
  density_ = stream.ReadInt32();
  preserveLuminosity_ = stream.ReadBool();
}

void PhotoFilterAdjustmentLayer::WriteParameters(SWriteStream& stream) const {
  stream.WriteInt16(kVersion);
  for (const uint16_t factor : color_) stream.WriteInt32(factor);
  stream.WriteInt32(density_);
  stream.WriteBool(preserveLuminosity_);
}

void PhotoFilterAdjustmentLayer::BuildTables() {
  // The share of the way to kClear that each factor is moved, rounded. Density 50 gives 16384, so
  // a factor of 0 becomes 16384, 16384 becomes 24576 and 32768 stays. Density 0 makes every factor
  // kClear; 100 leaves them as stored.
  const int64_t thinning = kClear - (PinToRange(0, density_, 100) * kClear + 50) / 100;
  thinnedColor_ = color_;
  for (uint16_t& factor : thinnedColor_) {
    factor = static_cast<uint16_t>(factor - (factor * thinning + kClear / 2) / kClear + thinning);
  }
  // The next Apply looks the profile up again.
  transforms_.reset();
}

auto PhotoFilterAdjustmentLayer::FindTransforms() const -> std::shared_ptr<const Transforms> {
  HKWProfileRef profile = GetImage() ? GetImage()->GetColorProfile() : HKWProfileRef();
  // The profile is also the destination of the way back from XYZ, so one that cannot be output to
  // will not do.
  if (!HKWProfileOutputCapable(profile)) profile = GetColorSpace()->GetDefaultProfile();

  // They are large and slow to make, and all of a document's layers need the same.
  static std::weak_ptr<const Transforms> latest;
  std::shared_ptr<const Transforms> transforms = latest.lock();
  if (!transforms || !HKWProfilesEqual(transforms->profile, profile)) {
    // The strong pointer is set first; a weak one alone would expire at once.
    latest = transforms = std::make_shared<Transforms>(profile);
  }
  return transforms;
}

void PhotoFilterAdjustmentLayer::Apply(const ImageTile& source, ImageTile& destination) const {
  try {
    // Inside the try, so that a failure to make the transforms also ends in a plain copy. The
    // pointer then stays null and the next tile tries again.
    if (!transforms_) transforms_ = FindTransforms();
    destination.GetColorSpace()->ApplyPhotoFilter(source, destination, thinnedColor_,
                                                  transforms_->forward, transforms_->backward,
                                                  preserveLuminosity_);
  } catch (const HKWStatusException& failure) {
    if (failure.GetStatus() == kHKWOutOfMemory) throw;
    CopyColorPlanes(source, destination);
  }
}

}  // namespace gvf::Teluvar
