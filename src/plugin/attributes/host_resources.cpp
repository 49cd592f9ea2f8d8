/*
 * Repacks the file's image resources into blocks for the host. The sizer's walk adds up block
 * sizes and keeps the converted paths; the getter's walk then writes the same resources into a
 * buffer of just that size. Both walks must pick the same resources in the same order, since paths
 * are matched by a running index and the buffer does not grow. The thumbnail block is built apart
 * from these.
 */
#include "plugin/attributes/host_resources.h"

#include "format/resources/resource_block.h"
#include "paths/records/path_records.h"
#include "paths/records/vector_mask_block.h"
#include "paths/resolution/path_simplifier.h"
#include "paths/segments/segment_stream_combination.h"

namespace gvf {
namespace TXQ {
namespace {

bool IsCopiedAsItIs(ResourceID id) {
  return id == ResourceID::kChannelNames || id == ResourceID::kClippingPathName;
}

// The host's range ends one short of the format's.
bool IsHostPath(ResourceID id) {
  return id >= ResourceID::kFirstPath && id < ResourceID::kLastPath;
}

}  // namespace

void TXQResourceSizer::Measure() {
  // Stays in scope for the whole walk, so that every path is resolved under it.
  const StCombinationBudget budget(kPathResolutionBudget);
  format_.EnumerateResources(*this);
}

bool TXQResourceSizer::Visit(CWReadStream& stream, uint32_t signature, ResourceID id,
                             std::string_view name, uint32_t size) {
  if (IsHostPath(id)) {
    // An entry goes in even for a path that is left out, which keeps the getter's running index in
    // step.
    const ConvertedPathEntry& entry = paths_.emplace_back(ConvertPath(stream, size));
    if (!entry.path) return true;
    // Resolving can change the number of records, so the stored size no longer holds.
    size = entry.size;
  } else if (!IsCopiedAsItIs(id)) {
    return true;
  }
  blockSize_ += ResourceBlockHeader{signature, id, std::string(name), size}.BlockSize();
  return true;
}

TXQResourceSizer::ConvertedPathEntry TXQResourceSizer::ConvertPath(CWReadStream& stream,
                                                                   uint32_t size) const {
  VectorMaskFlags flags;
  const GVPathRef stored =
      ReadVectorMaskPath(flags, stream, stream.GetPosition() + size, frame_, /*noHeader=*/true);
  const std::vector<GVPathRef> resolved = GVPathSimplifier(*stored).Simplify();
  if (resolved.empty()) return {};
  return {resolved.front(), static_cast<uint32_t>(PathRecordsByteSize(*resolved.front()))};
}

void TXQResourceGetter::Collect() {
  format_.EnumerateResources(*this);
  // The stream buffers, so without this the end of the block could be missing from `block_`.
  out_.Flush(/*alsoPort=*/true);
}

bool TXQResourceGetter::Visit(CWReadStream& stream, uint32_t signature, ResourceID id,
                              std::string_view name, uint32_t size) {
  if (IsCopiedAsItIs(id)) {
    ResourceBlockHeader{signature, id, std::string(name), size}.Write(out_);
    out_.Write(size, stream.ReadBytes(size).data());
    // Pads to an even length, as BlockSize has counted: 5 bytes get one zero, 6 get none.
    out_.WriteZeros(size % 2);
  } else if (IsHostPath(id)) {
    const auto& [path, pathSize] = sizer_.paths_.at(nextPath_++);
    if (!path) return true;
    // Path records have an even size, and so need no padding.
    ResourceBlockHeader{signature, id, std::string(name), pathSize}.Write(out_);
    WriteVectorMaskPath(path, VectorMaskFlags(), out_, sizer_.frame_, /*noHeader=*/true);
  }
  return true;
}

}  // namespace TXQ

std::vector<uint8_t> BuildThumbnailBlock(TXQ::GVFFormat& format) {
  // The old kind goes first; kThumbnail is used only when that is empty.
  for (const ResourceID id : {ResourceID::kOldThumbnail, ResourceID::kThumbnail}) {
    const std::vector<uint8_t> data = format.GetResourceBytes(id);
    if (data.empty()) continue;
    const ResourceBlockHeader header{kEditorSignature, id, "Windows Thumbnail",
                                     static_cast<uint32_t>(data.size())};
    // Nothing follows, so the host is not given a pad byte.
    std::vector<uint8_t> block(header.BlockSize() - data.size() % 2);
    CMemFilePort port(block);
    SWriteStream out(port);
    header.Write(out);
    out.Write(data.size(), data.data());
    out.Flush();
    return block;
  }
  return {};
}

}  // namespace gvf
