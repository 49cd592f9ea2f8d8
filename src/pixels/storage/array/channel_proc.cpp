/*
 * Forwards only the bounds to the channel; the fill and the progress scope go unused.
 */
#include "pixels/storage/array/channel_proc.h"

#include "pixels/storage/channel/tiled_channel.h"

namespace gvf {

void SetChannelBounds(TiledChannel& channel, const GRect& bounds, uint8_t, LProgressScope&) {
  channel.SetBounds(bounds);
}

}  // namespace gvf
