// Values looked up by key in a vector sorted once, for an index that is made whole and then only
// read. Each lookup costs the logarithm of the entries whatever keys a file chooses, as a hash
// table's need not, and the entries lie side by side in memory.

#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace gvf {

template <class Key, class Value>
class KeyedIndex {
 public:
  using Entry = std::pair<Key, Value>;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  KeyedIndex() = default;
  // Of entries that share a key, the first is kept.
  explicit KeyedIndex(std::vector<Entry> entries) : entries_(std::move(entries)) {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.first < b.first; });
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const Entry& a, const Entry& b) { return a.first == b.first; }),
                   entries_.end());
  }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }

  const_iterator find(const Key& key) const {
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), key,
                         [](const Entry& entry, const Key& k) { return entry.first < k; });
    return found != entries_.end() && found->first == key ? found : entries_.end();
  }
  bool contains(const Key& key) const { return find(key) != end(); }

 private:
  std::vector<Entry> entries_;
};

// The position of each item under the key that `keyOf` gives it; of items that share a key, the
// first one's.
template <class Items, class KeyOf>
auto IndexPositions(const Items& items, KeyOf keyOf) {
  using Key = std::decay_t<std::invoke_result_t<KeyOf&, const typename Items::value_type&>>;
  std::vector<std::pair<Key, int32_t>> entries;
  entries.reserve(items.size());
  int32_t position = 0;
  for (const auto& item : items) entries.emplace_back(std::invoke(keyOf, item), position++);
  return KeyedIndex<Key, int32_t>(std::move(entries));
}

}  // namespace gvf
