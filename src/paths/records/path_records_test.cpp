/*
 * Checks the record formats byte by byte and by round trips. Small builders make single 26-byte
 * records, Joined strings them together, and Read and Written run them through the public
 * functions with kFrame as the usual frame. The tests cover coordinate conversion, long counts,
 * tolerated and refused input, failing flushes and the vector-mask header.
 */
#include "paths/records/path_records.h"

#include <gtest/gtest.h>

#include "paths/records/path_record_writer.h"
#include "paths/records/vector_mask_block.h"
#include "streams/file_exceptions.h"
#include "tests/support/byte_streams.h"
#include "tests/support/recording_port.h"
#include "tests/support/test_paths.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;
using enum PathOperation;

// Top, left, bottom, right: 100 high and 200 wide, with its middle at (60, 120).
constexpr VRect kFrame(10, 20, 110, 220);

Bytes Record(ByteBuilder start) {
  Bytes bytes = start.Bytes();
  bytes.resize(26);
  return bytes;
}
Bytes Flag(int selector, int value) { return Record(ByteBuilder().U16(selector).U16(value)); }
// By default a closed sub-path that begins a union component with even-odd winding.
Bytes Length(int count, int component = 1, int winding = 1, int32_t fullCount = 0) {
  return Record(ByteBuilder().U16(0).U16(count).U16(component).U16(winding).U32(fullCount));
}
// A closed, unlinked knot with one value in all six coordinates; the default is 0.5 at 24 bits of
// fraction.
Bytes Knot(int32_t stored = 0x00800000) {
  ByteBuilder record;
  record.U16(2);
  for (int i = 0; i < 6; ++i) record.U32(stored);
  return record.Bytes();
}
Bytes Joined(const std::vector<Bytes>& records) {
  ByteBuilder all;
  for (const Bytes& record : records) all.Append(record);
  return all.Bytes();
}

GVPathRef Read(const Bytes& bytes) {
  return ReadPathRecords("name", kFrame, ByteSource(bytes).Stream(), std::ssize(bytes));
}
Bytes Written(const GVPath& path, const VRect& frame = kFrame) {
  return WrittenBytes([&](SWriteStream& out) { WritePathRecords(path, frame, out); });
}

TEST(PathRecords, StoreFractionsOfTheFrameCutTowardZero) {
  // -0.3 * 2^24 is -5033164.8 and loses its fraction; 128 * 2^24 is 2^31, one more than an int32_t
  // holds; the last frame has no extent.
  const std::tuple<DoublePoint, VRect, int32_t> cases[] = {{{60, 120}, kFrame, 0x00800000},
                                                           {{-0.3, -0.3}, {0, 0, 1, 1}, -5033164},
                                                           {{128, 128}, {0, 0, 1, 1}, INT32_MAX},
                                                           {{-200, -200}, {0, 0, 1, 1}, INT32_MIN},
                                                           {{5, 5}, {}, 0}};
  for (const auto& [point, frame, stored] : cases) {
    EXPECT_EQ(Written(*PathOf(PolygonOutline({point})), frame),
              Joined({Flag(6, 0), Flag(8, 0), Length(1), Knot(stored)}));
  }
  EXPECT_EQ(Read(Joined({Length(1), Knot()}))->GetSubPath({0, 0})->GetKnot(0).Anchor(),
            DoublePoint(60, 120));
}

TEST(PathRecords, LongSubPathsUseBothCounts) {
  const Bytes bytes = Written(*PathOf(MakeSubPath(40000, true)));
  // The third record, behind two flag records of 26 bytes each.
  EXPECT_EQ(Bytes(&bytes[52], &bytes[78]), Length(32767, 1, 1, 40000));
  EXPECT_EQ(Read(bytes)->GetSubPath({0, 0})->GetKnotCount(), 40000);
}

TEST(PathRecords, ComponentsSurviveARoundTrip) {
  GVPathRef path = MakeEmptyPath("name", true);
  path->SetWindingRule(true);
  // Only the subtracting component has non-zero winding, and each one's second sub-path is open,
  // so it is written as a joining record.
  for (const PathOperation operation : {kUnion, kSubtract, kIntersect, kExclusiveOr}) {
    path = path->AddComponent(MakeComponentFromList(
        {CircleOutline({60, 120}, 25), PolygonOutline({{10, 20}, {35, 70}}, false)},
        operation == kSubtract, operation, false));
  }
  // A frame of 256 at the origin scales by a power of two, so cutting the coordinates a second
  // time gives the same numbers and the written bytes can be compared.
  const VRect frame(0, 0, 256, 256);
  const Bytes bytes =
      WrittenBytes([&](SWriteStream& out) { WriteClipboardPath(out, path, frame, 72.5); });
  EXPECT_EQ(std::ssize(bytes), 26 + PathRecordsByteSize(*path));

  const ClipboardPath copy = ReadClipboardPath(ByteSource(bytes).Stream(), std::ssize(bytes));
  EXPECT_EQ(copy.frame, frame);
  EXPECT_EQ(copy.resolution, 72.5);
  EXPECT_TRUE(copy.path->GetInitialFill() && copy.path->IsNonZeroWinding());
  EXPECT_EQ(Written(*copy.path, frame), Written(*path, frame));
  EXPECT_TRUE(copy.path->GetSubPath({3, 0})->GetKnot(1).IsLinked());
  EXPECT_FALSE(copy.path->GetSubPath({3, 1})->IsClosed());
  EXPECT_THROW(ReadClipboardPath(ByteSource(Flag(6, 0)).Stream(), 26),
               Quellmark::OperationFailedException);
}

