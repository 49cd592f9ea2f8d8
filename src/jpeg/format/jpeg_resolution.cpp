#include "jpeg/format/jpeg_resolution.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "foundation/math/fixed.h"
#include "foundation/math/rounding.h"
#include "jpeg/format/tiff_structure.h"

namespace gvf {
namespace {

constexpr int32_t kLargestDensity = 65535;
constexpr int64_t kRationalBytes = *TIFFTypeBytes(kTIFFRational);

// Whether the `bytes` at `at` and the `otherBytes` at `other` share any.
bool Overlap(int64_t at, int64_t bytes, int64_t other, int64_t otherBytes) {
  return at < other + otherBytes && other < at + bytes;
}

// Whether rationals at `at` and `other` share some of their bytes but not all: such values are
// no value's own, and cannot both be written.
bool PartlyShared(int64_t at, int64_t other) {
  return at != other && Overlap(at, kRationalBytes, other, kRationalBytes);
}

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
  TIFFEntryFields fields;
  int64_t ValueBytes() const { return TIFFTypeBytes(fields.type).value_or(0) * fields.count; }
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
    const TIFFEntryFields entry = ReadTIFFEntry(numbers, table->FirstEntry() + i * kTIFFEntryBytes);
    const auto which = entry.tag == kTIFFXResolution      ? ResolutionEntry::kAcross
                       : entry.tag == kTIFFYResolution    ? ResolutionEntry::kDown
                       : entry.tag == kTIFFResolutionUnit ? ResolutionEntry::kUnit
                                                          : std::optional<ResolutionEntry::Which>();
    if (which) ifd.entries.push_back({*which, entry});
  }
  ifd.ownEnd = ifd.whole             ? ifd.tableEnd + kTIFFLinkBytes
               : ifd.entries.empty() ? table->FirstEntry()
                                     : ifd.entries.back().fields.at + kTIFFEntryBytes;
  return ifd;
}

// Where the rational of a resolution entry lies: an entry of one RATIONAL or SRATIONAL whose value
// lies within the data, clear of the header and of the bytes that the first IFD holds itself.
std::optional<int64_t> RationalAt(const FirstIFD& ifd, const ResolutionEntry& entry,
                                  std::span<const uint8_t> exif) {
  const TIFFEntryFields& fields = entry.fields;
  if ((fields.type != kTIFFRational && fields.type != kTIFFSignedRational) || fields.count != 1)
    return std::nullopt;
  const int64_t at = fields.field;
  if (at < kTIFFHeaderBytes || at + entry.ValueBytes() > std::ssize(exif)) return std::nullopt;
  if (Overlap(at, entry.ValueBytes(), ifd.table, ifd.ownEnd - ifd.table)) return std::nullopt;
  return at;
}

// A rational as a resolution entry states it, of a denominator that is not 0; those of an
// SRATIONAL as they are signed. Two are the same where their quotients are.
struct Quotient {
  int64_t numerator = 0;
  int64_t denominator = 1;

  double Value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
  bool operator==(const Quotient& other) const { return Value() == other.Value(); }
};

// The rational that a resolution entry states; none where its denominator is 0 or the entry does
// not read whole.
std::optional<Quotient> ResolutionValue(const FirstIFD& ifd, const ResolutionEntry& entry,
                                        std::span<const uint8_t> exif) {
  const std::optional<int64_t> at = RationalAt(ifd, entry, exif);
  if (!at) return std::nullopt;
  const TIFFNumbers numbers(exif, ifd.bigEndian);
  const uint32_t numerator = numbers.Get(*at, 4);
  const uint32_t denominator = numbers.Get(*at + 4, 4);
  if (denominator == 0) return std::nullopt;
  if (entry.fields.type == kTIFFSignedRational)
    return Quotient{static_cast<int32_t>(numerator), static_cast<int32_t>(denominator)};
  return Quotient{numerator, denominator};
}

// The number that an entry of one integer of `types` holds in its value field.
std::optional<uint32_t> OneInteger(const FirstIFD& ifd, const ResolutionEntry& entry,
                                   std::span<const uint8_t> exif,
                                   std::initializer_list<uint32_t> types) {
  const TIFFEntryFields& fields = entry.fields;
  if (fields.count != 1 || std::ranges::find(types, fields.type) == types.end())
    return std::nullopt;
  return TIFFNumbers(exif, ifd.bigEndian)
      .Get(fields.at + kTIFFEntryValueAt, static_cast<int>(entry.ValueBytes()));
}

