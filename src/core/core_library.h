// Starting and stopping the document core. No work of the core happens outside that window.

#pragma once

#include <memory>

namespace gvf {

// Counted: the first start does the work and the last stop undoes it. A failed start leaves nothing
// behind and does not count; a stop without a start does nothing.
void CoreLibraryStartup();
void CoreLibraryShutdown();

// Keeps `companion`, a status listener for example, alive just as long as the start takes.
template <class T>
void CoreLibraryStartupWith(std::unique_ptr<T> companion) {
  const std::unique_ptr<T> heldDuringStart = std::move(companion);
  CoreLibraryStartup();
}

// Keeps the core started for its lifetime.
class StCoreLibrary {
 public:
  StCoreLibrary() { CoreLibraryStartup(); }
  ~StCoreLibrary() {
    try {
      CoreLibraryShutdown();
    } catch (...) {
      // The core has stopped all the same, and nobody is left to tell.
    }
  }
  StCoreLibrary(const StCoreLibrary&) = delete;
  StCoreLibrary& operator=(const StCoreLibrary&) = delete;
};

}  // namespace gvf