TEST(PathRecords, SloppyRecordsAreStillRead) {
  // Flag 7 counts as true. Operation 9 is unknown and becomes exclusive-or, and winding 0 takes
  // the path's non-zero rule. Records 9 and -2 are skipped, and the third knot is dropped. The
  // empty sub-path opens a subtracting, even-odd component, which the next one joins without
  // changing its winding; winding 5 then takes over that joining record's 2. The last 25 bytes are
  // too few for a record.
  const GVPathRef path = Read(
      Joined({Flag(6, 7), Length(2, 9, 0), Knot(), Flag(9, 0), Flag(-2, 0), Knot(), Knot(),
              Length(0, 2, 1), Length(1, -1, 2), Knot(), Length(1, 3, 5), Knot(), Bytes(25, 0)}));
  EXPECT_EQ(Written(*path), Joined({Flag(6, 1), Flag(8, 0), Length(2, 0, 2), Knot(), Knot(),
                                    Length(1, 2, 1), Knot(), Length(1, 3, 2), Knot()}));
  EXPECT_EQ(path->GetComponent(0)->GetOperation(), kExclusiveOr);
  EXPECT_EQ(path->GetComponent(1)->GetOperation(), kSubtract);
  EXPECT_EQ(path->GetComponent(2)->GetOperation(), kIntersect);
}

TEST(PathRecords, BadPathsAreRefused) {
  const Bytes huge = Joined({Length(1, 1, 1, INT32_MAX), Knot()});
  // In turn: a count beyond the bytes left, twice; a length record where a knot is due; two
  // surplus knots, where one would pass; flags in the wrong order; a clipboard record outside the
  // clipboard.
  for (const Bytes& bytes :
       {huge, Joined({Length(2), Knot()}), Joined({Length(2), Knot(), Length(0)}),
        Joined({Length(1), Knot(), Knot(), Knot()}), Joined({Flag(8, 0), Flag(6, 0)}),
        Flag(7, 0)}) {
    try {
      Read(bytes);
      ADD_FAILURE() << testing::PrintToString(bytes);
    } catch (const Quellmark::OperationFailedException& failure) {
      EXPECT_TRUE(failure.GetKey() ==
                  Quellmark::StringKey("$$$/GVSupport/Err/Paths/IO=A bad path was encountered."));
    }
  }
  // With a false end position the count check passes, so reading stops only when the stream runs
  // out.
  EXPECT_THROW(ReadPathRecords("", kFrame, ByteSource(huge).Stream(), INT64_MAX),
               ReadOffEndException);
}

TEST(PathRecords, AFailedFlushIsReportedUnlessAnotherFailureIsOnItsWay) {
  for (const bool diskIsFull : {false, true}) {
    RecordingPort port;
    port.failWrites = diskIsFull;
    SWriteStream out(port);
    const auto writeBadOperation = [&] {
      PathRecordWriter writer(out);
      writer.WriteInitialFill(true);
      // 4 is no operation, so this throws before it writes any of the length record.
      writer.BeginSubPath({.operation = static_cast<PathOperation>(4)});
    };
    EXPECT_THROW(writeBadOperation(), Quellmark::AssertionFailedException);
    // The complete flag record still reaches the port through the writer's destructor; on a full
    // disk the destructor's own failure stays hidden.
    EXPECT_EQ(port.bytes, diskIsFull ? Bytes() : Flag(8, 1));

    const auto writePath = [&] { WritePathRecords(*GVPath::EmptyPath(), kFrame, out); };
    if (diskIsFull) {
      EXPECT_THROW(writePath(), DiskFullException);
    } else {
      writePath();
      // One flush came from the destructor above, one from WritePathRecords.
      EXPECT_EQ(port.flushes, 2);
    }
  }
}

TEST(VectorMaskBlock, ReadsEveryVersionAndWritesTheLast) {
  constexpr VectorMaskFlags kAllSet = {.inverted = true, .linked = false, .disabled = true};
  const Bytes records = Joined({Flag(6, 0), Flag(8, 1)});
  // 0xF2 sets the unlinked bit and four bits that are ignored; 5 is inverted plus disabled.
  // Without a header the flags stay as passed.
  const std::pair<ByteBuilder, VectorMaskFlags> cases[] = {
      {ByteBuilder().U32(1).U64(7), {}},
      {ByteBuilder().U32(2), {}},
      {ByteBuilder().U32(3).U32(0xF2), {.linked = false}},
      {ByteBuilder().U32(3).U32(5), {.inverted = true, .disabled = true}},
      {ByteBuilder(), kAllSet}};
  for (const auto& [header, expected] : cases) {
    const Bytes block = Joined({header.Bytes(), records});
    VectorMaskFlags flags = kAllSet;
    const GVPathRef path = ReadVectorMaskPath(flags, ByteSource(block).Stream(), std::ssize(block),
                                              kFrame, header.Bytes().empty());
    EXPECT_EQ(flags, expected);
    EXPECT_EQ(
        WrittenBytes([&](SWriteStream& out) { WriteVectorMaskPath(path, kAllSet, out, kFrame); }),
        ByteBuilder().U32(3).U32(7).Append(records).Bytes());
  }

  ByteSource future(ByteBuilder().U32(4).Append(records).Bytes());
  VectorMaskFlags flags;
  EXPECT_FALSE(ReadVectorMaskPath(flags, future.stream, 56, kFrame));
  EXPECT_EQ(future.stream.GetPosition(), 4);
}

}  // namespace
}  // namespace gvf
