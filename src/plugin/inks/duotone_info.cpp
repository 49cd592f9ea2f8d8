/*
 * Decodes the stored form of a duotone's inks, a fixed layout in which each list has its full
 * length however few inks are in use. Both Of functions end in Read, which takes the entries in
 * use and skips the rest so that the next list starts at its proper offset. The ink count decides
 * how much of the arrays is meaningful, and GetInk and the comparison keep to that part.
 */
#include "plugin/inks/duotone_info.h"

#include <algorithm>
#include <memory>

#include "plugin/facade/gvf_format.h"
#include "streams/ports/vm_buffer_port.h"
#include "streams/read_stream.h"

namespace gvf {
namespace {

constexpr size_t kNameFieldSize = 64;
constexpr int32_t kCurvePadding = 2;
constexpr int32_t kCurveFieldSize = sizeof(TransferCurve::values) + kCurvePadding;
constexpr int32_t kPaddingAfterCurves = 2;

PStr63 ReadName(SReadStream& stream) {
  std::array<char, kNameFieldSize> field;
  stream.Read(field.size(), field.data());
  // The cast keeps lengths of 128 and more from turning negative where char is signed. A length
  // beyond the field is cut by substr to the 63 characters there are.
  const auto name = std::string_view(field.data(), field.size()).substr(1, uint8_t(field[0]));
  return PStr63(name.substr(0, name.find('\0')));
}

}  // namespace

DuotoneInfo DuotoneInfo::Of(TXQ::GVFFormat& format) {
  DuotoneInfo info;
  info.Read(format.GetDuotoneData(GetDataSize(/*withVersion=*/true)), /*withVersion=*/true);
  return info;
}

DuotoneInfo DuotoneInfo::Of(const VMBuffer& colorModeData) {
  // Checked before any reading, so a buffer that is too short is reported as a bad length.
  if (!HoldsDuotoneInks(colorModeData)) throw CWException(CWError::kBadLength);
  const std::unique_ptr<FilePort> port = VMBufferPort::NewReadOnly(&colorModeData);
  SReadStream stream(*port);
  DuotoneInfo info;
  info.Read(stream, /*withVersion=*/true);
  return info;
}

void DuotoneInfo::Read(SReadStream& stream, bool withVersion) {
  if (withVersion) stream.ReadInt16();
  // Filled on the side and assigned at the end, so an exception on the way leaves this object as
  // it was.
  DuotoneInfo info;
  info.inkCount_ = stream.ReadInt16();
  if (!IsDuotoneInkCount(info.inkCount_)) throw CWException(CWError::kBadLength);

  // Each list has room for the most inks there can be.
  const std::span inks = std::span(info.inks_).first(info.inkCount_);
  const int32_t unusedInks = kMaxInks - info.inkCount_;
  for (Ink& ink : inks) ink.color.ReadBinary(stream);
  stream.Skip(unusedInks * SharedColor::BinarySize());
  // Names are read for all four places, used or not, which moves the stream past the whole list
  // without a skip.
  for (Ink& ink : info.inks_) ink.name = ReadName(stream);
  for (Ink& ink : inks) {
    ink.curve.Read(stream);
    stream.Skip(kCurvePadding);
  }
  // With two inks this skips two curve fields of 28 bytes and the 2 bytes after the list, 58 in
  // all.
  stream.Skip(unusedInks * kCurveFieldSize + kPaddingAfterCurves);

  // Two inks have 1 overprint, three have 4 and four have 11, which is kMaxOverprints; none or one
  // have 0.
  const int32_t overprints = OverprintsOf(info.inkCount_);
  for (SharedColor& color : std::span(info.overprints_).first(overprints)) color.ReadBinary(stream);
  stream.Skip((kMaxOverprints - overprints) * SharedColor::BinarySize());
  *this = info;
}

const DuotoneInfo::Ink& DuotoneInfo::GetInk(int32_t index) const {
  // Bounded by the ink count and not by the array, so the names read into unused places cannot be
  // reached.
  Require(index >= 0 && index < inkCount_);
  return inks_[index];
}

bool DuotoneInfo::operator==(const DuotoneInfo& other) const {
  // The counts must be compared first, as the ranges below are measured by this object's count
  // alone.
  return inkCount_ == other.inkCount_ &&
         std::equal(inks_.begin(), inks_.begin() + inkCount_, other.inks_.begin()) &&
         std::equal(overprints_.begin(), overprints_.begin() + OverprintsOf(inkCount_),
                    other.overprints_.begin());
}

}  // namespace gvf
