/*
 * Tests frames and frame ID lists through their public calls, by fixed cases and, for adding
 * missing states, by comparison with a plain map. Several tests keep a copy from before a change
 * and check it afterwards, as frames share their layer states until one of them changes. The
 * stored forms are written to bytes and read back, including sizes that the stream cannot meet.
 */
#include "document/animation/frame_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "document/animation/frame_id_list.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/file_exceptions.h"
#include "tests/support/byte_streams.h"
#include "tests/support/documents.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using FrameInfoTest = DocumentTest;

TEST_F(FrameInfoTest, KeepsStatesInTheOrderOfSignedIDsAndApartFromItsCopies) {
  CFrameInfo frame;
  EXPECT_EQ(FailureOf([&] { frame.GetLayerSettingsAt(0); }), "BadLayerID");
  // As signed numbers these sort 0x80000000, 2, 5, whatever the order of insertion. Position 1 is
  // therefore ID 2, and position 3, one past the end, falls back to the first state.
  for (const LayerID id : {5u, 0x80000000u, 2u}) {
    LayerSettings state;
    state.SetID(id);
    frame.SetLayerSettings(state);
  }
  EXPECT_EQ(frame.GetLayerSettingsAt(1).GetID(), 2u);
  EXPECT_EQ(frame.GetLayerSettingsAt(3).GetID(), 0x80000000u);

  CFrameInfo copy = frame;
  copy.OffsetLayer(5, {1, 2}, {3, 4});
  EXPECT_EQ(copy.GetLayerSettings(5).GetLayerMaskOffset(), GPoint(3, 4));
  EXPECT_EQ(frame.GetLayerSettings(5).GetOffset(), GPoint());
  EXPECT_NE(copy, frame);
  EXPECT_EQ(FailureOf([&] { copy.OffsetLayer(6, {}, {}); }), "BadLayerID");
}

// Against a map that takes each state whose ID it lacks, the first of an ID.
TEST_F(FrameInfoTest, AddsTheStatesThatItLacksAndSharesItsOwnWhenItLacksNone) {
  Random random(3);
  const auto state = [&](int32_t key) {
    LayerSettings made;
    made.SetID(static_cast<LayerID>(key));
    made.SetOpacity(random.Byte());
    return made;
  };
  for (int round = 0; round < 300; ++round) {
    CFrameInfo frame;
    std::map<int32_t, LayerSettings> model;
    for (int32_t count = random.Int(0, 6); count > 0; --count) {
      // Nine possible IDs for up to six states make repeats frequent, and the negative ones
      // exercise the signed order.
      const LayerSettings held = state(random.Int(-4, 4));
      frame.SetLayerSettings(held);
      model.insert_or_assign(static_cast<int32_t>(held.GetID()), held);
    }
    std::vector<LayerSettings> added;
    for (int32_t count = random.Int(0, 6); count > 0; --count)
      added.push_back(state(random.Int(-4, 4)));
    // AddMissingLayerSettings needs this order. The sort must be stable, so that the first state
    // made for an ID stays first and is the one that both the frame and the model take.
    std::ranges::stable_sort(
        added, {}, [](const LayerSettings& s) { return static_cast<int32_t>(s.GetID()); });
    const CFrameInfo before = frame;
    const size_t held = model.size();
    bool lacks = false;
    for (const LayerSettings& each : added)
      lacks |= model.try_emplace(static_cast<int32_t>(each.GetID()), each).second;

    frame.AddMissingLayerSettings(added);
    ASSERT_EQ(frame.GetLayerStates().size(), model.size()) << round;
    for (const auto& [key, expected] : frame.GetLayerStates()) {
      ASSERT_TRUE(model.at(key).SharesRecordWith(expected)) << round << ", ID " << key;
    }
    // A frame that lacked nothing must still share its map with the copy, so a needless EditStates
    // would fail here.
    EXPECT_EQ(frame.SharesLayerStatesWith(before), !lacks) << round;
    EXPECT_EQ(before.GetLayerStates().size(), held) << round;
  }
}

TEST_F(FrameInfoTest, ChangesEachStateInOrderWhileItsCopiesKeepTheirOwn) {
  CFrameInfo frame;
  for (const LayerID id : {3u, 1u, 2u}) {
    LayerSettings state;
    state.SetID(id);
    frame.SetLayerSettings(state);
  }
  const CFrameInfo copy = frame;
  std::optional<CFrameInfo> copyOnTheWay;
  std::vector<LayerID> seen;
  frame.ChangeEachLayerSettings([&](const CFrameInfo& current, LayerSettings& state) {
    // The states before this one are changed already; this one is not until it returns.
    for (const LayerID id : {1u, 2u, 3u}) {
      // While state 2 is handed over, ID 1 reads (1, 0) and IDs 2 and 3 still read (0, 0).
      const GPoint expected = id < state.GetID() ? GPoint(int32_t(id), 0) : GPoint();
      EXPECT_EQ(current.GetLayerSettings(id).GetOffset(), expected) << state.GetID();
    }
    // Keeping a copy here makes the map shared in the middle of the walk, so the frame must
    // separate from it again before state 2 is stored.
    if (state.GetID() == 2) copyOnTheWay = current;
    seen.push_back(state.GetID());
    state.SetOffset({int32_t(state.GetID()), 0});
  });
  EXPECT_EQ(seen, (std::vector<LayerID>{1, 2, 3}));
  EXPECT_EQ(frame.GetLayerSettings(3).GetOffset(), GPoint(3, 0));
  EXPECT_EQ(copy.GetLayerSettings(3).GetOffset(), GPoint());
  // A copy taken on the way keeps the states of its moment.
  ASSERT_TRUE(copyOnTheWay);
  EXPECT_EQ(copyOnTheWay->GetLayerSettings(1).GetOffset(), GPoint(1, 0));
  EXPECT_EQ(copyOnTheWay->GetLayerSettings(2).GetOffset(), GPoint());
  EXPECT_EQ(copyOnTheWay->GetLayerSettings(3).GetOffset(), GPoint());

  CFrameInfo empty;
  empty.ChangeEachLayerSettings([](const CFrameInfo&, LayerSettings&) { FAIL(); });
  EXPECT_EQ(empty.GetLayerCount(), 0);
}

