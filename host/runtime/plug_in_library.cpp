/*
 * Loads a shared library and calls its exported GetPlugIn once for the plug-in, holding the handle
 * so that destruction unmaps the library through dlclose.
 */
#include "host/runtime/plug_in_library.h"

#include <dlfcn.h>

#include "host/runtime/host_error.h"

namespace gvf::host {

PlugInLibrary::PlugInLibrary(const std::string& path)
    : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL), dlclose) {
  void* entry = handle_ ? dlsym(handle_.get(), "GetPlugIn") : nullptr;
  if (!entry) throw HostError(std::string("The plug-in cannot be loaded: ") + dlerror());
  plugIn_ = reinterpret_cast<decltype(&::GetPlugIn)>(entry)();
}

}  // namespace gvf::host
