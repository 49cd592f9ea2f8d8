#pragma once

#include "pixels/storage/tile/image_tile.h"

namespace gvf::Teluvar {

// Tells how a gray image is shown in `space`. A plane that runs from 0 for black to 255 for white
// takes the gray itself: takeGray(plane). One that is the same for both holds that value:
// fill(plane, value). Any other is left alone.
template <class TakeGray, class Fill>
void ForEachGrayPlane(const ColorSpace* space, TakeGray takeGray, Fill fill) {
  if (!space) return;
  PixelImageTile black(space);
  PixelImageTile white(space);
  space->GetBlackAndWhitePixels(black, white);

  for (int plane = 0; plane < black.GetPlaneCount(); ++plane) {
    const uint8_t darkest = *black.GetPlane(plane);
    const uint8_t lightest = *white.GetPlane(plane);
    if (darkest == lightest) {
      fill(plane, darkest);
    } else if (darkest == 0 && lightest == 255) {
      takeGray(plane);
    }
  }
}

}  // namespace gvf::Teluvar
