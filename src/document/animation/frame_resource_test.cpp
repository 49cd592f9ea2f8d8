/*
 * Checks that frames, frame sets and layer states survive being written and read, and that a
 * refused block leaves the animation as it was. States travel apart from the 'IRFR' block:
 * ReadLayerFrameStates parks them, and ReadFrameResource then joins them to the frames by ID, so
 * tests that want them back read them first. Blocks come either from the fixture's WriteAll or
 * from the builders below, which can also make malformed ones. One test compares the reading of
 * random documents with adding their layers one at a time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <numeric>

#include "document/extensions/layer_extra_data.h"
#include "streams/descriptors/action_descriptor.h"
#include "tests/support/animations.h"
#include "tests/support/byte_streams.h"
#include "tests/support/failures.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using Numbers = std::vector<int32_t>;

// Writes five bytes, which is no multiple of 4, so the writer has to pad them. Read notes the
// budget it is handed and consumes only its five bytes, leaving the caller to move past the
// padding.
struct FakeRollovers final : CWriteRolloversProc, CReadRolloversProc {
  void Write(SWriteStream& stream) override { stream.Write(5, "ROLLS"); }
  int32_t Read(SReadStream& stream, int32_t budget) override {
    budgets.push_back(budget);
    stream.Skip(5);
    return 5;
  }
  Numbers budgets;
};

// One entry of the '_FSts' list. The keys are spelt out here, so a key changed in the reader or
// the writer makes a test fail.
TActionDescriptor SetItem(int32_t id, const Numbers& frames, int32_t active, int32_t loops) {
  TActionList ids;
  for (const int32_t frame : frames) ids.AppendInteger(frame);
  TActionDescriptor set;
  set.PutInteger("_FsID", id);
  set.PutInteger("_AFrm", active);
  set.PutList("_FsFr", ids);
  set.PutInteger("_LCnt", loops);
  return set;
}

// A whole animation descriptor whose frames carry nothing but an ID. It does not check that the
// sets list known frames or that the active set exists, which the tests of refused blocks make use
// of.
TActionDescriptor Animation(int32_t activeSet, const Numbers& frames,
                            const std::vector<TActionDescriptor>& sets) {
  TActionList frameItems;
  for (const int32_t frame : frames) {
    TActionDescriptor item;
    item.PutInteger("_FrID", frame);
    frameItems.AppendDescriptor(item);
  }
  TActionList setItems;
  for (const TActionDescriptor& set : sets) setItems.AppendDescriptor(set);
  TActionDescriptor descriptor;
  descriptor.PutInteger("_AFSt", activeSet);
  descriptor.PutList("_FrIn", frameItems);
  descriptor.PutList("_FSts", setItems);
  return descriptor;
}

// An 'IRFR' block around sub-blocks, each given as its key, its length word and its data.
struct SubBlock {
  const char* key;
  // Kept apart from the data, so that a sub-block can announce a length it does not have.
  int32_t length;
  std::vector<uint8_t> data;
};

// The outer length counts the body as built, so it is right even where a sub-block's own length is
// not. Nothing is padded here, as the reader goes by the length words alone.
std::vector<uint8_t> Block(const std::vector<SubBlock>& subBlocks, const char* tag = "IRFR") {
  ByteBuilder body;
  for (const SubBlock& sub : subBlocks) {
    // The cast lets a negative length through: -12 is written as 4294967284, which ReadInt32 gives
    // back as -12.
    body.Text("8BIM").Text(sub.key).U32(static_cast<uint32_t>(sub.length)).Append(sub.data);
  }
  return ByteBuilder().Text(tag).U32(body.Bytes().size()).Append(body.Bytes()).Bytes();
}

SubBlock DescriptorBlock(const TActionDescriptor& descriptor) {
  const std::vector<uint8_t> bytes =
      WrittenBytes([&](SWriteStream& stream) { descriptor.Write(stream); });
  return {"AnDs", static_cast<int32_t>(bytes.size()), bytes};
}

class FrameResourceTest : public AnimationTest {
 protected:
  // Frames A, B and C in the base set; a second set lists C and A.
  FrameResourceTest() {
    layer.SetOpacity(10);
    AppendFrame(1);
    layer.SetOpacity(20);
    AppendFrame(2);
    layer.SetOpacity(30);
    animation.SetLoopCount(3, kBaseFrameSet);
    second = animation.NewFrameSet();
    FrameIDListRef list;
    list.InsertFrameID(animation.GetFrame(2, kBaseFrameSet).GetID(), kAppendFrame);
    list.InsertFrameID(animation.GetFrame(0, kBaseFrameSet).GetID(), kAppendFrame);
    animation.SetFrameSetList(second, list);
    // Leaves position 1 active with the layer at opacity 20. ExpectUsableAsBefore and the tests
    // that read a block back count on both.
    animation.SetActiveFrame(1, kBaseFrameSet);
  }

  // The frames' states go with the layer, the rest in the block.
  std::pair<std::vector<uint8_t>, std::vector<uint8_t>> WriteAll() {
    FakeRollovers rollovers;
    auto states =
        WrittenBytes([&](SWriteStream& stream) { animation.WriteLayerFrameStates(stream, layer); });
    auto block = WrittenBytes(
        [&](SWriteStream& stream) { animation.WriteFrameResource(stream, rollovers); });
    return {states, block};
  }

  Numbers Opacities(int32_t set) const {
    Numbers opacities;
    for (int32_t position = 0; position < animation.GetFrameCount(set); ++position) {
      opacities.push_back(StateIn(position, layer, set).GetOpacity());
    }
    return opacities;
  }

  Numbers IDs(int32_t set) const { return animation.GetFrameSet(set).GetFrameIDs(); }

  // Reads a block that must fail, then shows that the animation still works and not only that its
  // lists are unchanged.
  void ExpectUsableAsBefore(const std::string& failure, const std::vector<uint8_t>& block) {
    const Numbers base = IDs(kBaseFrameSet);
    FakeRollovers rollovers;
    ByteSource source(block);
    EXPECT_EQ(FailureOf([&] { animation.ReadFrameResource(source.stream, rollovers, false); }),
              failure);
    EXPECT_EQ(IDs(kBaseFrameSet), base);
    EXPECT_EQ(animation.GetActiveFrameIndex(kBaseFrameSet), 1);
    // The edit belongs to the active frame at position 1, and switching away must store it there,
    // so 44 appears between the untouched 10 and 30.
    layer.SetOpacity(44);
    animation.SetActiveFrame(0, kBaseFrameSet);
    EXPECT_EQ(Opacities(kBaseFrameSet), (Numbers{10, 44, 30}));
    // Puts position 1 and opacity 20 back, so that the helper can run again on the same fixture
    // for the next case.
    animation.SetActiveFrame(1, kBaseFrameSet);
    layer.SetOpacity(20);
  }

  CLayer& layer = AddPixelLayer(image, {0, 0, 4, 4});
  int32_t second = 0;
};

TEST_F(FrameResourceTest, ANewDocumentWritesOneSetWithOneBareFrame) {
  CImage fresh(8, 8);
  Teluvar::Animation& plain = GetAnimation(fresh);
  const int32_t frameID = plain.GetFrame(0, kBaseFrameSet).GetID();
  // Frames are written against a default CFrameInfo, and an untouched one yields only its ID. The
  // set has ID 0, active position 0 and loop count 0.
  EXPECT_EQ(plain.WriteAnimationDescriptor(),
            Animation(0, {frameID}, {SetItem(0, {frameID}, 0, 0)}));
}

TEST_F(FrameResourceTest, FramesSetsAndStatesComeBackAndTheWaitingStatesAreDropped) {
  const Numbers base = IDs(kBaseFrameSet);
  const TActionDescriptor written = animation.WriteAnimationDescriptor();
  // The frame that both sets list is written once.
  EXPECT_EQ(written.GetList("_FrIn").GetCount(), 3u);
  const auto [states, block] = WriteAll();
  // Whatever the descriptor's size, every length is a multiple of 4, and the rollovers' five bytes
  // have three of padding.
  ByteSource view(block);
  EXPECT_EQ(view.stream.ReadOSType(), FourCC("IRFR"));
  // The length word counts what follows it, so the tag and the word itself add 8 bytes.
  EXPECT_EQ(view.stream.ReadInt32() + 8, static_cast<int32_t>(block.size()));
  // Passes the signature and key of the first sub-block, to stand at its length word. The skip
  // further down passes the descriptor and the next signature and key in the same way.
  view.stream.Skip(8);
  const int32_t descriptorLength = view.stream.ReadInt32();
  EXPECT_EQ(descriptorLength % 4, 0);
  view.stream.Skip(descriptorLength + 8);
  EXPECT_EQ(view.stream.ReadInt32(), 8);

  animation.ResetFrames();
  // Reading notes the layer as changed, and the active frame then takes it as it stands. It must
  // therefore show 20, as it did when the block was written.
  layer.SetOpacity(20);
  ByteSource stateSource(states);
  // Has to come before the block is read: parsing the descriptor looks up the waiting states by
  // frame ID, and states read later would miss their frames.
  animation.ReadLayerFrameStates(stateSource.stream, *image.GetColorSpace(),
                                 LayerSettings::kCurrentForm);
  FakeRollovers rollovers;
  ByteSource source(block);
  animation.ReadFrameResource(source.stream, rollovers, false);

  // The rollovers get the padded length as their budget, not the five bytes they wrote. The
  // position checked next shows that the remaining three bytes were passed over.
  EXPECT_EQ(rollovers.budgets, Numbers{8});
  EXPECT_EQ(source.stream.GetPosition(), static_cast<int64_t>(block.size()));
  EXPECT_EQ(IDs(kBaseFrameSet), base);
  EXPECT_EQ(IDs(second), (Numbers{base[2], base[0]}));
  EXPECT_EQ(animation.GetLoopCount(kBaseFrameSet), 3);
  EXPECT_EQ(animation.GetActiveFrameIndex(kBaseFrameSet), 1);
  EXPECT_EQ(Opacities(kBaseFrameSet), (Numbers{10, 20, 30}));
  EXPECT_TRUE(animation.GetPendingLayerStates().empty());
  // An edit after reading is what the layer then writes.
  animation.SetActiveFrame(0, kBaseFrameSet);
  layer.SetOpacity(55);
  animation.SetActiveFrame(2, kBaseFrameSet);
  EXPECT_EQ(Opacities(kBaseFrameSet), (Numbers{55, 20, 30}));
}

TEST_F(FrameResourceTest, FramesWithoutStatesTakeTheLayerHiddenUnlessKeptVisible) {
  const auto [states, block] = WriteAll();
  for (const bool keepVisible : {false, true}) {
    // The stored states are not read here, so the frames arrive without the layer. Positions 0 and
    // 2 take it as it looks now, with its present opacity, and `keepVisible` alone decides whether
    // it shows. The second pass replaces the frames that the first one filled.
    FakeRollovers rollovers;
    ByteSource source(block);
    animation.ReadFrameResource(source.stream, rollovers, keepVisible);
    EXPECT_EQ(StateIn(0, layer, kBaseFrameSet).IsVisible(), keepVisible);
    EXPECT_EQ(StateIn(2, layer, kBaseFrameSet).GetOpacity(), layer.GetOpacity());
  }
}

TEST_F(FrameResourceTest, FramesLackingLayersTakeEachOnceAndTheFirstOfAnID) {
  const auto [states, block] = WriteAll();
  CLayer& first = AddPixelLayer(image, {0, 0, 2, 2});
  first.SetOpacity(70);
  CLayer& twin = AddPixelLayer(image, {0, 0, 2, 2});
  // Two layers now share an ID, but a frame holds one state for each ID. The first layer met
  // supplies it, so 70 is expected below and 80 must not appear.
  twin.SetID(first.GetID());
  twin.SetOpacity(80);
  CLayer& shown = AddPixelLayer(image, {0, 0, 2, 2});
  shown.SetOpacity(90);
  ByteSource stateSource(states);
  animation.ReadLayerFrameStates(stateSource.stream, *image.GetColorSpace(),
                                 LayerSettings::kCurrentForm);
  FakeRollovers rollovers;
  ByteSource source(block);
  ASSERT_TRUE(animation.ReadFrameResource(source.stream, rollovers, /*keepVisible=*/false));

  // By ID: the opacity and visibility of each state, frame by frame.
  using States = std::map<int32_t, std::pair<int32_t, bool>>;
  const auto statesIn = [&](int32_t position) {
    States found;
    for (const auto& [id, state] : animation.GetFrame(position, kBaseFrameSet).GetLayerStates()) {
      found[id] = {state.GetOpacity(), state.IsVisible()};
    }
    return found;
  };
  const auto key = [](const CLayer& of) { return static_cast<int32_t>(of.GetID()); };
  // Position 1 is left out because it is active and takes its states from the live layers instead
  // of the fill.
  for (const int32_t position : {0, 2}) {
    SCOPED_TRACE(position);
    // The maps are compared whole, so a state too many fails as well. The added layers come in
    // hidden, while `layer` keeps the stored 10 or 30 and stays visible.
    States expected = {{key(first), {70, false}}, {key(shown), {90, false}}};
    expected[key(layer)] = {position == 0 ? 10 : 30, true};
    EXPECT_EQ(statesIn(position), expected);
  }
  EXPECT_EQ(Opacities(kBaseFrameSet), (Numbers{10, 20, 30}));
}

