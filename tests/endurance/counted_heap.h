// A program that links this has an operator new which, like the platform's allocator, fails as
// platform::StMemoryConditions says. It serves the libraries that the program loads too.
//
// The linker must wrap malloc, calloc, realloc and free.

#pragma once

#include <cstdint>

namespace gvf {

// The blocks in use: all from operator new, and those that the program's own code has from malloc.
int64_t CountHeapBlocks();

}  // namespace gvf
