// Edited copies of the lists of handles that paths are made of. An empty handle or an index out of
// range fails an assertion.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/errors/exceptions.h"

namespace gvf::handle_lists {

template <class Handle>
const Handle& At(const std::vector<Handle>& list, int32_t index) {
  Require(index >= 0 && index < std::ssize(list));
  return list[index];
}

template <class Handle>
void RequireAllSet(const std::vector<Handle>& list) {
  for (const Handle& handle : list) Require(handle != nullptr);
}

template <class Handle>
std::vector<Handle> Replaced(std::vector<Handle> list, int32_t index, const Handle& handle) {
  At(list, index);
  list[index] = handle;
  return list;
}

template <class Handle>
std::vector<Handle> Without(std::vector<Handle> list, int32_t index) {
  At(list, index);
  list.erase(list.begin() + index);
  return list;
}

template <class Handle>
std::vector<Handle> Appended(std::vector<Handle> list, const Handle& handle) {
  list.push_back(handle);
  return list;
}

template <class Handle, class Edit>
std::vector<Handle> EachEdited(std::vector<Handle> list, Edit edit) {
  for (Handle& handle : list) handle = edit(handle);
  return list;
}

}  // namespace gvf::handle_lists
