#pragma once

#include <memory>
#include <string>

#include "host/sdk/plug_in.h"

namespace gvf::host {

// A plug-in's shared library, mapped for as long as this lives.
class PlugInLibrary {
 public:
  // Throws HostError when the file is not a plug-in that can be loaded.
  explicit PlugInLibrary(const std::string& path);

  IPlugIn& GetPlugIn() const { return *plugIn_; }

 private:
  std::unique_ptr<void, int (*)(void*)> handle_;
  IPlugIn* plugIn_ = nullptr;
};

}  // namespace gvf::host
