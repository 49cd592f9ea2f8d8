// Files that are assembled byte by byte, and so can have every form that the readers know.

#include "color/spaces/registry.h"
#include "fuzz/seeds/adjustment_records.h"
#include "fuzz/seeds/seeds.h"
#include "fuzz/seeds/styles.h"
#include "host/color_engine/built_in_profiles.h"
#include "paths/records/vector_mask_block.h"
#include "streams/descriptors/descriptor_io.h"
#include "style/blend_keys.h"
#include "style/effects/effects_descriptor.h"
#include "style/patterns/pattern_storage.h"
#include "style/toning/toning_options.h"
#include "tests/support/byte_streams.h"
#include "tests/support/channel_fixtures.h"
#include "tests/support/layered_file.h"

namespace gvf::fuzz {
namespace {

using namespace fixture;

// Pixels take bytes that a fuzzer would waste its time on, so there are few, and they are packed.
constexpr int32_t kSide = 16;
constexpr Rect kWhole{0, 0, kSide, kSide};
constexpr Rect kPatch{3, 4, 9, 8};
// Overlaps kPatch only in part, from 5 to 9 one way and from 4 to 6 the other, so a masked patch
// has pixels inside and outside the mask's area.
constexpr Rect kMaskArea{5, 2, 12, 6};

// The names become parts of the seeds' names. Bitmap and indexed files are not here, as they are
// made only without layers.
const std::map<std::string, Mode> kLayeredModes = {
    {"gray", kGray}, {"rgb", kRGB}, {"cmyk", kCMYK}, {"lab", kLab}, {"duotone", kDuotone}};

// Gray, duotone, indexed and bitmap files all store a single colour channel.
int32_t ColorsOf(uint16_t mode) { return mode == kCMYK ? 4 : mode == kRGB || mode == kLab ? 3 : 1; }

// Each row has another level.
Plane Stripes(const Rect& area, int32_t step, int32_t depth = 8) {
  // Levels fall by `step` a row and wrap round as bytes: step 70 gives 255, 185, 115, 45 and then
  // 231. At depth 1 a byte holds eight pixels, so the width has to be a multiple of 8; kWhole's 16
  // pixels take two bytes.
  const int32_t width = area.right - area.left;
  Bytes samples;
  for (int32_t y = 0; y < area.Height(); ++y) {
    samples.resize(samples.size() + (depth == 1 ? width / 8 : width), 255 - y * step);
  }
  return AtDepth(samples, depth);
}

// The colour mode data depends on the mode, but at depth 32 toning options take its place,
// whatever the mode put there. The random table has a fixed seed, so each run writes the same
// file.
File FlatFile(uint16_t mode, uint16_t depth = 8) {
  File file(mode, kSide, kSide, depth);
  for (int32_t i = 0; i < ColorsOf(mode); ++i) file.merged.push_back(Stripes(kWhole, 9 + i, depth));
  if (mode == kIndexed) file.colorModeData = Random(1).Bytes(768);
  if (mode == kDuotone) file.colorModeData = DuotoneData({{"Black"}, {"Rust", {0, 50000, 9000}}});
  if (depth == 32) {
    file.colorModeData = WrittenBytes([](SWriteStream& out) { ToningOptions().WriteToning(out); });
  }
  return file;
}

// Transparency goes in first, which AddStorageForms relies on when it erases a layer's first
// channel. The steps are 50 for transparency and 70, 90, 110 and 130 for the colours, so no two
// channels have the same stripes. Callers finish the returned layer before they add another.
Layer& AddPatch(File& file, const Rect& area = kPatch) {
  Layer& layer = file.AddLayer("P", area).AddChannel(kTransparency, Stripes(area, 50, file.depth));
  for (int32_t i = 0; i < ColorsOf(file.mode); ++i) {
    layer.AddChannel(i, Stripes(area, 70 + 20 * i, file.depth));
  }
  return layer;
}

// `depth` must be the file's own, as the mask's samples are stored like those of the other
// channels. `defaultColor` holds outside kMaskArea.
Layer& GiveMask(Layer& layer, uint8_t defaultColor = 0, int32_t depth = 8) {
  return layer.SetMask({kMaskArea, defaultColor}, Stripes(kMaskArea, 60, depth));
}

// With one layer, for others to blend with.
File BaseFile(uint16_t mode = kRGB, uint16_t depth = 8) {
  // This layer shares 3 to 9 one way and 4 to 7 the other with kPatch, so a patch on top meets
  // both covered and empty pixels.
  File file = FlatFile(mode, depth);
  AddPatch(file, {1, 3, 15, 7});
  return file;
}

// The path is written relative to a canvas of kSide by kSide. Path resources go without the
// header, "vmsk" blocks with it.
Bytes PathBytes(const GVPathRef& path, bool noHeader) {
  return WrittenBytes([&](SWriteStream& out) {
    WriteVectorMaskPath(path, {}, out, VRect(0, 0, kSide, kSide), noHeader);
  });
}

Bytes EffectsBlock(const CLayerFX& effects) {
  return WrittenBytes([&](SWriteStream& out) {
    out.WriteInt32(0);
    LayerEffectsToDescriptor(effects).Write(out);
  });
}

Bytes FillBlock(const SeedFill& fill) {
  return WrittenBytes([&](SWriteStream& out) { WriteActionDescriptorValue(out, fill.descriptor); });
}

Block PatternBlock(ImageMode mode = ImageMode::kRGB) {
  Teluvar::GVPatternList patterns;
  patterns.AddIfAbsent(SeedPattern(FindColorSpace(mode, 8)));
  return {"Patt", WrittenBytes([&](SWriteStream& out) { WritePatternList(out, patterns); })};
}

// The same pixels as indexes: the colour table goes between the identifier and the pixels.
Block IndexedPatternBlock() {
  constexpr size_t kTableSize = 768 + 4;
  // Starts from the record of a gray pattern, which has one channel as an indexed one does, and
  // then changes the mode and inserts the table.
  Bytes record = WrittenBytes([](SWriteStream& out) {
    WritePattern(out, *SeedPattern(FindColorSpace(ImageMode::kGray, 8)));
  });
  const std::string id = SeedPattern()->GetID().ToString();
  // The mode is the second big-endian 32-bit number of the record, so its low byte is at offset 7.
  record[7] = kIndexed;
  // The identifier must be found, for the insertion counts from its start. The table goes right
  // behind its last character.
  const auto idStart = std::search(record.begin(), record.end(), id.begin(), id.end());
  const auto table = record.insert(idStart + std::ssize(id), kTableSize, 0);
  // The first byte after the 768 of the table. With the zero behind it, it reads as the 16-bit
  // number 0x0100, which is 256.
  table[768] = 1;
  // The length is put in front before the padding is added, so it counts the record alone.
  return {"Patt", PaddedTo(4, WithLength(record))};
}

// --- Without layers

// Said to have no real composite, so that placing computes one from the document.
File Computed(File file) {
  // Works on a copy, so a caller can build the same file with and without the mark.
  file.resources.push_back(VersionResource(/*hasRealMergedData=*/false));
  return file;
}

// Takes over the caller's reference to `made`. The bytes go into the resource before Release,
// which may end the profile's life.
template <class Profile>
Resource ProfileResource(Profile* made) {
  const Resource resource{1039, made->GetBytes()};
  made->Release();
  return resource;
}

File FileWithExtraChannels() {
  File file = FlatFile(kCMYK);
  MarkTransparency(file);
  // Three planes after the four inks. Descriptions, names and identifiers follow in the same
  // order, Clear 5, Mask 6 and Gold 7, and the last resource refers to Gold by its 7. A further
  // channel needs an entry in each of them.
  file.merged.resize(file.merged.size() + 3, Stripes(kWhole, 5));
  DescribeChannels(file, {{"Clear"}, {"Mask"}, {"Gold", ExtraChannel::kSpot, {3, 1, 2, 3, 4}}});
  ByteBuilder names;
  for (const char16_t* name : {u"Clear", u"Mäsk", u"Gold"}) names.Append(UnicodeText(name));
  file.resources.push_back({1045, names.Bytes()});
  file.resources.push_back({1053, ByteBuilder().U32(5).U32(6).U32(7).Bytes()});
  file.resources.push_back(
      {1067,
       ByteBuilder().U16(1).U16(1).U32(7).Append(StoredColor{7, 5000, 9, 9}.Build()).Bytes()});
  return file;
}

File FileWithResources() {
  File file = BaseFile();
  // Replaces the whole list. Resource 2999 names the clipping path, so its "Outline" has to match
  // the name of path resource 2000. The last one has another signature than the rest.
  file.resources = {ResolutionResource(300, 150),
                    VersionResource(/*hasRealMergedData=*/false, 2),
                    {1036, {1, 2, 3}},
                    {1037, Word(45)},
                    {1042, {1}},
                    {1049, Word(60)},
                    {1060, {'<', 'x', '/', '>'}},
                    {2999, PascalString("Outline")},
                    {2000, PathBytes(SeedPaths().at("operation-2"), true), "Outline"},
                    {4000, {1}, "Other", "MeSa"}};
  return file;
}

// --- With layers

void AddLayerBlocks(Seeds& seeds) {
  const Bytes id = PascalString(SeedPattern()->GetID().ToString());
  // The pattern's name and identifier, as both the stroke's groups and its single pattern block
  // store them. All use the one `id`.
  const Bytes pattern = ByteBuilder().Append(UnicodeText(u"P")).Append(id).Bytes();
  ByteBuilder groups;
  groups.U32(0).U32(1).Text("8BIMmpat").U32(1).U32(0).Text("conv").Append(id).Append(pattern);
  ByteBuilder metadata;
  // The 3 counts the items that follow, the last of which has the signature "else" in place of
  // "8BIM". Each has its own length, so a reader can step over one that it does not know.
  metadata.U32(3).Text("8BIMmdyn").U32(0).Append(WithLength(Word(7)));
  metadata.Text("8BIMsgrp").U32(0).Append(WithLength(Word(1)));
  metadata.Text("elseitem").U32(0).Append(WithLength(Word(1)));

  File file = BaseFile();
  AddPatch(file).blocks = {
      {"luni", UnicodeText(u"Näme")},
      {"lnsr", ByteBuilder().Text("layr").Bytes()},
      {"lyid", Word(1)},
      {"lyvr", Word(70)},
      {"lspf", Word(1)},
      {"lshp", Word(2)},
      {"lclr", Bytes(8, 0)},
      {"shVE", ByteBuilder().U32(1).U32(2).Text("shtD").U8(0).Text("usrM").U8(0).Bytes()},
      {"shpa", groups.Bytes()},
      {"shps", ByteBuilder().U32(1).Text("8BIMelse").U32(1).U16(1).Append(pattern).Bytes()},
      {"shmd", metadata.Bytes()},
      {"TySh", Word(1)},
      {"PlLd", Word(1)},
      {"ffxi", Word(1)}};
  file.globalMask = ByteBuilder().Append(Bytes(12)).U8(128).U8(0).Bytes();
  file.blocks = {{"Anno", ByteBuilder().U32(0x20001).U32(1).U32(12).Text("txtAnote").Bytes()},
                 {"lnkD", Word(1)},
                 {"LMsk", Word(1)},
                 {"Lr16", Word(1)},
                 {"else", Word(1)}};
  seeds["blocks"] = file.Build();
}

void AddBlendModes(Seeds& seeds) {
  const Bytes normalKey = ByteBuilder().Text("norm").Bytes();
  for (const auto& [name, mode] : kLayeredModes) {
    File file = BaseFile(mode);
    // The enumeration is stepped through as integers, both ends included, so BlendModeToKey is
    // asked for every value between kDarken and kHardMix.
    for (auto blend = BlendMode::kDarken; blend <= BlendMode::kHardMix;
         blend = BlendMode{static_cast<int32_t>(blend) + 1}) {
      const Bytes key = Word(static_cast<int32_t>(BlendModeToKey(blend).key));
      // Values whose key is "norm" add no layer. The other patches all lie on the same few pixels,
      // so each blends with the result of those below.
      if (key != normalKey) AddPatch(file, {4, 4, 7, 5}).blendKey.assign(key.begin(), key.end());
    }
    seeds["blends-" + name] = file.Build();
  }
}

void AddStorageForms(Seeds& seeds) {
  for (const auto& [name, mode] : kLayeredModes) {
    for (const uint16_t depth : {8, 16, 32}) {
      // Five modes at 8 bits and two more depths for gray and RGB make nine files.
      if (depth > 8 && mode != kGray && mode != kRGB) continue;
      File file = BaseFile(mode, depth);
      GiveMask(AddPatch(file), 255, depth).compression = kRaw;
      // The replay test passes over every "place" seed whose name ends in "-16", so a seed of
      // another kind must not end that way.
      seeds["layers-" + name + "-" + std::to_string(depth)] = file.Build();
    }
  }

  File masks = BaseFile();
  // The first channel is the one AddPatch adds first, so the bottom layer is left without
  // transparency.
  masks.layers[0].channels.erase(masks.layers[0].channels.begin());
  Layer& layer = GiveMask(AddPatch(masks));
  // The real mask covers kPatch while the ordinary one covers kMaskArea. The plane added for it
  // must have the same bounds as are given here.
  layer.realMask = {kPatch, 255, /*flags=*/4};
  layer.AddChannel(kRealUserMask, Stripes(kPatch, 40));
  masks.globalMask = Bytes(14);
  seeds["real-mask"] = masks.Build();

  // Of several tiles. A layer without channels fills its bounds, however large they are.
  File large(kGray, 400, 140);
  large.merged = {Stripes({0, 0, 400, 140}, 1)};
  // Spans 120 to 136 one way and 124 to 132 the other, and so crosses 128 in both.
  AddPatch(large, {120, 124, 136, 132}).compression = kPackBitsInlineCounts;
  GiveMask(large.AddLayer("No channels", {-50, -50, 300, 130}), 255)
      .AddBlock("lfx2", EffectsBlock(SeedEffects().at("all")));
  seeds["large"] = large.Build();
}

void AddPaintedLayers(Seeds& seeds) {
  for (const auto& [name, effects] : SeedEffects()) {
    File file = BaseFile();
    AddPatch(file).AddBlock("lfx2", EffectsBlock(effects)).AddBlock("fxrp", Bytes(16));
    file.blocks = {PatternBlock()};
    seeds["effects-" + name] = file.Build();
  }
  for (const auto& [name, fill] : SeedFills()) {
    File file = BaseFile();
    // A fill layer has no pixels or bounds of its own, so the mask alone limits it: with the
    // default of 0 it shows only within kMaskArea.
    GiveMask(file.AddLayer("F").AddBlock(fill.key, FillBlock(fill)));
    file.blocks = {PatternBlock()};
    seeds["fill-" + name] = file.Build();
  }
  for (const auto& [name, path] : SeedPaths()) {
    File file = BaseFile(kGray);
    AddPatch(file).AddBlock("vmsk", PathBytes(path, false));
    seeds["vector-mask-" + name] = file.Build();
  }
  for (const Block& block : {PatternBlock(ImageMode::kGray), PatternBlock(ImageMode::kCMYK),
                             PatternBlock(ImageMode::kLab), IndexedPatternBlock()}) {
    File file = BaseFile();
    file.AddLayer("F").AddBlock("PtFl", FillBlock(SeedFills().at("pattern-100")));
    file.blocks = {block};
    // Byte 11 is the low byte of the pattern's mode: four bytes of length, then offset 7 of the
    // record. The modes of the four blocks differ, and so do the names.
    seeds["pattern-mode-" + std::to_string(block.data[11])] = file.Build();
  }

  File legacy = BaseFile();
  AddPatch(legacy).AddBlock("lrFX", WrittenBytes([](SWriteStream& out) {
                              SeedEffects().at("all").WriteLegacy(
                                  out, *FindColorSpace(ImageMode::kRGB, 8));
                            }));
  seeds["effects-legacy"] = legacy.Build();
}

void AddAdjustments(Seeds& seeds) {
  for (const auto& [recordName, record] : AdjustmentRecords()) {
    for (const auto& [name, mode] : kLayeredModes) {
      // The other four modes each get a file for every record, so a new record adds four seeds.
      // The adjustment lies above the base layer, which gives it pixels to work on.
      if (mode == kDuotone) continue;
      File file = BaseFile(mode);
      file.AddLayer("A").blocks = {record};
      seeds["adjustment-" + recordName + "-" + name] = file.Build();
    }
  }
}

// Stacks in which groups, clipping, masks, options and every kind of layer meet by chance.
class RandomStack {
 public:
  // The same mode and seed give the same file. The body draws from the maps, the file and the
  // generator, all of which are initialised before it runs.
  RandomStack(uint16_t mode, uint64_t seed) : file_(BaseFile(mode)), random_(seed) {
    file_.blocks = {PatternBlock()};
    AddLayers(/*depth=*/0);
  }

