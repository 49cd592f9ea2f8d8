// The plain types of the host's plug-in interface.

#pragma once

#include <cstdint>

// Marks what the host's runtime library exports.
#define QV_API __attribute__((visibility("default")))

namespace gvf {

using QVBool = int16_t;

using PlugInID = uint32_t;
using HostClassID = uint32_t;
using InterfaceID = uint32_t;
using ImplementationID = uint32_t;
using HostErrorCode = int32_t;

inline constexpr PlugInID kInvalidPlugin = 0;
inline constexpr ImplementationID kInvalidImpl = 0;

// The host's own codes. Those of a plug-in share all but their low byte with its id.
inline constexpr HostErrorCode kHostSuccess = 0;
inline constexpr HostErrorCode kHostFailure = 1;
inline constexpr HostErrorCode kHostUserCancelled = 2;
inline constexpr HostErrorCode kHostOutOfMemory = 0x103;

}  // namespace gvf
