#include "jpeg/format/jpeg_resolution.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "foundation/math/fixed.h"
#include "foundation/math/rounding.h"

namespace gvf {
namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr int32_t kLargestDensity = 65535;

// Densities as a document holds them, saturating at the largest; none where either is not above
// 0 once held so.
std::optional<ResolutionInfo> HeldResolution(double across, double down, bool perCentimetre) {
  const double inches = perCentimetre ? kCentimetresPerInch : 1;
  const auto fixed = [&](double density) { return RoundToInt32(density * inches * kFixedOne); };
  ResolutionInfo resolution;
  resolution.horizontal = fixed(across);
  resolution.vertical = fixed(down);
  if (resolution.horizontal <= 0 || resolution.vertical <= 0) return std::nullopt;
  if (perCentimetre) {
    resolution.horizontalUnit = resolution.widthUnit = ResolutionInfo::kCentimetres;
    resolution.verticalUnit = resolution.heightUnit = ResolutionInfo::kCentimetres;
  }
  return resolution;
}

// --- The TIFF structure of EXIF data

constexpr int64_t kTIFFHeader = 8;  // byte order, 42, offset of the first IFD
constexpr uint32_t kTIFFMagic = 42;
constexpr int64_t kEntryBytes = 12;  // tag, type, count, value or its offset
constexpr int64_t kEntryValueAt = 8;
constexpr int64_t kLinkBytes = 4;      // the offset of the next IFD, after the entries
constexpr int64_t kRationalBytes = 8;  // numerator, denominator

enum EXIFTag : uint32_t {
  kXResolutionTag = 0x011A,
  kYResolutionTag = 0x011B,
  kResolutionUnitTag = 0x0128,
};
enum EXIFType : uint32_t { kShortType = 3, kRationalType = 5 };
enum EXIFUnit : uint32_t { kNoUnit = 1, kInches = 2, kCentimetres = 3 };

// Unsigned numbers in the structure's byte order. Callers stay within the bytes.
template <class Byte>
class TIFFNumbers {
 public:
  TIFFNumbers(std::span<Byte> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

  uint32_t Get(int64_t at, int size) const {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | bytes_[Place(at, size, i)];
    return value;
  }
  void Put(int64_t at, int size, uint32_t value) const {
    for (int i = size - 1; i >= 0; --i, value >>= 8)
      bytes_[Place(at, size, i)] = static_cast<uint8_t>(value);
  }

 private:
  // Where the byte of significance `i` (0 the highest) of a number at `at` lies.
  size_t Place(int64_t at, int size, int i) const {
    return static_cast<size_t>(at + (bigEndian_ ? i : size - 1 - i));
  }

  std::span<Byte> bytes_;
  bool bigEndian_;
};

// Where the first IFD's resolution entries keep their values, each only where it reads whole.
struct ResolutionEntries {
  bool bigEndian = false;
  std::optional<int64_t> across;  // the offset of a RATIONAL
  std::optional<int64_t> down;
  std::optional<int64_t> unit;  // the offset of a SHORT, inside its entry
};

// None where the header or the first IFD's entry table does not lie whole within the data, or
// where one of the three tags stands twice.
std::optional<ResolutionEntries> FindResolutionEntries(std::span<const uint8_t> exif) {
  const auto size = std::ssize(exif);
  if (size < kTIFFHeader || exif[0] != exif[1] || (exif[0] != 'I' && exif[0] != 'M'))
    return std::nullopt;
  ResolutionEntries entries;
  entries.bigEndian = exif[0] == 'M';
  const TIFFNumbers numbers(exif, entries.bigEndian);
  if (numbers.Get(2, 2) != kTIFFMagic) return std::nullopt;
  const int64_t table = numbers.Get(4, 4);
  if (table < kTIFFHeader || table + 2 > size) return std::nullopt;
  const int64_t tableEnd = table + 2 + numbers.Get(table, 2) * kEntryBytes;
  if (tableEnd > size) return std::nullopt;

  // A rational lies within the data, clear of the header, the entry table and its link.
  const auto rationalAt = [&](int64_t entry) -> std::optional<int64_t> {
    const int64_t at = numbers.Get(entry + kEntryValueAt, 4);
    if (at < kTIFFHeader || at + kRationalBytes > size) return std::nullopt;
    if (at < tableEnd + kLinkBytes && at + kRationalBytes > table) return std::nullopt;
    return at;
  };
  std::array<bool, 3> seen{};
  for (int64_t entry = table + 2; entry < tableEnd; entry += kEntryBytes) {
    const uint32_t tag = numbers.Get(entry, 2);
    const int which = tag == kXResolutionTag      ? 0
                      : tag == kYResolutionTag    ? 1
                      : tag == kResolutionUnitTag ? 2
                                                  : -1;
    if (which < 0) continue;
    if (seen[static_cast<size_t>(which)]) return std::nullopt;
    seen[static_cast<size_t>(which)] = true;
    const uint32_t type = numbers.Get(entry + 2, 2);
    if (numbers.Get(entry + 4, 4) != 1) continue;
    if (which == 2 && type == kShortType) entries.unit = entry + kEntryValueAt;
    if (which < 2 && type == kRationalType)
      (which == 0 ? entries.across : entries.down) = rationalAt(entry);
  }
  // Two rationals share their bytes wholly or not at all.
  if (entries.across && entries.down && *entries.across != *entries.down &&
      std::abs(*entries.across - *entries.down) < kRationalBytes) {
    entries.across.reset();
    entries.down.reset();
  }
  return entries;
}

}  // namespace

// --- The JFIF density

JFIFDensity JFIFDensity::PerInch(const ResolutionInfo& resolution) {
  if (resolution.horizontal <= 0 || resolution.vertical <= 0) return {};
  const auto whole = [](int32_t fixed) {
    return static_cast<uint16_t>(
        std::clamp(RoundToInt32(FixedAsDouble(fixed)), 1, kLargestDensity));
  };
  return {kPerInch, whole(resolution.horizontal), whole(resolution.vertical)};
}

std::optional<ResolutionInfo> JFIFDensity::GetResolution() const {
  if ((unit != kPerInch && unit != kPerCentimetre) || horizontal == 0 || vertical == 0)
    return std::nullopt;
  return HeldResolution(horizontal, vertical, unit == kPerCentimetre);
}

// --- The EXIF data

std::optional<ResolutionInfo> ReadEXIFResolution(std::span<const uint8_t> exif) {
  const std::optional<ResolutionEntries> entries = FindResolutionEntries(exif);
  if (!entries || !entries->across || !entries->down || !entries->unit) return std::nullopt;
  const TIFFNumbers numbers(exif, entries->bigEndian);
  const uint32_t unit = numbers.Get(*entries->unit, 2);
  if (unit != kInches && unit != kCentimetres) return std::nullopt;
  const uint32_t acrossDenominator = numbers.Get(*entries->across + 4, 4);
  const uint32_t downDenominator = numbers.Get(*entries->down + 4, 4);
  if (acrossDenominator == 0 || downDenominator == 0) return std::nullopt;
  return HeldResolution(static_cast<double>(numbers.Get(*entries->across, 4)) / acrossDenominator,
                        static_cast<double>(numbers.Get(*entries->down, 4)) / downDenominator,
                        unit == kCentimetres);
}

void WriteEXIFResolution(std::span<uint8_t> exif, const JFIFDensity& density) {
  const std::optional<ResolutionEntries> entries = FindResolutionEntries(exif);
  if (!entries) return;
  const TIFFNumbers numbers(exif, entries->bigEndian);
  const auto putRational = [&](const std::optional<int64_t>& at, uint16_t numerator) {
    if (!at) return;
    numbers.Put(*at, 4, numerator);
    numbers.Put(*at + 4, 4, 1);
  };
  putRational(entries->across, density.horizontal);
  putRational(entries->down, density.vertical);
  if (entries->unit) {
    const uint32_t unit = density.unit == JFIFDensity::kPerInch         ? kInches
                          : density.unit == JFIFDensity::kPerCentimetre ? kCentimetres
                                                                        : kNoUnit;
    numbers.Put(*entries->unit, 2, unit);
  }
}

}  // namespace gvf
