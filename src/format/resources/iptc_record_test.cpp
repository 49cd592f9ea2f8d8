/*
 * Feeds hand-built datasets to the caption record and checks both the parsed values and the exact
 * bytes written back. Dataset assembles one entry, ReadRecord parses a run of them and Written
 * gives the stored form. The cases cover order, cutting to limits, damaged input and values that
 * are dropped.
 */
#include "format/resources/iptc_record.h"

#include <gtest/gtest.h>

#include "streams/file_exceptions.h"
#include "tests/support/byte_streams.h"

namespace gvf {
namespace {

// The length is given because the text starts with a zero byte, at which a plain literal would
// end.
constexpr std::string_view kVersion("\x00\x02", 2);

// Applies no field limit, so tests can build datasets longer than the record would write.
ByteBuilder& Dataset(ByteBuilder& bytes, int record, int number, std::string_view text) {
  return bytes.U8(0x1C).U8(record).U8(number).U16(text.size()).Text(text);
}

IPTCCaptionRecord ReadRecord(const ByteBuilder& bytes) {
  IPTCCaptionRecord record;
  ByteSource source(bytes.Bytes());
  record.Read(source.Stream());
  return record;
}

std::vector<uint8_t> Written(const IPTCCaptionRecord& record) {
  return WrittenBytes([&](SWriteStream& stream) { record.Write(stream); });
}

TEST(IPTCCaptionRecord, ReadsFieldsListsAndUnknownDatasetsAndWritesThemInItsOrder) {
  ByteBuilder file;
  // Number 90 is the city's dataset in record 2, so this also shows that the record number is
  // checked: no city appears in the output.
  Dataset(file, 1, 90, "skipped envelope");
  Dataset(file, 2, 0, kVersion);
  Dataset(file, 2, 200, "kept");
  Dataset(file, 2, 25, "zebra");
  Dataset(file, 2, 116, "(c) us");
  Dataset(file, 2, 25, "apple");
  Dataset(file, 2, 10, "5");
  // The 500 bytes over the limit must be skipped, or the datasets after this one would not be
  // found.
  Dataset(file, 2, 120, std::string(2500, 'c'));
  Dataset(file, 2, 25, "mango");
  Dataset(file, 2, 20, "sport");
  Dataset(file, 2, 55, "20260101");
  const IPTCCaptionRecord record = ReadRecord(file);

  EXPECT_EQ(record.GetField(IPTCCaptionRecord::kCaption), std::string(2000, 'c'));
  EXPECT_EQ(record.GetKeywords(), (std::vector<std::string>{"zebra", "apple", "mango"}));
  EXPECT_EQ(record.GetSupplementalCategories(), std::vector<std::string>{"sport"});
  EXPECT_EQ(record.GetUrgency(), 5);
  EXPECT_EQ(record.GetField(IPTCCaptionRecord::kDateCreated), "20260101");
  EXPECT_EQ(record.GetField(IPTCCaptionRecord::kCopyrightNotice), "(c) us");

  ByteBuilder expected;
  Dataset(expected, 2, 0, kVersion);
  Dataset(expected, 2, 120, std::string(2000, 'c'));
  Dataset(expected, 2, 55, "20260101");
  Dataset(expected, 2, 20, "sport");
  Dataset(expected, 2, 10, "5");
  Dataset(expected, 2, 25, "zebra");
  Dataset(expected, 2, 25, "apple");
  Dataset(expected, 2, 25, "mango");
  Dataset(expected, 2, 116, "(c) us");
  Dataset(expected, 2, 200, "kept");
  EXPECT_EQ(Written(record), expected.Bytes());
  // Reading the output and writing it again must change nothing.
  EXPECT_EQ(Written(ReadRecord(ByteBuilder().Append(Written(record)))), expected.Bytes());
}

TEST(IPTCCaptionRecord, AnEmptyRecordWritesItsVersionAlone) {
  IPTCCaptionRecord record;
  EXPECT_EQ(record.GetUrgency(), IPTCCaptionRecord::kNoUrgency);
  // Marker, record 2, dataset 0, length 2, value 2.
  EXPECT_EQ(Written(record), (std::vector<uint8_t>{0x1C, 2, 0, 0, 2, 0, 2}));
}

TEST(IPTCCaptionRecord, TextsAreCutToTheirFieldsOnTheWayIn) {
  IPTCCaptionRecord record;
  // Uncut, 70000 would not fit the 16-bit length and would be stated as 4464.
  record.SetField(IPTCCaptionRecord::kCaption, std::string(70000, 'x'));
  record.AddKeyword(std::string(40, 'k'));
  const std::vector<uint8_t> bytes = Written(record);
  // The version takes 7 bytes, and the caption and the keyword each have a 5-byte header before
  // the cut text: 2048 in all.
  ASSERT_EQ(bytes.size(), 7u + 5 + 2000 + 5 + 31);
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 7, bytes.begin() + 12)),
            (std::vector<uint8_t>{0x1C, 2, 120, 2000 >> 8, 2000 & 0xFF}));
}

TEST(IPTCCaptionRecord, DamageEndsReadingWithWhatCameBefore) {
  struct Case {
    const char* name;
    ByteBuilder tail;
    bool throws;
  };
  ByteBuilder head;
  Dataset(head, 2, 5, "name");
  // The first four tails fail while the next dataset is being looked for, which ends reading
  // quietly. The last two have a sound header that promises 10 bytes where 1 is left, so they
  // throw.
  const Case cases[] = {
      {"not a dataset", ByteBuilder().U8(0x1D).U8(2).U8(120).U16(1).U8('x'), false},
      {"header cut", ByteBuilder().U8(0x1C).U8(2).U8(120), false},
      {"extended length", ByteBuilder().U8(0x1C).U8(2).U8(120).U16(0xFFFB).U8('x'), false},
      {"other record runs off", ByteBuilder().U8(0x1C).U8(1).U8(9).U16(10).U8('x'), false},
      {"text runs off", ByteBuilder().U8(0x1C).U8(2).U8(120).U16(10).U8('x'), true},
      {"kept dataset runs off", ByteBuilder().U8(0x1C).U8(2).U8(200).U16(10).U8('x'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuilder file = head;
    file.Append(c.tail.Bytes());
    IPTCCaptionRecord record;
    ByteSource source(file.Bytes());
    if (c.throws)
      EXPECT_THROW(record.Read(source.Stream()), ReadOffEndException);
    else
      record.Read(source.Stream());
    // The object name came before the damage and stays, whether or not the read threw. Nothing of
    // the cut datasets is stored, not even the header of number 200.
    EXPECT_EQ(record.GetField(IPTCCaptionRecord::kObjectName), "name");
    EXPECT_EQ(record.GetField(IPTCCaptionRecord::kCaption), "");
    EXPECT_EQ(record.GetKeptDatasets().GetSize(), 0u);
  }
}

TEST(IPTCCaptionRecord, AShortDateIsDroppedAndAnOddUrgencyIsSkipped) {
  ByteBuilder file;
  // Seven characters are one short of CCYYMMDD.
  Dataset(file, 2, 55, "2026010");
  // Two digits are not the one-byte form, so the urgency keeps its initial 10.
  Dataset(file, 2, 10, "55");
  const IPTCCaptionRecord record = ReadRecord(file);
  EXPECT_EQ(record.GetField(IPTCCaptionRecord::kDateCreated), "");
  EXPECT_EQ(record.GetUrgency(), IPTCCaptionRecord::kNoUrgency);
}

}  // namespace
}  // namespace gvf