  Bytes Build() const { return file_.Build(); }

 private:
  template <class Map>
  const typename Map::mapped_type& AnyOf(const Map& map) {
    // The map must not be empty, or there is no index to draw. The reference points into the map
    // and lives as long as the stack.
    return std::next(map.begin(), random_.Int(0, static_cast<int32_t>(map.size()) - 1))->second;
  }

  void AddLayers(int32_t depth) {
    // Each level has two entries, and a group's top record is decorated like a layer, while its
    // "E" record is not. Groups go two deep, so a stack has at most 20 records above the base: 4
    // for an inner full group, 2 + 2 * 4 = 10 for an outer one, twice.
    for (int32_t i = 0; i < 2; ++i) Decorate(AddLayer(depth));
  }

  Layer& AddLayer(int32_t depth) {
    if (depth < 2 && random_.OneIn(3)) {
      // Records run from the bottom up, so the group's closing divider comes first, then its
      // contents, and last the record with the group's own name and blend key.
      file_.AddLayer("E").AddBlock("lsct", Word(3));
      AddLayers(depth + 1);
      const Bytes group =
          ByteBuilder().U32(1).Text(random_.Bool() ? "8BIMpass" : "8BIMnorm").Bytes();
      return file_.AddLayer("G").AddBlock("lsct", group);
    }
    if (!random_.OneIn(3)) return AddPatch(file_);
    // Drawn even when an adjustment is then chosen. Adding, dropping or moving any draw changes
    // all later choices, and with them the stacks that the names stand for.
    const SeedFill& fill = AnyOf(fills_);
    Layer& layer = file_.AddLayer("N");
    layer.blocks = {random_.Bool() ? Block{fill.key, FillBlock(fill)} : AnyOf(adjustments_)};
    return layer;
  }

