/*
 * Contours are stored in two ways. The binary forms nest: the plain form holds the points, the
 * body puts a version before it and the smooth flags after it, and the record adds its own
 * version, a name and unused bytes. The descriptor form stores the same content under keys and
 * leaves out what equals the default. The size functions repeat the layout of the binary writers
 * by hand, so a change to one needs the same change to the other.
 */
#include "style/contours/contour_storage.h"

#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "pixels/storage/channel/stored_rows.h"
#include "streams/descriptors/point_descriptor.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

constexpr int16_t kBodyVersion = 2;
constexpr int32_t kPlainRecordVersion = 1;
constexpr int32_t kRecordVersion = 2;
constexpr int32_t kUnusedRecordBytes = 8;

[[noreturn]] void ThrowNotCompatible() { ThrowSupportError(kSupportFileNotCompatible); }

// The plain form. `fail` throws the failure of whichever form contains it.
std::vector<ContourPoint> ReadPoints(SReadStream& stream, void (*fail)()) {
  const int16_t count = stream.ReadInt16();
  // Checked before the vector is sized, which also rules out a negative count.
  if (!Contour::IsValidCount(count)) fail();
  std::vector<ContourPoint> points(count);
  for (ContourPoint& point : points) {
    // The output comes first in the stream, the reverse of the order in ContourPoint.
    point.output = stream.ReadUInt16();
    point.input = stream.ReadUInt16();
    if (point.output > UINT8_MAX || point.input > UINT8_MAX) fail();
  }
  return points;
}

ContourPoint ReadPointDescriptor(const TActionDescriptor& descriptor) {
  ContourPoint point{SaturateCast<int32_t>(descriptor.GetDouble(kHorizontalKey)),
                     SaturateCast<int32_t>(descriptor.GetDouble(kVerticalKey))};
  // Without this key the point stays smooth, the default of ContourPoint.
  if (TActionValue smooth; FindDescriptorValue(descriptor, "_Cnty", smooth)) {
    point.smooth = smooth.GetBoolean();
  }
  return point;
}

}  // namespace

// --- The plain form

void Contour::WriteBinary(SWriteStream& stream) const {
  stream.WriteInt16(count_);
  for (const ContourPoint& point : GetPoints()) {
    stream.WriteInt16(point.output);
    stream.WriteInt16(point.input);
  }
}

void Contour::ReadBinary(SReadStream& stream) {
  // The points are read and checked in full before SetPoints runs, so a failure leaves the contour
  // untouched.
  SetPoints(ReadPoints(stream, ThrowUnknownStoredFormat));
}

// --- The body

int32_t GetContourBodySize(const Contour& contour) {
  // With 3 points: 2 for the version, 14 for the plain form and 3 flag bytes, 19 in all.
  return sizeof kBodyVersion + contour.GetBinarySize() + contour.CountPoints();
}

void WriteContourBody(SWriteStream& stream, const Contour& contour) {
  stream.WriteInt16(kBodyVersion);
  contour.WriteBinary(stream);
  for (const ContourPoint& point : contour.GetPoints()) stream.WriteBool(point.smooth);
}

Contour ReadContourBody(SReadStream& stream) {
  if (stream.ReadInt16() != kBodyVersion) ThrowNotCompatible();
  std::vector<ContourPoint> points = ReadPoints(stream, ThrowNotCompatible);
  // The flags follow as a block after the last point, one for each, in the order of the points.
  for (ContourPoint& point : points) point.smooth = stream.ReadBool();
  return Contour(points);
}

// --- The record

int32_t GetContourSize(const Contour& contour) {
  // A name of 4 units takes 4 + 8 = 12 bytes. With 3 points the record then has 4 + 12 + 19 + 8 =
  // 43.
  const int32_t nameSize = sizeof(int32_t) + sizeof(char16_t) * contour.GetName().UTF16Length();
  return sizeof kRecordVersion + nameSize + GetContourBodySize(contour) + kUnusedRecordBytes;
}

void WriteContour(SWriteStream& stream, const Contour& contour) {
  stream.WriteInt32(kRecordVersion);
  stream.WriteUnicodeString(contour.GetName());
  WriteContourBody(stream, contour);
  stream.WriteZeros(kUnusedRecordBytes);
}

Contour ReadContour(SReadStream& stream) {
  const int32_t version = stream.ReadInt32();
  if (version != kPlainRecordVersion && version != kRecordVersion) ThrowNotCompatible();
  const UnicodeString name = stream.ReadUnicodeString();

  Contour contour;
  // Version 1 has the bare plain form here, with neither a body version nor flags.
  if (version == kPlainRecordVersion) {
    contour.ReadBinary(stream);
  } else {
    contour = ReadContourBody(stream);
  }
  // Only now, because assigning the body above replaces the whole contour, name included.
  contour.SetName(name);
  // Both versions end with these bytes. Skipping them leaves the stream at whatever follows the
  // record.
  stream.Skip(kUnusedRecordBytes);
  return contour;
}

// --- The descriptor

TActionValue MakeContourDescriptor(const Contour& contour) {
  // One corner is enough to write the flag for every point. With none, the key is left out, and
  // the reader's default restores the smooth points.
  const bool hasCorners = !contour.IsAllSmooth();
  TActionList points;
  for (const ContourPoint& point : contour.GetPoints()) {
    TActionDescriptor item("_CrPt");
    item.PutDouble(kHorizontalKey, point.input);
    item.PutDouble(kVerticalKey, point.output);
    if (hasCorners) item.PutBoolean("_Cnty", point.smooth);
    points.AppendDescriptor(item);
  }

  TActionDescriptor descriptor("_ShpC");
  descriptor.PutList("_Crv_", points);
  if (contour.GetName().NotEmpty()) descriptor.PutString("_Nm__", contour.GetName());
  return TActionValue(descriptor);
}

Contour ReadContourDescriptor(const TActionValue& value) {
  const TActionDescriptor descriptor = value.GetDescriptor();
  // Starts as the nameless identity, which is what remains if both keys are absent.
  Contour contour;
  TActionValue item;
  if (FindDescriptorValue(descriptor, "_Nm__", item)) contour.SetName(item.GetString());
  if (FindDescriptorValue(descriptor, "_Crv_", item)) {
    std::vector<ContourPoint> points;
    for (const TActionValue& point : item.GetList()) {
      points.push_back(ReadPointDescriptor(point.GetDescriptor()));
    }
    // A list with too few or too many points throws the assertion exception here, not the failure
    // of the binary forms.
    contour.SetPoints(points);
  }
  return contour;
}

}  // namespace gvf
