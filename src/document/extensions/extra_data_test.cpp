/*
 * Checks, on blocks built byte by byte, what the extra data of layers and documents keeps, drops,
 * rebuilds and refuses as it is read and written. The helpers lay out blocks, metadata items and
 * pattern groups, so that expected and written output can be compared byte for byte. ReadBlocks
 * fills a LayerExtraData without a document, and Rewritten does so for a cloned layer and returns
 * what that layer writes. Only the test of frame states hands ReadBlock an image, for states need
 * the store of a document to go to.
 */
#include <string>
#include <vector>

#include "document/extensions/image_extra_data.h"
#include "document/extensions/layer_extra_data.h"
#include "document/extensions/layer_state_store.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/descriptors/units.h"
#include "streams/file_exceptions.h"
#include "tests/support/byte_streams.h"
#include "tests/support/documents.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;
using ExtraDataTest = DocumentTest;

constexpr char kGuid[] = "00000001-0002-0003-0004-000000000005";
constexpr char kID[] = "0000000a-000b-000c-000d-00000000000e";

// The length counts the data alone, not the 12 bytes of signature, key and length before it.
Bytes Block(const char* key, const ByteBuilder& data) {
  return ByteBuilder().Text("8BIM").Text(key).U32(data.Bytes().size()).Append(data.Bytes()).Bytes();
}

// Shifting the flag by 24 bits gives the copy byte and its three zeros in one word: true becomes
// 01 00 00 00. The data is not padded here, so an item that is to equal written output must be
// given a multiple of 4 bytes.
Bytes Item(const char* signatureAndKey, bool copy, const Bytes& data) {
  return ByteBuilder().Text(signatureAndKey).U32(copy << 24).U32(data.size()).Append(data).Bytes();
}

// With one pattern, named "P".
Bytes PatternGroup(const char* key, const char* guid) {
  // The group takes 100 bytes: 16 of header, 4 of mode, 37 of GUID, 6 of name and 37 of
  // identifier. As that is a multiple of 4, it needs no padding.
  ByteBuilder group;
  group.Text("8BIM").Text(key).U32(1).U32(1 << 24).Text("avod").U8(36).Text(guid);
  return group.U32(1).U16('P').U8(36).Text(kID).Bytes();
}

// The loop relies on ReadBlock to leave the stream at the end of the block, whatever it made of
// the data.
void ReadBlocks(const Bytes& bytes, Teluvar::LayerExtraData& data) {
  ByteSource source(bytes);
  while (source.stream.BytesLeft() > 0) {
    const uint32_t signature = source.stream.ReadOSType();
    const uint32_t key = source.stream.ReadOSType();
    data.ReadBlock(signature, key, source.stream.ReadInt32(), nullptr, source.stream);
  }
}

// Of a layer outside any document, which has no states in frames or comps to write.
Bytes Rewritten(const Bytes& bytes) {
  CImage image;
  const std::unique_ptr<CLayer> layer = NewDivider(image, SectionType::kOpenGroup)->Clone();
  // The written 'mdyn' item takes its value from the layer and not from what was read, so the
  // flags set here are what the expected bytes must show.
  layer->SetUnifyFlags(kUnifyStyle);
  Teluvar::LayerExtraData& data = GetLayerExtraData(*layer);
  ReadBlocks(bytes, data);
  const Bytes written = WrittenBytes([&](SWriteStream& out) { data.WriteBlocks(out); });
  EXPECT_EQ(data.GetBlocksSize(), std::ssize(written));
  return written;
}

TEST_F(ExtraDataTest, KnownBlocksSurviveRereadingAndUnknownOnesAreDropped) {
  // Three bytes, to show that a kept block gets no padding.
  const Bytes text = Block("TySh", ByteBuilder().Text("odd"));
  const Bytes label = Block("lclr", ByteBuilder().U16(8).U16(0).U32(0));
  ByteBuilder older;
  older.U32(1).Text("8BIMmine").U32(1).U8(1).U8(0).U32(1).U16('P').U8(36).Text(kID);
  ByteBuilder read;
  read.Append(Block("abcd", ByteBuilder().U8(1))).Append(label).Append(text);
  read.Append(Block("shps", older));
  // The key is one that the reader knows, but the signature is foreign, so the item is kept. Its
  // three bytes come back as four, with a length of 4.
  read.Append(Block("shmd", ByteBuilder().U32(1).Append(Item("ELSEmdyn", true, {1, 2, 3}))));

  ByteBuilder items;
  items.U32(3).Append(Item("ELSEmdyn", true, {1, 2, 3, 0}));
  items.Append(Item("8BIMmdyn", false, {0, 0, 0, 2})).Append(Item("8BIMsgrp", true, {0, 0, 0, 0}));
  ByteBuilder expected;
  // Kept blocks come first, so the text now precedes the label that it followed in the input.
  expected.Append(text).Append(label);
  expected.Append(Block("shpa", ByteBuilder().U32(0).U32(1).Append(PatternGroup("mine", kID))));
  expected.Append(Block("shmd", items));
  EXPECT_EQ(Rewritten(read.Bytes()), expected.Bytes());
  // A second pass must change nothing: the padded item grows no further, and the flag items that
  // were read are replaced, not added to.
  EXPECT_EQ(Rewritten(expected.Bytes()), expected.Bytes());
}

ByteBuilder PatternTable() {
  return ByteBuilder().U32(0).U32(1).Append(PatternGroup("mpat", kGuid));
}

// The single byte of 'mlst' is no descriptor. It does no harm without an image, since the states
// are then skipped unparsed, but the data still records that it met them.
ByteBuilder Metadata() {
  ByteBuilder items;
  items.U32(3).Append(Item("8BIMmlst", false, {9})).Append(Item("8BIMmdyn", false, {0, 0, 0, 5}));
  return items.Append(Item("8BIMsgrp", true, {0, 0, 0, 1}));
}

