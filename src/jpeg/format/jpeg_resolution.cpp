#include "jpeg/format/jpeg_resolution.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "foundation/math/fixed.h"
#include "foundation/math/rounding.h"
#include "jpeg/format/tiff_tags.h"

namespace gvf {
namespace {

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

// --- The TIFF structure of EXIF data

constexpr int64_t kTIFFHeader = 8;  // byte order, 42, offset of the first IFD
constexpr uint32_t kTIFFMagic = 42;
constexpr int64_t kEntryBytes = 12;  // tag, type, count, value or its offset
constexpr int64_t kEntryValueAt = 8;
constexpr int64_t kValueFieldBytes = 4;
constexpr int64_t kLinkBytes = 4;      // the offset of the next IFD, after the entries
constexpr int64_t kRationalBytes = 8;  // numerator, denominator

// The bytes of one value of each type, 0 for a type that means nothing.
int64_t TypeBytes(uint32_t type) {
  constexpr std::array<int64_t, 14> kBytes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
  return type < kBytes.size() ? kBytes[type] : 0;
}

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
  const auto size = std::ssize(exif);
  if (size < kTIFFHeader || exif[0] != exif[1] || (exif[0] != 'I' && exif[0] != 'M'))
    return std::nullopt;
  FirstIFD ifd;
  ifd.bigEndian = exif[0] == 'M';
  const TIFFNumbers numbers(exif, ifd.bigEndian);
  if (numbers.Get(2, 2) != kTIFFMagic) return std::nullopt;
  ifd.table = numbers.Get(4, 4);
  if (ifd.table < kTIFFHeader || ifd.table + 2 > size) return std::nullopt;
  ifd.tableEnd = ifd.table + 2 + numbers.Get(ifd.table, 2) * kEntryBytes;
  ifd.whole = ifd.tableEnd <= size;
  for (int64_t entry = ifd.table + 2; entry + kEntryBytes <= std::min(ifd.tableEnd, size);
       entry += kEntryBytes) {
    const uint32_t tag = numbers.Get(entry, 2);
    const auto which = tag == kTIFFXResolution      ? ResolutionEntry::kAcross
                       : tag == kTIFFYResolution    ? ResolutionEntry::kDown
                       : tag == kTIFFResolutionUnit ? ResolutionEntry::kUnit
                                                    : std::optional<ResolutionEntry::Which>();
    if (which)
      ifd.entries.push_back({*which, numbers.Get(entry + 2, 2), numbers.Get(entry + 4, 4), entry});
  }
  ifd.ownEnd = ifd.whole             ? ifd.tableEnd + kLinkBytes
               : ifd.entries.empty() ? ifd.table + 2
                                     : ifd.entries.back().entry + kEntryBytes;
  return ifd;
}

// Where the rational of a resolution entry lies: an entry of one RATIONAL or SRATIONAL whose value
// lies within the data, clear of the header and of the bytes that the first IFD holds itself.
std::optional<int64_t> RationalAt(const FirstIFD& ifd, const ResolutionEntry& entry,
                                  std::span<const uint8_t> exif) {
  if ((entry.type != kTIFFRational && entry.type != kTIFFSignedRational) || entry.count != 1)
    return std::nullopt;
  const int64_t at = TIFFNumbers(exif, ifd.bigEndian).Get(entry.entry + kEntryValueAt, 4);
  if (at < kTIFFHeader || at + kRationalBytes > std::ssize(exif)) return std::nullopt;
  if (at < ifd.ownEnd && at + kRationalBytes > ifd.table) return std::nullopt;
  return at;
}

// The number that a resolution entry states: a quotient for the resolutions, none where its
// denominator is 0; the unit, a SHORT or a LONG. None where the entry does not read whole.
std::optional<double> EntryValue(const FirstIFD& ifd, const ResolutionEntry& entry,
                                 std::span<const uint8_t> exif) {
  const TIFFNumbers numbers(exif, ifd.bigEndian);
  if (entry.which == ResolutionEntry::kUnit) {
    if (entry.count != 1) return std::nullopt;
    if (entry.type == kTIFFShort) return numbers.Get(entry.entry + kEntryValueAt, 2);
    if (entry.type == kTIFFLong) return numbers.Get(entry.entry + kEntryValueAt, 4);
    return std::nullopt;
  }
  const std::optional<int64_t> at = RationalAt(ifd, entry, exif);
  if (!at) return std::nullopt;
  const uint32_t numerator = numbers.Get(*at, 4);
  const uint32_t denominator = numbers.Get(*at + 4, 4);
  if (denominator == 0) return std::nullopt;
  if (entry.type == kTIFFSignedRational)
    return static_cast<double>(static_cast<int32_t>(numerator)) / static_cast<int32_t>(denominator);
  return static_cast<double>(numerator) / denominator;
}

// What every entry of one tag states, where all of them read whole and state one number; none
// where the tag is missing.
std::optional<double> TagValue(const FirstIFD& ifd, ResolutionEntry::Which which,
                               std::span<const uint8_t> exif) {
  std::optional<double> value;
  for (const ResolutionEntry& entry : ifd.entries) {
    if (entry.which != which) continue;
    const std::optional<double> stated = EntryValue(ifd, entry, exif);
    if (!stated || (value && *value != *stated)) return std::nullopt;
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

// --- Where a write may restate the entries

// Counts, for each byte of the data, the parts of the structure other than the first IFD's
// resolution values that hold it: the header, the entry tables and links of the first IFD and of
// the IFDs that it links to (the next one and the EXIF, GPS and interoperability IFDs, and the
// interoperability IFD that the EXIF IFD links to in turn), the values of their entries that do not
// stand in the entries themselves, and the thumbnail that an IFD locates by offset and length. The
// work is bounded by the few tables read, each checked against the data.
class HeldBytes {
 public:
  HeldBytes(std::span<const uint8_t> exif, const FirstIFD& ifd)
      : exif_(exif), numbers_(exif, ifd.bigEndian), starts_(exif.size() + 1) {
    Hold(0, kTIFFHeader);
    HoldTable(ifd.table, /*resolutionsHeld=*/false);
    std::vector<int64_t> linked = SubIFDs(ifd.table);
    if (ifd.tableEnd + kLinkBytes <= std::ssize(exif))
      linked.push_back(numbers_.Get(ifd.tableEnd, 4));
    std::vector<int64_t> further;
    for (const int64_t table : linked) {
      if (table == ifd.table) continue;
      HoldTable(table, /*resolutionsHeld=*/true);
      for (const int64_t sub : SubIFDs(table)) further.push_back(sub);
    }
    for (const int64_t table : further)
      if (table != ifd.table) HoldTable(table, /*resolutionsHeld=*/true);
    for (size_t at = 1; at < starts_.size(); ++at) starts_[at] += starts_[at - 1];
  }

  // Whether no part of the structure holds any of the `count` bytes at `at`, within the data.
  bool AreFree(int64_t at, int64_t count) const {
    for (int64_t i = at; i < at + count; ++i)
      if (starts_[static_cast<size_t>(i)] != 0) return false;
    return true;
  }

 private:
  // The part of [begin, end) that lies within the data.
  void Hold(int64_t begin, int64_t end) {
    begin = std::max<int64_t>(begin, 0);
    end = std::min<int64_t>(end, std::ssize(exif_));
    if (begin >= end) return;
    ++starts_[static_cast<size_t>(begin)];
    --starts_[static_cast<size_t>(end)];
  }

  // The entries of a table that lie whole within the data, from the first; none for a table
  // whose count lies outside it.
  std::pair<int64_t, int64_t> Entries(int64_t table) const {
    const int64_t size = std::ssize(exif_);
    if (table < kTIFFHeader || table + 2 > size) return {0, 0};
    const int64_t count =
        std::min<int64_t>(numbers_.Get(table, 2), (size - table - 2) / kEntryBytes);
    return {table + 2, table + 2 + count * kEntryBytes};
  }

  // A LONG (or IFD) of count 1 in an entry, where it has that type and count.
  std::optional<int64_t> Offset(int64_t entry) const {
    const uint32_t type = numbers_.Get(entry + 2, 2);
    if ((type != kTIFFLong && type != kTIFFIFD) || numbers_.Get(entry + 4, 4) != 1)
      return std::nullopt;
    return numbers_.Get(entry + kEntryValueAt, 4);
  }

  // The EXIF, GPS and interoperability IFDs that a table links to.
  std::vector<int64_t> SubIFDs(int64_t table) const {
    std::vector<int64_t> links;
    const auto [first, end] = Entries(table);
    for (int64_t entry = first; entry < end; entry += kEntryBytes) {
      const uint32_t tag = numbers_.Get(entry, 2);
      if (tag != kTIFFExifIFD && tag != kTIFFGPSIFD && tag != kTIFFInteroperabilityIFD) continue;
      if (const std::optional<int64_t> at = Offset(entry); at && *at != 0) links.push_back(*at);
    }
    return links;
  }

  // The table, its link and its entries' values, the first IFD's resolution values but where
  // `resolutionsHeld`, since those are the ones that a write may restate; and the thumbnail that
  // it locates.
  void HoldTable(int64_t table, bool resolutionsHeld) {
    const int64_t size = std::ssize(exif_);
    if (table < kTIFFHeader || table + 2 > size) return;
    Hold(table, table + 2 + numbers_.Get(table, 2) * kEntryBytes + kLinkBytes);
    std::optional<int64_t> thumbnail, thumbnailBytes, strip, stripBytes;
    const auto [first, end] = Entries(table);
    for (int64_t entry = first; entry < end; entry += kEntryBytes) {
      const uint32_t tag = numbers_.Get(entry, 2);
      if (tag == kTIFFThumbnail) thumbnail = Offset(entry);
      if (tag == kTIFFThumbnailBytes) thumbnailBytes = Offset(entry);
      if (tag == kTIFFStrip) strip = Offset(entry);
      if (tag == kTIFFStripBytes) stripBytes = Offset(entry);
      if (!resolutionsHeld && (tag == kTIFFXResolution || tag == kTIFFYResolution)) continue;
      const int64_t bytes = TypeBytes(numbers_.Get(entry + 2, 2)) * numbers_.Get(entry + 4, 4);
      if (bytes <= kValueFieldBytes) continue;
      const int64_t at = numbers_.Get(entry + kEntryValueAt, 4);
      Hold(at, at + bytes);
    }
    if (thumbnail && thumbnailBytes) Hold(*thumbnail, *thumbnail + *thumbnailBytes);
    if (strip && stripBytes) Hold(*strip, *strip + *stripBytes);
  }

  std::span<const uint8_t> exif_;
  TIFFNumbers<const uint8_t> numbers_;
  std::vector<int32_t> starts_;  // +1 where a held part begins, -1 where it ends; then counts
};

// The value that each entry gets, or none where the entries cannot state the density together:
// each resolution a rational of its own bytes, one that X and Y share only where the density is
// the same both ways, and a unit entry of a SHORT or a LONG wherever the unit is not inches, which
// a missing unit means.
struct Restatement {
  ResolutionEntry entry;
  int64_t at;  // the rational's offset, or the unit's in its entry
  uint32_t value;
};

std::optional<std::vector<Restatement>> PlanRestatement(std::span<const uint8_t> exif,
                                                        const FirstIFD& ifd,
                                                        const JFIFDensity& density) {
  const uint32_t unit = density.unit == JFIFDensity::kPerInch         ? kTIFFInches
                        : density.unit == JFIFDensity::kPerCentimetre ? kTIFFCentimetres
                                                                      : kTIFFNoUnit;
  if (unit != kTIFFInches && !ifd.Has(ResolutionEntry::kUnit)) return std::nullopt;
  const HeldBytes held(exif, ifd);
  std::vector<Restatement> plan;
  for (const ResolutionEntry& entry : ifd.entries) {
    if (entry.which == ResolutionEntry::kUnit) {
      if (!EntryValue(ifd, entry, exif)) return std::nullopt;
      plan.push_back({entry, entry.entry + kEntryValueAt, unit});
      continue;
    }
    if (!EntryValue(ifd, entry, exif)) return std::nullopt;  // a denominator of 0 among them
    const int64_t at = *RationalAt(ifd, entry, exif);
    if (!held.AreFree(at, kRationalBytes)) return std::nullopt;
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
  const std::optional<double> across = TagValue(*ifd, ResolutionEntry::kAcross, exif);
  const std::optional<double> down = TagValue(*ifd, ResolutionEntry::kDown, exif);
  if (!across || !down) return std::nullopt;
  // A missing unit is inches, as TIFF has it.
  const std::optional<double> unit = ifd->Has(ResolutionEntry::kUnit)
                                         ? TagValue(*ifd, ResolutionEntry::kUnit, exif)
                                         : static_cast<double>(kTIFFInches);
  const bool perCentimetre = unit == static_cast<double>(kTIFFCentimetres);
  if (unit != static_cast<double>(kTIFFInches) && !perCentimetre) return std::nullopt;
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
