/*
 * Checks the rules that ports share: copies that survive overlap, probes that leave no trace, and
 * transfers that refuse ranges outside the port. Expected contents come from memmove on a plain
 * vector or from literal bytes, and a recording port shows how a copy was split into transfers.
 */
#include "streams/ports/file_port.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "streams/ports/counting_port.h"
#include "streams/ports/data_filter.h"
#include "streams/ports/static_ram_file.h"
#include "streams/ports/vm_buffer_port.h"
#include "tests/support/byte_streams.h"
#include "tests/support/random.h"
#include "tests/support/recording_port.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;
using Quellmark::AssertionFailedException;

TEST(FilePort, CopiesOverlappingRangesLikeMemmove) {
  const struct {
    // Moves up and down, within one 16384-byte piece and across three, onto itself, and of
    // nothing.
    uint32_t from, to, count;
  } kMoves[] = {{0, 10, 100}, {0, 10, 40000}, {10, 0, 40000}, {5, 5, 20}, {3, 9, 0}};
  for (const auto [from, to, count] : kMoves) {
    Bytes expected = Random().Bytes(50000);
    RecordingPort port(expected);
    port.CopyFrom(port, from, to, count);
    std::memmove(&expected[to], &expected[from], count);
    EXPECT_EQ(port.bytes, expected) << from << " to " << to;
  }
}

TEST(FilePort, CopiesAWholePortInBoundedPieces) {
  RecordingPort source(Random().Bytes(40000));
  // Larger than the source, so the copy must also shrink it.
  RecordingPort destination(Bytes(50000));
  CopyPortContents(source, destination);
  EXPECT_EQ(destination.bytes, source.bytes);
  EXPECT_EQ(destination.writes,
            (RecordingPort::Transfers{{0, 16384}, {16384, 16384}, {32768, 7232}}));
}

TEST(FilePort, ProbingLeavesThePortAsItWas) {
  // Sizes below 16 make the probe grow the port and cut it back; the others only have their own
  // bytes rewritten.
  for (const size_t size : {0, 5, 16, 100}) {
    for (const bool refuses : {false, true}) {
      const Bytes content = Random().Bytes(size);
      RecordingPort port(content);
      port.failWrites = refuses;
      EXPECT_EQ(port.ProbeWritable(), !refuses);
      EXPECT_EQ(port.bytes, content);
    }
  }
  RecordingPort unreadable;
  unreadable.failReads = true;
  EXPECT_THROW(unreadable.ProbeWritable(), MiscDiskException);
}

TEST(StaticRamFile, NeverLeavesItsRange) {
  uint8_t memory[4] = {1, 2, 3, 4};
  const auto port = NewStaticRamFile(memory, 4);
  uint8_t bytes[2] = {};
  port->Read(3, 1, bytes);
  EXPECT_EQ(bytes[0], 4);
  // Added in 32 bits, the last two ranges would wrap round to 1 and seem to fit.
  for (const auto& [position, count] :
       RecordingPort::Transfers{{3, 2}, {UINT32_MAX, 2}, {2, UINT32_MAX}}) {
    EXPECT_THROW(port->Read(position, count, bytes), AssertionFailedException);
    EXPECT_THROW(port->Write(position, count, bytes), AssertionFailedException);
  }
  port->SetSize(4);
  EXPECT_THROW(port->SetSize(3), AssertionFailedException);
  // The probe needs 16 bytes and this port cannot grow from 4, so the answer is no although the
  // port was opened as writable.
  EXPECT_FALSE(port->ProbeWritable());
}

TEST(GrowingPorts, ZeroTheirGapsAndRefuseWrappingRanges) {
  VMBuffer buffer;
  for (const auto& port : {NewMemBlockPort(NewMemBlock()), VMBufferPort::NewWritable(&buffer)}) {
    Bytes bytes(14, 0xEE);
    port->Read(0, 0, bytes.data());
    port->Write(0, 14, bytes.data());
    // Bytes 8 and 9 held 0xEE before this cut, and must read as zero once the write at 10 grows
    // the port again.
    port->SetSize(8);
    port->Write(10, 4, "abcd");
    port->Read(0, 14, bytes.data());
    EXPECT_EQ(bytes, ByteBuilder().U64(0xEEEEEEEEEEEEEEEE).U16(0).Text("abcd").Bytes());

    EXPECT_THROW(port->Read(10, 5, bytes.data()), ReadOffEndException);
    EXPECT_THROW(port->Read(UINT32_MAX, 2, bytes.data()), ReadOffEndException);
    // SizeToHold throws before the port is resized, which is why the size is still 14 below.
    EXPECT_THROW(port->Write(UINT32_MAX, 2, bytes.data()), std::bad_alloc);
    EXPECT_EQ(port->GetSize(), 14u);
  }
}

TEST(CountingPort, MeasuresTheFurthestWrite) {
  CountingPort port;
  port.Write(0, 100, nullptr);
  // Ends at 20, within the 100 already counted.
  port.Write(10, 10, nullptr);
  EXPECT_EQ(port.GetSize(), 100u);
  EXPECT_THROW(port.Read(0, 1, nullptr), AssertionFailedException);
  EXPECT_THROW(port.SetSize(100), AssertionFailedException);
}

TEST(NullFilter, CopiesWhatThereIsRoomFor) {
  char output[6] = "-----";
  int32_t offered = 10;
  int32_t room = 4;
  NewNullFilter()->Filter("0123456789", &offered, output, &room, 0);
  EXPECT_STREQ(output, "0123-");
  EXPECT_EQ(offered, 4);
  EXPECT_EQ(room, 4);
}

}  // namespace
}  // namespace gvf