TEST_F(FrameResourceTest, WithoutLayersToAddTheShownFrameKeepsWhatItStored) {
  // Frames of a document without layers, the shown one lit otherwise than the document.
  CImage bare(8, 8);
  Teluvar::Animation& frames = GetAnimation(bare);
  // The active position is 1, so the frame with ID 6 is the shown one.
  TActionDescriptor descriptor = Animation(0, {5, 6}, {SetItem(0, {5, 6}, 1, 0)});
  TActionList items;
  for (const auto& [id, angle] : {std::pair{5, 10.0}, std::pair{6, 75.0}}) {
    TActionDescriptor item;
    item.PutInteger("_FrID", id);
    item.PutDouble("_FrGA", angle);
    items.AppendDescriptor(item);
  }
  descriptor.PutList("_FrIn", items);
  // Were the document's angle 75 as well, the last check would pass even if the active frame had
  // taken the document's angle.
  ASSERT_NE(bare.GetGlobalAngle(), 75);
  FakeRollovers rollovers;
  ByteSource source(Block({DescriptorBlock(descriptor)}));
  ASSERT_TRUE(frames.ReadFrameResource(source.stream, rollovers, false));
  EXPECT_EQ(frames.GetFrame(0, kBaseFrameSet).GetGlobalAngle(), 10);
  EXPECT_EQ(frames.GetFrame(1, kBaseFrameSet).GetGlobalAngle(), 75);
}

