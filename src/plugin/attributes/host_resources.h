// The blocks of image resources that the host turns into tags.

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "paths/model/path_ref.h"
#include "plugin/facade/gvf_format.h"
#include "plugin/facade/ports.h"
#include "streams/write_stream.h"

namespace gvf {
namespace TXQ {

// The host has a use for the names of the extra channels, the name of the clipping path, and the
// paths. It knows no operations between a path's components, so each path is resolved into a plain
// one; a path without components, or one that cannot be resolved, is left out.
//
// The block takes two walks over the file's resources. This, the first, measures it and resolves
// the paths. A path that cannot be read throws.
class TXQResourceSizer final : private CWResourceFunc {
 public:
  explicit TXQResourceSizer(GVFFormat& format)
      : format_(format), frame_(0, 0, format.GetRows(), format.GetColumns()) {}

  void Measure();
  size_t GetBlockSize() const { return blockSize_; }

 private:
  friend class TXQResourceGetter;

  struct ConvertedPathEntry {
    GVPathRef path;  // Null for one that is left out.
    uint32_t size = 0;
  };

  bool Visit(CWReadStream& stream, uint32_t signature, ResourceID id, std::string_view name,
             uint32_t size) override;
  ConvertedPathEntry ConvertPath(CWReadStream& stream, uint32_t size) const;

  GVFFormat& format_;
  const VRect frame_;  // What the stored coordinates are fractions of.
  size_t blockSize_ = 0;
  // One for each path resource, in the file's order: their ids may repeat.
  std::vector<ConvertedPathEntry> paths_;
};

// The second walk, which writes the block. The sizer must have measured, and outlive this.
class TXQResourceGetter final : private CWResourceFunc {
 public:
  TXQResourceGetter(const TXQResourceSizer& sizer, GVFFormat& format)
      : sizer_(sizer), format_(format), block_(sizer.GetBlockSize()), port_(block_), out_(port_) {}

  void Collect();
  std::span<const uint8_t> GetBlock() const { return block_; }

 private:
  bool Visit(CWReadStream& stream, uint32_t signature, ResourceID id, std::string_view name,
             uint32_t size) override;

  const TXQResourceSizer& sizer_;
  GVFFormat& format_;
  std::vector<uint8_t> block_;
  CMemFilePort port_;
  SWriteStream out_;
  size_t nextPath_ = 0;
};

}  // namespace TXQ

// A block of just the thumbnail; empty when the file has none.
std::vector<uint8_t> BuildThumbnailBlock(TXQ::GVFFormat& format);

}  // namespace gvf
