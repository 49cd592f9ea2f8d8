#pragma once

#include <string>

namespace gvf::platform {

// The path of the program or shared library that holds `address`; empty when there is none.
std::string ModuleFileOf(const void* address);

}  // namespace gvf::platform
