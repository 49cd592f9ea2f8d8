// The four-character keys under which layer records and legacy effects store blend modes.

#pragma once

#include <cstdint>

#include "foundation/blend_mode.h"
#include "foundation/bytes/four_cc.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {

// Precedes every key, block and resource that the editor itself defines.
inline constexpr uint32_t kEditorSignature = FourCC("8BIM");

struct BlendKey {
  uint32_t signature = kEditorSignature;
  uint32_t key = 0;
};

// A mode without a key gets that of the normal mode.
BlendKey BlendModeToKey(BlendMode mode);

// A foreign signature or an unknown key gives the normal mode.
BlendMode BlendModeFromKey(uint32_t signature, uint32_t key);

// The signature and the key in a stream.
inline BlendMode ReadBlendModeKey(SReadStream& stream) {
  const uint32_t signature = stream.ReadOSType();
  return BlendModeFromKey(signature, stream.ReadOSType());
}

inline void WriteBlendModeKey(BlendMode mode, SWriteStream& stream) {
  const BlendKey pair = BlendModeToKey(mode);
  stream.WriteOSType(pair.signature);
  stream.WriteOSType(pair.key);
}

}  // namespace gvf
