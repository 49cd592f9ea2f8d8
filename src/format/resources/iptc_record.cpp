/*
 * Parses a run of tagged datasets into field texts, lists, an urgency and a buffer of unknown
 * datasets, and writes them back in a fixed order. Read asks FindNextDataset for a header, which
 * leaves the stream at the dataset's content; the branch that takes it must consume exactly the
 * stated length, or the next search would not start at a marker. Texts are cut to their limits
 * both when stored and when written.
 */
#include "format/resources/iptc_record.h"

#include <algorithm>
#include <optional>

#include "foundation/memory/scratch_buffer.h"
#include "streams/file_exceptions.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

constexpr uint8_t kTagMarker = 0x1C;
constexpr uint8_t kApplicationRecord = 2;
constexpr uint16_t kApplicationTag = 0x1C02;  // marker and record, written as one word
constexpr uint16_t kExtendedLength = 0x8000;

constexpr uint8_t kRecordVersion = 0;
constexpr uint8_t kUrgency = 10;
constexpr uint8_t kSupplementalCategory = 20;
constexpr uint8_t kKeyword = 25;
constexpr uint16_t kVersionValue = 2;
constexpr uint8_t kDigitZero = '0';
constexpr size_t kDateLength = 8;

struct FieldInfo {
  uint8_t dataset;
  uint16_t limit;
};

constexpr std::array<FieldInfo, IPTCCaptionRecord::kFieldCount> kFields{{
    {120, 2000},
    {122, 32},
    {105, 255},
    {40, 255},
    {80, 32},
    {85, 32},
    {110, 32},
    {115, 32},
    {5, 64},
    {55, 8},
    {90, 32},
    {95, 32},
    {101, 64},
    {103, 32},
    {15, 3},
    {116, 255},
}};

// Gives none for the datasets that Read handles apart, such as keywords, and for unknown ones.
std::optional<int> FieldOfDataset(uint8_t dataset) {
  for (int field = 0; field < IPTCCaptionRecord::kFieldCount; ++field)
    if (kFields[static_cast<size_t>(field)].dataset == dataset) return field;
  return std::nullopt;
}

struct Dataset {
  uint8_t number;
  uint16_t length;
};

// The next dataset of record 2, its length read. Datasets of other records are passed over. None at
// the end of the data, before anything that is not a dataset, or where a length cannot be read.
std::optional<Dataset> FindNextDataset(SReadStream& stream) {
  // A header cut short, or a foreign dataset that overruns the data, ends the search like the
  // normal end does. Text is read outside this function, so its exceptions still reach the caller.
  try {
    // Peeking leaves a byte that is not a marker unread.
    while (stream.BytesLeft() > 0 && static_cast<uint8_t>(stream.PeekByte()) == kTagMarker) {
      stream.Skip(1);
      const uint8_t record = stream.ReadByte();
      const uint8_t number = stream.ReadByte();
      const uint16_t length = stream.ReadUInt16();
      // With the top bit set the value is not a plain byte count, so there is no telling here how
      // far to skip. The longest length accepted is 0x7FFF.
      if (length & kExtendedLength) return std::nullopt;
      if (record == kApplicationRecord) return Dataset{number, length};
      stream.RequireBytes(length);
      stream.Skip(length);
    }
  } catch (const ReadOffEndException&) {
  }
  return std::nullopt;
}

std::string ReadText(SReadStream& stream, uint16_t length, size_t limit) {
  // For 2500 bytes and a limit of 2000, the first 2000 are kept and the other 500 skipped, which
  // puts the stream at the next dataset.
  const size_t kept = std::min<size_t>(length, limit);
  std::string text(kept, '\0');
  stream.Read(static_cast<int64_t>(kept), text.data());
  if (length > kept) {
    stream.RequireBytes(length - static_cast<int64_t>(kept));
    stream.Skip(length - static_cast<int64_t>(kept));
  }
  return text;
}

// The callers' limits reach at most 2000, so the cut length fits the 16-bit field.
void WriteDataset(SWriteStream& stream, uint8_t number, std::string_view text, size_t limit) {
  const size_t length = std::min(text.size(), limit);
  stream.WriteInt16(static_cast<int16_t>(kApplicationTag));
  stream.WriteByte(number);
  stream.WriteInt16(static_cast<int16_t>(length));
  stream.Write(static_cast<int64_t>(length), text.data());
}

std::string Cut(std::string_view text, size_t limit) {
  return std::string(text.substr(0, std::min(text.size(), limit)));
}

}  // namespace

IPTCCaptionRecord::IPTCCaptionRecord() = default;

uint8_t IPTCCaptionRecord::DatasetOf(int field) {
  // A number outside the table throws std::out_of_range; a negative one becomes a huge index and
  // fails the same way.
  return kFields.at(static_cast<size_t>(field)).dataset;
}

