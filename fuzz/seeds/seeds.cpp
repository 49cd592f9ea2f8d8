/*
 * Finds a target's seed maker by its exact name and runs it, and gathers flat, layered and written
 * files into one map.
 */
#include "fuzz/seeds/seeds.h"

#include <algorithm>
#include <stdexcept>

namespace gvf::fuzz {

Seeds SeedsOf(std::string_view target) {
  const auto* maker = std::ranges::find(kSeedMakers, target, &SeedMaker::target);
  if (maker == std::end(kSeedMakers)) {
    throw std::out_of_range("no seeds for the target " + std::string(target));
  }
  return maker->make();
}

Seeds FileSeeds() {
  Seeds files;
  AddFlatFiles(files);
  AddLayeredFiles(files);
  AddWrittenFiles(files);
  return files;
}

}  // namespace gvf::fuzz