TEST_F(FrameResourceTest, AVectorMaskMovedByASecondLayerOfAnIDMovesTheStateTheFirstGaveAsStored) {
  // The active frame alone holds the ID, with its vector mask where neither layer has it now.
  const auto [states, block] = WriteAll();
  CLayer& first = AddPixelLayer(image, {0, 0, 2, 2});
  first.SetVectorMask(RectanglePath({1, 1, 3, 3}));
  // With unified visibility, resolving a state gives the layer's own visibility. That turns the
  // hidden state given by the first layer into a visible one once it is resolved, which is how the
  // test sees that resolving took place.
  first.SetUnifyFlags(kUnifyVisibility);
  CLayer& twin = AddPixelLayer(image, {0, 0, 2, 2});
  twin.SetID(first.GetID());
  twin.SetVectorMask(RectanglePath({2, 2, 6, 6}));
  // Sets the two masks apart, so that the second layer has a move of its own to make.
  twin.SetVectorMaskOffset(first.GetVectorMaskOffset() + GPoint{5, 7});
  const int32_t activeID = animation.GetFrame(1, kBaseFrameSet).GetID();
  TActionList owners;
  // The state names the active frame as its only owner. Positions 0 and 2 therefore lack the ID
  // and get their state from the first layer.
  owners.AppendInteger(activeID);
  TActionDescriptor shown;
  shown.PutBoolean("_enab", true);
  shown.PutList("_FrLs", owners);
  TActionList chain;
  chain.AppendDescriptor(shown);
  TActionDescriptor stored;
  stored.PutInteger("_LaID", static_cast<int32_t>(first.GetID()));
  stored.PutList("_LaSt", chain);
  // Two records are read one after the other, those of `layer` and the one built above, and both
  // wait until the block is read.
  for (const std::vector<uint8_t>& each :
       {states, WrittenBytes([&](SWriteStream& stream) { stored.Write(stream); })}) {
    ByteSource source(each);
    animation.ReadLayerFrameStates(source.stream, *image.GetColorSpace(),
                                   LayerSettings::kCurrentForm);
  }
  FakeRollovers rollovers;
  ByteSource source(block);
  ASSERT_TRUE(animation.ReadFrameResource(source.stream, rollovers, /*keepVisible=*/false));

  // The first layer gave the other frames its state, hidden; the second moved its vector mask
  // there, storing it resolved, so as shown by the first layer, which is unified for that.
  const GPoint delta = twin.GetVectorMaskOffset() - LayerSettings().GetVectorMaskOffset();
  // The state held is the first layer's, moved by the second layer's delta. If the first offset
  // and the default are both zero, the delta is {5, 7}, and so is the offset held.
  for (const int32_t position : {0, 2}) {
    SCOPED_TRACE(position);
    const LayerSettings& held = animation.GetFrame(position, kBaseFrameSet)
                                    .GetLayerStates()
                                    .at(static_cast<int32_t>(first.GetID()));
    EXPECT_TRUE(held.IsVisible());
    EXPECT_EQ(held.GetVectorMaskOffset(), first.GetVectorMaskOffset() + delta);
  }
}

