/*
 * Checks the edits of a rollover and both its stored forms. Bytes captures what a writer puts out,
 * Word picks out single big-endian integers, and ReadBytes feeds bytes to Read and reports how
 * many remain. ShortRecord builds records by hand, to reach tails that Write doesn't produce. The
 * word it puts after the record shows whether Read stops in the right place: four bytes must be
 * left.
 */
#include "web/imagemaps/rollover.h"

#include <gtest/gtest.h>

#include "format/resources/image_resource_data.h"
#include "foundation/errors/exceptions.h"
#include "streams/memory/vm_buffer.h"
#include "streams/ports/vm_buffer_port.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

std::vector<uint8_t> Bytes(auto write) {
  VMBuffer buffer;
  {
    // The inner scope ends the stream and its port before the buffer is read.
    VMBufferPort port(&buffer, true);
    SWriteStream stream(port);
    write(stream);
    stream.Flush();
  }
  std::vector<uint8_t> bytes(buffer.GetSize());
  buffer.Read(0, buffer.GetSize(), bytes.data());
  return bytes;
}

Rollover ReadBytes(const std::vector<uint8_t>& bytes, int64_t* left = nullptr) {
  StReadImageResource reader{ImageResourceData(bytes)};
  SReadStream& stream = reader.Stream();
  Rollover rollover;
  rollover.AppendState(RolloverState(1234));  // Reading replaces it.
  rollover.Read(stream);
  if (left) *left = stream.BytesLeft();
  return rollover;
}

int32_t Word(const std::vector<uint8_t>& bytes, size_t index) {
  const uint8_t* p = bytes.data() + index * 4;
  // The high byte comes first, so the bytes 0, 0, 1, 2 give 258.
  return static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 |
                              p[3]);
}

Rollover ThreeStates() {
  Rollover r;
  // These states have no kind, and appending them sets no active frame set; several tests below
  // rely on both.
  for (int32_t frameSet : {3, 9, 11}) r.AppendState(RolloverState(frameSet));
  return r;
}

TEST(Rollover, KindsMoveBetweenStatesAndCopiesStayApart) {
  Rollover r = ThreeStates();
  EXPECT_EQ(r.CountStatesWithKind(), 0);
  r.SetFrameSetOfKind(EWhichState::kOver, 3);
  // Giving the kind to 9 must take it from 3, as the next two checks show.
  r.SetFrameSetOfKind(EWhichState::kOver, 9);
  EXPECT_EQ(r.GetState(3).whichState, EWhichState::kNoState);
  EXPECT_EQ(r.GetFrameSetOfKind(EWhichState::kOver), 9);
  r.SetFrameSetOfKind(EWhichState::kOver, kNoFrameSet);
  EXPECT_EQ(r.GetFrameSetOfKind(EWhichState::kOver), kNoFrameSet);

  r.SetCustomName(11, UnicodeString("Hover"));
  // The copy shares the record until the next edit of r separates them.
  const Rollover copy = r;
  r.SetCustomName(11, UnicodeString("Other"));
  EXPECT_EQ(copy.GetCustomName(11), UnicodeString("Hover"));
  EXPECT_EQ(r.GetCustomFrameSetAt(0), 11);
  EXPECT_EQ(r.GetCustomFrameSetAt(1), kNoFrameSet);

  r.AddRemoteSlice(3, 77);
  r.AddRemoteSlice(3, 77);
  EXPECT_EQ(r.GetRemoteSliceCount(3), 1);
  // No state has frame set 5, and this query throws instead of returning 0.
  EXPECT_THROW(r.GetRemoteSliceCount(5), Quellmark::NullPointerException);
}

TEST(Rollover, RemovingAndMovingKeepAnActiveState) {
  Rollover r = ThreeStates();
  // The target counts positions before the removal: 3 leaves index 0, the target 2 becomes 1, and
  // the list is [9, 3, 11].
  r.MoveState(3, 2);
  EXPECT_EQ(r.GetFrameSetAt(0), 9);
  EXPECT_EQ(r.GetFrameSetAt(1), 3);
  EXPECT_EQ(r.GetActiveFrameSet(), 3);  // It had none.

  Rollover active = ThreeStates();
  active.MoveState(11, 2);  // Already there: nothing changes.
  active.RemoveState(3);    // Not active.
  EXPECT_EQ(active.GetActiveFrameSet(), kNoFrameSet);
  Rollover last = ThreeStates();
  // With no active state before, the moved one becomes active: [11, 3, 9] with 11 active.
  last.MoveState(11, 0);
  last.MoveState(11, 2);  // [3, 11, 9], active 11.
  last.RemoveStateAt(1);
  EXPECT_EQ(last.GetActiveFrameSet(), 3);
  // The list is [3, 9] and the first state is active, so the one after it takes over.
  last.RemoveStateAt(0);
  EXPECT_EQ(last.GetActiveFrameSet(), 9);
  last.RemoveStateAt(0);
  EXPECT_EQ(last.GetActiveFrameSet(), kNoFrameSet);

  const Rollover before = ThreeStates();
  Rollover bad = before;
  EXPECT_THROW(bad.RemoveStateAt(3), Quellmark::AssertionFailedException);
  EXPECT_THROW(bad.InsertStateAt(-1, RolloverState(4)), Quellmark::AssertionFailedException);
  EXPECT_THROW(bad.ReplaceState(4, RolloverState(4)), Quellmark::AssertionFailedException);
  // All three calls throw before touching the record, so the two handles still compare equal.
  EXPECT_EQ(bad, before);
}

