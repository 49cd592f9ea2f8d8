/*
 * Stores toning options as a versioned record and answers small questions about them. WriteToning
 * writes the newest layout, while ReadToning takes versions 1 to 3 and skips the leading fields
 * that an older one lacks. Writer, reader and GetToningSize must agree on the order and size of
 * the fields, so a new field touches all three.
 */
#include "style/toning/toning_options.h"

#include <algorithm>
#include <cmath>

#include "foundation/bytes/four_cc.h"
#include "foundation/errors/support_codes.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "style/contours/contour_storage.h"

namespace gvf {
namespace {

constexpr uint32_t kSignature = FourCC("hdrt");
// Each version puts its new fields in front of those of the one before.
constexpr int32_t kFirstVersion = 1;
constexpr int32_t kRadiusVersion = 2;
constexpr int32_t kCurveVersion = 3;
// Signature, version, threshold, radius, method, exposure and gamma: seven fields of 4 bytes.
constexpr int32_t kBytesBesideCurve = 28;
constexpr int32_t kLastMethod = 3;

double ReadPinned(SReadStream& stream, double low, double high, double fallback) {
  const double value = stream.ReadFloat();
  // std::clamp lets NaN through, since comparisons with NaN are false, so NaN is caught first.
  // Infinities are pinned to a bound.
  return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

void RequireCompatible(bool condition) {
  if (!condition) ThrowSupportError(kSupportFileNotCompatible);
}

}  // namespace

void ToningOptions::ResetExposureGamma() {
  method = ToningMethod::kExposureAndGamma;
  exposure = 0;
  gamma = 1;
}

bool ToningOptions::IsIdentity() const {
  return method == ToningMethod::kExposureAndGamma && exposure == 0 && gamma == 1;
}

ToningOptions ToningOptions::WithExposureOffset(double delta) const {
  ToningOptions result = *this;
  if (delta != 0) {
    result.method = ToningMethod::kExposureAndGamma;
    result.exposure += delta;
  }
  return result;
}

bool ToningOptions::EqualsWithCurveName(const ToningOptions& other) const {
  return *this == other && curve.GetName() == other.curve.GetName();
}

int32_t ToningOptions::GetToningSize() const { return kBytesBesideCurve + GetContourSize(curve); }

void ToningOptions::WriteToning(SWriteStream& stream) const {
  stream.WriteOSType(kSignature);
  stream.WriteInt32(kCurveVersion);
  stream.WriteFloat(threshold);
  WriteContour(stream, curve);
  stream.WriteFloat(radius);
  stream.WriteInt32(static_cast<int32_t>(method));
  stream.WriteFloat(exposure);
  stream.WriteFloat(gamma);
}

void ToningOptions::ReadToning(SReadStream& stream) {
  RequireCompatible(stream.ReadOSType() == kSignature);
  const int32_t version = stream.ReadInt32();
  RequireCompatible(version >= kFirstVersion && version <= kCurveVersion);

  const ToningOptions defaults;
  // Reading goes into a copy that is assigned at the end, so a throw on the way leaves this object
  // as it was. The copy also supplies what an older record lacks: version 1 keeps the present
  // radius, threshold and curve.
  ToningOptions read = *this;
  if (version >= kCurveVersion) {
    read.threshold = ReadPinned(stream, 0.1, 4, defaults.threshold);
    read.curve = ReadContour(stream);
  }
  if (version >= kRadiusVersion) read.radius = ReadPinned(stream, 1, 250, defaults.radius);

  const int32_t methodNumber = stream.ReadInt32();
  RequireCompatible(methodNumber >= 0 && methodNumber <= kLastMethod);
  // The enum names 1 alone, yet its fixed underlying type lets it hold 0, 2 and 3, which
  // WriteToning gives back unchanged.
  read.method = ToningMethod{methodNumber};
  read.exposure = ReadPinned(stream, -20, 20, defaults.exposure);
  read.gamma = ReadPinned(stream, 0.1, 9.99, defaults.gamma);
  *this = read;
}

}  // namespace gvf
