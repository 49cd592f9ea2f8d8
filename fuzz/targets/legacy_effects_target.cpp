#include <cstdlib>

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

// Effects that were read are written in the older form, and read back to the same bytes.
void CheckRoundTrip(const CLayerFX& effects) {
  const std::vector<uint8_t> written = LegacyForm(effects);
  if (LegacyForm(ReadLegacyEffectsBlock(ByteSource(written).Stream())) != written) std::abort();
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
