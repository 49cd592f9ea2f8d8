#include "jpeg/format/tiff_structure.h"

#include <algorithm>
#include <array>

namespace gvf {
namespace {

constexpr uint32_t kTIFFMagic = 42;

bool IsSubIFDTag(uint32_t tag) {
  return tag == kTIFFExifIFD || tag == kTIFFGPSIFD || tag == kTIFFInteroperabilityIFD;
}

// The bytes of one value of an integer type, 0 for any other type.
int IntegerBytes(uint32_t type) {
  switch (type) {
    case kTIFFByte:
    case kTIFFSignedByte:
      return 1;
    case kTIFFShort:
    case kTIFFSignedShort:
      return 2;
    case kTIFFLong:
    case kTIFFSignedLong:
    case kTIFFIFD:
      return 4;
    default:
      return 0;
  }
}

// The values of an IFD's entries that locate image data, a thumbnail or strips, with their lengths.
struct LocatedData {
  uint32_t offsetsTag;
  uint32_t lengthsTag;
  int offsetEntries = 0;
  int lengthEntries = 0;
  std::vector<int64_t> offsets;
  std::vector<int64_t> lengths;
};

class Walk {
 public:
  Walk(std::span<const uint8_t> tiff, const TIFFHeader& header, std::span<const uint16_t> restated)
      : tiff_(tiff),
        size_(std::ssize(tiff)),
        bigEndian_(header.bigEndian),
        numbers_(tiff, header.bigEndian),
        restated_(restated),
        reached_(tiff.size()) {
    Hold(0, kTIFFHeaderBytes);
    Reach(header.firstIFD);
    // The list of IFDs is also the queue of those still to walk.
    for (size_t i = 0; i < ifds_.size() && !cutShort_; ++i) WalkIFD(ifds_[i], i == 0);
    if (cutShort_) held_ = {{0, size_}};
  }

  std::vector<int64_t> ifds_;
  std::vector<std::pair<int64_t, int64_t>> held_;

 private:
  // Takes `reads` more of the reads that the data's bytes allow; false once they are spent.
  bool Spend(int64_t reads) {
    work_ += reads;
    cutShort_ = cutShort_ || work_ > size_;
    return !cutShort_;
  }

  // The part of [begin, end) that lies within the data.
  void Hold(int64_t begin, int64_t end) {
    begin = std::max<int64_t>(begin, 0);
    end = std::min(end, size_);
    if (begin < end) held_.emplace_back(begin, end);
  }

  void Reach(int64_t table) {
    if (table < kTIFFHeaderBytes || table + 2 > size_) return;
    const auto at = static_cast<size_t>(table);
    if (reached_[at]) return;
    reached_[at] = true;
    ifds_.push_back(table);
  }

  bool IsRestated(uint32_t tag) const {
    return std::ranges::find(restated_, tag) != restated_.end();
  }

  // An entry's fields, read once.
  struct Entry {
    int64_t at;
    uint32_t tag;
    uint32_t type;
    int64_t count;
    uint32_t field;  // the value field read as a LONG
  };
  Entry ReadEntry(int64_t at) const {
    return {at, numbers_.Get(at, 2), numbers_.Get(at + 2, 2), numbers_.Get(at + 4, 4),
            numbers_.Get(at + kTIFFEntryValueAt, 4)};
  }

  // Where an entry's value lies, and its bytes; a type of unknown size lies from its offset to the
  // data's end.
  struct Value {
    int64_t at;
    int64_t bytes;
    bool inEntry;  // in the value field, which an offset may also name
  };
  Value ValueOf(const Entry& entry) const {
    const std::optional<int64_t> typeBytes = TIFFTypeBytes(entry.type);
    if (!typeBytes)
      return {entry.field, entry.count == 0 ? 0 : std::max<int64_t>(size_ - entry.field, 0), false};
    const int64_t bytes = *typeBytes * entry.count;
    if (bytes <= kTIFFValueFieldBytes) return {entry.at + kTIFFEntryValueAt, bytes, true};
    return {entry.field, bytes, false};
  }

  // Calls `visit` with each of an entry's values of an integer type that lie within the data.
  template <class Visit>
  void ForEachInteger(const Entry& entry, const Visit& visit) {
    const int bytes = IntegerBytes(entry.type);
    if (bytes == 0) return;
    if (entry.count == 1) return visit(numbers_.Get(entry.at + kTIFFEntryValueAt, bytes));
    const auto [at, length, inEntry] = ValueOf(entry);
    const int64_t count = std::clamp<int64_t>(std::min(length, size_ - at), 0, length) / bytes;
    if (!Spend(count)) return;
    for (int64_t i = 0; i < count; ++i) visit(numbers_.Get(at + i * bytes, bytes));
  }