TEST_F(FrameInfoTest, StoresOnlyWhatDiffersAndRoundsTheLightUpward) {
  CFrameInfo frame;
  EXPECT_EQ(frame.WriteDescriptor({}).GetCount(), 1u);
  // Each value set here differs from its default, so every key is written and the round trip
  // covers them all.
  frame.SetID(7);
  frame.SetDelay(25);
  frame.SetDisposal(FrameDisposal::kDispose);
  frame.SetGlobalAngle(-30);
  frame.SetGlobalAltitude(60);
  const auto bytes = WrittenBytes([&](auto& out) { frame.WriteDescriptor({}).Write(out); });
  EXPECT_EQ(CFrameInfo::ReadDescriptor(TActionDescriptor(ByteSource(bytes).Stream()), {}), frame);

  // Halves go up, so -45.5 becomes -45, while -29.7 becomes -30 and not the -29 that cutting off
  // would give. Values too large stop at INT32_MAX, and NaN keeps the default frame's 120.
  const std::pair<double, int32_t> kAngles[] = {{45.5, 46},
                                                {-45.5, -45},
                                                {-29.7, -30},
                                                {1e30, INT32_MAX},
                                                {std::numeric_limits<double>::quiet_NaN(), 120}};
  for (const auto& [stored, angle] : kAngles) {
    TActionDescriptor descriptor;
    descriptor.PutDouble("_FrGA", stored);
    EXPECT_EQ(CFrameInfo::ReadDescriptor(descriptor, {}).GetGlobalAngle(), angle);
  }
}

FrameIDListRef FourFrames() {
  FrameIDListRef list;
  for (const int32_t id : {10, 20, 30, 40}) list.InsertFrameID(id, kAppendFrame);
  return list;
}

TEST(FrameIDList, MovesAnIDInFrontOfTheTarget) {
  const struct {
    int32_t id, target, landed;
    std::vector<int32_t> ids;
  } kCases[] = {{10, 3, 2, {20, 30, 10, 40}},
                {40, 0, 0, {40, 10, 20, 30}},
                {20, 9, 3, {10, 30, 40, 20}},
                {30, -5, 0, {30, 10, 20, 40}},
                {50, 0, -1, {10, 20, 30, 40}}};
  for (const auto& [id, target, landed, ids] : kCases) {
    FrameIDListRef list = FourFrames();
    EXPECT_EQ(list.MoveFrameID(id, target), landed);
    EXPECT_EQ(list.GetFrameIDs(), ids);
  }
  // With four IDs, 4 is one past the last to get but still a place to insert; 5 is past both.
  EXPECT_THROW(FourFrames().GetFrameID(4), Quellmark::AssertionFailedException);
  EXPECT_THROW(FourFrames().InsertFrameID(1, 5), Quellmark::AssertionFailedException);
}

TEST(FrameIDList, ReadsPastATrailerAndRefusesFalseSizes) {
  const auto stored = [](int32_t count, int32_t trailerLength) {
    return ByteBuilder().U32(count).U32(3).U32(8).U32(9).U32(trailerLength);
  };
  FrameIDListRef list = FourFrames();
  // In turn: a negative count, one far beyond the stream, a negative trailer length, and a trailer
  // of one byte that is not there.
  for (const ByteBuilder& bad :
       {stored(-1, 0), stored(INT32_MAX, 0), stored(2, -4), stored(2, 1)}) {
    EXPECT_THROW(list.Read(ByteSource(bad.Bytes()).Stream()), ReadOffEndException);
    EXPECT_EQ(list, FourFrames());
  }

  // The trailer takes the three letters, so the next byte read is the exclamation mark. Writing
  // then gives length 0, as the skipped bytes are not kept.
  ByteSource source(stored(2, 3).Text("abc!").Bytes());
  list.Read(source.stream);
  EXPECT_EQ(source.stream.ReadByte(), '!');
  EXPECT_EQ(WrittenBytes([&](auto& out) { list.Write(out); }), stored(2, 0).Bytes());
}

}  // namespace
}  // namespace gvf