// A document of three frames and random layers, some of one ID and some with states of the older
// form, whose frames were stored with states of some of them; read as a file would be, or, with
// `addInTurn`, with each layer without older states then added to the frames in turn, as reading
// once did.
std::vector<CFrameInfo> ReadRandomFrames(uint64_t seed, bool addInTurn) {
  // Both ways of reading must draw the same numbers in the same order, or they would compare
  // different documents. No draw may therefore depend on `addInTurn`.
  Random random(seed);
  CImage image(16, 16);
  Teluvar::Animation& animation = GetAnimation(image);
  // Layer IDs are the test's own, so that both documents have the same.
  AddPixelLayer(image, {0, 0, 4, 4}).SetID(1);
  for (int32_t frame = 0; frame < 2; ++frame) {
    animation.NewFrame(kAppendFrame, 0, FrameDisposal::kAutomatic, kActiveFrameSet);
  }
  animation.SetActiveFrame(random.Int(0, 2), kBaseFrameSet);
  FakeRollovers rollovers;
  // Written before the random layers exist, so what the frames hold of those layers comes from the
  // states read below or from the reading itself.
  const std::vector<uint8_t> block =
      WrittenBytes([&](SWriteStream& stream) { animation.WriteFrameResource(stream, rollovers); });
  std::vector<int32_t> frameIDs;
  for (int32_t position = 0; position < 3; ++position) {
    frameIDs.push_back(animation.GetFrame(position, kBaseFrameSet).GetID());
  }

  std::vector<LayerID> ids = {image.GetLayer(0).GetID()};
  for (int32_t count = random.Int(1, 6); count > 0; --count) {
    CLayer& layer = AddPixelLayer(image, {0, 0, 2, 2});
    // One layer in three takes the ID of an earlier one. The other branch can repeat an ID too:
    // after 1, 2, 1 the next is 2.
    layer.SetID(random.OneIn(3) ? ids[random.Int(0, static_cast<int32_t>(ids.size()) - 1)]
                                : ids.back() + 1);
    ids.push_back(layer.GetID());
    layer.SetOpacity(random.Int(1, 255));
    layer.SetVisible(random.Bool());
    if (random.OneIn(3)) layer.SetUnifyFlags(kUnifyVisibility);
  }
  ids.push_back(ids.back() + 100);  // No layer has it.
  std::ranges::sort(ids);
  // Leaves each ID once, so that one record is stored for each, however many layers share it.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (const LayerID id : ids) {
    TActionList chain;
    for (const int32_t frameID : frameIDs) {
      // Leaves out about half of the frames for each ID, so that the reading finds both frames
      // that hold a layer and frames that lack it.
      if (random.Bool()) continue;
      TActionList owners;
      owners.AppendInteger(frameID);
      TActionDescriptor state;
      state.PutBoolean("_enab", random.Bool());
      state.PutList("_FrLs", owners);
      chain.AppendDescriptor(state);
    }
    TActionDescriptor stored;
    stored.PutInteger("_LaID", static_cast<int32_t>(id));
    stored.PutList("_LaSt", chain);
    ByteSource source(WrittenBytes([&](SWriteStream& stream) { stored.Write(stream); }));
    animation.ReadLayerFrameStates(source.stream, *image.GetColorSpace(),
                                   LayerSettings::kCurrentForm);
  }

  const bool keepVisible = random.Bool();
  // Now and then every layer has older states. Nothing is left to fill in then, which takes the
  // early return in FillFramesLackingLayers.
  const bool allOlder = random.OneIn(4);
  std::vector<CLayer*> added;
  for (CLayer* layer : image.GetLayers()) {
    const bool older = allOlder || random.OneIn(4);
    if (!older) added.push_back(layer);
    // When adding in turn, all layers are marked as older, so that the reading itself fills in
    // none of them. The mark is lifted below, layer by layer, just before LayerAdded.
    GetLayerExtraData(*layer).SetHasLegacyFrameRecords(older || addInTurn);
  }
  ByteSource source(block);
  EXPECT_TRUE(animation.ReadFrameResource(source.stream, rollovers, keepVisible));
  if (addInTurn) {
    for (CLayer* layer : added) {
      GetLayerExtraData(*layer).SetHasLegacyFrameRecords(false);
      animation.LayerAdded(*layer, keepVisible || image.IsBackgroundLayer(*layer));
    }
  }
  std::vector<CFrameInfo> frames;
  for (int32_t position = 0; position < 3; ++position) {
    frames.push_back(animation.GetFrame(position, kBaseFrameSet));
  }
  return frames;
}

