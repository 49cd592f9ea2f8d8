/*
 * Holds the value behaviour of image maps: building, comparing, copying and naming them, and the
 * extra rules of maps that follow a layer. The pieces sit in a shared list that copies point to
 * together, so a change swaps in another list and leaves the other copies alone. The shape kind is
 * kept beside the list and is set together with it. Layer-based maps add a quality and a fit key,
 * by which one map can take over the pieces already fitted for another. Enumeration tables at the
 * end turn origins and shapes into descriptor values and back.
 */
#include "web/imagemaps/image_map.h"

#include <bit>
#include <cstdio>
#include <typeinfo>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/text/string_key.h"
#include "streams/descriptors/key_codes.h"

namespace gvf {
namespace {

constexpr EnumPair kOriginPairs[] = {{EImageMapOrigin::kLayerBased, "layerBased"},
                                     {EImageMapOrigin::kUserBased, "userBased"}};
constexpr EnumPair kShapePairs[] = {{EImageMapShape::kRectangle, "rectangle"},
                                    {EImageMapShape::kCircle, "circle"},
                                    {EImageMapShape::kPolygon, "polygon"}};
constexpr EnumTable kOriginTable{"EImageMapOrigin", kOriginPairs};
constexpr EnumTable kShapeTable{"EImageMapShape", kShapePairs};

// The ^0 stands for the order number that GetName passes in as text.
constexpr char kGeneratedNameKey[] = "$$$/ImageMap/GeneratedName=ImageMap_^0";
constexpr char kObsoleteFormatKey[] =
    "$$$/Err/Tesselwick/ImageMap/BadInternalVersion=The image maps are in an obsolete format.";

}  // namespace

// Compares the UTF-8 text byte for byte, so case and differing Unicode compositions count as
// differences.
bool CImageMap::SameText(const UnicodeString& a, const UnicodeString& b) {
  return a.UTF8View() == b.UTF8View();
}

CImageMap::CImageMap() : CImageMap(EImageMapShape::kRectangle) {}

// The ID, order, layer and origin keep their member defaults: a new map has no ID and is
// user-based until SetLayerBased says otherwise.
CImageMap::CImageMap(EImageMapShape shape) : shape_(shape), shapes_(MakeImageMapShapes(shape)) {}

CImageMap::CImageMap(const GRect& rect) : CImageMap(CImageMapRectShapes(rect)) {}
CImageMap::CImageMap(const GEllipse& ellipse) : CImageMap(CImageMapCircleShapes(ellipse)) {}
CImageMap::CImageMap(const GPolygon& polygon) : CImageMap(CImageMapPolyShapes(polygon)) {}
CImageMap::CImageMap(const std::vector<GPoint>& vertices)
    : CImageMap(CImageMapPolyShapes(vertices)) {}

// The other geometry constructors end here with a temporary, so the pieces are cloned to outlive
// it. The kind comes from the pieces themselves and cannot disagree with them.
CImageMap::CImageMap(const CImageMapShapes& shapes)
    : shape_(shapes.GetKind()), shapes_(shapes.Clone()) {}

// The copy keeps the ID and shares the pieces. Unlike assignment it does not move the ID change
// count, as no existing map changes its ID.
CImageMap::CImageMap(const CImageMap& other)
    : id_(other.id_),
      order_(other.order_),
      associatedLayer_(other.associatedLayer_),
      shape_(other.shape_),
      origin_(other.origin_),
      url_(other.url_),
      name_(other.name_),
      target_(other.target_),
      altTag_(other.altTag_),
      shapes_(other.shapes_),
      visible_(other.visible_) {}

// Texts are compared through SameText. Maps that share one list of pieces skip the comparison of
// geometry; otherwise the kinds must agree before IsEqual is asked.
bool CImageMap::operator==(const CImageMap& other) const {
  // A layer-based map never equals a plain one, whichever side asks.
  if (typeid(*this) != typeid(other)) return false;
  return id_ == other.id_ && order_ == other.order_ && associatedLayer_ == other.associatedLayer_ &&
         origin_ == other.origin_ && shape_ == other.shape_ && SameText(url_, other.url_) &&
         SameText(name_, other.name_) && SameText(altTag_, other.altTag_) &&
         SameText(target_, other.target_) && visible_ == other.visible_ &&
         (shapes_ == other.shapes_ ||
          (shapes_->GetKind() == other.shapes_->GetKind() && shapes_->IsEqual(*other.shapes_)));
}

std::unique_ptr<CImageMap> CImageMap::Clone() const { return std::make_unique<CImageMap>(*this); }

// Assigning a map to itself returns early and leaves the ID change count alone. Otherwise the
// count moves on, even when both maps had the same ID.
CImageMap& CImageMap::operator=(const CImageMap& other) {
  if (this == &other) return *this;
  // Through SetID, so that an index of the IDs of a list that holds this map sees the change.
  SetID(other.id_);
  order_ = other.order_;
  associatedLayer_ = other.associatedLayer_;
  origin_ = other.origin_;
  shape_ = other.shape_;
  url_ = other.url_;
  name_ = other.name_;
  target_ = other.target_;
  altTag_ = other.altTag_;
  visible_ = other.visible_;
  shapes_ = other.shapes_;
  return *this;
}

// Needs a list, not null. The kind is read before the move, which empties the pointer. Copies that
// shared the old list keep it.
void CImageMap::SetShapes(std::unique_ptr<CImageMapShapes> shapes) {
  shape_ = shapes->GetKind();
  shapes_ = std::move(shapes);
}

void CImageMap::ShareShapes(const CImageMap& other) {
  shape_ = other.shape_;
  shapes_ = other.shapes_;
}

// Order 7 gives the number 07 and order 123 gives 123, since two digits are only the minimum. The
// default order of -1 becomes 4294967295 as unsigned, whose 10 digits still fit the buffer.
UnicodeString CImageMap::GetName() const {
  if (id_ == kNoImageMapID) return {};
  if (HasName()) return name_;
  char number[16];
  std::snprintf(number, sizeof number, "%02u", static_cast<unsigned>(order_));
  return LocalizeKey(Quellmark::StringKey(kGeneratedNameKey, UnicodeString(number)));
}

// --- Layer-based maps

CLayerBasedImageMap::CLayerBasedImageMap(EImageMapShape shape, int32_t layer, float quality)
    : CImageMap(shape), quality_(quality) {
  // The base constructor leaves the map user-based and without a layer, so both are set here.
  SetLayerBased(layer);
}

// The type test comes before the cast, so a plain map or another fitted kind answers false and the
// cast cannot fail. Qualities are compared as numbers, where 0 and -0 are equal, though their bits
// give polygons different fit keys.
bool CLayerBasedImageMap::operator==(const CImageMap& other) const {
  if (typeid(*this) != typeid(other)) return false;
  return CImageMap::operator==(other) &&
         quality_ == dynamic_cast<const CLayerBasedImageMap&>(other).quality_;
}

// The cast comes first: a plain map on the right throws std::bad_cast before any field of this map
// has changed.
CImageMap& CLayerBasedImageMap::operator=(const CImageMap& other) {
  const auto& layerBased = dynamic_cast<const CLayerBasedImageMap&>(other);
  CImageMap::operator=(other);
  quality_ = layerBased.quality_;
  return *this;
}

// Rectangles and circles put 0 for the quality, so two rectangles of one layer share a key at
// qualities 80 and 20. Two polygons at 2 and 20 do not.
CLayerBasedImageMap::FitKey CLayerBasedImageMap::GetFitKey() const {
  const bool thinned = GetShape() == EImageMapShape::kPolygon;
  return {GetAssociatedLayer(), GetShape(), thinned ? std::bit_cast<uint32_t>(quality_) : 0};
}

// Equal keys mean the same layer and shape, so the kind does not change here. The key says nothing
// of the layer's pixels: the other map's fit must be current.
void CLayerBasedImageMap::TakeFittedShapes(const CLayerBasedImageMap& fitted) {
  Require(fitted.GetFitKey() == GetFitKey());
  ShareShapes(fitted);
}

// Keeps a fit from changing the kind of the map, on which its fit key depends. The check comes
// before the store, so a refused list leaves the old pieces in place.
void CLayerBasedImageMap::StoreFittedShapes(std::unique_ptr<CImageMapShapes> shapes) {
  if (shapes->GetKind() != GetShapes().GetKind()) ThrowNullPointer();
  SetShapes(std::move(shapes));
}

// Each final class clones itself with its own type. The base version would build a plain CImageMap
// and lose the quality and the fitting.
std::unique_ptr<CImageMap> CRectangularImageMap::Clone() const {
  return std::make_unique<CRectangularImageMap>(*this);
}
std::unique_ptr<CImageMap> CCircularImageMap::Clone() const {
  return std::make_unique<CCircularImageMap>(*this);
}
std::unique_ptr<CImageMap> CPolygonalImageMap::Clone() const {
  return std::make_unique<CPolygonalImageMap>(*this);
}

// Nothing is fitted here; the pieces follow the layer only after UpdateShapesFromLayer. The switch
// has no default, so a number outside the three kinds drops through to the throw below it.
Quellmark::auto_ref<CLayerBasedImageMap> CreateLayerBasedImageMap(int32_t shape, int32_t layer) {
  switch (static_cast<EImageMapShape>(shape)) {
    case EImageMapShape::kRectangle:
      return Quellmark::MakeRef<CRectangularImageMap>(layer);
    case EImageMapShape::kCircle:
      return Quellmark::MakeRef<CCircularImageMap>(layer);
    case EImageMapShape::kPolygon:
      return Quellmark::MakeRef<CPolygonalImageMap>(layer, CPolygonalImageMap::kCreatedQuality);
  }
  ThrowAssertionFailed("image-map shape");
}

// --- Enumerations

const EnumTable& ImageMapOriginTable() { return kOriginTable; }
const EnumTable& ImageMapShapeTable() { return kShapeTable; }

void PutImageMapOrigin(TActionDescriptor& descriptor, ActionKey key, EImageMapOrigin origin) {
  descriptor.PutValue(MakeEnumValueOrNull(kOriginTable, static_cast<int32_t>(origin)),
                      NormalizeActionKey(key));
}

void PutImageMapShape(TActionDescriptor& descriptor, ActionKey key, EImageMapShape shape) {
  descriptor.PutValue(MakeEnumValueOrNull(kShapeTable, static_cast<int32_t>(shape)),
                      NormalizeActionKey(key));
}

// The code 0 of a key that is not in the table is also kLayerBased, so a caller cannot tell the
// two apart from the result.
EImageMapOrigin ImageMapOriginFromKey(ActionKey valueKey) {
  return static_cast<EImageMapOrigin>(FindEnumCode(kOriginTable, valueKey));
}

EImageMapShape ImageMapShapeFromKey(ActionKey valueKey) {
  return static_cast<EImageMapShape>(FindEnumCode(kShapeTable, valueKey));
}

void ThrowObsoleteImageMapFormat() { ThrowOperationFailed(kObsoleteFormatKey); }

}  // namespace gvf
