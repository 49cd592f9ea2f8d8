// One client-side image map of the web data: a clickable area of rectangles, circles or polygons,
// with its link, alternative text, name and ID. A user draws a plain map; a layer-based map
// follows the pixels of one layer and computes its pieces from them.

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/memory/auto_ref.h"
#include "foundation/text/unicode_string.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/descriptors/enumerated_value.h"
#include "web/imagemaps/image_map_shapes.h"

namespace gvf {

class CImage;
class CLayer;
class CImageMapList;
class SReadStream;
class SWriteStream;

inline constexpr int32_t kNoImageMapID = -1;
inline constexpr int32_t kNoImageMapLayer = -1;

enum class EImageMapOrigin : int32_t { kLayerBased = 0, kUserBased = 1 };

class CImageMap {
 public:
  CImageMap();
  explicit CImageMap(EImageMapShape shape);
  explicit CImageMap(const GRect& rect);
  explicit CImageMap(const GEllipse& ellipse);
  explicit CImageMap(const GPolygon& polygon);
  explicit CImageMap(const std::vector<GPoint>& vertices);
  explicit CImageMap(const CImageMapShapes& shapes);
  CImageMap(const CImageMap& other);
  virtual ~CImageMap() = default;

  virtual bool operator==(const CImageMap& other) const;
  bool operator!=(const CImageMap& other) const { return !(*this == other); }
  virtual std::unique_ptr<CImageMap> Clone() const;
  virtual CImageMap& operator=(const CImageMap& other);

  // The shape kind and its geometry or layer keys, by the origin field.
  void WriteShapeDescriptor(TActionDescriptor& descriptor) const;
  // The associated layer, the shape kind and the geometry, by the origin field.
  void WriteShapeStream(SWriteStream& stream) const;

  int32_t GetID() const { return id_; }
  void SetID(int32_t id) {
    id_ = id;
    ++idChanges_;
  }
  // Moves on with every SetID or assignment of any map, so that an index of IDs can tell when it
  // may be stale.
  static uint64_t CountIDChanges() { return idChanges_; }
  int32_t GetOrder() const { return order_; }
  void SetOrder(int32_t order) { order_ = order; }
  int32_t GetAssociatedLayer() const { return associatedLayer_; }
  EImageMapShape GetShape() const { return shape_; }
  EImageMapOrigin GetOrigin() const { return origin_; }
  bool IsLayerBased() const { return origin_ == EImageMapOrigin::kLayerBased; }

  UnicodeString GetURL() const { return url_; }
  void SetURL(const UnicodeString& url) { url_ = url; }
  // Whether two texts of a map count as the same, as its equality compares them.
  static bool SameText(const UnicodeString& a, const UnicodeString& b);
  UnicodeString GetTarget() const { return target_; }
  void SetTarget(const UnicodeString& target) { target_ = target; }
  UnicodeString GetAltTag() const { return altTag_; }
  void SetAltTag(const UnicodeString& altTag) { altTag_ = altTag; }
  void SetName(const UnicodeString& name) { name_ = name; }
  bool HasName() const { return name_.NotEmpty(); }
  UnicodeString GetStoredName() const { return name_; }
  // Empty without an ID; the stored name; else "ImageMap_" and the order number in two digits.
  UnicodeString GetName() const;
  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

  // Copies of a map share one list of pieces, which none of them changes: a map's pieces are only
  // ever replaced whole, by a fit or by reading.
  const CImageMapShapes& GetShapes() const { return *shapes_; }
  // Whether the two maps hold one list of pieces, not merely equal ones.
  bool SharesShapesWith(const CImageMap& other) const { return shapes_ == other.shapes_; }
  int32_t GetShapeCount() const { return shapes_->GetCount(); }
  bool Contains(GPoint point) const { return shapes_->Contains(point); }
  // Of the first piece.
  void GetBounds(GRect& out) const { shapes_->GetBounds(out, 0); }

 protected:
  // Layer-based maps only.
  void SetLayerBased(int32_t layer) {
    origin_ = EImageMapOrigin::kLayerBased;
    associatedLayer_ = layer;
  }
  void SetShapes(std::unique_ptr<CImageMapShapes> shapes);
  // The other map's list of pieces, shared.
  void ShareShapes(const CImageMap& other);

 private:
  inline static uint64_t idChanges_ = 0;

  int32_t id_ = kNoImageMapID;
  int32_t order_ = -1;
  int32_t associatedLayer_ = kNoImageMapLayer;
  EImageMapShape shape_ = EImageMapShape::kRectangle;
  EImageMapOrigin origin_ = EImageMapOrigin::kUserBased;
  UnicodeString url_;
  UnicodeString name_;
  UnicodeString target_;
  UnicodeString altTag_;
  Quellmark::auto_ref<CImageMapShapes> shapes_;
  bool visible_ = true;
};

using ImageMapRef = Quellmark::auto_ref<CImageMap>;

// A map whose pieces are fitted to the pixels of its layer, under a tolerance for polygons.
class CLayerBasedImageMap : public CImageMap {
 public:
  static constexpr float kDefaultQuality = 80.0f;

