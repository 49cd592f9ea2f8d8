// The binary forms of gradients. Counts have 16 bits, except in the short record.
//
//   long record   name, colour stops, transparency stops, the smoothness, the noise fields
//   short record  version 2, colour stops with doubles for their places, a length and more data
//   list file     "8BGR", version 3, a count, and for each gradient a name, both kinds of stops
//                 and three unused words

#include <utility>
#include <vector>

#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "style/gradients/gradient.h"
#include "style/gradients/gradient_list.h"
#include "style/gradients/ramps.h"

namespace gvf::Teluvar {
namespace {

// Two 32-bit numbers for the place, 10 bytes of colour and a 16-bit kind: 4 + 4 + 10 + 2.
constexpr int32_t kColorStopBytes = 20;
constexpr int32_t kTransparencyStopBytes = 10;
// Two doubles for the place, 10 bytes of colour and a 32-bit kind: 8 + 8 + 10 + 4.
constexpr int32_t kShortStopBytes = 30;
// The smoothness and the noise fields, each behind a word that tells whether it is there.
constexpr int32_t kTrailerBytes = 40;
// ReadBinary tests this word for being nonzero, so writing 0 here would make it drop the
// smoothness that follows.
constexpr int16_t kExpansionCount = 2;
constexpr int16_t kNoiseLength = 32;  // Files say so, though 34 bytes follow.

constexpr int32_t kShortVersion = 2;
constexpr uint32_t kListSignature = FourCC("8BGR");
constexpr int16_t kListVersion = 3;
// This is also the least that a listed gradient can take, which lets ReadGradientList test its
// count before the loop.
constexpr int32_t kUnusedListBytes = 6;

enum StoredColorModel : int16_t { kStoredRGB = 3, kStoredHSB = 4, kStoredLab = 6 };

[[noreturn]] void ThrowBadVersion() {
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/BadGradientVersion=The gradient is in a format this version of "
      "Tesselwick does not understand.");
}

// --- Stops

template <class Stop>
void WritePlace(SWriteStream& stream, const Stop& stop) {
  stream.WriteInt32(RampPositionOf(stop.location));
  stream.WriteInt32(PercentOfMidpoint(stop.midpoint));
}

// The location is pinned, the midpoint is not: a stored percentage of 150 becomes 1.5 and is kept,
// so that WriteBinary can give back the number that was read.
template <class Stop>
void ReadPlace(SReadStream& stream, Stop& stop) {
  stop.location = PinToRange(0, stream.ReadInt32(), kGradientRampLast) / double{kGradientRampLast};
  stop.midpoint = stream.ReadInt32() / 100.0;
}

std::vector<ColorStop> ReadColorStops(SReadStream& stream, int16_t count) {
  // The check comes before the vector is made. A negative count would turn into a huge size there,
  // and a count beyond the end of the stream would take memory for stops that cannot be read.
  stream.RequireBytes(count, kColorStopBytes);
  std::vector<ColorStop> stops(count);
  for (ColorStop& stop : stops) {
    ReadPlace(stream, stop);
    stop.color.ReadBinary(stream);
    stop.kind = ColorStopKind{stream.ReadInt16()};
  }
  return stops;
}

// The two forms that have these stops differ in how they narrow the opacity.
std::vector<TransparencyStop> ReadTransparencyStops(SReadStream& stream, int16_t count,
                                                    uint8_t (*narrow)(int16_t)) {
  stream.RequireBytes(count, kTransparencyStopBytes);
  std::vector<TransparencyStop> stops(count);
  for (TransparencyStop& stop : stops) {
    ReadPlace(stream, stop);
    stop.opacity = narrow(stream.ReadInt16());
  }
  return stops;
}

// Keeps the low 8 bits, so 300 becomes 44. The long record is read this way.
uint8_t LowByte(int16_t value) { return static_cast<uint8_t>(value); }
// 300 becomes 255. A stored 40000 arrives as -25536 and becomes 0.
uint8_t PinnedByte(int16_t value) { return SaturateCast<uint8_t>(value); }

// A NaN gives 0, so that the stops can be sorted.
double PinLocation(double location) { return location > 0 ? std::min(location, 1.0) : 0; }

// --- Noise fields

void WriteNoise(SWriteStream& stream, const GradientNoise& noise) {
  stream.WriteInt32(noise.randomSeed);
  stream.WriteInt16(noise.addTransparency);
  stream.WriteInt16(noise.restrictColors);
  stream.WriteInt32(noise.roughness);
  // Any model other than HSB and Lab is stored as RGB.
  stream.WriteInt16(noise.colorModel == ColorRecordSpace::kHSB   ? kStoredHSB
                    : noise.colorModel == ColorRecordSpace::kLab ? kStoredLab
                                                                 : kStoredRGB);
  // A bound can be 32768, which is too large for a signed word. The conversion keeps its bits, and
  // ReadNoise takes them back as unsigned.
  for (const uint16_t bound : noise.minimum) stream.WriteInt16(bound);
  for (const uint16_t bound : noise.maximum) stream.WriteInt16(bound);
  stream.WriteInt16(0);
}

GradientNoise ReadNoise(SReadStream& stream) {
  GradientNoise noise;
  noise.randomSeed = stream.ReadInt32();
  noise.addTransparency = stream.ReadInt16() != 0;
  noise.restrictColors = stream.ReadInt16() != 0;
  noise.roughness = stream.ReadInt32();
  // RGB and unknown numbers, such as 99, both leave the default model in place.
  const int16_t model = stream.ReadInt16();
  if (model == kStoredHSB) noise.colorModel = ColorRecordSpace::kHSB;
  if (model == kStoredLab) noise.colorModel = ColorRecordSpace::kLab;
  for (uint16_t& bound : noise.minimum) bound = stream.ReadUInt16();
  for (uint16_t& bound : noise.maximum) bound = stream.ReadUInt16();
  stream.Skip(sizeof(int16_t));
  return noise;
}

}  // namespace

