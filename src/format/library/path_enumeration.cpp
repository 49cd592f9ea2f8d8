#include "format/library/path_enumeration.h"

#include <algorithm>
#include <string>

#include "format/library/cw_read_stream.h"
#include "paths/records/vector_mask_block.h"

namespace gvf {
namespace {

// The resource starts with a Pascal string, which is cut to the bytes that are there.
std::optional<std::string> ReadClippingPathName(CWReadStream& stream) {
  uint32_t size = 0;
  if (!stream.FindResource(ResourceID::kClippingPathName, &size)) return std::nullopt;
  if (size == 0) return std::string();
  std::string name(std::min<uint32_t>(stream.ReadByte(), size - 1), '\0');
  stream.Read(std::ssize(name), name.data());
  return name;
}

class CWPathEnum final : public CWResourceFunc {
 public:
  CWPathEnum(PathEnumSink& sink, std::optional<std::string_view> clippingPathName,
             const VRect& frame, bool clippingPathOnly)
      : sink_(sink),
        clippingPathName_(clippingPathName),
        frame_(frame),
        clippingPathOnly_(clippingPathOnly) {}

  bool Visit(CWReadStream& stream, uint32_t /*signature*/, ResourceID id, std::string_view name,
             uint32_t size) override {
    if (id < ResourceID::kFirstPath || id > ResourceID::kLastPath || size == 0) return true;
    const bool isClippingPath = clippingPathName_ == name;
    if (clippingPathOnly_ && !isClippingPath) return true;

    VectorMaskFlags unused;
    const GVPathRef path =
        ReadVectorMaskPath(unused, stream, stream.GetPosition() + size, frame_, /*noHeader=*/true);
    return sink_.TakePath(*path, isClippingPath, clippingPathName_, frame_);
  }

 private:
  PathEnumSink& sink_;
  std::optional<std::string_view> clippingPathName_;
  VRect frame_;
  bool clippingPathOnly_;
};

}  // namespace

void EnumeratePaths(CWReadStream& stream, PathEnumSink& sink, bool clippingPathOnly,
                    const VRect& frame) {
  const std::optional<std::string> clippingPathName = ReadClippingPathName(stream);
  CWPathEnum visitor(sink, clippingPathName, frame, clippingPathOnly);
  stream.EnumerateImageResources(visitor);
}

}  // namespace gvf
