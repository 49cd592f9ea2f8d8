// The codes that introduce a value in the stream form of descriptors.

#pragma once

#include <cstdint>

#include "foundation/bytes/four_cc.h"

namespace gvf {

inline constexpr uint32_t kIntegerTypeCode = FourCC("long");
inline constexpr uint32_t kBooleanTypeCode = FourCC("bool");
inline constexpr uint32_t kDoubleTypeCode = FourCC("doub");
inline constexpr uint32_t kUnitDoubleTypeCode = FourCC("UntF");
inline constexpr uint32_t kStringTypeCode = FourCC("TEXT");
inline constexpr uint32_t kDataTypeCode = FourCC("tdta");
inline constexpr uint32_t kListTypeCode = FourCC("VlLs");
inline constexpr uint32_t kDescriptorTypeCode = FourCC("Objc");
inline constexpr uint32_t kEnumeratedTypeCode = FourCC("enum");
inline constexpr uint32_t kReferenceTypeCode = FourCC("obj ");

// A reference is a counted path of items. The only one known is a single enumerated property.
inline constexpr int32_t kReferenceItemCount = 1;
inline constexpr uint32_t kEnumeratedReferenceForm = FourCC("Enmr");

}  // namespace gvf