  void WalkIFD(int64_t at, bool first) {
    const std::optional<TIFFTable> table = ReadTIFFTable(tiff_, bigEndian_, at);
    if (!table || !Spend(table->wholeCount)) return;
    LocatedData thumbnail{kTIFFThumbnail, kTIFFThumbnailBytes, 0, 0, {}, {}};
    LocatedData strips{kTIFFStrip, kTIFFStripBytes, 0, 0, {}, {}};
    int64_t tableHeld = table->at;  // the table is held but for the restated values within it
    for (int64_t i = 0; i < table->wholeCount && !cutShort_; ++i) {
      const Entry entry = ReadEntry(table->FirstEntry() + i * kTIFFEntryBytes);
      if (IsSubIFDTag(entry.tag)) {
        ForEachInteger(entry, [&](int64_t offset) { Reach(offset); });
        if (entry.count != 1 || IntegerBytes(entry.type) != 4) Reach(entry.field);
      }
      for (LocatedData* located : {&thumbnail, &strips}) {
        if (entry.tag == located->offsetsTag) {
          ++located->offsetEntries;
          ForEachInteger(entry, [&](int64_t offset) { located->offsets.push_back(offset); });
        } else if (entry.tag == located->lengthsTag) {
          ++located->lengthEntries;
          ForEachInteger(entry, [&](int64_t length) { located->lengths.push_back(length); });
        }
      }
      const auto [value, bytes, inEntry] = ValueOf(entry);
      if (!(first && IsRestated(entry.tag))) {
        if (!inEntry) Hold(value, value + bytes);
      } else if (inEntry) {
        Hold(tableHeld, value);
        tableHeld = value + bytes;
      }
    }
    Hold(tableHeld, table->End() + kTIFFLinkBytes);
    for (const LocatedData* located : {&thumbnail, &strips}) HoldLocated(*located);
    if (table->End() + kTIFFLinkBytes <= size_) Reach(numbers_.Get(table->End(), 4));
  }

  // Each piece of image data by its offset and length; where the IFD states them ambiguously, or
  // states no length for an offset, from its offset to the data's end.
  void HoldLocated(const LocatedData& located) {
    const bool paired = located.offsetEntries == 1 && located.lengthEntries <= 1;
    for (size_t i = 0; i < located.offsets.size(); ++i) {
      const int64_t offset = located.offsets[i];
      Hold(offset, paired && i < located.lengths.size() ? offset + located.lengths[i] : size_);
    }
  }

  std::span<const uint8_t> tiff_;
  int64_t size_;
  bool bigEndian_;
  TIFFNumbers<const uint8_t> numbers_;
  std::span<const uint16_t> restated_;
  std::vector<bool> reached_;  // by offset, the IFDs already reached
  int64_t work_ = 0;
  bool cutShort_ = false;
};

}  // namespace

std::optional<int64_t> TIFFTypeBytes(uint32_t type) {
  // By type, from BYTE to IFD8; 0 for the numbers that name no type.
  constexpr std::array<int8_t, kTIFFIFD8 + 1> kBytes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4,
                                                     8, 4, 8, 4, 0, 0, 8, 8, 8};
  if (type == kTIFFUTF8) return 1;
  if (type >= kBytes.size() || kBytes[type] == 0) return std::nullopt;
  return kBytes[type];
}

std::optional<TIFFHeader> ReadTIFFHeader(std::span<const uint8_t> tiff) {
  if (std::ssize(tiff) < kTIFFHeaderBytes || tiff[0] != tiff[1] ||
      (tiff[0] != 'I' && tiff[0] != 'M'))
    return std::nullopt;
  const bool bigEndian = tiff[0] == 'M';
  const TIFFNumbers numbers(tiff, bigEndian);
  if (numbers.Get(2, 2) != kTIFFMagic) return std::nullopt;
  return TIFFHeader{bigEndian, numbers.Get(4, 4)};
}

std::optional<TIFFTable> ReadTIFFTable(std::span<const uint8_t> tiff, bool bigEndian, int64_t at) {
  const int64_t size = std::ssize(tiff);
  if (at < kTIFFHeaderBytes || at + 2 > size) return std::nullopt;
  const int64_t count = TIFFNumbers(tiff, bigEndian).Get(at, 2);
  return TIFFTable{at, count, std::min(count, (size - at - 2) / kTIFFEntryBytes)};
}

TIFFStructure::TIFFStructure(std::span<const uint8_t> tiff, std::span<const uint16_t> restated) {
  const std::optional<TIFFHeader> header = ReadTIFFHeader(tiff);
  if (!header) return;
  Walk walk(tiff, *header, restated);
  ifds_ = std::move(walk.ifds_);
  std::vector<std::pair<int64_t, int64_t>> parts = std::move(walk.held_);
  std::ranges::sort(parts);
  for (const auto& [begin, end] : parts) {
    if (!held_.empty() && begin <= held_.back().second)
      held_.back().second = std::max(held_.back().second, end);
    else
      held_.emplace_back(begin, end);
  }
}

bool TIFFStructure::AreFree(int64_t at, int64_t count) const {
  const auto after = std::ranges::upper_bound(
      held_, at, {}, [](const std::pair<int64_t, int64_t>& range) { return range.second; });
  return after == held_.end() || after->first >= at + count;
}

}  // namespace gvf
