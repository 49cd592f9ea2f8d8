/*
 * Looks at the size first, so that the count, the two bytes after the version, is read only once
 * it must be there.
 */
#include "format/file/duotone_data.h"

#include <array>

#include "foundation/bytes/byte_swap.h"
#include "streams/memory/vm_buffer.h"

namespace gvf {

bool HoldsDuotoneInks(const VMBuffer& colorModeData) {
  if (colorModeData.GetSize() < DuotoneDataSize(/*withVersion=*/true)) return false;
  std::array<uint8_t, sizeof(int16_t)> count;
  colorModeData.Read(/*position=*/sizeof(int16_t), count.size(), count.data());
  return IsDuotoneInkCount(LoadBigEndian<int16_t>(count.data()));
}

}  // namespace gvf
