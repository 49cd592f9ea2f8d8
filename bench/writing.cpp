// What gvf-edit's layered output costs beside its input: a list of patterns that claim a vast size
// but store no pixels, and fill layers, whose pixels the file holds though the input does not.

#include <string>

#include "bench/documents.h"
#include "bench/table.h"
#include "color/spaces/rgb_color_space.h"
#include "document/fills/content_generator.h"
#include "streams/descriptors/descriptor_io.h"
#include "style/patterns/pattern_storage.h"
#include "tests/support/byte_streams.h"
#include "tests/support/gvf_builder.h"
#include "tests/support/owned_tile.h"
#include "tests/support/random.h"

namespace gvf::bench {
namespace {

constexpr char kOutputFile[] = "written.gvf";
constexpr int32_t kSide = 64;

// Each record claims `side` by `side` RGB pixels and stores none of their slots, so that its bytes
// are the same whatever the side.
std::string WriteClaimingPatterns(int32_t count, int32_t side) {
  ByteBuilder list;
  for (int32_t i = 0; i < count; ++i) {
    ByteBuilder pixels;
    pixels.U32(0).U32(0).U32(side).U32(side).U32(0).U32(0).U32(0);
    ByteBuilder record;
    record.U32(1).U32(3).U16(side).U16(side).U32(2).U16('P').U16(0);
    record.U8(36).Text(SGuid().ToString());
    record.U32(3).Append(fixture::WithLength(pixels.Bytes()));
    list.Append(fixture::PaddedTo(4, fixture::WithLength(record.Bytes())));
  }
  fixture::File file(fixture::kRGB, kSide, kSide);
  file.merged.assign(3, fixture::Plane(kSide * kSide, 255));
  file.AddLayer("Background", {0, 0, kSide, kSide}, file.merged);
  file.blocks = {{"Patt", list.Bytes()}};
  const std::string name =
      "patterns-" + std::to_string(count) + "-of-" + std::to_string(side) + ".gvf";
  WriteFileBytes(name, file.Build());
  return name;
}

// Layers that fill a document of 1000 by 1000 with a pattern of noise, which packs to little less
// than its pixels. The input stores none of their pixels; the file written stores them all.
std::string WritePatternFills(int32_t count) {
  constexpr int32_t kDocumentSide = 1000;
  Random random(7);
  const auto pattern = Quellmark::MakeRef<Teluvar::GVPattern>();
  pattern->SetTiles(Teluvar::ImageTileArray(
      OwnedTile({0, 0, kSide, kSide}, Teluvar::RGBColorSpace::Instance(), false, random)));
  Teluvar::GVPatternList patterns;
  patterns.AddIfAbsent(pattern);
  const fixture::Bytes fill = WrittenBytes([&](SWriteStream& out) {
    WriteActionDescriptorValue(out, Teluvar::PatternGenerator(pattern).GetDescriptor());
  });

  fixture::File file(fixture::kRGB, kDocumentSide, kDocumentSide);
  file.merged.assign(3, fixture::Plane(kDocumentSide * kDocumentSide, 255));
  for (int32_t i = 0; i < count; ++i) file.AddLayer("Fill").AddBlock("PtFl", fill);
  file.blocks = {
      {"Patt", WrittenBytes([&](SWriteStream& out) { Teluvar::WritePatternList(out, patterns); })}};
  const std::string name = "fills-" + std::to_string(count) + ".gvf";
  WriteFileBytes(name, file.Build());
  return name;
}

std::vector<std::string> Edit(const std::string& file) {
  return {GVF_EDIT_PATH, file, "-o", kOutputFile};
}

}  // namespace

void AddWritingRows(Table& table) {
  constexpr int32_t kVast = 30000;
  Group& patterns = table.AddGroup("write/patterns", kProgramRuns);
  const Measurement& many = AddProgramSide(
      patterns, "write/patterns-4000", Edit(WriteClaimingPatterns(4000, kVast)), {}, kOutputFile);
  const Measurement& few = AddProgramSide(patterns, "write/patterns-500",
                                          Edit(WriteClaimingPatterns(500, kVast)), {}, kOutputFile);
  const Measurement& tiny = AddProgramSide(patterns, "write/patterns-4000-of-1",
                                           Edit(WriteClaimingPatterns(4000, 1)), {}, kOutputFile);
  patterns.AddRow(
      "`gvf-edit F -o OUT.gvf` of 4,000 patterns of 30000² that store no pixels, against 500",
      {Reach::kAtMost, 10}, [&] { return CompareTimes(many, few); });
  // The same bytes: a write that spends anything on the pixels that a record claims misses this.
  patterns.AddRow("the same 4,000, against as many of 1² in the same bytes", {Reach::kAtMost, 2},
                  [&] { return CompareTimes(many, tiny); });

  Group& fills = table.AddGroup("write/fills", kMemoryRuns);
  const Measurement& more =
      AddProgramMemorySide(fills, "write/fills-125", Edit(WritePatternFills(125)), kOutputFile);
  const Measurement& fewer =
      AddProgramMemorySide(fills, "write/fills-25", Edit(WritePatternFills(25)), kOutputFile);
  fills.AddRow("`gvf-edit F -o OUT.gvf` of 125 pattern fills of 1000², its peak memory, against 25",
               {Reach::kAtMost, 2}, [&] {
                 return Comparison{more.peakBytes / 1e6, fewer.peakBytes / 1e6, "MB"};
               });
}

}  // namespace gvf::bench