TEST(RolloverForms, RecordLayoutAndRoundTrip) {
  Rollover r;
  r.AppendState(RolloverState(3));
  r.AppendState(RolloverState(9));
  r.AppendState(RolloverState(11));
  r.SetFrameSetOfKind(EWhichState::kOver, 3);
  r.SetCustomName(9, UnicodeString("Hover"));
  r.SetFrameSetOfKind(EWhichState::kSelectedDown, 11);  // Kept only by the descriptor.
  r.AddRemoteSlice(9, 42);
  const std::vector<uint8_t> bytes = Bytes([&](SWriteStream& s) { r.Write(s); });
  // In order: no active frame set, then over 3 and no click, down or out; three states, 3, 9 and
  // 11; one custom name, for frame set 9.
  const int32_t expected[] = {-1, 3, -1, -1, -1, 3, 3, 9, 11, 1, 9};
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(Word(bytes, i), expected[i]) << i;
  // The name: five units of UTF-16 after their count.
  EXPECT_EQ(Word(bytes, 11), 5);
  // Twelve words, the last being the character count, then five units of two bytes: the tail's
  // length starts at byte 58.
  const size_t tail = 12 * 4 + 10;
  const int32_t length = Word(std::vector<uint8_t>(bytes.begin() + tail, bytes.end()), 0);
  EXPECT_EQ(static_cast<size_t>(length), bytes.size() - tail - 4);
  int64_t left = -1;
  // Equality also covers the active frame set: the fixed part alone would make it 3, and the
  // descriptor restores the -1 of r.
  EXPECT_EQ(ReadBytes(bytes, &left), r);
  EXPECT_EQ(left, 0);
}

// A record of frame sets 3 and 9, over 3, down 9, then the tail words given.
std::vector<uint8_t> ShortRecord(std::initializer_list<int32_t> tail, int32_t extra = 0) {
  return Bytes([&](SWriteStream& s) {
    // No active frame set; over 3, no click, down 9, no out; two states, 3 and 9; no custom names.
    for (int32_t v : {-1, 3, -1, 9, -1, 2, 3, 9, 0}) s.WriteInt32(v);
    // `extra` lengthens the tail by bytes that belong to no whole kind.
    s.WriteInt32(static_cast<int32_t>(tail.size() * 4) + extra);
    for (int32_t v : tail) s.WriteInt32(v);
    for (int32_t i = 0; i < extra; ++i) s.WriteByte(0xEE);
    s.WriteInt32(0x5A5A5A5A);  // What follows the record.
  });
}

TEST(RolloverForms, TailsOfEveryLength) {
  int64_t left = 0;
  const Rollover none = ReadBytes(ShortRecord({}), &left);
  EXPECT_EQ(left, 4);
  // The record stores -1, so the first state becomes active.
  EXPECT_EQ(none.GetActiveFrameSet(), 3);
  EXPECT_EQ(none.GetFrameSetOfKind(EWhichState::kOver), 3);
  EXPECT_EQ(none.GetFrameSetOfKind(EWhichState::kDown), 9);

  const Rollover eight = ReadBytes(ShortRecord({9, 3}), &left);
  EXPECT_EQ(left, 4);
  EXPECT_EQ(eight.GetFrameSetOfKind(EWhichState::kUp), 9);
  EXPECT_EQ(eight.GetFrameSetOfKind(EWhichState::kSelected), 3);
  // The tail also names 9 for up, which is applied after down and replaces it, as a state holds
  // one kind.
  EXPECT_EQ(eight.GetFrameSetOfKind(EWhichState::kDown), kNoFrameSet);

  // A descriptor with room to spare replaces everything and the spare bytes are skipped.
  Rollover described;
  described.AppendState(RolloverState(5));
  const std::vector<uint8_t> descriptor =
      Bytes([&](SWriteStream& s) { described.ToDescriptor().Write(s); });
  std::vector<uint8_t> record = ShortRecord({-1, -1});
  // Takes off the word after the record, so that the descriptor can join the tail.
  record.erase(record.end() - 4, record.end());
  const size_t lengthAt = 9 * 4;
  // The new length covers 8 bytes of kinds, the descriptor and 3 spare bytes. It overwrites word
  // 9, high byte first.
  const auto longer = static_cast<uint32_t>(8 + descriptor.size() + 3);
  for (int i = 0; i < 4; ++i) record[lengthAt + i] = static_cast<uint8_t>(longer >> (24 - 8 * i));
  record.insert(record.end(), descriptor.begin(), descriptor.end());
  // Three spare bytes that Read must skip, then four that stand for what follows the record.
  record.insert(record.end(), {0, 0, 0, 0x12, 0x34, 0x56, 0x78});
  const Rollover read = ReadBytes(record, &left);
  EXPECT_EQ(left, 4);
  EXPECT_EQ(read.GetStateCount(), 1);
  EXPECT_EQ(read.GetFrameSetAt(0), 5);
}

