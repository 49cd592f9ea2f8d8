#include "jpeg/format/tiff_structure.h"

#include <algorithm>

namespace gvf {
namespace {

constexpr uint32_t kTIFFMagic = 42;

bool IsSubIFDTag(uint32_t tag) {
  return tag == kTIFFExifIFD || tag == kTIFFGPSIFD || tag == kTIFFInteroperabilityIFD;
}

// The values of an IFD's entries that locate image data, a thumbnail or strips, with their lengths.
struct LocatedData {
  LocatedData(uint32_t offsets, uint32_t lengths, bool one)
      : offsetsTag(offsets), lengthsTag(lengths), single(one) {}

  uint32_t offsetsTag;
  uint32_t lengthsTag;
  bool single;  // one piece, by one offset and one length, as a thumbnail is
  int offsetEntries = 0;
  int lengthEntries = 0;
  bool ambiguous = false;  // an entry of a single piece states another count or type
  std::vector<int64_t> offsets;
  std::vector<int64_t> lengths;
};

// Whether an entry is one SHORT or one LONG, as an offset or a length of a single piece is.
bool IsOneNumber(const TIFFEntryFields& entry) {
  return entry.count == 1 && (entry.type == kTIFFShort || entry.type == kTIFFLong);
}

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

  // Where an entry's value lies, and its bytes; a type of unknown size lies from its offset to the
  // data's end.
  struct Value {
    int64_t at;
    int64_t bytes;
    bool inEntry;  // in the value field, which an offset may also name
  };
  Value ValueOf(const TIFFEntryFields& entry) const {
    const std::optional<int64_t> typeBytes = TIFFTypeBytes(entry.type);
    if (!typeBytes)
      return {entry.field, entry.count == 0 ? 0 : std::max<int64_t>(size_ - entry.field, 0), false};
    const int64_t bytes = *typeBytes * entry.count;
    if (bytes <= kTIFFValueFieldBytes) return {entry.at + kTIFFEntryValueAt, bytes, true};
    return {entry.field, bytes, false};
  }

  // Calls `visit` with each of an entry's values of an integer type that lie within the data.
  template <class Visit>
  void ForEachInteger(const TIFFEntryFields& entry, const Visit& visit) {
    const std::optional<int64_t> integerBytes = TIFFIntegerBytes(entry.type);
    if (!integerBytes) return;
    const int bytes = static_cast<int>(*integerBytes);
    if (entry.count == 1) return visit(numbers_.Get(entry.at + kTIFFEntryValueAt, bytes));
    const auto [at, length, inEntry] = ValueOf(entry);
    const int64_t count = std::clamp<int64_t>(std::min(length, size_ - at), 0, length) / bytes;
    if (!Spend(count)) return;
    for (int64_t i = 0; i < count; ++i) visit(numbers_.Get(at + i * bytes, bytes));
  }

  void WalkIFD(int64_t at, bool first) {
    const std::optional<TIFFTable> table = ReadTIFFTable(tiff_, bigEndian_, at);
    if (!table || !Spend(table->wholeCount)) return;
    LocatedData thumbnail(kTIFFThumbnail, kTIFFThumbnailBytes, true);
    LocatedData strips(kTIFFStrip, kTIFFStripBytes, false);
    int64_t tableHeld = table->at;  // the table is held but for the restated values within it
    for (int64_t i = 0; i < table->wholeCount && !cutShort_; ++i) {
      const TIFFEntryFields entry =
          ReadTIFFEntry(numbers_, table->FirstEntry() + i * kTIFFEntryBytes);
      const auto [value, bytes, inEntry] = ValueOf(entry);
      if (IsSubIFDTag(entry.tag)) {
        ForEachInteger(entry, [&](int64_t offset) { Reach(offset); });
        if (entry.count != 1 || TIFFIntegerBytes(entry.type) != 4) {
          Reach(entry.field);
          if (!inEntry && value + kTIFFValueFieldBytes <= size_) Reach(numbers_.Get(value, 4));
        }
      }
      for (LocatedData* located : {&thumbnail, &strips}) {
        const bool otherwise = located->single && !IsOneNumber(entry);
        if (entry.tag == located->offsetsTag) {
          ++located->offsetEntries;
          located->ambiguous = located->ambiguous || otherwise;
          if (otherwise) located->offsets.push_back(entry.field);
          ForEachInteger(entry, [&](int64_t offset) { located->offsets.push_back(offset); });
        } else if (entry.tag == located->lengthsTag) {
          ++located->lengthEntries;
          located->ambiguous = located->ambiguous || otherwise;
          ForEachInteger(entry, [&](int64_t length) { located->lengths.push_back(length); });
        }
      }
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
    const bool paired =
        located.offsetEntries == 1 && located.lengthEntries <= 1 && !located.ambiguous;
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

std::optional<int64_t> TIFFIntegerBytes(uint32_t type) {
  switch (type) {
    case kTIFFByte:
    case kTIFFSignedByte:
    case kTIFFShort:
    case kTIFFSignedShort:
    case kTIFFLong:
    case kTIFFSignedLong:
    case kTIFFIFD:
      return TIFFTypeBytes(type);
    default:
      return std::nullopt;
  }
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

TIFFEntryFields ReadTIFFEntry(const TIFFNumbers<const uint8_t>& numbers, int64_t at) {
  return {at, numbers.Get(at, 2), numbers.Get(at + 2, 2), numbers.Get(at + 4, 4),
          numbers.Get(at + kTIFFEntryValueAt, 4)};
}

TIFFStructure::TIFFStructure(std::span<const uint8_t> tiff, std::span<const uint16_t> restated) {
  const std::optional<TIFFHeader> header = ReadTIFFHeader(tiff);
  if (!header) {
    if (!tiff.empty()) held_ = {{0, std::ssize(tiff)}};
    return;
  }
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
