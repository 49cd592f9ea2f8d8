// Keys chosen, as a hostile file may choose them, to defeat a hash map.

#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace gvf {

// `count` distinct IDs, from the first multiple of the bucket count onwards, that a standard hash
// map holding that many of them keeps all in one bucket: the hash of an integer is the integer,
// and the number of buckets follows from the number of entries alone.
inline std::vector<int32_t> OneBucketIDs(int32_t count) {
  std::unordered_map<int32_t, int32_t> sized;
  for (int32_t key = 0; key < count; ++key) sized.try_emplace(key, key);
  const auto buckets = static_cast<int32_t>(sized.bucket_count());
  std::vector<int32_t> ids;
  for (int32_t multiple = 1; multiple <= count; ++multiple) ids.push_back(multiple * buckets);
  return ids;
}

}  // namespace gvf