TEST(RolloverForms, DamagedRecordsThrow) {
  std::vector<uint8_t> record = ShortRecord({});
  // A tail longer than the data.
  record[9 * 4] = 0x40;
  // Setting the high byte turns the length 0 into 0x40000000, far more than the bytes left.
  EXPECT_THROW(ReadBytes(record), Quellmark::OperationFailedException);
  const std::vector<uint8_t> counted = Bytes([](SWriteStream& s) {
    for (int32_t v : {-1, -1, -1, -1, -1, 0x7FFFFFF0}) s.WriteInt32(v);
  });
  // The count promises a huge list, but the data ends right after it.
  EXPECT_ANY_THROW(ReadBytes(counted));
  const std::vector<uint8_t> negative = Bytes([](SWriteStream& s) {
    for (int32_t v : {-1, -1, -1, -1, -1, -2, 0, 0}) s.WriteInt32(v);
  });
  // Here the state count is -2.
  EXPECT_THROW(ReadBytes(negative), Quellmark::OperationFailedException);
  const std::vector<uint8_t> whole = ShortRecord({1, 2});
  // Thirty bytes end inside the second frame set: the two need 8 bytes from offset 24, and only 6
  // are there.
  EXPECT_ANY_THROW(ReadBytes(std::vector<uint8_t>(whole.begin(), whole.begin() + 30)));
}

TEST(RolloverForms, ManyStatesAndNamesReadInOnePass) {
  constexpr int32_t kStates = 30000;
  const std::vector<uint8_t> record = Bytes([](SWriteStream& s) {
    for (int32_t v : {-1, -1, -1, -1, -1, kStates}) s.WriteInt32(v);
    for (int32_t i = 0; i < kStates; ++i) s.WriteInt32(i);
    // One more name than states, because frame set 0 gets two.
    s.WriteInt32(kStates + 1);
    // Each state is named, the first twice and the last name for a frame set without a state.
    s.WriteInt32(0);
    s.WriteUnicodeString(UnicodeString("first"));
    for (int32_t i = 0; i < kStates; ++i) {
      // The last name goes to -7, which no state has, so the last state stays without a name.
      s.WriteInt32(i == kStates - 1 ? -7 : i);
      s.WriteUnicodeString(UnicodeString("n"));
    }
    s.WriteInt32(0);
  });
  const Rollover read = ReadBytes(record);
  ASSERT_EQ(read.GetStateCount(), kStates);
  // Of 30000 states all but the last are named; the repeated name for 0 adds none.
  EXPECT_EQ(read.CountCustomStates(), kStates - 1);
  // The later of the two names wins.
  EXPECT_EQ(read.GetCustomName(0), UnicodeString("n"));
  EXPECT_FALSE(read.IsCustom(kStates - 1));
  EXPECT_EQ(read.GetActiveFrameSet(), 0);
}

TEST(RolloverForms, DescriptorsWithoutStatesOrFrameSets) {
  TActionDescriptor empty("Rollover");
  empty.PutInteger("activeFrameSet", 4);
  Rollover r = ThreeStates();
  r.FromDescriptor(empty);
  EXPECT_EQ(r.GetStateCount(), 0);
  // The active frame set is taken as stored, even though no state has it.
  EXPECT_EQ(r.GetActiveFrameSet(), 4);
  RolloverState state;
  // "frameSet" is the one key a state can't do without.
  EXPECT_ANY_THROW(state.FromDescriptor(TActionDescriptor("RolloverSate")));
}

}  // namespace
}  // namespace gvf
