// Pattern files and lists, and gradient-list files, in the layouts that the editor loads.

#include "color/spaces/registry.h"
#include "fuzz/seeds/seeds.h"
#include "fuzz/seeds/styles.h"
#include "style/patterns/pattern_storage.h"
#include "tests/support/byte_streams.h"

namespace gvf::fuzz {
namespace {

constexpr uint16_t kPatternFileVersion = 1;
constexpr uint16_t kGradientListVersion = 3;

// A stop of the list file: its place, its colour as a model and four channels, its kind.
void AddStop(ByteBuilder& out, int32_t location, uint16_t model, uint16_t red, uint16_t green) {
  out.U32(location).U32(50).U16(model).U16(red).U16(green).U32(0).U16(0);
}

}  // namespace

Seeds StyleFileSeeds() {
  Seeds seeds;
  for (const ImageMode mode : {ImageMode::kRGB, ImageMode::kGray, ImageMode::kCMYK}) {
    const Teluvar::GVPatternRef pattern = SeedPattern(FindColorSpace(mode, 8));
    seeds["pattern-file-" + std::to_string(static_cast<int>(mode))] =
        ByteBuilder()
            .Text("8BPT")
            .U16(kPatternFileVersion)
            .U32(1)
            .Append(WrittenBytes([&](SWriteStream& out) { Teluvar::WritePattern(out, *pattern); }))
            .Bytes();
  }
  Teluvar::GVPatternList list;
  list.AddIfAbsent(SeedPattern());
  seeds["pattern-list"] =
      WrittenBytes([&](SWriteStream& out) { Teluvar::WritePatternList(out, list); });

  // A red fade in RGB, and one in HSB whose opacity fades too.
  ByteBuilder gradients;
  gradients.Text("8BGR").U16(kGradientListVersion).U16(2);
  gradients.U8(3).Text("red").U16(2);
  AddStop(gradients, 0, 0, 65535, 0);
  AddStop(gradients, 4096, 0, 0, 0);
  gradients.U16(0).Append(std::vector<uint8_t>(6));
  gradients.U8(3).Text("hsb").U16(1);
  AddStop(gradients, 1024, 1, 30000, 65535);
  gradients.U16(2).U32(0).U32(50).U16(300).U32(4096).U32(50).U16(40000);
  gradients.Append(std::vector<uint8_t>(6));
  seeds["gradient-list"] = gradients.Bytes();
  return seeds;
}

}  // namespace gvf::fuzz