TEST_F(FrameResourceTest, FramesTakeTheStatesThatAddingEachLayerInTurnGave) {
  // The seed in the failure message is enough to build the same document again.
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    const auto read = ReadRandomFrames(seed, false);
    const auto inTurn = ReadRandomFrames(seed, true);
    for (size_t position = 0; position < read.size(); ++position) {
      ASSERT_EQ(read[position].GetLayerStates(), inTurn[position].GetLayerStates())
          << "seed " << seed << ", frame " << position;
    }
  }
}

TEST_F(FrameResourceTest, FramesOverLayersAreReadUpToTheBoundAndBeyondItChangeNothing) {
  const Numbers base = IDs(kBaseFrameSet);
  const auto [states, block] = WriteAll();
  // Tries a block of `frameCount` frames, numbered from 1, over at least `layerCount` layers.
  // Layers are only added, never removed, so the call with fewer layers has to come first.
  const auto read = [&](int32_t frameCount, int32_t layerCount) {
    while (image.GetLayerCount() < layerCount) AddPixelLayer(image, {0, 0, 1, 1});
    Numbers frames(static_cast<size_t>(frameCount));
    std::iota(frames.begin(), frames.end(), 1);
    const std::vector<uint8_t> bytes =
        Block({DescriptorBlock(Animation(0, frames, {SetItem(0, frames, 0, 0)}))});
    ByteSource stateSource(states);
    animation.ReadLayerFrameStates(stateSource.stream, *image.GetColorSpace(),
                                   LayerSettings::kCurrentForm);
    FakeRollovers rollovers;
    ByteSource source(bytes);
    const bool isRead = animation.ReadFrameResource(source.stream, rollovers, false);
    // This holds for a refused read too: it returns false without throwing, with the stream at the
    // end of the block and no states left waiting.
    EXPECT_EQ(source.stream.GetPosition(), static_cast<int64_t>(bytes.size()));
    EXPECT_TRUE(animation.GetPendingLayerStates().empty());
    return isRead;
  };

  // The bound is on frames times layers. 97,561 frames over 41 layers make 4,000,001 states, one
  // more than allowed, while 2,000 over 2,000 make exactly 4,000,000 and are read.
  static_assert(int64_t{97'561} * 41 == kMaxLayerStates + 1);
  EXPECT_FALSE(read(97'561, 41));
  EXPECT_EQ(IDs(kBaseFrameSet), base);
  EXPECT_EQ(Opacities(kBaseFrameSet), (Numbers{10, 20, 30}));

  static_assert(int64_t{2'000} * 2'000 == kMaxLayerStates);
  EXPECT_TRUE(read(2'000, 2'000));
  EXPECT_EQ(animation.GetFrameCount(kBaseFrameSet), 2'000);
  // The last frame is not the active one, so its full count shows that the fill reached it with
  // every layer.
  EXPECT_EQ(animation.GetFrame(1'999, kBaseFrameSet).GetLayerCount(), 2'000);
}

TEST_F(FrameResourceTest, SetsWithoutFramesAreDroppedAndActivePositionsPinned) {
  TActionDescriptor withoutFrames;
  withoutFrames.PutInteger("_FsID", 9);
  TActionList sets;
  // Position 5 in a set of two frames is pinned to 1, and -3 in the next set to 0. The set with ID
  // 9 has no frame list and is skipped without an error.
  sets.AppendDescriptor(SetItem(0, {7, 8}, 5, 2));
  sets.AppendDescriptor(SetItem(4, {8}, -3, 0));
  sets.AppendDescriptor(withoutFrames);
  TActionDescriptor descriptor = Animation(4, {7, 8}, {});
  // Replaces the empty list that Animation() put under the same key.
  descriptor.PutList("_FSts", sets);
  animation.ReadAnimationDescriptor(descriptor);
  EXPECT_EQ(animation.GetFrameSetCount(), 2);
  EXPECT_FALSE(animation.HasFrameSet(9));
  EXPECT_EQ(animation.GetActiveFrameSetID(), 4);
  EXPECT_EQ(animation.GetActiveFrameIndex(kBaseFrameSet), 1);
  EXPECT_EQ(animation.GetActiveFrameIndex(4), 0);
  EXPECT_EQ(animation.GetLoopCount(kBaseFrameSet), 2);
}

TEST_F(FrameResourceTest, UnreadableBlocksThrowAndLeaveTheAnimationUsable) {
  // Readable by itself, so a case that contains it is refused for its one flaw.
  const SubBlock sound = DescriptorBlock(Animation(0, {7}, {SetItem(0, {7}, 0, 0)}));
  // The cases fail at different points: the tag, the missing record at the end, the two limits in
  // EndOfLength, and the two checks that open CommitStoredRecord. All of these come before
  // anything is assigned to the animation, which is why it stays usable.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"another tag", Block({sound}, "IRFX")},
      {"no descriptor", Block({{"Roll", 8, std::vector<uint8_t>(8)}})},
      {"negative sub-block length", Block({{"Roll", -12, {}}, sound})},
      {"sub-block past the block", Block({{"Roll", 400, {}}, sound})},
      {"dangling frame ID",
       Block({DescriptorBlock(Animation(0, {7}, {SetItem(0, {7, 6}, 0, 0)}))})},
      {"no active set", Block({DescriptorBlock(Animation(2, {7}, {SetItem(0, {7}, 0, 0)}))})},
  };
  // The cases run on one fixture in turn, which works because ExpectUsableAsBefore restores what
  // it changes.
  for (const auto& [name, block] : cases) {
    SCOPED_TRACE(name);
    ExpectUsableAsBefore("BadInternalVersionFrameInfo", block);
  }
  // A block length past the data is refused too.
  std::vector<uint8_t> longBlock = Block({sound});
  // Byte 4 starts the length word, right after the four-byte tag. With 0x7F there the length stays
  // positive, so it is the comparison with the stream's size that refuses it and not the test for
  // negative lengths.
  longBlock[4] = 0x7F;
  ExpectUsableAsBefore("BadInternalVersionFrameInfo", longBlock);
}

TEST_F(FrameResourceTest, TheSummaryCountsFramesAndSets) {
  const auto bytes =
      WrittenBytes([&](SWriteStream& stream) { animation.WriteFrameSummary(stream); });
  // In order: version 2, 16 bytes to follow, 3 frames, active position 1, 2 sets, active set 0.
  // The sets list five entries between them, but A and C are in both and count once.
  EXPECT_EQ(bytes, ByteBuilder().U32(2).U32(16).U32(3).U32(1).U32(2).U32(0).Bytes());
}

}  // namespace
}  // namespace gvf
