/*
 * Asks the dynamic loader which loaded file holds the address in question.
 */
#include "platform/module.h"

#include <dlfcn.h>

namespace gvf::platform {

std::string ModuleFileOf(const void* address) {
  Dl_info info;
  return dladdr(address, &info) != 0 && info.dli_fname ? info.dli_fname : "";
}

}  // namespace gvf::platform
