// The 16-bit numbers that most adjustment records are made of.

#pragma once

#include <cstdint>
#include <span>

#include "document/adjustments/adjustment_layer.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {

inline void ReadWords(SReadStream& stream, std::span<int16_t> words) {
  for (int16_t& word : words) word = stream.ReadInt16();
}

inline void WriteWords(SWriteStream& stream, std::span<const int16_t> words) {
  for (const int16_t word : words) stream.WriteInt16(word);
}

// Refuses a version that is not between 1 and `latest`.
inline int16_t ReadVersion(SReadStream& stream, int16_t latest) {
  const int16_t version = stream.ReadInt16();
  if (version < 1 || version > latest) ThrowUnknownAdjustmentFormat();
  return version;
}

}  // namespace gvf
