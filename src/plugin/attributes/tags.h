// The forms in which values become the host's image tags.

#pragma once

#include <string>
#include <string_view>

#include "host/sdk/image_attributes.h"

namespace gvf {

template <class Number>
void SetNumberTag(IImageAttributes& attributes, ImageTag tag, Number value) {
  static_assert(sizeof value == sizeof(int32_t));
  attributes.SetTag(tag, sizeof value, &value, /*transient=*/false);
}

inline void SetFlagTag(IImageAttributes& attributes, ImageTag tag, bool value,
                       bool transient = false) {
  const uint8_t byte = value;
  attributes.SetTag(tag, sizeof byte, &byte, transient);
}

// An empty array sets no tag.
template <class Array>
void SetArrayTag(IImageAttributes& attributes, ImageTag tag, const Array& array) {
  if (array.empty()) return;
  attributes.SetTag(tag, array.size() * sizeof array[0], array.data(), /*transient=*/false);
}

// A name ends at its first zero, which would otherwise shift the names after it.
inline void AppendName(std::string& names, std::string_view name) {
  names.append(name.substr(0, name.find('\0'))).push_back('\0');
}

}  // namespace gvf
