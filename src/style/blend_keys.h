// The four-character keys under which layer records and legacy effects store blend modes.

#pragma once

#include <cstdint>

#include "foundation/blend_mode.h"
#include "foundation/bytes/four_cc.h"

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

}  // namespace gvf