TEST_F(ExtraDataTest, ARecordKeepsWhatItsLayerWillNeed) {
  Teluvar::LayerExtraData data;
  ReadBlocks(Block("shpa", PatternTable()), data);
  ReadBlocks(Block("shmd", Metadata()), data);
  // Labels end at 8, so 9 is read as 0.
  ReadBlocks(Block("lclr", ByteBuilder().U16(9)), data);
  EXPECT_EQ(data.TranslatePatternID(SGuid(kGuid)), SGuid(kID));
  EXPECT_EQ(data.GetUnifyFlags(), 5u);
  EXPECT_TRUE(data.GetGroupFlag());
  EXPECT_TRUE(data.GetAnimationMetadataRead());
  EXPECT_EQ(data.GetColorLabel(), 0);

  CImage image(4, 4);
  CLayer& background = AddBackground(image);
  // The copied data holds a translation table and flags but no kept block, item or pattern group,
  // and that is not enough to make the background worth keeping as a layer.
  GetLayerExtraData(background).Assign(data);
  EXPECT_FALSE(background.IsMoreThanBackground());
  // Even an empty text block counts as something kept.
  ReadBlocks(Block("tySh", {}), GetLayerExtraData(background));
  EXPECT_TRUE(background.IsMoreThanBackground());
}

TEST_F(ExtraDataTest, OlderFrameStatesFollowTheirLayerToItsNewID) {
  TActionList frames;
  frames.AppendInteger(7);
  TActionDescriptor state;
  state.PutList("_FrLs", frames);
  state.PutValue(TActionValue(20.0, kPercentUnit), "_Opct");
  TActionList states;
  states.AppendDescriptor(state);
  TActionDescriptor stored;
  // The ID that the layer had in the file. ApplyToOwner must move the states from it to the ID
  // that the new layer was given.
  stored.PutInteger("_LaID", 5);
  stored.PutList("_LaSt", states);
  const Bytes item =
      Item("8BIMmlfm", false, WrittenBytes([&](SWriteStream& out) { stored.Write(out); }));
  const Bytes block = ByteBuilder().U32(1).Append(item).Bytes();

  CImage image(4, 4);
  const CLayer& layer = AddPixelLayer(image, image.GetBounds());
  Teluvar::LayerExtraData& data = GetLayerExtraData(layer);
  data.ReadBlock(FourCC("8BIM"), FourCC("shmd"), std::ssize(block), &image,
                 ByteSource(block).Stream());
  data.ApplyToOwner();

  ByteSource written(WrittenBytes([&](SWriteStream& out) {
    Teluvar::FindLayerStateStore(&image)->WriteLayerFrameStates(out, layer);
  }));
  const TActionList kept = TActionDescriptor(written.stream).GetValue("_LaSt").GetList();
  ASSERT_EQ(kept.GetCount(), 1u);
  const LayerSettings settings = LayerSettings::ReadDifference(
      kept.GetDescriptorAt(0), {}, image.GetColorSpace(), LayerSettings::kCurrentForm);
  // 20 percent of 255.
  EXPECT_EQ(settings.GetOpacity(), 51);
  EXPECT_EQ(data.GetBlocksSize(),
            std::ssize(WrittenBytes([&](SWriteStream& out) { data.WriteBlocks(out); })));
}

TEST_F(ExtraDataTest, BlocksThatOverrunTheirLengthFail) {
  Teluvar::LayerExtraData data;
  const std::pair<uint32_t, Bytes> kBlocks[] = {{FourCC("shpa"), PatternTable().Bytes()},
                                                {FourCC("shmd"), Metadata().Bytes()}};
  for (const auto& [key, bytes] : kBlocks) {
    // The stream holds all the bytes at each length, so it is the checks against the end of the
    // block that must notice the cut. The length -1 stands for a length field that is negative
    // when read as signed.
    for (int64_t length = -1; length < std::ssize(bytes); ++length) {
      EXPECT_THROW(data.ReadBlock(FourCC("8BIM"), key, length, nullptr, ByteSource(bytes).Stream()),
                   ReadOffEndException);
    }
  }
  EXPECT_EQ(FailureOf([&] { ReadBlocks(Block("shpa", ByteBuilder().U32(1).U32(0)), data); }),
            "BadVersion");
}

TEST_F(ExtraDataTest, AnnotationsGoWithCopiesAndRefuseFalseLengths) {
  const auto annotations = [](uint32_t count, uint32_t length) {
    return ByteBuilder().U16(2).U16(1).U32(count).U32(length).Text("txtAabc").Bytes();
  };
  // The 11 counts 4 bytes of length, 4 of key and the 3 of "abc".
  const Bytes good = annotations(1, 11);
  CImage image;
  GetImageExtraData(image).Read(ByteSource(good).Stream(), std::ssize(good));
  // In turn: an entry shorter than its own 8-byte header, one that ends a byte beyond the block,
  // and a count that goes on after the only entry.
  for (const Bytes& bad : {annotations(1, 7), annotations(1, 12), annotations(~0u, 11)}) {
    EXPECT_THROW(GetImageExtraData(image).Read(ByteSource(bad).Stream(), std::ssize(bad)),
                 ReadOffEndException);
  }
  const CImage copy(image);
  // Equal to the good bytes also because the failed reads above left the entries alone.
  EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { GetImageExtraData(copy).Write(out); }), good);
  EXPECT_EQ(GetImageExtraData(copy).GetStreamSize(), std::ssize(good));
}

}  // namespace
}  // namespace gvf
