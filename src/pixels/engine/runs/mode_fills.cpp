/*
 * Maps a three-way mode to its fill values and row routines out of the shared blend table; any
 * mode other than black or white, zero included, gets the gray routines with 128 and 16384, half
 * of the 16-bit white of 32768.
 */
#include "pixels/engine/runs/mode_fills.h"

namespace gvf {

ModeFill SelectModeFill(int32_t mode) {
  const BlendLoopTable& loops = kBlendLoops;
  if (mode == kModeBlack) return {0, 0, loops.premultiplyBlack8, loops.premultiplyBlack16};
  if (mode == kModeWhite) return {255, 32768, loops.premultiplyWhite8, loops.premultiplyWhite16};
  return {128, 16384, loops.premultiplyGray8, loops.premultiplyGray16};
}

ModeBlend SelectModeBlend(int32_t mode) {
  const BlendLoopTable& loops = kBlendLoops;
  if (mode == kModeBlack) return {loops.unpremultiplyBlack8, loops.unpremultiplyBlack16};
  if (mode == kModeWhite) return {loops.unpremultiplyWhite8, loops.unpremultiplyWhite16};
  return {loops.unpremultiplyGray8, loops.unpremultiplyGray16};
}

}  // namespace gvf