// --- The long record

int32_t Gradient::GetBinarySize() const {
  // Must agree with what WriteBinary writes. The name takes a 32-bit length and a final zero,
  // which is not counted again if the name already ends with one. The name "F" with two stops of
  // each kind gives 4 + 4 + 4 + 40 + 20 + 40 = 112 bytes.
  const std::u16string_view name = GetName().UTF16View();
  const size_t units = name.size() + (name.ends_with(u'\0') ? 0 : 1);
  return sizeof(int32_t) + units * sizeof(char16_t) + 2 * sizeof(int16_t) +
         CountColorStops() * kColorStopBytes + CountTransparencyStops() * kTransparencyStopBytes +
         kTrailerBytes;
}

// Stops and noise fields are both written whatever the form is, so the half that is not in use
// survives storage too.
void Gradient::WriteBinary(SWriteStream& stream) const {
  stream.WriteUnicodeStringZ(GetName());
  stream.WriteInt16(CountColorStops());
  for (const ColorStop& stop : GetColorStops()) {
    WritePlace(stream, stop);
    stop.color.WriteBinary(stream);
    stream.WriteInt16(static_cast<int16_t>(stop.kind));
  }
  stream.WriteInt16(CountTransparencyStops());
  for (const TransparencyStop& stop : GetTransparencyStops()) {
    WritePlace(stream, stop);
    stream.WriteInt16(stop.opacity);
  }
  stream.WriteInt16(kExpansionCount);
  stream.WriteInt16(GetSmoothness());
  stream.WriteInt16(kNoiseLength);
  stream.WriteInt16(static_cast<int16_t>(GetForm()));
  WriteNoise(stream, GetNoise());
}