// The unit that a unit entry states, one SHORT or LONG.
std::optional<uint32_t> UnitValue(const FirstIFD& ifd, const ResolutionEntry& entry,
                                  std::span<const uint8_t> exif) {
  return OneInteger(ifd, entry, exif, {kTIFFShort, kTIFFLong});
}

// A resolution or a unit of one unsigned integer of any size, as some readers take it.
std::optional<uint32_t> AnyIntegerValue(const FirstIFD& ifd, const ResolutionEntry& entry,
                                        std::span<const uint8_t> exif) {
  return OneInteger(ifd, entry, exif, {kTIFFByte, kTIFFShort, kTIFFLong});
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
      if (PartlyShared(a, d)) return false;
  return true;
}

// What a write puts in the place of one resolution entry's value.
struct Restatement {
  ResolutionEntry entry;
  int64_t at;  // the rational's offset, or the unit's in its entry
  uint32_t value;
};

// The value that each entry gets, or none where the entries cannot state the density together:
// each value in bytes that no other part of the structure holds, each resolution a rational, one
// that X and Y share only where the density is the same both ways, and a unit entry of a SHORT or a
// LONG wherever the unit is not inches, which a missing unit means.
std::optional<std::vector<Restatement>> PlanRestatement(std::span<const uint8_t> exif,
                                                        const FirstIFD& ifd,
                                                        const JFIFDensity& density) {
  const uint32_t unit = EXIFUnitOf(density);
  if (unit != kTIFFInches && !ifd.Has(ResolutionEntry::kUnit)) return std::nullopt;
  const TIFFStructure structure(exif, kRestatedEXIFTags);
  std::vector<Restatement> plan;
  for (const ResolutionEntry& entry : ifd.entries) {
    if (entry.which == ResolutionEntry::kUnit) {
      const int64_t at = entry.fields.at + kTIFFEntryValueAt;
      if (!UnitValue(ifd, entry, exif) || !structure.AreFree(at, entry.ValueBytes()))
        return std::nullopt;
      plan.push_back({entry, at, unit});
      continue;
    }
    if (!ResolutionValue(ifd, entry, exif)) return std::nullopt;  // a denominator of 0 among them
    const int64_t at = *RationalAt(ifd, entry, exif);
    if (!structure.AreFree(at, entry.ValueBytes())) return std::nullopt;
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
    if (next.at == before.at ? next.value != before.value : PartlyShared(before.at, next.at))
      return std::nullopt;
  }
  return plan;
}

// Whether the first IFD's unit is centimetres rather than inches, which a missing one means; none
// for a unit of none or another, or one that does not read whole.
std::optional<bool> StatedUnit(const FirstIFD& ifd, std::span<const uint8_t> exif) {
  const std::optional<uint32_t> unit = ifd.Has(ResolutionEntry::kUnit)
                                           ? TagValue(ifd, ResolutionEntry::kUnit, exif, UnitValue)
                                           : kTIFFInches;
  if (unit != kTIFFInches && unit != kTIFFCentimetres) return std::nullopt;
  return unit == kTIFFCentimetres;
}

// The rationals of the two resolutions, in the unit that the data states them in.
struct StatedRationals {
  Quotient across;
  Quotient down;
  bool perCentimetre = false;
};
std::optional<StatedRationals> ReadStatedRationals(std::span<const uint8_t> exif) {
  const std::optional<FirstIFD> ifd = ReadFirstIFD(exif);
  if (!ifd || !RationalsApart(*ifd, exif)) return std::nullopt;
  const std::optional<Quotient> across =
      TagValue(*ifd, ResolutionEntry::kAcross, exif, ResolutionValue);
  const std::optional<Quotient> down =
      TagValue(*ifd, ResolutionEntry::kDown, exif, ResolutionValue);
  const std::optional<bool> perCentimetre = StatedUnit(*ifd, exif);
  if (!across || !down || !perCentimetre) return std::nullopt;
  return StatedRationals{*across, *down, *perCentimetre};
}

