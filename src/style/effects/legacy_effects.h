// The older stored form of a layer's effects, which CLayerFX::WriteLegacy writes.
//
//   block   a version and a record count in 16 bits, the records, two zero bytes
//   record  signature, key, 32-bit size, a body that starts with a 32-bit version
//
// It knows the shadows, the glows, the bevel and the colour fill, and has no master switch.
//
// A block whose known records do not add up to one of its two layouts throws an
// OperationFailedException; a setting out of range throws the assertion exception. Both readers
// stop before the two zero bytes, and give the empty record when no effect is on.

#pragma once

#include <cstdint>

#include "foundation/geometry/double_point.h"
#include "style/effects/layer_fx.h"

namespace gvf {

constexpr int32_t LegacyEffectsBlockSize() { return 396; }

CLayerFX ReadLegacyEffectsBlock(SReadStream& stream);

// For animation frames, whose blocks may hold a gradient fill and a pattern fill too. The phase of
// a pattern fill that moves with the layer is moved out into `phase`, which is zero otherwise.
CLayerFX ReadLegacyEffectsBlockWithPhase(SReadStream& stream, DoublePoint& phase);

// The pieces of a block. The header includes the body's version.
void WriteCommonStateRecord(SWriteStream& stream);
void WriteLegacyRecordHeader(SWriteStream& stream, uint32_t key, int32_t bodySize);

}  // namespace gvf
