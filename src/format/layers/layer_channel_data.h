#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "format/file/file_header.h"
#include "foundation/geometry/rect.h"

namespace gvf {

class CImage;
class CLayer;
class LProgressScope;
class MaskPlane;
class TiledChannel;

// Colour channels count from 0, and the transparency is kTransparencyIndex. A file may hold a
// rendering of other data as the user mask, and then has the layer's own as the real one.
inline constexpr int32_t kUserMaskChannel = -2;
inline constexpr int32_t kRealUserMaskChannel = -3;

constexpr bool IsMaskChannel(int32_t id) {
  return id == kUserMaskChannel || id == kRealUserMaskChannel;
}

// What is stored as a layer's user mask. With `renderVectorMask`, a layer that has no layer mask
// stores its vector mask there for readers that know none, and an adjustment layer an empty mask.
bool NeedsUserMask(const CLayer& layer, bool renderVectorMask);
bool IsVectorMaskRendered(const CLayer& layer, bool renderVectorMask);
GRect GetUserMaskBounds(const CLayer& layer, bool renderVectorMask);
// Where writing the document reads the coverage of vector masks: the document, for its composite,
// and the user masks that the vector masks are stored as.
GRect GetVectorMaskReadArea(const CImage& document);
// The rectangle of the colour and transparency channels.
GRect GetRecordBounds(const CLayer& layer, bool renderVectorMask);
// The rectangle of the layer's channel `id` that LayerChannelData::Prepare stores.
GRect GetStoredChannelBounds(const CLayer& layer, int32_t id, bool renderVectorMask);

// One channel of a layer or of the merged image. Reading learns only its ID and its length.
// Writing takes two passes over the pixels, which must stay as they are: one of the Prepare
// operations measures them, and WriteData or WriteRows stores them. Dithered pixels, such as those
// of a dithered gradient fill, take their noise by place and so come out the same in both; rows
// that still pack otherwise than they were measured fail the write.
class LayerChannelData {
 public:
  static constexpr int64_t kUnknownLength = -1;

  int32_t GetID() const { return id_; }
  // With the compression word and the row sizes. Inline counts leave it unknown to a writer.
  int64_t GetStoredLength() const { return storedLength_; }

  // The entry in a layer record.
  void Read(SReadStream& stream);
  void WriteInfo(SWriteStream& stream) const;

  // The least that Prepare can store of a channel of these bounds, which it answers from their
  // sides alone, without a row: kUnknownLength where the row counts are inline.
  static int64_t LeastStoredLength(const GRect& bounds, ChannelCompression compression);

  // Falls back on raw rows unless packing makes them smaller. With `leaveOut` the channel is empty.
  void Prepare(const CLayer& layer, int32_t id, ChannelCompression compression,
               LProgressScope& progress, bool renderVectorMask, bool leaveOut);
  void PrepareConstant(const GRect& bounds, uint8_t value, ChannelCompression compression,
                       LProgressScope& progress);
  // With `matted` a colour is laid over white.
  void PrepareComposite(const CImage& document, int32_t id, ChannelCompression compression,
                        bool matted, LProgressScope& progress);
  void PrepareTiled(const TiledChannel& channel, const GRect& bounds,
                    ChannelCompression compression, bool rawWhenNotSmaller,
                    LProgressScope& progress);

  // The compression word, then the other two.
  void WriteData(SWriteStream& stream, LProgressScope& progress) const;
  void WriteRowCounts(SWriteStream& stream) const;
  void WriteRows(SWriteStream& stream, LProgressScope& progress) const;

  void FreeData() { rowCounts_ = {}; }

 private:
  // Fills the plane with the pixels under its bounds.
  using Source = std::function<void(MaskPlane&)>;

  void Measure(Source source, const GRect& bounds, ChannelCompression compression,
               bool rawWhenNotSmaller, LProgressScope& progress);
  int64_t CountPackedRows(LProgressScope& progress);
  void ForEachStrip(LProgressScope& progress,
                    const std::function<void(const MaskPlane&)>& visit) const;
  void WritePackedRows(const MaskPlane& strip, SWriteStream& stream) const;

  int32_t id_ = 0;
  int64_t storedLength_ = 0;
  ChannelCompression compression_ = ChannelCompression::kRaw;
  GRect bounds_;
  std::vector<uint32_t> rowCounts_;
  Source source_;
};

}  // namespace gvf
