#include "plugin/facade/gvf_format.h"

namespace gvf::TXQ {

std::vector<uint8_t> GVFFormat::GetResourceBytes(ResourceID id) {
  std::vector<uint8_t> bytes(GetResourceSize(id));
  if (!bytes.empty() && !ReadResource(id, bytes.data(), bytes.size())) bytes.clear();
  return bytes;
}

SReadStream& GVFFormat::GetDuotoneData(uint32_t size) {
  CWReadStream& stream = GetReader().Ensure();
  stream.SetPosition(FileHeader::kSize);
  if (stream.EnterSection().length < size) throw CWException(CWError::kBadLength);
  return stream;
}

}  // namespace gvf::TXQ
