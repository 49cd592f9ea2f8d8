/*
 * Packs seven system figures as raw bytes and appends the host name.
 */
#include "platform/system_info.h"

#include <unistd.h>

#include <array>
#include <chrono>

namespace gvf::platform {

std::string SystemFingerprint() {
  const std::array<int64_t, 7> figures = {
      sysconf(_SC_PHYS_PAGES),
      sysconf(_SC_AVPHYS_PAGES),
      sysconf(_SC_PAGESIZE),
      sysconf(_SC_NPROCESSORS_ONLN),
      std::chrono::system_clock::now().time_since_epoch().count(),
      std::chrono::steady_clock::now().time_since_epoch().count(),
      getpid(),
  };
  // gethostname may not terminate a name it cuts short; the zeroed last byte, withheld from it,
  // does.
  std::array<char, 256> name = {};
  gethostname(name.data(), name.size() - 1);
  return std::string(reinterpret_cast<const char*>(figures.data()), sizeof figures) + name.data();
}

}  // namespace gvf::platform