size_t IPTCCaptionRecord::LimitOf(int field) {
  return kFields.at(static_cast<size_t>(field)).limit;
}

void IPTCCaptionRecord::SetField(int field, std::string_view text) {
  fields_.at(static_cast<size_t>(field)) = Cut(text, LimitOf(field));
}

void IPTCCaptionRecord::ReadField(int field, SReadStream& stream) {
  const uint16_t length = stream.ReadUInt16();
  // The text is read in full before it is assigned, so a failed read leaves the old one in place.
  fields_.at(static_cast<size_t>(field)) = ReadText(stream, length, LimitOf(field));
}

void IPTCCaptionRecord::WriteField(int field, SWriteStream& stream) const {
  WriteDataset(stream, DatasetOf(field), GetField(field), LimitOf(field));
}

void IPTCCaptionRecord::AddKeyword(std::string_view keyword) {
  keywords_.push_back(Cut(keyword, kKeywordLimit));
}

void IPTCCaptionRecord::AddSupplementalCategory(std::string_view category) {
  categories_.push_back(Cut(category, kSupplementalCategoryLimit));
}

void IPTCCaptionRecord::Read(SReadStream& stream) {
  while (const std::optional<Dataset> dataset = FindNextDataset(stream)) {
    const uint16_t length = dataset->length;
    if (const std::optional<int> field = FieldOfDataset(dataset->number)) {
      std::string text = ReadText(stream, length, LimitOf(*field));
      // A date longer than 8 bytes was already cut by its limit; a shorter one is stored as empty,
      // replacing even an earlier date. For a repeated field the last text wins.
      if (*field == kDateCreated && text.size() < kDateLength) text.clear();
      fields_[static_cast<size_t>(*field)] = std::move(text);
    } else if (dataset->number == kUrgency && length == 1) {
      // The digit is stored as a character: '5' is 0x35 and gives 5.
      urgency_ = static_cast<int32_t>(stream.ReadByte()) - kDigitZero;
    } else if (dataset->number == kSupplementalCategory) {
      categories_.push_back(ReadText(stream, length, kSupplementalCategoryLimit));
    } else if (dataset->number == kKeyword) {
      keywords_.push_back(ReadText(stream, length, kKeywordLimit));
    } else if (dataset->number == kRecordVersion || dataset->number == kUrgency) {
      // These must not fall through to the kept datasets: Write puts out its own version, so a
      // kept one would appear twice. An urgency gets here only when its length is not 1.
      stream.RequireBytes(length);
      stream.Skip(length);
    } else {
      // The whole dataset is read before any of it is kept.
      stream.RequireBytes(length);
      constexpr uint32_t kHeader = 5;
      StScratchBuffer scratch(kHeader + length);
      uint8_t* bytes = scratch.Data();
      bytes[0] = kTagMarker;
      bytes[1] = kApplicationRecord;
      bytes[2] = dataset->number;
      // Big-endian, as ReadUInt16 took it from the stream: 300 becomes 1, 44.
      bytes[3] = static_cast<uint8_t>(length >> 8);
      bytes[4] = static_cast<uint8_t>(length);
      stream.Read(length, bytes + kHeader);
      // `at` is the end of what was kept so far, so the dataset is appended behind the earlier
      // ones.
      const uint32_t at = kept_.GetSize();
      kept_.SetSize(at + kHeader + length);
      kept_.Write(at, kHeader + length, bytes);
    }
  }
}

void IPTCCaptionRecord::Write(SWriteStream& stream) const {
  // The version is written even for an empty record, which comes to 7 bytes: 5 of header and the
  // value 2 in two bytes.
  stream.WriteInt16(static_cast<int16_t>(kApplicationTag));
  stream.WriteByte(kRecordVersion);
  stream.WriteInt16(sizeof kVersionValue);
  stream.WriteInt16(kVersionValue);
  // The field table is in the order written, but the copyright notice comes after the lists.
  for (int field = 0; field < kCopyrightNotice; ++field)
    if (!GetField(field).empty()) WriteField(field, stream);
  for (const std::string& category : categories_)
    if (!category.empty())
      WriteDataset(stream, kSupplementalCategory, category, kSupplementalCategoryLimit);
  // kNoUrgency is 10, which has no single digit to store.
  if (urgency_ != kNoUrgency) {
    stream.WriteInt16(static_cast<int16_t>(kApplicationTag));
    stream.WriteByte(kUrgency);
    stream.WriteInt16(1);
    stream.WriteByte(static_cast<uint8_t>(kDigitZero + urgency_));
  }
  for (const std::string& keyword : keywords_)
    if (!keyword.empty()) WriteDataset(stream, kKeyword, keyword, kKeywordLimit);
  if (!GetField(kCopyrightNotice).empty()) WriteField(kCopyrightNotice, stream);
  // The kept bytes carry their own headers, so they are copied as they are and Read can find them
  // again.
  kept_.WriteToStream(stream);
}

}  // namespace gvf
