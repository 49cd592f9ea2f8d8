// Pictures that our side works on in memory and libvips reads as files of its own format, in a
// folder in memory, so that neither side waits for a disk.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/table.h"
#include "pixels/storage/array/image_tile_array.h"

namespace gvf::bench {

// libvips on one thread, as our side works.
inline const std::vector<std::string> kOneVipsThread = {"VIPS_CONCURRENCY=1"};

// An RGB picture of noise, the same on every run; made once for each size.
const Teluvar::ImageTileArray& NoisePicture(int32_t width, int32_t height);

// The same picture as a libvips file in the folder in memory, made once for each size; answers
// its path.
const std::string& VipsPicture(int32_t width, int32_t height);

// A path for a libvips output file in the folder in memory.
std::string VipsOutput(std::string name);

// What libvips takes for `words` (its operation and what follows the input and output files) on
// `input`, without its start, its reading and its writing: `vips copy` of the same file is
// measured beside it, in the same group, and subtracted.
class VipsSides {
 public:
  VipsSides(Group& group, const std::string& name, const std::string& input,
            const std::vector<std::string>& words);

  Comparison Against(const Measurement& ours) const {
    return {ours.seconds * 1e3, (operation_.seconds - copy_.seconds) * 1e3, "ms"};
  }

 private:
  const Measurement& operation_;
  const Measurement& copy_;
};

}  // namespace gvf::bench
