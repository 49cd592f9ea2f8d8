#include "jpeg/format/jpeg_resolution.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "foundation/math/fixed.h"
#include "foundation/math/rounding.h"
#include "jpeg/format/tiff_structure.h"

namespace gvf {
namespace {

constexpr int32_t kLargestDensity = 65535;
constexpr int64_t kRationalBytes = 8;  // numerator, denominator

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

// Each direction of `resolution` in `unit`, per inch or per centimetre, rounded to whole numbers
// from 1 to 65535; only square pixels for a resolution that is not above 0 either way.
JFIFDensity WholeDensity(const ResolutionInfo& resolution, JFIFDensity::Unit unit) {
  if (resolution.horizontal <= 0 || resolution.vertical <= 0) return {};
  const auto whole = [&](int32_t fixed) {
    const double perInch = FixedAsDouble(fixed);
    const double perUnit =
        unit == JFIFDensity::kPerCentimetre ? perInch / kCentimetresPerInch : perInch;
    return static_cast<uint16_t>(std::clamp(RoundToInt32(perUnit), 1, kLargestDensity));
  };
  return {unit, whole(resolution.horizontal), whole(resolution.vertical)};
}

// --- The first IFD's resolution entries

// One of the first IFD's resolution entries.
struct ResolutionEntry {
  enum Which : uint8_t { kAcross, kDown, kUnit };
  Which which;
  uint32_t type;
  uint32_t count;
  int64_t entry;  // where the entry begins
};

// The header and the first IFD, with every resolution entry that the IFD holds within the data,
// in table order.
struct FirstIFD {
  bool bigEndian = false;
  int64_t table = 0;
  int64_t tableEnd = 0;  // after the entries, where the link to the next IFD begins
  bool whole = true;     // the entry table lies within the data, so that its entries read whole
  // Where the bytes that the IFD holds itself end: after its link; or, where its table runs past
  // the data's end, so that its count is wrong, after its last resolution entry.
  int64_t ownEnd = 0;
  std::vector<ResolutionEntry> entries;

