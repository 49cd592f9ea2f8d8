/*
 * Builds old frame resources byte by byte, reads them into an animation and checks the frames,
 * sets and errors that come out. The Bytes overloads turn layer and frame records into bytes, and
 * Resource wraps them in a header and a set section. The fixture's Read returns the failure's
 * name, or "none" after also checking that the reader stopped exactly at the end of the bytes.
 * Each test starts from the fixture's two frames and one pixel layer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "document/extensions/layer_extra_data.h"
#include "tests/support/animations.h"
#include "tests/support/byte_streams.h"
#include "tests/support/failures.h"

namespace gvf {
namespace {

using Numbers = std::vector<int32_t>;

// Takes the whole budget, so the reader ends at the section's end, and keeps each budget so that a
// test can check both its size and the number of calls.
struct FakeRollovers final : CReadRolloversProc {
  int32_t Read(SReadStream& stream, int32_t budget) override {
    budgets.push_back(budget);
    stream.Skip(budget);
    return budget;
  }
  Numbers budgets;
};

struct LayerRecord {
  uint32_t id;
  uint8_t opacity = 255;
  uint32_t blendMode = 12000;
  std::vector<uint8_t> extra = {};
  // Lets the announced length disagree with the bytes that follow, as the tests of unreadable
  // resources need.
  std::optional<int32_t> extraLength = {};  // That of `extra` unless set.
};

std::vector<uint8_t> Bytes(const LayerRecord& record) {
  ByteBuilder bytes;
  // The offset 3, 4 differs from the fixture layer's 0, 0, so a state read from the resource can
  // be told from one captured from the document. The last U32 fills the two 16-bit values that the
  // reader skips.
  bytes.U32(record.id).U32(3).U32(4).U8(1).U32(record.blendMode).U8(record.opacity).U32(0);
  bytes.U32(0).U32(0).U8(0).U8(0).U8(0).U8(0);
  const int32_t length = record.extraLength.value_or(static_cast<int32_t>(record.extra.size()));
  return bytes.U32(static_cast<uint32_t>(length)).Append(record.extra).Bytes();
}

struct FrameRecord {
  int32_t delay;
  std::vector<LayerRecord> layers;
  std::vector<uint8_t> extra = {};
  std::optional<int32_t> layerCount = {};  // That of `layers` unless set.
};

std::vector<uint8_t> Bytes(const FrameRecord& frame) {
  ByteBuilder bytes;
  const int32_t count = frame.layerCount.value_or(static_cast<int32_t>(frame.layers.size()));
  bytes.U32(static_cast<uint32_t>(frame.delay)).U32(static_cast<uint32_t>(count)).U8(1);
  bytes.U32(frame.extra.size()).Append(frame.extra);
  for (const LayerRecord& layer : frame.layers) bytes.Append(Bytes(layer));
  return bytes.Bytes();
}

std::vector<uint8_t> Resource(const std::vector<FrameRecord>& frames,
                              const std::vector<uint8_t>& sets = {}, uint32_t version = 1,
                              std::optional<int32_t> frameCount = {}) {
  ByteBuilder bytes;
  const int32_t count = frameCount.value_or(static_cast<int32_t>(frames.size()));
  // The loop count is 4 and the active position 1, so the second frame is the one shown when the
  // resource has no sets of its own.
  bytes.U32(version).U32(4).U32(static_cast<uint32_t>(count)).U32(1);
  for (const FrameRecord& frame : frames) bytes.Append(Bytes(frame));
  // The section length is written even when there are no sets: the reader expects it after the
  // frames and takes 0 to mean that the base set holds them in the order read.
  return bytes.U32(sets.size()).Append(sets).Bytes();
}

class LegacyFramesTest : public AnimationTest {
 protected:
  // The first frame has the layer at opacity 10; the appended frame, with delay 5, is the shown
  // one and has it at 20. The test of unreadable resources relies on the 10 and on delays of 0 and
  // 5.
  LegacyFramesTest() {
    layer.SetOpacity(10);
    AppendFrame(5);
    layer.SetOpacity(20);
  }

  std::string Read(const std::vector<uint8_t>& bytes, FakeRollovers* rollovers = nullptr) {
    FakeRollovers none;
    ByteSource source(bytes);
    const std::string failure = FailureOf([&] {
      animation.ReadLegacyFrameResource(source.stream, rollovers ? *rollovers : none, true);
    });
    if (failure == "none") {
      // Bytes left unread or read too far would otherwise pass unnoticed. It holds for successful
      // reads only, since a throw may leave the stream anywhere.
      EXPECT_EQ(source.stream.GetPosition(), int64_t(bytes.size()));
    }
    return failure;
  }

  Numbers IDs(int32_t set = kSet) const { return animation.GetFrameSet(set).GetFrameIDs(); }

  // A legacy effects block of no effects, and what follows it in a layer's extra part.
  std::vector<uint8_t> LayerExtra(const std::vector<uint8_t>& after) const {
    // `after` follows the effects block without padding. The reader skips up to the next multiple
    // of 4 from the block's start, so this fits only while the block's length is such a multiple.
    const auto effects = WrittenBytes(
        [&](SWriteStream& stream) { CLayerFX().WriteLegacy(stream, *image.GetColorSpace()); });
    return ByteBuilder().U32(1).Append(effects).Append(after).Bytes();
  }

  // Must stay declared before `id`, whose initializer asks this layer for its ID.
  CLayer& layer = AddPixelLayer(image, {0, 0, 4, 4});
  uint32_t id = static_cast<uint32_t>(layer.GetID());
};

TEST_F(LegacyFramesTest, PlainFramesAreNumberedFrom1000AndKeepTheLoopCount) {
  // Blend mode 99999 is outside the known range and must become normal. No layer has ID 999, so
  // its state must be read past, to keep the stream in step, and then dropped.
  const auto bytes = Resource({
      {.delay = 10, .layers = {{.id = id, .opacity = 128, .blendMode = 99999}, {.id = 999}}},
      {.delay = 20, .layers = {{.id = id, .opacity = 64, .blendMode = 12001}}},
  });
  // The records store the link flag as 0, so the mask has to be linked beforehand for the change
  // to show.
  layer.SetLayerMaskLinked(true);
  ASSERT_EQ(Read(bytes), "none");
  EXPECT_EQ(IDs(), (Numbers{1000, 1001}));
  // The shown frame's state unlinks the layer mask.
  EXPECT_FALSE(layer.IsLayerMaskLinked());
  EXPECT_EQ(animation.GetFrameSetCount(), 1);
  EXPECT_EQ(animation.GetLoopCount(kBaseFrameSet), 4);
  EXPECT_EQ(animation.GetActiveFrameIndex(kSet), 1);
  EXPECT_EQ(Delays(), (Numbers{10, 20}));
  const LayerSettings first = StateIn(0, layer);
  EXPECT_EQ(first.GetOpacity(), 128);
  EXPECT_EQ(first.GetBlendMode(), BlendMode::kNormal);
  EXPECT_EQ(first.GetOffset(), (GPoint{3, 4}));
  EXPECT_FALSE(animation.GetFrame(0, kSet).HasLayer(999));
  EXPECT_TRUE(GetLayerExtraData(layer).HasLegacyFrameRecords());
}

TEST_F(LegacyFramesTest, TheShownFrameKeepsItsStatesUnlessALayerHasNone) {
  // The second frame is shown and holds the layer elsewhere than the layer is.
  const auto bytes = Resource(
      {{.delay = 1, .layers = {{.id = id}}}, {.delay = 2, .layers = {{.id = id, .opacity = 99}}}});
  const auto shown = [&](const CLayer& of) {
    return animation.GetFrame(1, kSet).GetLayerSettings(of.GetID());
  };
  ASSERT_EQ(Read(bytes), "none");
  EXPECT_EQ(shown(layer).GetOffset(), (GPoint{3, 4}));
  EXPECT_EQ(shown(layer).GetOpacity(), 99);
  // The read keeps what is visible: the layer stays at 0, 0 although the shown frame's state says
  // 3, 4.
  EXPECT_EQ(layer.GetOffset(), (GPoint{0, 0}));

  // A layer that the frames do not name is added to them, which captures the document.
  const CLayer& added = AddPixelLayer(image, {0, 0, 2, 2});
  ASSERT_EQ(Read(bytes), "none");
  EXPECT_EQ(shown(layer).GetOffset(), layer.GetOffset());
  EXPECT_EQ(shown(layer).GetOpacity(), layer.GetOpacity());
  EXPECT_EQ(shown(added), added.GetSettings());
}

TEST_F(LegacyFramesTest, AFrameExtraPartGivesItsIDAndAngle) {
  // The part is 16 bytes long, enough for the angle, which ends at 12. The last 4 bytes are
  // unknown to the reader, which must jump over them.
  const auto extra = ByteBuilder().U32(1).U32(77).U32(90).U32(0xEEEE).Bytes();
  ASSERT_EQ(
      Read(Resource({{.delay = 1, .layers = {}, .extra = extra}, {.delay = 2, .layers = {}}})),
      "none");
  // Only frames without an extra part use up a number, so the second frame gets 1000 and not 1001.
  EXPECT_EQ(IDs(), (Numbers{77, 1000}));
  EXPECT_EQ(animation.GetFrameGlobalAngle(0, kSet), 90);
  EXPECT_EQ(animation.GetFrame(1, kSet).GetGlobalAngle(), image.GetGlobalAngle());
}

TEST_F(LegacyFramesTest, WithoutFramesOnlyTheLoopCountChanges) {
  const Numbers before = IDs();
  // Built by hand because Resource also writes an active position and a section length. Without
  // frames the reader stops after the count, and Read's check of the end position would fail.
  ASSERT_EQ(Read(ByteBuilder().U32(1).U32(4).U32(0).Bytes()), "none");
  EXPECT_EQ(IDs(), before);
  EXPECT_EQ(animation.GetLoopCount(kBaseFrameSet), 4);
}

TEST_F(LegacyFramesTest, TheSetSectionGivesTheSetsAndThenTheRollovers) {
  const auto sets = ByteBuilder()
                        .U32(247)
                        .U32(1)
                        .U32(5)  // One set, the active one.
                        .U32(5)
                        .U32(9)  // Its ID and active position,
                        .U32(2)
                        .U32(7)
                        .U32(1001)
                        .U32(1000)  // its frames and loop count,
                        .U32(0)     // and no trailer.
                        .Text("ROLLOVER")
                        .Bytes();
  FakeRollovers rollovers;
  ASSERT_EQ(
      Read(Resource({{.delay = 1, .layers = {}}, {.delay = 2, .layers = {}}}, sets), &rollovers),
      "none");
  // The section has 48 bytes: ten numbers take 40, the tag among them, and the text is left with
  // 8.
  EXPECT_EQ(rollovers.budgets, Numbers{8});
  EXPECT_EQ(animation.GetActiveFrameSetID(), 5);
  EXPECT_EQ(IDs(5), (Numbers{1001, 1000}));
  // The set's own loop count applies here, not the 4 in the resource's header.
  EXPECT_EQ(animation.GetLoopCount(5), 7);
  // The stored position 9 is past the set's two frames, so the last one, 1, becomes active.
  EXPECT_EQ(animation.GetActiveFrameIndex(5), 1);
}

TEST_F(LegacyFramesTest, SubBlocksOverrideWhatTheLayerAndTheEffectsGive) {
  // The length 20 covers the version and two doubles, whose bits are those of 5.0 and -2.0.
  const auto point =
      ByteBuilder().Text("FrXr").U32(20).U32(1).U64(0x4014000000000000).U64(0xC000000000000000);
  const auto blending = ByteBuilder()
                            .Text("FrBl")
                            .U32(62)
                            .U32(1)
                            .U8(40)
                            .U8(1)
                            .U8(0)
                            .U8(2)
                            .U32(4)
                            .U32(1)
                            .U32(0)
                            .Bytes();  // Ranges of no records.
  const auto frames = [&](const std::vector<uint8_t>& extra) {
    // The second frame is shown: the first keeps what was read.
    return Resource(
        {{.delay = 1, .layers = {{.id = id, .extra = extra}}}, {.delay = 2, .layers = {}}});
  };
  ASSERT_EQ(Read(frames(LayerExtra(point.Bytes()))), "none");
  EXPECT_EQ(StateIn(0, layer).GetFXRefPoint(), (DoublePoint{5.0, -2.0}));
  ASSERT_EQ(Read(frames(LayerExtra({}))), "none");
  // With fewer than 12 bytes after the effects block, the reader takes the reference point from
  // the block itself, here 0, 0.
  EXPECT_EQ(StateIn(0, layer).GetFXRefPoint(), (DoublePoint{0.0, 0.0}));

  ByteBuilder padded;
  // The length 62 counts what follows the key and the length. Only 20 such bytes are written
  // above, so 42 zeros are added; without them the sub-block would end past the layer's part and
  // the read would throw.
  padded.Append(blending);
  while (padded.Bytes().size() < 8 + 62) padded.U8(0);
  ASSERT_EQ(Read(frames(LayerExtra(padded.Bytes()))), "none");
  const LayerSettings state = StateIn(0, layer);
  EXPECT_EQ(state.GetFillOpacity(), 40);
  EXPECT_TRUE(state.GetBlendClipped());
  EXPECT_EQ(state.GetKnockout(), Knockout::kDeep);
  EXPECT_TRUE(state.GetChannelRestrictions().Contains(1));
}

TEST_F(LegacyFramesTest, UnreadableResourcesThrowAndLeaveTheAnimationUsable) {
  const auto plain = [&](std::vector<uint8_t> sets) {
    return Resource({{.delay = 1, .layers = {{.id = id}}}}, std::move(sets));
  };
  // The final byte brings the sub-block to 13 bytes, the least for which the reader looks at one.
  // With 12 it would skip them as a remainder and never see the length.
  const auto negativeSub = ByteBuilder().Text("FrXr").U32(-8).U32(1).U8(0).Bytes();
  const auto longSub = ByteBuilder().Text("FrXr").U32(400).U32(1).U8(0).Bytes();
  // The set lists frame 66, but the only frame read is 1000.
  const auto dangling =
      ByteBuilder().U32(247).U32(1).U32(0).U32(0).U32(0).U32(1).U32(0).U32(66).U32(0).Bytes();
  // Set 3 is named as active while the only set stored is 0. As with the dangling ID, the bytes
  // themselves read well and the error comes when the record is committed.
  const auto noActiveSet =
      ByteBuilder().U32(247).U32(1).U32(3).U32(0).U32(0).U32(1).U32(0).U32(1000).U32(0).Bytes();
  std::vector<uint8_t> negativeSets = plain({});
  // Turns the closing section length from 0 into FF FF FF FC, which is -4. Resource cannot write
  // this, as it takes the length from the vector's size.
  negativeSets.back() = 0xFC;
  negativeSets[negativeSets.size() - 4] = 0xFF;
  negativeSets[negativeSets.size() - 3] = 0xFF;
  negativeSets[negativeSets.size() - 2] = 0xFF;
  const std::vector<std::tuple<const char*, std::vector<uint8_t>, std::string>> cases = {
      {"version 2", Resource({}, {}, 2), "BadInternalVersionFrameInfo"},
      {"negative frame count", Resource({}, {}, 1, -1), "BadGalvorineType"},
      {"negative layer count",
       Resource({{.delay = 1, .layers = {}, .extra = {}, .layerCount = -1}}),
       "TesselwickImageResources"},
      {"negative layer extra", Resource({{.delay = 1, .layers = {{.id = id, .extraLength = -8}}}}),
       "BadInternalVersionFrameInfo"},
      {"layer extra version 2",
       Resource({{.delay = 1, .layers = {{.id = id, .extra = ByteBuilder().U32(2).Bytes()}}}}),
       "BadInternalVersionFrameInfo"},
      {"negative sub-block",
       Resource({{.delay = 1, .layers = {{.id = id, .extra = LayerExtra(negativeSub)}}}}),
       "BadInternalVersionFrameInfo"},
      {"sub-block past its part",
       Resource({{.delay = 1, .layers = {{.id = id, .extra = LayerExtra(longSub)}}}}),
       "BadInternalVersionFrameInfo"},
      {"negative set section", negativeSets, "BadInternalVersionFrameInfo"},
      {"dangling frame ID", plain(dangling), "BadInternalVersionFrameInfo"},
      {"no active set", plain(noActiveSet), "BadInternalVersionFrameInfo"},
  };
  for (const auto& [name, bytes, failure] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Read(bytes), failure);
    EXPECT_EQ(Delays(), (Numbers{0, 5}));
    EXPECT_EQ(animation.GetActiveFrameIndex(kSet), 1);
    // Switching away and back shows that frames still capture and apply: 33 goes into the shown
    // frame, 10 comes from the first, then 33 returns. It ends on frame 1, where the next case
    // expects to start.
    layer.SetOpacity(33);
    animation.SetActiveFrame(0, kSet);
    EXPECT_EQ(layer.GetOpacity(), 10);
    animation.SetActiveFrame(1, kSet);
    EXPECT_EQ(layer.GetOpacity(), 33);
    // Layers are marked only after the record has been committed, so a failed read must leave no
    // mark.
    EXPECT_FALSE(GetLayerExtraData(layer).HasLegacyFrameRecords());
  }
}

}  // namespace
}  // namespace gvf