  // Equal as plain maps, and of equal quality. A plain map throws the type-mismatch exception.
  bool operator==(const CImageMap& other) const override;
  CImageMap& operator=(const CImageMap& other) override;

  // All that a fit reads besides the layer's pixels: maps of one key are fitted alike.
  struct FitKey {
    int32_t layer;
    EImageMapShape shape;
    // Only polygons are thinned under the quality; the bits, so that every value has one key.
    uint32_t quality;

    auto operator<=>(const FitKey&) const = default;
  };

  float GetQuality() const { return quality_; }
  void SetQuality(float quality) { quality_ = quality; }
  void SetAssociatedLayer(int32_t layer) { SetLayerBased(layer); }
  FitKey GetFitKey() const;
  // Shares the pieces of a map of the same fit key, fitted already.
  void TakeFittedShapes(const CLayerBasedImageMap& fitted);

  // Fits the pieces to the associated layer of the document and stores them. Without a document
  // nothing happens.
  virtual void UpdateShapesFromLayer(CImage* document) = 0;
  // One plain map for each fitted piece, each with a new ID.
  CImageMapList ExpandToImageMaps(CImage* document);
  // Adds the area of each fitted piece to the selection of the layer's document, one piece at a
  // time; a layer outside any document throws the null-pointer exception.
  void AddToSelection(const CLayer& layer);
  bool ContainsPoint(GPoint point) const { return Contains(point); }

 protected:
  CLayerBasedImageMap(EImageMapShape shape, int32_t layer, float quality);
  CLayerBasedImageMap(const CLayerBasedImageMap&) = default;
  // Stores a new fit of the map's own kind; a list of another kind throws the null-pointer
  // exception.
  void StoreFittedShapes(std::unique_ptr<CImageMapShapes> shapes);

 private:
  float quality_;
};

class CRectangularImageMap final : public CLayerBasedImageMap {
 public:
  explicit CRectangularImageMap(int32_t layer)
      : CLayerBasedImageMap(EImageMapShape::kRectangle, layer, kDefaultQuality) {}
  CRectangularImageMap(const CRectangularImageMap&) = default;
  using CLayerBasedImageMap::operator=;
  std::unique_ptr<CImageMap> Clone() const override;
  void UpdateShapesFromLayer(CImage* document) override;
  std::vector<GRect> GetFittedShapes(CImage* document);
};

class CCircularImageMap final : public CLayerBasedImageMap {
 public:
  explicit CCircularImageMap(int32_t layer)
      : CLayerBasedImageMap(EImageMapShape::kCircle, layer, kDefaultQuality) {}
  CCircularImageMap(const CCircularImageMap&) = default;
  using CLayerBasedImageMap::operator=;
  std::unique_ptr<CImageMap> Clone() const override;
  void UpdateShapesFromLayer(CImage* document) override;
  std::vector<GEllipse> GetFittedShapes(CImage* document);
};

class CPolygonalImageMap final : public CLayerBasedImageMap {
 public:
  static constexpr float kCreatedQuality = 2.0f;
  static constexpr float kLegacyQuality = 20.0f;

  CPolygonalImageMap(int32_t layer, float quality)
      : CLayerBasedImageMap(EImageMapShape::kPolygon, layer, quality) {}
  CPolygonalImageMap(const CPolygonalImageMap&) = default;
  using CLayerBasedImageMap::operator=;
  std::unique_ptr<CImageMap> Clone() const override;
  void UpdateShapesFromLayer(CImage* document) override;
  std::vector<GPolygon> GetFittedShapes(CImage* document);
};

// A new map of kind 0, 1 or 2 following the layer (polygons at quality 2); any other kind throws
// the assertion exception.
Quellmark::auto_ref<CLayerBasedImageMap> CreateLayerBasedImageMap(int32_t shape, int32_t layer);

const EnumTable& ImageMapOriginTable();
const EnumTable& ImageMapShapeTable();
void PutImageMapOrigin(TActionDescriptor& descriptor, ActionKey key, EImageMapOrigin origin);
void PutImageMapShape(TActionDescriptor& descriptor, ActionKey key, EImageMapShape shape);
// 0 for a key that the table lacks.
EImageMapOrigin ImageMapOriginFromKey(ActionKey valueKey);
EImageMapShape ImageMapShapeFromKey(ActionKey valueKey);

// --- Stored forms of one map

void WriteImageMap(const CImageMap& map, SWriteStream& stream);
ImageMapRef ReadImageMap(SReadStream& stream);
TActionDescriptor ImageMapToDescriptor(const CImageMap& map);
ImageMapRef ImageMapFromDescriptor(const TActionDescriptor& descriptor);

// The obsolete-format error of the image-map readers.
[[noreturn]] void ThrowObsoleteImageMapFormat();

}  // namespace gvf
