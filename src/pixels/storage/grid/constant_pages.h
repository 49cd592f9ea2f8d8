#pragma once

#include <cstdint>

#include "foundation/startup/initializer.h"
#include "pixels/routines/native_quad.h"
#include "pixels/storage/grid/tile_grid.h"
#include "streams/memory/vm_page.h"

// Tiles of the commonest values share one page in the whole process. Those pages exist only while
// the two initializers below are running, and no such tile can be made without them.

namespace gvf {

// A new page that holds a tile of `value`, or a part of one.
CVMPage MakeConstantPage(uint8_t value, GPoint size = {kTileSize, kTileSize});
CVMPage MakeConstantPage(NativeQuad value);

// The shared page of `value`, or null for a value that has none. Throws NullPointerException for a
// value that has one while the core is stopped.
const CVMPage* FindSharedPage(uint8_t value);
const CVMPage* FindSharedPage(NativeQuad value);

namespace Teluvar {

// Keeps the pages of 0 and 255.
class StConstChannelsInitializer final : public SInitializer {
 public:
  StConstChannelsInitializer() : SInitializer(1) {}

  void Initialize() override;
  void Terminate() override;
};

}  // namespace Teluvar

// Keeps the pages of white and black, each transparent and opaque.
class StConstNativeQuadTilesInitializer final : public SInitializer {
 public:
  StConstNativeQuadTilesInitializer() : SInitializer(0) {}

  void Initialize() override;
  void Terminate() override;
};

}  // namespace gvf
