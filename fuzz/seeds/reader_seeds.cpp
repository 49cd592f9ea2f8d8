// The seeds of the targets that read one thing.

#include "color/spaces/rgb_color_space.h"
#include "document/animation/frame_info.h"
#include "document/comps/comp_list.h"
#include "fuzz/seeds/seeds.h"
#include "fuzz/seeds/styles.h"
#include "paths/records/path_records.h"
#include "streams/descriptors/descriptor_io.h"
#include "style/effects/effects_descriptor.h"
#include "tests/support/byte_streams.h"
#include "tests/support/comp_builder.h"

namespace gvf::fuzz {
namespace {

using fixture::Bytes;

// Goes through the descriptor's own writer, so these seeds follow whatever layout it writes today;
// DescriptorWith lays its bytes out by hand and can state an older version.
Bytes StoredForm(const TActionDescriptor& descriptor) {
  return WrittenBytes([&](SWriteStream& stream) { descriptor.Write(stream); });
}

Bytes TextBytes(std::string_view text) { return {text.begin(), text.end()}; }

// One item, in the layout of `version`.
Bytes DescriptorWith(std::string_view type, const Bytes& value, int32_t version) {
  ByteBuilder out;
  out.U32(version);
  // From version 14 on, an empty Unicode name and a class come before the item count; earlier
  // versions go straight to the count. A class length of 0 means that a four-character code
  // follows, while the item's key below states its length of 4.
  if (version >= 14) out.Append(fixture::UnicodeText(u"")).U32(0).Text("null");
  return out.U32(1).U32(4).Text("item").Text(type).Append(value).Bytes();
}

void AddValueTypes(Seeds& seeds) {
  const Bytes code = ByteBuilder().U32(0).Text("code").Bytes();
  const Bytes classID = ByteBuilder().Append(fixture::UnicodeText(u"C")).Append(code).Bytes();
  // An object's contents: name and class, a count of one, then the key, type and value of that
  // item. It serves both object types and, after a type code, as an element of the list.
  const Bytes body = ByteBuilder().Append(classID).U32(1).Append(code).Text("bool").U8(1).Bytes();
  // The bytes that follow each type code. 0x4000'0000'0000'0000 is the double 2.0. The list's two
  // elements each have a type but no key.
  const std::pair<std::string, Bytes> values[] = {
      {"long", ByteBuilder().U32(5).Bytes()},
      {"doub", ByteBuilder().U64(0x4000'0000'0000'0000).Bytes()},
      {"UntF", ByteBuilder().Text("#Pxl").U64(0x4000'0000'0000'0000).Bytes()},
      {"TEXT", fixture::UnicodeText(u"Text")},
      {"enum", ByteBuilder().Append(code).Append(code).Bytes()},
      {"obj ", ByteBuilder().U32(1).Text("Enmr").Append(classID).Append(code).Append(code).Bytes()},
      {"type", classID},
      {"GlbC", classID},
      {"Objc", body},
      {"GlbO", body},
      {"VlLs", ByteBuilder().U32(2).Text("Objc").Append(body).Text("long").U32(1).Bytes()},
      {"alis", fixture::WithLength({1, 2, 3})},
      {"tdta", fixture::WithLength({1, 2, 3})}};
  for (const auto& [type, value] : values) {
    // Cuts the padding space from the seed's name only, so "obj " gives "value-obj"; the
    // descriptor still gets all four characters. Without a space, find returns npos and substr
    // keeps the whole type.
    seeds["value-" + type.substr(0, type.find(' '))] =
        DescriptorWith(type, value, kDescriptorVersion);
  }
  for (int32_t version = 11; version < kDescriptorVersion; ++version) {
    seeds["version-" + std::to_string(version)] = DescriptorWith("bool", {1}, version);
  }
}

// Nothing writes this form any more.
Bytes LegacyState() {
  using fixture::Descriptor;
  // Put together key by key, as no writer can supply it; the blending options are complete before
  // the state takes them in.
  Descriptor options;
  options.Object("_BRng", Descriptor()).Integers("_RChn", {0, 2}).Integer("_IOpc", 99);
  Descriptor state;
  state.Object("_LaFX", Descriptor()).Percent("_Opct", 50).Object("_LaBl", options);
  return state.Object("layerSpecific", Descriptor().Integer("a", 1).Integer("b", 2)).Build();
}

}  // namespace

Seeds DescriptorSeeds() {
  Seeds seeds;
  AddValueTypes(seeds);
  for (const auto& [name, effects] : SeedEffects()) {
    seeds["effects-" + name] = StoredForm(LayerEffectsToDescriptor(effects));
  }
  for (const auto& [name, fill] : SeedFills()) {
    seeds["fill-" + name] = StoredForm(fill.descriptor.GetDescriptor());
  }
  // The same settings under both kinds of key, so that the reader meets each spelling.
  for (const bool longKeys : {false, true}) {
    seeds[longKeys ? "state-long" : "state-short"] = StoredForm(LayerSettings::WriteDifference(
        ChangedSettings(), {}, Teluvar::RGBColorSpace::Instance(), longKeys));
  }

  seeds["state-legacy"] = LegacyState();

  Korr::CompList comps;
  comps.InsertComp({.name = u"One", .comment = u"First", .capturedInfo = 7, .id = 1}, -1);
  // Has to match the id of the comp inserted above for the seed to refer to a comp that exists.
  comps.SetLastAppliedID(1);
  seeds["comps"] = StoredForm(comps.ToDescriptor());

  CFrameInfo frame;
  frame.SetDelay(10);
  frame.SetDisposal(FrameDisposal::kDispose);
  frame.SetGlobalAngle(45);
  frame.SetGlobalAltitude(60);
  seeds["frame"] = StoredForm(frame.WriteDescriptor({}));
  return seeds;
}

Seeds PathRecordSeeds() {
  // The outlines from SeedPaths lie between 1 and 15 on both axes, so they fit inside this frame.
  constexpr VRect kFrame(0, 0, 16, 16);
  Seeds seeds;
  for (const auto& entry : SeedPaths()) {
    seeds[entry.first] =
        WrittenBytes([&](SWriteStream& out) { WritePathRecords(*entry.second, kFrame, out); });
  }
  // The map is a temporary that lives until the write call ends, which is long enough for the
  // reference that at returns. At throws if the "box" path is renamed.
  seeds["clipboard"] = WrittenBytes(
      [&](SWriteStream& out) { WriteClipboardPath(out, SeedPaths().at("box"), kFrame, 72); });
  return seeds;
}

// The "operands" text mixes LF, CR LF and lone CR line ends. Its string runs over a line break:
// the escaped parenthesis does not count, so the one after c closes it. The "boxes" text has a
// header of its own because it states its bounds through other comments.
Seeds PathFileSeeds() {
  const std::string header = "%!PS\n%%BoundingBox: 0 0 64 48\n%%EndSetup\n";
  return {
      {"lines", TextBytes(header + "10 40 m 60 40 l 60 10 L h f\n1 XR 0 0 m 5 5 l S\n%%EOF\n")},
      {"curves", TextBytes(header + "5 5 m 9 2 30 4 35 16 c 31 32 23 34 V 4 33 2 11 y n\n")},
      {"groups", TextBytes(header + "*u 1 1 m 30 2 l 9 40 l f 5 5 m 40 9 l 9 20 l F *U\n"
                                    "%VL3_Note: << /operation /subtract /defaultFill true >>\n"
                                    "0 XR 3 3 m 20 -.5 l +12.9 1e1 l s\n%&Trailer\n")},
      {"operands", TextBytes(header + "{1 2 m} def [1 <</a 2>>] 0 d (a(b\\)) \\\n c) <0f\n A> x2 "
                                      "/n g\r\n1 2 3 4 k true 7 * h\r")},
      {"boxes", TextBytes("%!PS\n%Orvik_Galvorine_Path_Begin:x\n%%HiResBoundingBox: 1 2 30 40.5\n"
                          "%VL3_Cropmarks: 5 6 27 28\n%%EndSetup\n6 7 m 20 9 l 9 20 l b\n")}};
}

// Between them these have a trailing backslash, percent escapes for a space and a number sign, a
// drive without a path, and a colon beyond the first component.
Seeds FileReferenceSeeds() {
  return {{"drive", TextBytes("C:\\dir\\name.gvf")},
          {"share", TextBytes("\\\\srv\\share\\a b\\")},
          {"url", TextBytes("file:///C:/My%20Files/a%231.txt")},
          {"root", TextBytes("\\")},
          {"volume", TextBytes("D:")},
          {"relative", TextBytes("..\\.cache\\x:y")}};
}

}  // namespace gvf::fuzz
