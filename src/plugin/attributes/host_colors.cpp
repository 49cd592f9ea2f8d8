/*
 * Turns colour records into host colours, with one converter shared by inks and channels. Inks
 * come on the engine's 16-bit scale; channels differ from it only for Lab and gray, which are
 * stored in other units. An empty result leaves the caller to try HostColorByName, which always
 * yields some colour.
 */
#include "plugin/attributes/host_colors.h"

#include "foundation/math/rounding.h"
#include "host/sdk/host_calls.h"

namespace gvf {
namespace {

constexpr double kFullComponent = 65535;
constexpr double kHundredth = 0.01;

HostColor BlackInk(double amount) { return {HostColorModel::kCMYK, {0, 0, 0, amount}}; }

HostColor LabOfHundredths(int32_t lightness, int32_t a, int32_t b) {
  return {HostColorModel::kLab, {lightness * kHundredth, a * kHundredth, b * kHundredth}};
}

// All of 0..1, in full precision, which the built-in converter's 16-bit results would lose.
HostColor RGBOfHSB(double hue, double saturation, double brightness) {
  // A hue of 1 is the same red as 0, and left alone it would give sector 6, past the end of the
  // six levels. A hue of one third gives sector 2 and fraction 0: red is low, green is levels[0],
  // the full brightness, and blue is levels[4], which then equals low.
  const double position = hue == 1 ? 0 : hue * 6;
  const int32_t sector = FloorToInt32(position);
  const double fraction = position - sector;
  const double low = brightness * (1 - saturation);
  const double falling = brightness * (1 - saturation * fraction);
  const double rising = brightness * (1 - saturation * (1 - fraction));
  // Green and blue go through the same six levels as red, two and four sectors later.
  const double levels[] = {brightness, falling, low, low, rising, brightness};
  return {HostColorModel::kRGB,
          {levels[sector], levels[(sector + 4) % 6], levels[(sector + 2) % 6]}};
}

// Maps 0..65535 onto minus to plus kLabChromaLimit. Taking the limit off once inside the division
// puts zero exactly at 32768: 65535 / 65535 of the limit, less the limit, is 0.
int32_t ChromaHundredths(double component) {
  return RoundToInt32((2 * kLabChromaLimit * component - kLabChromaLimit) / kFullComponent -
                      kLabChromaLimit);
}

std::optional<HostColor> OfEngineRecord(const ColorRecord& record) {
  const auto unit = [&](int index) { return record.components[index] / kFullComponent; };
  switch (record.space) {
    case ColorRecordSpace::kRGB:
      return HostColor{HostColorModel::kRGB, {unit(0), unit(1), unit(2)}};
    case ColorRecordSpace::kHSB:
      return RGBOfHSB(unit(0), unit(1), unit(2));
    case ColorRecordSpace::kCMYK:
      // The record counts the other way from the host: 65535 gives 0, no ink, and 0 gives 1, full
      // ink.
      return HostColor{HostColorModel::kCMYK, {1 - unit(0), 1 - unit(1), 1 - unit(2), 1 - unit(3)}};
    case ColorRecordSpace::kLab:
      return LabOfHundredths(
          RoundToInt32((kFullPercent * record.components[0] - kFullPercent / 2) / kFullComponent),
          ChromaHundredths(record.components[1]), ChromaHundredths(record.components[2]));
    case ColorRecordSpace::kGray:
      return BlackInk(1 - unit(0));
  }
  return std::nullopt;
}

}  // namespace

std::optional<HostColor> HostColorOfChannel(const ColorRecord& stored) {
  switch (stored.space) {
    case ColorRecordSpace::kLab:
      return LabOfHundredths(stored.components[0], stored.Signed(1), stored.Signed(2));
    case ColorRecordSpace::kGray:
      // Stored gray is already an amount of ink, so unlike the engine's it is not inverted.
      return BlackInk(static_cast<double>(stored.components[0]) / kFullPercent);
    default:
      return OfEngineRecord(stored);
  }
}

std::optional<HostColor> HostColorOfInk(const SharedColor& color) {
  return OfEngineRecord({color.GetSpace(), color.GetComponent16(0), color.GetComponent16(1),
                         color.GetComponent16(2), color.GetComponent16(3)});
}

std::optional<HostColor> FindHostBookColor(const QVString& name) {
  const auto books = HostUtils::QueryUtils<IColorUtils>();
  HostColor color;
  // A success without values counts as not found, so that the fallbacks still apply.
  if (books && books->FindNamedColor(name, color) == kHostSuccess && !color.values.empty()) {
    return color;
  }
  return std::nullopt;
}

HostColor HostColorByName(const QVString& name, const std::optional<HostColor>& alternate,
                          BookColorFinder books) {
  if (books && !name.IsEmpty()) {
    if (std::optional<HostColor> color = books(name)) return *color;
  }
  // An alternate in another model is passed over, not converted.
  if (alternate && alternate->model == HostColorModel::kLab) return *alternate;
  return {HostColorModel::kUnknown, {0, 0, 0, 0.5}};
}

}  // namespace gvf