  void Decorate(Layer& layer) {
    layer.clipped = random_.OneIn(3);
    layer.opacity = random_.Bool() ? 255 : 150;
    if (random_.OneIn(3)) layer.blendKey = "mul ";
    if (random_.OneIn(3)) GiveMask(layer, random_.Bool() * 255);
    if (random_.OneIn(4)) layer.AddBlock("vmsk", PathBytes(AnyOf(paths_), false));
    if (random_.OneIn(3)) layer.AddBlock("lfx2", EffectsBlock(AnyOf(effects_)));
    if (random_.OneIn(4)) layer.AddBlock("brst", Word(0));
    // Two ranges of four bytes: 0x10, 0x20, 0xE0, 0xF0 for the layer itself and 0x00, 0x10, 0xF0,
    // 0xFF for what lies beneath. The two limits at each end differ, so pixels fade instead of
    // being cut off.
    if (random_.OneIn(4)) layer.blendingRanges = ByteBuilder().U64(0x1020'E0F0'0010'F0FF).Bytes();
    layer.AddBlock("iOpa", {static_cast<uint8_t>(random_.Bool() ? 255 : 90)});
    // 0 in half of the cases, and 1 or 2 in a quarter each.
    layer.AddBlock("knko", {static_cast<uint8_t>(random_.Bool() ? 0 : random_.Int(1, 2)), 0});
    for (const char* key : {"clbl", "infx", "tsly", "lmgm", "vmgm"})
      layer.AddBlock(key, {random_.Bool()});
  }

  const std::map<std::string, CLayerFX> effects_ = SeedEffects();
  const std::map<std::string, SeedFill> fills_ = SeedFills();
  const std::map<std::string, Block> adjustments_ = AdjustmentRecords();
  const std::map<std::string, GVPathRef> paths_ = SeedPaths();
  File file_;
  Random random_;
};

// A stroke that lets the layer's backdrop through, beside a drop shadow that the layer conceals.
void AddShadowedStroke(Seeds& seeds) {
  CLayerFX effects = SeedEffects().at("stroke-0");
  effects.SetStrokeOpacity(128);
  effects.SetEffectEnabled(EffectIndex::kDropShadow, true);
  effects.SetDropShadowLayerConceals(true);
  File file = BaseFile();
  AddPatch(file).AddBlock("lfx2", EffectsBlock(effects));
  seeds["effects-shadowed-stroke"] = file.Build();

  File hidden = BaseFile();
  AddPatch(hidden).AddBlock("lfx2", EffectsBlock(SeedEffects().at("changed-0"))).flags |=
      Layer::kHiddenFlag;
  seeds["effects-hidden"] = hidden.Build();
}

}  // namespace

void AddFlatFiles(Seeds& seeds) {
  for (const auto& [name, mode] : kLayeredModes) seeds["flat-" + name] = FlatFile(mode).Build();
  seeds["flat-bitmap"] = FlatFile(kBitmap, 1).Build();
  seeds["extra-channels"] = FileWithExtraChannels().Build();
  seeds["resources"] = FileWithResources().Build();

  for (const Mode mode : {kGray, kRGB}) {
    File matted = FlatFile(mode);
    // Only marks the file; the plane itself is pushed next, after the colours, as the first extra
    // channel.
    MarkTransparency(matted);
    matted.merged.push_back(Stripes(kWhole, 17));
    const std::string name = mode == kRGB ? "matted-rgb" : "matted-gray";
    seeds[name] = matted.Build();
    seeds[name + "-computed"] = Computed(matted).Build();
  }

  File raw = FlatFile(kGray);
  raw.compression = kRaw;
  seeds["flat-raw"] = raw.Build();

  File indexed = FlatFile(kIndexed);
  // Both are 16-bit numbers: 200 of the table's 256 colours are in use, and index 3 is
  // transparent.
  indexed.resources = {{1046, {0, 200}}, {1047, {0, 3}}};
  seeds["flat-indexed"] = indexed.Build();
  seeds["flat-indexed-computed"] = Computed(indexed).Build();

  File inks = FlatFile(kDuotone);
  // Replaces the two inks of FlatFile with one, to match the single alternate colour in the
  // resource.
  inks.colorModeData = DuotoneData({{"Book ink", {3, 1, 2, 3, 4}}});
  inks.resources = {
      {1066, ByteBuilder().U16(1).U16(1).Append(StoredColor{7, 5000, 9, 9}.Build()).Bytes()}};
  seeds["alternate-inks"] = inks.Build();

  for (const auto& [mode, code] : {std::pair{kRGB, FourCC("aRGB")}, {kGray, FourCC("GG22")}}) {
    File file = BaseFile(mode);
    file.resources = {ProfileResource(host::NewBuiltInProfile(code))};
    file.AddLayer("A").blocks = {AdjustmentRecords().at("photo-filter")};
    file.AddLayer("F").AddBlock("GdFl", FillBlock(SeedFills().at("gradient-1")));
    seeds[mode == kRGB ? "profile-rgb" : "profile-gray"] = file.Build();
  }
}

void AddLayeredFiles(Seeds& seeds) {
  constexpr int kStacksPerMode = 8;
  seeds["comps-of-visibility"] = LayeredFile().Build();
  AddStorageForms(seeds);
  AddLayerBlocks(seeds);
  AddBlendModes(seeds);
  AddPaintedLayers(seeds);
  AddAdjustments(seeds);
  for (const auto& [name, mode] : kLayeredModes) {
    for (int i = 0; i < kStacksPerMode; ++i) {
      // The size is read before the new name is inserted, so it grows by one with each stack and
      // no two share a random seed. A seed added to the map earlier shifts the choices of all 40
      // stacks.
      seeds["stack-" + name + "-" + std::to_string(i)] = RandomStack(mode, seeds.size()).Build();
    }
  }
  // Comes after the stacks, so that its two files leave their random seeds alone.
  AddShadowedStroke(seeds);
}

}  // namespace gvf::fuzz
