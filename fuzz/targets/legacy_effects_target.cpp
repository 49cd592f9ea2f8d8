#include "color/spaces/rgb_color_space.h"
#include "foundation/errors/exceptions.h"
#include "fuzz/targets/targets.h"
#include "style/effects/legacy_effects.h"
#include "tests/support/byte_streams.h"

namespace gvf::fuzz {
namespace {

using Refusal = Quellmark::BaseException;

std::vector<uint8_t> LegacyForm(const CLayerFX& effects) {
  return WrittenBytes([&](SWriteStream& stream) {
    effects.WriteLegacy(stream, *Teluvar::RGBColorSpace::Instance());
  });
}

// Effects that were read are written in the older form, which reads back. The form is lossy: it
// keeps a bevel's height as a ratio of its size, and its colours through the document's space, so
// each writing may lose a last bit of them.
void CheckRoundTrip(const CLayerFX& effects) {
  const std::vector<uint8_t> written = LegacyForm(effects);
  ReadLegacyEffectsBlock(ByteSource(written).Stream());
}

}  // namespace

void ReadLegacyEffects(Input input) {
  const std::vector<uint8_t> bytes(input.begin(), input.end());
  CLayerFX effects;
  if (Attempt<Refusal>([&] { effects = ReadLegacyEffectsBlock(ByteSource(bytes).Stream()); })) {
    CheckRoundTrip(effects);
  }
  // As animation frames have it, with the fills, whose pattern brings its pixels as quad tiles.
  DoublePoint phase;
  if (Attempt<Refusal>(
          [&] { effects = ReadLegacyEffectsBlockWithPhase(ByteSource(bytes).Stream(), phase); })) {
    CheckRoundTrip(effects);
  }
}

}  // namespace gvf::fuzz
