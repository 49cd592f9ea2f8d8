// The stream form of descriptors.
//
//   descriptor  [0] version body
//   body        class ID (from version 14), item count, then per item: key, value
//   class ID    a Unicode name that nothing uses and a key (before version 13, only a code)
//   key         0 and a four-character code, or a length and that many bytes
//   value       a four-character type code and its data
//
// Items are written in byte order of their names. Empty values and byte strings have no form, and
// are left out of descriptors and lists alike.
//
// Readers allocate only for bytes that have arrived. What they cannot make sense of throws an
// OperationFailedException with the "unknown file format" key.

#pragma once

#include <cstdint>
#include <string_view>

#include "streams/descriptors/action_descriptor.h"

namespace gvf {

inline constexpr int32_t kDescriptorVersion = 16;

// As a version: a version word precedes the body.
inline constexpr int32_t kVersionInStream = 0;

// How many lists and descriptors a reader accepts within one another.
inline constexpr int32_t kMaxDescriptorDepth = 256;

// `value` must be a descriptor. The stream is not flushed.
void WriteActionDescriptorValue(SWriteStream& stream, const TActionValue& value,
                                bool leadingZero = false);

// Accepts the form with the leading zero and the one without.
TActionValue ReadActionDescriptorValue(SReadStream& stream);

// The pieces of the form. Writers put out the type code; readers start after it.

void WriteActionDescriptorBody(SWriteStream& stream, const TActionDescriptor& descriptor,
                               int32_t version);
TActionDescriptor ReadActionDescriptorBody(SReadStream& stream, int32_t version);

void WriteActionValue(SWriteStream& stream, const TActionValue& value, int32_t version);
TActionValue ReadActionValue(SReadStream& stream, uint32_t typeCode, int32_t version);

void WriteActionList(SWriteStream& stream, const TActionList& list, int32_t version);
TActionList ReadActionList(SReadStream& stream, int32_t version);

// The empty name has no form and throws the assertion exception.
void WriteKeyName(SWriteStream& stream, std::string_view name);
void WriteCodeKey(SWriteStream& stream, uint32_t code);

// Keys come back as the file spells them, without normalising.
ActionKey ReadKey(SReadStream& stream);
ActionKey ReadCodeKey(SReadStream& stream);
ActionKey ReadClassID(SReadStream& stream, int32_t version);

}  // namespace gvf
