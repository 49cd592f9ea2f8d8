#pragma once

#include <memory>

namespace gvf {

// Owns the result of an array new.
template <class T>
using ScopedArray = std::unique_ptr<T[]>;

}  // namespace gvf
