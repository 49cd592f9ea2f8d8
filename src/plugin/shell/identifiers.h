// The numbers by which the host knows the plug-in, its parts and its refusals.

#pragma once

#include "host/sdk/basics.h"

namespace gvf {

inline constexpr PlugInID kFilterPlugInID = 0x9201;

inline constexpr ImplementationID kReadFormatServiceImpl = 0x9201;
inline constexpr ImplementationID kReadFormatInfoImpl = 0x9202;
inline constexpr ImplementationID kReadFormatImpl = 0x9203;
inline constexpr ImplementationID kErrorStringServiceImpl = 0x9207;
inline constexpr ImplementationID kLayerCompInfoImpl = 0x9209;

inline constexpr int32_t kErrorTableID = 200;

// The low byte numbers the row of the error table.
inline constexpr HostErrorCode kErrorUnsupportedMode = 0x9201;
inline constexpr HostErrorCode kErrorUnsupportedDepth = 0x9203;
inline constexpr HostErrorCode kErrorSpotNamedLikeProcessInk = 0x9204;
inline constexpr HostErrorCode kErrorInternal = 0x9206;
inline constexpr HostErrorCode kErrorRepeatedInkName = 0x9207;

}  // namespace gvf