// Everything is read into a local gradient that replaces this one at the end, so a stream that
// ends too early leaves this one as it was.
void Gradient::ReadBinary(SReadStream& stream) {
  Gradient read(SharedColor(0, 0, 0), SharedColor(255, 255, 255));
  read.SetTransparencyStops({{.location = 0}, {.location = 1}});
  // A record without noise fields keeps the noise that this gradient had.
  read.SetNoise(GetNoise());

  read.SetName(stream.ReadUnicodeString());
  // With a count of 0 or less, the black and white stops set above stay. The same holds for the
  // transparency stops below.
  if (const int16_t count = stream.ReadInt16(); count > 0) {
    read.SetColorStops(ReadColorStops(stream, count));
  }
  if (const int16_t count = stream.ReadInt16(); count > 0) {
    read.SetTransparencyStops(ReadTransparencyStops(stream, count, LowByte));
  }

  // The second word is read even if the first is 0, because it is in the record either way.
  const bool hasSmoothness = stream.ReadInt16() != 0;
  const int16_t smoothness = stream.ReadInt16();
  if (hasSmoothness) read.SetSmoothness(smoothness);

  // The length serves as a flag here: whatever its value, the form and 32 bytes of noise fields
  // are read.
  if (const bool hasNoise = stream.ReadInt16() != 0; hasNoise) {
    const GradientForm form{stream.ReadInt16()};
    // Other numbers, such as 9, leave the form that the new gradient started with.
    if (form == GradientForm::kColorNoise) read.SetForm(form);
    read.SetNoise(ReadNoise(stream));
  }
  *this = read;
}

// --- The short record

void Gradient::WriteSimple(SWriteStream& stream) const {
  // Takes 12 bytes and 30 for each stop, so 102 for three stops. Doubles keep a location such as
  // 1/3 exactly, which the long record would round to a ramp position. Transparency, smoothness,
  // noise and name are left out.
  stream.WriteInt32(kShortVersion);
  stream.WriteInt32(CountColorStops());
  for (const ColorStop& stop : GetColorStops()) {
    stream.WriteDouble(stop.location);
    stream.WriteDouble(stop.midpoint);
    stop.color.WriteBinary(stream);
    stream.WriteInt32(static_cast<int32_t>(stop.kind));
  }
  stream.WriteInt32(0);
}

// The setters run after the last read, so a failed read changes nothing. Transparency stops,
// smoothness and noise keep their values.
void Gradient::ReadSimple(SReadStream& stream) {
  if (stream.ReadInt32() != kShortVersion) ThrowBadVersion();
  const int32_t count = stream.ReadInt32();
  stream.RequireBytes(count, kShortStopBytes);
  std::vector<ColorStop> stops;
  for (int32_t i = 0; i < count; ++i) {
    ColorStop& stop = stops.emplace_back();
    stop.location = PinLocation(stream.ReadDouble());
    stop.midpoint = stream.ReadDouble();
    stop.color.ReadBinary(stream);
    stop.kind = ColorStopKind{stream.ReadInt32()};
  }
  const int32_t furtherBytes = stream.ReadInt32();
  // A negative length is refused here, before Skip could get it.
  stream.RequireBytes(furtherBytes);
  stream.Skip(furtherBytes);

  SetColorStops(std::move(stops));
  SetForm(GradientForm::kCustomStops);
  SetName({});
}

// --- The list file

void ReadGradientList(SReadStream& stream, GradientList& list) {
  // Entries are appended as they are read. If a later one fails, the earlier ones remain in the
  // list.
  if (stream.ReadOSType() != kListSignature) ThrowBadVersion();
  if (stream.ReadInt16() != kListVersion) ThrowBadVersion();
  const int16_t count = stream.ReadInt16();
  stream.RequireBytes(count, kUnusedListBytes);
  for (int16_t i = 0; i < count; ++i) {
    GradientListEntry entry{stream.ReadPascalString(), Gradient()};
    // Here a count of 0 passes an empty vector to the setter, whereas ReadBinary would not call
    // it.
    entry.gradient.SetColorStops(ReadColorStops(stream, stream.ReadInt16()));
    entry.gradient.SetTransparencyStops(
        ReadTransparencyStops(stream, stream.ReadInt16(), PinnedByte));
    stream.Skip(kUnusedListBytes);
    list.push_back(std::move(entry));
  }
}

}  // namespace gvf::Teluvar
