// Tells keyed failures apart in tests.

#pragma once

#include <string>

#include "foundation/errors/exceptions.h"

namespace gvf {

// The key text of what `work` throws, or "none".
template <class Work>
std::string FailureKeyOf(Work work) {
  try {
    work();
  } catch (const Quellmark::StringException& failure) {
    return failure.GetKey().KeyText();
  }
  return "none";
}

// Only the last name in that key, such as "BadLayerID".
template <class Work>
std::string FailureOf(const Work& work) {
  const std::string key = FailureKeyOf(work);
  const std::string path = key.substr(0, key.find('='));
  return path.substr(path.rfind('/') + 1);
}

}  // namespace gvf
