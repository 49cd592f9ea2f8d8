/*
 * Tests the read and write streams against plain byte vectors, literal byte sequences and the
 * transfers that a recording port sees. The randomised test writes through one stream, flushes it,
 * and reads the same port back through another, with a model vector as the reference for both. The
 * remaining tests pin down single rules: byte order, string padding and termination, when the port
 * is touched, and what happens when a transfer fails or a position is out of range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "streams/ports/static_ram_file.h"
#include "streams/ports/vm_buffer_port.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "tests/support/byte_streams.h"
#include "tests/support/random.h"
#include "tests/support/recording_port.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;
using Transfers = RecordingPort::Transfers;
using Quellmark::AssertionFailedException;

// Exceeds three times the largest buffer tested, 98304 bytes, and spans three growth steps of
// ReadBytes.
constexpr int32_t kModelSize = 150000;

// Mostly around the buffer's size, where the cases part.
int32_t RandomCount(Random& random, int32_t bufferSize, int32_t position) {
  // Mixes counts of up to 8, which include the sizes that the callers route to typed calls, with
  // counts of up to three buffers. The limit keeps each run inside the model.
  return std::min(random.Int(0, random.Bool() ? 8 : 3 * bufferSize), kModelSize - position);
}

// Applies the same random writes to the port and to `model`, so that afterwards the model says
// what the port must hold.
void WriteAtRandom(FilePort& port, int32_t bufferSize, Bytes& model) {
  Random random(bufferSize);
  SWriteStream stream(port, ByteOrder::kBigEndian, bufferSize);
  int32_t position = 0;
  for (int step = 0; step < 200; ++step) {
    // The assignment inside the call keeps the model's position in step with the stream's.
    if (random.OneIn(4)) stream.SetPosition(position = random.Int(0, kModelSize));
    const Bytes bytes = random.Bytes(RandomCount(random, bufferSize, position));
    // Sends four-byte runs through the number path. Loading them as big-endian undoes the stream's
    // own conversion, so the same bytes reach the port.
    if (bytes.size() == 4) {
      stream.WriteInt32(LoadBigEndian<int32_t>(bytes.data()));
    } else {
      stream.Write(std::ssize(bytes), bytes.data());
    }
    std::ranges::copy(bytes, model.begin() + position);
    position += static_cast<int32_t>(bytes.size());
    ASSERT_EQ(stream.GetPosition(), position);
  }
  // Brings a growing port to the full kModelSize, without which the reader's first ReadBytes would
  // run off the end. The byte is the one the model already has there, so the content stays equal.
  stream.SetPosition(kModelSize - 1);
  stream.WriteByte(model.back());
  // Flushing here lets a failed write throw inside the test, which a destructor would not do.
  stream.Flush();
}

void ReadAtRandom(FilePort& port, int32_t bufferSize, const Bytes& model) {
  Random random(bufferSize);
  SReadStream stream(port, ByteOrder::kBigEndian, bufferSize);
  // Reading everything first compares the whole content and leaves the stream at the end, where
  // `position` starts.
  ASSERT_EQ(stream.ReadBytes(kModelSize), model);
  int32_t position = kModelSize;
  for (int step = 0; step < 400; ++step) {
    if (random.OneIn(8)) {
      stream.SetPosition(position = random.Int(0, kModelSize));
    } else if (random.OneIn(3)) {
      // Skips of at most one buffer in either direction land both inside the buffered bytes and
      // just outside them, so both branches of SetPosition are taken. The longer jumps above
      // mostly leave the buffer.
      const int32_t target =
          std::clamp(position + random.Int(-bufferSize, bufferSize), 0, kModelSize);
      stream.Skip(target - position);
      position = target;
    }
    const int32_t count = RandomCount(random, bufferSize, position);
    const uint8_t* expected = model.data() + position;
    if (count == 1) {
      // Peeking must not consume the byte, so the read after it has to yield the same one.
      ASSERT_EQ(stream.PeekByte(), static_cast<int8_t>(*expected));
      ASSERT_EQ(stream.ReadByte(), *expected);
    } else if (count == 4) {
      ASSERT_EQ(stream.ReadInt32(), LoadBigEndian<int32_t>(expected));
    } else {
      ASSERT_EQ(stream.ReadBytes(count), Bytes(expected, expected + count));
    }
    position += count;
    // The stream derives its position from the port's offset and the unread bytes, so an error in
    // either shows up here.
    ASSERT_EQ(stream.GetPosition(), position);
    ASSERT_EQ(stream.BytesLeft(), kModelSize - position);
  }
}

TEST(Streams, AgreeWithAByteVectorOverEveryPort) {
  // Buffers of 1, 2 and 3 bytes can never hold a whole 32-bit number, which forces ReadInt32 onto
  // its slow path; 32768 lets many operations pass without touching the port.
  for (const int32_t bufferSize : {1, 2, 3, 7, 64, 4096, 32768}) {
    SCOPED_TRACE(bufferSize);
    Bytes memory(kModelSize);
    VMBuffer buffer;
    for (const auto& port : {NewStaticRamFile(memory.data(), kModelSize),
                             NewMemBlockPort(NewMemBlock()), VMBufferPort::NewWritable(&buffer)}) {
      // Starts as zeros, matching both the cleared static memory and the gaps that growing ports
      // fill with zeros.
      Bytes model(kModelSize);
      WriteAtRandom(*port, bufferSize, model);
      ReadAtRandom(*port, bufferSize, model);
    }
  }
}

// Writes one value of each kind. Both byte orders use it, so the expected bytes below differ only
// by the order.
void WriteNumbers(SWriteStream& stream) {
  stream.WriteBool(true);
  stream.WriteInt16(-2);
  stream.WriteInt32(0x01020304);
  stream.WriteInt64(0x0102030405060708);
  stream.WriteFloat(1.5f);
  stream.WriteDouble(50.0);
  stream.WriteOSType(0x3842494D);
  stream.WriteUnicodeString(u"\u20AC");
}

TEST(Streams, StoreNumbersInEitherByteOrder) {
  EXPECT_EQ(WrittenBytes(WriteNumbers), ByteBuilder()
                                            .U8(1)
                                            .U16(0xFFFE)
                                            .U32(0x01020304)
                                            .U64(0x0102030405060708)
                                            .U32(0x3FC00000)
                                            .U64(0x4049000000000000)
                                            .Text("8BIM")
                                            .U32(1)
                                            .U16(0x20AC)
                                            .Bytes());
  // These values hold on a little-endian machine. ByteBuilder emits big-endian numbers, so each
  // constant is written reversed: 1.5f is 3F C0 00 00 and becomes 00 00 C0 3F, or 0xC03F. The
  // four-character code keeps its order.
  EXPECT_EQ(WrittenBytes(WriteNumbers, ByteOrder::kNative), ByteBuilder()
                                                                .U8(1)
                                                                .U16(0xFEFF)
                                                                .U32(0x04030201)
                                                                .U64(0x0807060504030201)
                                                                .U32(0xC03F)
                                                                .U64(0x4940)
                                                                .Text("8BIM")
                                                                .U32(0x01000000)
                                                                .U16(0xAC20)
                                                                .Bytes());

  for (const ByteOrder order : {ByteOrder::kBigEndian, ByteOrder::kNative}) {
    ByteSource source(WrittenBytes(WriteNumbers, order), order);
    EXPECT_TRUE(source.stream.ReadBool());
    EXPECT_EQ(source.stream.ReadInt16(), -2);
    EXPECT_EQ(source.stream.ReadInt32(), 0x01020304);
    EXPECT_EQ(source.stream.ReadInt64(), 0x0102030405060708);
    EXPECT_EQ(source.stream.ReadFloat(), 1.5f);
    EXPECT_EQ(source.stream.ReadDouble(), 50.0);
    EXPECT_EQ(source.stream.ReadOSType(), 0x3842494Du);
    EXPECT_EQ(source.stream.ReadUnicodeString(), u"\u20AC");
    // Running off the end at this point shows that the reads above consumed exactly what was
    // written.
    EXPECT_THROW(source.stream.ReadByte(), ReadOffEndException);
  }
}

TEST(Streams, PadPascalStringsToEvenLengths) {
  const Bytes bytes = WrittenBytes([](SWriteStream& stream) {
    // The length byte counts towards the even total: "" takes 1 byte and a pad, "abc" takes 4 and
    // none, "ab" takes 3 and a pad.
    for (const char* text : {"", "abc", "ab"}) stream.WritePascalStringPadded(text);
    stream.WritePascalString("xy");
    // A length of 256 does not fit the length byte. The expected bytes show that nothing was
    // written before the throw.
    EXPECT_THROW(stream.WritePascalString(std::string(256, 'x')), AssertionFailedException);
    // The magnitude of this number does not fit in int32_t, so simply negating it would overflow.
    stream.WriteDecimal(INT32_MIN);
  });
  ASSERT_EQ(bytes, ByteBuilder()
                       .U16(0)
                       .U8(3)
                       .Text("abc")
                       .U8(2)
                       .Text("ab")
                       .U8(0)
                       .U8(2)
                       .Text("xy-2147483648")
                       .Bytes());

  ByteSource source(bytes);
  for (const char* text : {"", "abc", "ab"})
    EXPECT_EQ(source.stream.ReadPascalStringPadded(), text);
  // Holds the length byte and up to 255 characters. Only the first three elements change, and the
  // rest stay zero.
  std::array<uint8_t, 256> counted{};
  source.stream.ReadPascalString(counted);
  EXPECT_EQ(counted, (std::array<uint8_t, 256>{2, 'x', 'y'}));
}

TEST(Streams, EndUnicodeStringsWithOneZero) {
  const Bytes bytes = WrittenBytes([](SWriteStream& stream) {
    stream.WriteUnicodeStringZ("");
    // Already ends in a zero, so no second one is added and the count stays 2.
    stream.WriteUnicodeStringZ(UnicodeString(u"a", 2));
    // A zero in the middle does not count as the terminator: all three units are kept and one is
    // added, which makes 4.
    stream.WriteUnicodeStringZ(UnicodeString(u"b\0c", 3));
  });
  ASSERT_EQ(bytes, ByteBuilder()
                       .U32(1)
                       .U16(0)
                       .U32(2)
                       .U16('a')
                       .U16(0)
                       .U32(4)
                       .U16('b')
                       .U16(0)
                       .U16('c')
                       .U16(0)
                       .Bytes());

  ByteSource source(bytes);
  // The third text stops at its inner zero, yet its remaining units are consumed too, so no bytes
  // are left over.
  for (const auto* text : {u"", u"a", u"b"})
    EXPECT_EQ(source.stream.ReadUnicodeString().ToUTF16String(), text);
  EXPECT_EQ(source.stream.BytesLeft(), 0);
}

TEST(ReadStream, BypassesItsBufferForLargeReadsAndSeeksWithinIt) {
  RecordingPort port(Bytes(10000));
  SReadStream stream(port);
  stream.ReadBytes(3000);
  // 3000 bytes are more than half the 4096-byte buffer and go directly to the result. The same
  // call then reads ahead, and the buffer covers 3000 up to 7096.
  EXPECT_EQ(std::exchange(port.reads, {}), (Transfers{{0, 3000}, {3000, 4096}}));

  // Visits the inside, the first byte and the very end of the buffer, none of which needs the
  // port.
  for (const int position : {7000, 3000, 7096}) stream.SetPosition(position);
  EXPECT_EQ(port.reads, Transfers());
  // Exactly half the buffer is not yet a large read, so it goes through Refill, which takes all
  // 2904 bytes that the port has left.
  stream.ReadBytes(2048);
  EXPECT_EQ(port.reads, (Transfers{{7096, 2904}}));
}

TEST(ReadStream, RefusesPositionsAndCountsOutsideTheData) {
  ByteSource source(Bytes(100));
  SReadStream& stream = source.stream;
  stream.ReadInt32();
  // From position 4, these reach one byte before the start, one past the end, and far beyond
  // either. INT64_MAX would overflow if it were added to the position unchecked.
  for (const int64_t count :
       {int64_t{-5}, int64_t{97}, int64_t{UINT32_MAX}, INT64_MAX, INT64_MIN}) {
    EXPECT_THROW(stream.Skip(count), ReadOffEndException) << count;
    EXPECT_THROW(stream.RequireBytes(count), ReadOffEndException) << count;
  }
  EXPECT_THROW(stream.Read(-1, nullptr), ReadOffEndException);
  // The refused calls left the position alone.
  EXPECT_EQ(stream.GetPosition(), 4);
  EXPECT_TRUE(stream.CanRead(24, 4));
  EXPECT_FALSE(stream.CanRead(25, 4));
  // The product is 2 to the power 64, which would wrap to 0 and seem to fit.
  EXPECT_FALSE(stream.CanRead(int64_t{1} << 32, int64_t{1} << 32));
  // The end itself is a valid position; only going beyond it throws.
  stream.SetPosition(100);
  EXPECT_THROW(stream.SetPosition(101), ReadOffEndException);
}

TEST(ReadStream, ServesNoOldBytesAfterAFailedRefill) {
  RecordingPort port({0, 1, 2, 3, 4, 5, 6, 7});
  SReadStream stream(port, ByteOrder::kBigEndian, 4);
  stream.ReadInt16();
  // Uses up the four buffered bytes, so the next read has to go to the port.
  stream.ReadInt16();
  port.failReads = true;
  EXPECT_THROW(stream.ReadInt16(), MiscDiskException);
  // Had the failed refill left the buffer marked as full, this would return an old byte.
  EXPECT_THROW(stream.ReadByte(), MiscDiskException);
  port.failReads = false;
  // The failure did not move the port position either, so reading resumes at byte 4.
  EXPECT_EQ(stream.ReadByte(), 4);
  stream.UnreadByte(99);
  EXPECT_EQ(stream.ReadInt16(), 99 * 256 + 5);
}

TEST(ReadStream, OnlyGoesForwardOnASequentialPort) {
  RecordingPort port(Random().Bytes(100));
  port.partialLimit = 3;
  SReadStream stream(port, ByteOrder::kBigEndian, 16, 2);
  // Eight bytes are not more than half the 16-byte buffer, so the number is put together by
  // Refill, and Read loops over short deliveries.
  EXPECT_EQ(stream.ReadInt64(), LoadBigEndian<int64_t>(&port.bytes[2]));
  // Reaches 96 by reading and dropping the bytes between.
  stream.SetPosition(96);
  EXPECT_THROW(stream.SetPosition(50), MiscDiskException);
  EXPECT_EQ(stream.ReadInt32(), LoadBigEndian<int32_t>(&port.bytes[96]));
  EXPECT_THROW(stream.ReadInt16(), ReadOffEndException);
}

TEST(WriteStream, TouchesThePortOnlyWhenItMust) {
  RecordingPort port;
  const Bytes bytes(10000);
  {
    SWriteStream stream(port);
    // With nothing written yet, this causes no write.
    stream.Flush(true);
    stream.Write(100, bytes.data());
    // Moving to the current position must not push out the 100 buffered bytes.
    stream.SetPosition(100);
    EXPECT_EQ(port.writes, Transfers());

    // The first 3996 bytes fill the buffer, which goes out as one 4096-byte write. The other 5904
    // go directly.
    stream.Write(9900, bytes.data());
    EXPECT_EQ(port.flushes, 0);
    stream.WriteZeros(300);
    // Moving elsewhere forces out the 300 zeros, since they do not adjoin what follows.
    stream.SetPosition(20000);
    stream.WriteByte(1);
  }
  EXPECT_EQ(port.writes, (Transfers{{0, 4096}, {4096, 5904}, {10000, 300}, {20000, 1}}));
  EXPECT_EQ(port.flushes, 1);
}

TEST(WriteStream, ReportsFailuresExceptFromDestructors) {
  RecordingPort port;
  port.failWrites = true;
  SWriteStream stream(port);
  StLengthPrefix outer(stream);
  StLengthPrefix inner(stream);
  // Both prefixes and the stream are destroyed while writes still fail. Their destructors have to
  // keep that quiet, because an exception leaving a destructor ends the process.
  EXPECT_THROW(inner.End(), DiskFullException);
  EXPECT_THROW(stream.Flush(), DiskFullException);
}

TEST(LengthPrefix, NestsPadsAndPatchesOnce) {
  const Bytes bytes = WrittenBytes([](SWriteStream& stream) {
    stream.WriteByte(9);
    StLengthPrefix outer(stream);
    StLengthPrefix inner(stream);
    stream.WriteCString("abcdef");
    inner.PadToMultipleOf4();
    // The length is already 8, so a second call adds nothing.
    inner.PadToMultipleOf4();
    // Ends the inner length before "g" is written; its destructor must not patch it again to 9.
    // The outer prefix is closed by its destructor and counts 4 + 8 + 1 = 13 bytes.
    inner.End();
    stream.WriteCString("g");
  });
  EXPECT_EQ(bytes, ByteBuilder().U8(9).U32(13).U32(8).Text("abcdef").U16(0).Text("g").Bytes());
}

}  // namespace
}  // namespace gvf
