#pragma once

#include <cstdint>
#include <string>

#include "format/resources/resource_id.h"

namespace gvf {

class SReadStream;
class SWriteStream;

// What precedes the data of a stored image resource. The data is padded to an even size.
struct ResourceBlockHeader {
  // That of a block without name and data.
  static constexpr int64_t kMinBlockSize = 12;

  static ResourceBlockHeader Read(SReadStream& stream);
  void Write(SWriteStream& stream) const;

  int64_t PaddedDataSize() const { return int64_t{dataSize} + dataSize % 2; }
  // Header, data and padding.
  int64_t BlockSize() const { return kMinBlockSize + name.size() / 2 * 2 + PaddedDataSize(); }

  uint32_t signature = kEditorSignature;
  ResourceID id{};
  std::string name;
  uint32_t dataSize = 0;
};

}  // namespace gvf
