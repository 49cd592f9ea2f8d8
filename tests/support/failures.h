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

}  // namespace gvf
