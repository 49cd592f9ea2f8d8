#pragma once

#include <cstdint>

#include "streams/write_stream.h"
#include "style/blend_keys.h"

namespace gvf {

// One of the editor's blocks, whose data `writeData()` writes. Its length includes the zeros that
// make it a multiple of 4.
template <class WriteData>
void WriteTaggedBlock(SWriteStream& stream, uint32_t key, WriteData writeData) {
  stream.WriteOSType(kEditorSignature);
  stream.WriteOSType(key);
  StLengthPrefix length(stream);
  writeData();
  length.PadToMultipleOf4();
  length.End();
}

}  // namespace gvf