  bool Has(ResolutionEntry::Which which) const {
    return std::ranges::any_of(entries, [&](const ResolutionEntry& e) { return e.which == which; });
  }
};

// None where the header or the start of the first IFD's entry table does not lie within the data.
// A table that runs past the data's end is not whole, and gives the entries that lie whole within
// the data, which other readers take.
std::optional<FirstIFD> ReadFirstIFD(std::span<const uint8_t> exif) {
  const std::optional<TIFFHeader> header = ReadTIFFHeader(exif);
  if (!header) return std::nullopt;
  const std::optional<TIFFTable> table = ReadTIFFTable(exif, header->bigEndian, header->firstIFD);
  if (!table) return std::nullopt;
  FirstIFD ifd;
  ifd.bigEndian = header->bigEndian;
  ifd.table = table->at;
  ifd.tableEnd = table->End();
  ifd.whole = table->wholeCount == table->count;
  const TIFFNumbers numbers(exif, ifd.bigEndian);
  for (int64_t i = 0; i < table->wholeCount; ++i) {
    const int64_t entry = table->FirstEntry() + i * kTIFFEntryBytes;
    const uint32_t tag = numbers.Get(entry, 2);
    const auto which = tag == kTIFFXResolution      ? ResolutionEntry::kAcross
                       : tag == kTIFFYResolution    ? ResolutionEntry::kDown
                       : tag == kTIFFResolutionUnit ? ResolutionEntry::kUnit
                                                    : std::optional<ResolutionEntry::Which>();
    if (which)
      ifd.entries.push_back({*which, numbers.Get(entry + 2, 2), numbers.Get(entry + 4, 4), entry});
  }
  ifd.ownEnd = ifd.whole             ? ifd.tableEnd + kTIFFLinkBytes
               : ifd.entries.empty() ? table->FirstEntry()
                                     : ifd.entries.back().entry + kTIFFEntryBytes;
  return ifd;
}

// Where the rational of a resolution entry lies: an entry of one RATIONAL or SRATIONAL whose value
// lies within the data, clear of the header and of the bytes that the first IFD holds itself.
std::optional<int64_t> RationalAt(const FirstIFD& ifd, const ResolutionEntry& entry,
                                  std::span<const uint8_t> exif) {
  if ((entry.type != kTIFFRational && entry.type != kTIFFSignedRational) || entry.count != 1)
    return std::nullopt;
  const int64_t at = TIFFNumbers(exif, ifd.bigEndian).Get(entry.entry + kTIFFEntryValueAt, 4);
  if (at < kTIFFHeaderBytes || at + kRationalBytes > std::ssize(exif)) return std::nullopt;
  if (at < ifd.ownEnd && at + kRationalBytes > ifd.table) return std::nullopt;
  return at;
}

// The quotient that a resolution entry states; none where its denominator is 0 or the entry does
// not read whole.
std::optional<double> ResolutionValue(const FirstIFD& ifd, const ResolutionEntry& entry,
                                      std::span<const uint8_t> exif) {
  const std::optional<int64_t> at = RationalAt(ifd, entry, exif);
  if (!at) return std::nullopt;
  const TIFFNumbers numbers(exif, ifd.bigEndian);
  const uint32_t numerator = numbers.Get(*at, 4);
  const uint32_t denominator = numbers.Get(*at + 4, 4);
  if (denominator == 0) return std::nullopt;
  if (entry.type == kTIFFSignedRational)
    return static_cast<double>(static_cast<int32_t>(numerator)) / static_cast<int32_t>(denominator);
  return static_cast<double>(numerator) / denominator;
}

// The unit that a unit entry states, one SHORT or LONG.
std::optional<uint32_t> UnitValue(const FirstIFD& ifd, const ResolutionEntry& entry,
                                  std::span<const uint8_t> exif) {
  if (entry.count != 1) return std::nullopt;
  const TIFFNumbers numbers(exif, ifd.bigEndian);
  if (entry.type == kTIFFShort) return numbers.Get(entry.entry + kTIFFEntryValueAt, 2);
  if (entry.type == kTIFFLong) return numbers.Get(entry.entry + kTIFFEntryValueAt, 4);
  return std::nullopt;
}

// What every entry of one tag states, by `read`, where all of them read whole and state one value;
// none where the tag is missing.
template <class Read>
auto TagValue(const FirstIFD& ifd, ResolutionEntry::Which which, std::span<const uint8_t> exif,
              const Read& read) {
  decltype(read(ifd, ifd.entries.front(), exif)) value;
  for (const ResolutionEntry& entry : ifd.entries) {
    if (entry.which != which) continue;
    const auto stated = read(ifd, entry, exif);
    if (!stated || (value && *value != *stated)) return decltype(value)();
    value = stated;
  }
  return value;
}

// Rationals of the two resolutions share their bytes wholly or not at all.
bool RationalsApart(const FirstIFD& ifd, std::span<const uint8_t> exif) {
  std::vector<int64_t> across, down;
  for (const ResolutionEntry& entry : ifd.entries) {
    if (entry.which == ResolutionEntry::kUnit) continue;
    if (const std::optional<int64_t> at = RationalAt(ifd, entry, exif))
      (entry.which == ResolutionEntry::kAcross ? across : down).push_back(*at);
  }
  for (const int64_t a : across)
    for (const int64_t d : down)
      if (a != d && std::abs(a - d) < kRationalBytes) return false;
  return true;
}

// What a write puts in the place of one resolution entry's value.
struct Restatement {
  ResolutionEntry entry;
  int64_t at;  // the rational's offset, or the unit's in its entry
  uint32_t value;
};

// The first IFD's resolution entries whose values a write may restate.
constexpr uint16_t kRestatedTags[] = {kTIFFXResolution, kTIFFYResolution, kTIFFResolutionUnit};

// The value that each entry gets, or none where the entries cannot state the density together:
// each value in bytes that no other part of the structure holds, each resolution a rational, one
// that X and Y share only where the density is the same both ways, and a unit entry of a SHORT or a
// LONG wherever the unit is not inches, which a missing unit means.
std::optional<std::vector<Restatement>> PlanRestatement(std::span<const uint8_t> exif,
                                                        const FirstIFD& ifd,
                                                        const JFIFDensity& density) {
  const uint32_t unit = density.unit == JFIFDensity::kPerInch         ? kTIFFInches
                        : density.unit == JFIFDensity::kPerCentimetre ? kTIFFCentimetres
                                                                      : kTIFFNoUnit;
  if (unit != kTIFFInches && !ifd.Has(ResolutionEntry::kUnit)) return std::nullopt;
  const TIFFStructure structure(exif, kRestatedTags);
  std::vector<Restatement> plan;
  for (const ResolutionEntry& entry : ifd.entries) {
    if (entry.which == ResolutionEntry::kUnit) {
      const int64_t at = entry.entry + kTIFFEntryValueAt;
      if (!UnitValue(ifd, entry, exif) || !structure.AreFree(at, entry.type == kTIFFShort ? 2 : 4))
        return std::nullopt;
      plan.push_back({entry, at, unit});
      continue;
    }
    if (!ResolutionValue(ifd, entry, exif)) return std::nullopt;  // a denominator of 0 among them
    const int64_t at = *RationalAt(ifd, entry, exif);
    if (!structure.AreFree(at, kRationalBytes)) return std::nullopt;
    plan.push_back(
        {entry, at,
         entry.which == ResolutionEntry::kAcross ? density.horizontal : density.vertical});
  }
  // Rationals at one offset get one value; rationals at others lie clear of each other.
  std::vector<const Restatement*> rationals;
  for (const Restatement& step : plan)
    if (step.entry.which != ResolutionEntry::kUnit) rationals.push_back(&step);
  std::ranges::sort(rationals, {}, [](const Restatement* step) { return step->at; });
  for (size_t i = 1; i < rationals.size(); ++i) {
    const Restatement& before = *rationals[i - 1];
    const Restatement& next = *rationals[i];
    if (next.at == before.at ? next.value != before.value : next.at < before.at + kRationalBytes)
      return std::nullopt;
  }
  return plan;
}

}  // namespace

// --- The JFIF density

JFIFDensity JFIFDensity::PerInch(const ResolutionInfo& resolution) {
  return WholeDensity(resolution, kPerInch);
}

std::optional<ResolutionInfo> JFIFDensity::GetResolution() const {
  if ((unit != kPerInch && unit != kPerCentimetre) || horizontal == 0 || vertical == 0)
    return std::nullopt;
  return HeldResolution(horizontal, vertical, unit == kPerCentimetre);
}

// --- The EXIF data

std::optional<ResolutionInfo> ReadEXIFResolution(std::span<const uint8_t> exif) {
  const std::optional<FirstIFD> ifd = ReadFirstIFD(exif);
  if (!ifd || !RationalsApart(*ifd, exif)) return std::nullopt;
  const std::optional<double> across =
      TagValue(*ifd, ResolutionEntry::kAcross, exif, ResolutionValue);
  const std::optional<double> down = TagValue(*ifd, ResolutionEntry::kDown, exif, ResolutionValue);
  if (!across || !down) return std::nullopt;
  // A missing unit is inches, as TIFF has it.
  const std::optional<uint32_t> unit = ifd->Has(ResolutionEntry::kUnit)
                                           ? TagValue(*ifd, ResolutionEntry::kUnit, exif, UnitValue)
                                           : kTIFFInches;
  const bool perCentimetre = unit == kTIFFCentimetres;
  if (unit != kTIFFInches && !perCentimetre) return std::nullopt;
  return HeldResolution(*across, *down, perCentimetre);
}

bool HasLoneEXIFUnit(std::span<const uint8_t> exif) {
  const std::optional<FirstIFD> ifd = ReadFirstIFD(exif);
  return ifd && ifd->Has(ResolutionEntry::kUnit) && !ifd->Has(ResolutionEntry::kAcross) &&
         !ifd->Has(ResolutionEntry::kDown);
}

std::optional<ResolutionInfo> ReadJPEGResolution(const JFIFDensity& density,
                                                 std::span<const uint8_t> exif) {
  const std::optional<ResolutionInfo> jfif = density.GetResolution();
  const std::optional<ResolutionInfo> finer = ReadEXIFResolution(exif);
  if (!jfif ||
      (finer && WholeDensity(*finer, static_cast<JFIFDensity::Unit>(density.unit)) == density))
    return finer;
  return jfif;
}

EXIFRestatement WriteEXIFResolution(std::span<uint8_t> exif, const JFIFDensity& density) {
  const std::optional<FirstIFD> ifd = ReadFirstIFD(exif);
  if (!ifd || (!ifd->Has(ResolutionEntry::kAcross) && !ifd->Has(ResolutionEntry::kDown) &&
               !ifd->Has(ResolutionEntry::kUnit)))
    return EXIFRestatement::kNoEntries;
  if (!ifd->whole) return EXIFRestatement::kUnchanged;
  const std::optional<std::vector<Restatement>> plan = PlanRestatement(exif, *ifd, density);
  if (!plan) return EXIFRestatement::kUnchanged;
  const TIFFNumbers numbers(exif, ifd->bigEndian);
  for (const Restatement& step : *plan) {
    if (step.entry.which == ResolutionEntry::kUnit) {
      numbers.Put(step.at, step.entry.type == kTIFFShort ? 2 : 4, step.value);
    } else {
      numbers.Put(step.at, 4, step.value);
      numbers.Put(step.at + 4, 4, 1);
    }
  }
  return EXIFRestatement::kRestated;
}

}  // namespace gvf