// Whether `whole`, in the JFIF segment's `unit`, is the EXIF data's `stated` rounded down or up to
// a whole number, from 1 to 65535: writers round to the nearest, a half either way, or cut the
// fraction off, and a value that a document holds in 16.16 fixed point may round to either side of
// a half. Worked in whole numbers in the EXIF data's own terms, so that no fixed point or binary
// fraction moves a value across a whole number.
bool RoundsTo(const Quotient& stated, bool perCentimetre, JFIFDensity::Unit unit, uint16_t whole) {
  int64_t numerator = stated.numerator, denominator = stated.denominator;
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  if (numerator <= 0) return false;
  // 2.54 centimetres an inch, as 254 over 100.
  const bool inCentimetres = unit == JFIFDensity::kPerCentimetre;
  if (perCentimetre && !inCentimetres) {
    numerator *= 254;
    denominator *= 100;
  } else if (!perCentimetre && inCentimetres) {
    numerator *= 100;
    denominator *= 254;
  }
  const int64_t down = numerator / denominator;
  const int64_t up = numerator % denominator == 0 ? down : down + 1;
  const auto held = [](int64_t density) {
    return std::clamp<int64_t>(density, 1, kLargestDensity);
  };
  return held(down) <= whole && whole <= held(up);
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

uint32_t EXIFUnitOf(const JFIFDensity& density) {
  return density.unit == JFIFDensity::kPerInch         ? kTIFFInches
         : density.unit == JFIFDensity::kPerCentimetre ? kTIFFCentimetres
                                                       : kTIFFNoUnit;
}

std::optional<EXIFDensity> ReadEXIFDensity(std::span<const uint8_t> exif) {
  const std::optional<StatedRationals> stated = ReadStatedRationals(exif);
  if (!stated ||
      !HeldResolution(stated->across.Value(), stated->down.Value(), stated->perCentimetre))
    return std::nullopt;
  return EXIFDensity{stated->across.Value(), stated->down.Value(), stated->perCentimetre};
}

std::optional<ResolutionInfo> ReadEXIFResolution(std::span<const uint8_t> exif) {
  const std::optional<StatedRationals> stated = ReadStatedRationals(exif);
  if (!stated) return std::nullopt;
  return HeldResolution(stated->across.Value(), stated->down.Value(), stated->perCentimetre);
}

std::optional<EXIFDensity> ReadEXIFIntegerDensity(std::span<const uint8_t> exif) {
  const std::optional<FirstIFD> ifd = ReadFirstIFD(exif);
  if (!ifd) return std::nullopt;
  const std::optional<uint32_t> across =
      TagValue(*ifd, ResolutionEntry::kAcross, exif, AnyIntegerValue);
  const std::optional<uint32_t> down =
      TagValue(*ifd, ResolutionEntry::kDown, exif, AnyIntegerValue);
  const std::optional<bool> perCentimetre = StatedUnit(*ifd, exif);
  if (!across || !down || *across == 0 || *down == 0 || !perCentimetre) return std::nullopt;
  return EXIFDensity{static_cast<double>(*across), static_cast<double>(*down), *perCentimetre};
}

bool HasLoneEXIFUnit(std::span<const uint8_t> exif) {
  const std::optional<FirstIFD> ifd = ReadFirstIFD(exif);
  return ifd && ifd->Has(ResolutionEntry::kUnit) && !ifd->Has(ResolutionEntry::kAcross) &&
         !ifd->Has(ResolutionEntry::kDown);
}

std::optional<uint32_t> ReadLoneEXIFUnit(std::span<const uint8_t> exif) {
  if (!HasLoneEXIFUnit(exif)) return std::nullopt;
  return TagValue(*ReadFirstIFD(exif), ResolutionEntry::kUnit, exif, AnyIntegerValue);
}

std::optional<ResolutionInfo> ReadJPEGResolution(const JFIFDensity& density,
                                                 std::span<const uint8_t> exif) {
  const std::optional<ResolutionInfo> jfif = density.GetResolution();
  const std::optional<StatedRationals> stated = ReadStatedRationals(exif);
  const std::optional<ResolutionInfo> finer =
      stated ? HeldResolution(stated->across.Value(), stated->down.Value(), stated->perCentimetre)
             : std::nullopt;
  if (!jfif) return finer;
  const auto unit = static_cast<JFIFDensity::Unit>(density.unit);
  if (finer && RoundsTo(stated->across, stated->perCentimetre, unit, density.horizontal) &&
      RoundsTo(stated->down, stated->perCentimetre, unit, density.vertical))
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
      numbers.Put(step.at, static_cast<int>(step.entry.ValueBytes()), step.value);
    } else {
      numbers.Put(step.at, 4, step.value);
      numbers.Put(step.at + 4, 4, 1);
    }
  }
  return EXIFRestatement::kRestated;
}

}  // namespace gvf
