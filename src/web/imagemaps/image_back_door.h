// What the web data's stored forms need of the document itself: the rollovers of slices and image
// maps, which travel in the animation's frame block because they name frame sets; the layer IDs in
// stack order; and the topmost layer that covers a point.

#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "document/animation/rollover_procs.h"
#include "document/layers/layer_protection.h"
#include "foundation/geometry/rect.h"
#include "web/imagemaps/rollover.h"

namespace gvf {

class CImage;
class CImageDocData;
class CLayer;

class CImageBackDoor {
 public:
  explicit CImageBackDoor(CImage& image) : image_(&image) {}

  // Through the animation's frame block, which the back door fills with the rollovers.
  void WriteRollovers(SWriteStream& stream, CImageDocData& webData);
  // The current frame block, or with `frameResource` false the older frame form. The rollovers
  // join the web data only once the frames have been read. False when the frames were too many
  // to be taken for the document's layers (see Animation::ReadFrameResource).
  bool ReadRollovers(SReadStream& stream, CImageDocData& webData, bool frameResource,
                     bool keepVisible);

  // The count, the IDs from the top of the stack down, and a 0.
  void WriteLayerIDs(SWriteStream& stream) const;
  // Gives the stored IDs to the layers from the top down, as far as both go.
  void ReadLayerIDs(SReadStream& stream);

  // The layer's mean opacity over the rectangle, masks included: 0 for a hidden layer, one in a
  // hidden group, or one not of `kind` (unless that is -1).
  uint8_t LayerCoverage(const CLayer* layer, const GRect& rect, int32_t kind) const;
  // The topmost layer at the point that is at least `percentage` opaque there; groups are passed
  // over, and so are layers locked in `protection` when `skipProtected`.
  CLayer* FindLayerAt(GPoint point, uint32_t percentage, int32_t kind, bool skipProtected,
                      LockKind protection) const;

  using RolloversByID = std::vector<std::pair<int32_t, Rollover>>;

  // The rollover records: the slices' and then the image maps', each a count and per rollover an
  // ID and its record.
  class CBackDoorWrite final : public CWriteRolloversProc {
   public:
    CBackDoorWrite(CImageBackDoor& backDoor, CImageDocData& webData)
        : backDoor_(&backDoor), webData_(&webData) {}
    void Write(SWriteStream& stream) override;

   private:
    CImageBackDoor* backDoor_;
    CImageDocData* webData_;
  };

  class CBackDoorRead final : public CReadRolloversProc {
   public:
    CBackDoorRead(CImageBackDoor& backDoor, CImageDocData& webData)
        : backDoor_(&backDoor), webData_(&webData) {}
    // The image maps' part only when the slices' part leaves budget for it. Answers the bytes of
    // the last part read. What is read waits for `Commit`.
    int32_t Read(SReadStream& stream, int32_t budget) override;
    void Commit() const;

   private:
    CImageBackDoor* backDoor_;
    CImageDocData* webData_;
    RolloversByID slices_;
    RolloversByID maps_;
  };

 private:
  void WriteSliceRollovers(SWriteStream& stream, const CImageDocData& webData) const;
  void WriteImageMapRollovers(SWriteStream& stream, const CImageDocData& webData) const;
  // One part of the records, the slices' or the image maps'. Answers the bytes read.
  int32_t ReadRolloverPart(SReadStream& stream, RolloversByID& read) const;

  CImage* image_;
};

}  // namespace gvf
