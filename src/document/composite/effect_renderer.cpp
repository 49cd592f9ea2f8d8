/*
 * Holds one shared pointer to the renderer, which it does not own; asking for it while null
 * throws.
 */
#include "document/composite/effect_renderer.h"

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

const EffectRenderer* currentRenderer = nullptr;

}  // namespace

void SetEffectRenderer(const EffectRenderer* renderer) { currentRenderer = renderer; }

const EffectRenderer& GetEffectRenderer() {
  RequireNonNull(currentRenderer);
  return *currentRenderer;
}

}  // namespace gvf
