// The binary record and the descriptor of one image map. Layer-based maps store no pieces: they
// are fitted to the layer again after reading.

#include "foundation/errors/exceptions.h"
#include "streams/descriptors/action_descriptor.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "web/imagemaps/image_map.h"

namespace gvf {
namespace {

namespace key {
// These strings are the stored form of a map. A reader that no longer finds a name falls back to a
// default where it tests HasKey, so a renamed key can lose data without an error.
const ActionKey kOrigin("origin");
const ActionKey kShape("shape");
const ActionKey kBounds("bounds");
const ActionKey kPolygonVertices("polygonVertices");
const ActionKey kAssociatedLayer("associatedLayer");
const ActionKey kQuality("quality");
const ActionKey kImageMapID("imageMapID");
const ActionKey kVisible("visible");
const ActionKey kURL("url");
const ActionKey kName("name");
const ActionKey kAltTag("altTag");
const ActionKey kTarget("target");
}  // namespace key

// The bytes of one stored vertex, x and y.
constexpr int64_t kVertexBytes = 8;

// Answers a pointer into the map's own list, good only while that list stands, or null when the
// list has no polygon. The cast to a reference throws std::bad_cast for a map whose shapes are of
// another class, so callers test for the polygon shape first.
const GPolygon* FirstPolygon(const CImageMap& map) {
  const auto& list = dynamic_cast<const CImageMapPolyShapes&>(map.GetShapes());
  return list.GetCount() > 0 ? &list.GetAt(0) : nullptr;
}

// The writers ask this for every map whose origin is not user based. One that is not a
// CLayerBasedImageMap gets the default, so the field is still written.
float QualityOf(const CImageMap& map) {
  const auto* layerBased = dynamic_cast<const CLayerBasedImageMap*>(&map);
  return layerBased ? layerBased->GetQuality() : CLayerBasedImageMap::kDefaultQuality;
}

GRect ReadRect(SReadStream& stream) {
  GRect rect;
  // Separate statements fix the order of the reads; WriteShapeStream writes the four edges in the
  // same order.
  rect.left = stream.ReadInt32();
  rect.top = stream.ReadInt32();
  rect.right = stream.ReadInt32();
  rect.bottom = stream.ReadInt32();
  return rect;
}

// The strings carry no tags, so ReadStrings must take them in this same order; a swap on one side
// would exchange two fields without an error.
void WriteStrings(const CImageMap& map, SWriteStream& stream) {
  stream.WriteUnicodeString(map.GetURL());
  stream.WriteUnicodeString(map.GetStoredName());
  stream.WriteUnicodeString(map.GetAltTag());
  stream.WriteUnicodeString(map.GetTarget());
}

void ReadStrings(CImageMap& map, SReadStream& stream) {
  map.SetURL(stream.ReadUnicodeString());
  map.SetName(stream.ReadUnicodeString());
  map.SetAltTag(stream.ReadUnicodeString());
  map.SetTarget(stream.ReadUnicodeString());
}

ImageMapRef ReadUserBasedImageMap(SReadStream& stream) {
  // The value is dropped, but it has to be read to bring the stream to the shape.
  stream.ReadInt32();  // The associated layer, which a drawn map does not have.
  ImageMapRef map;
  switch (static_cast<EImageMapShape>(stream.ReadInt32())) {
    case EImageMapShape::kRectangle:
      map = Quellmark::MakeRef<CImageMap>(ReadRect(stream));
      break;
    case EImageMapShape::kCircle:
      map = Quellmark::MakeRef<CImageMap>(GEllipse(ReadRect(stream)));
      break;
    case EImageMapShape::kPolygon: {
      // Counts coordinates, not vertices: a triangle is stored as 6. A negative count is refused
      // before it can become a vector size.
      const int32_t items = stream.ReadInt32();
      if (items < 0) ThrowObsoleteImageMapFormat();
      const int64_t pairs = items / 2;
      // Asked before the vector is sized from a number out of the stream. For 8 items, that is 4
      // pairs of 8 bytes, or 32 bytes.
      stream.RequireBytes(pairs, kVertexBytes);
      std::vector<GPoint> vertices(static_cast<size_t>(pairs));
      for (GPoint& vertex : vertices) {
        vertex.x = stream.ReadInt32();
        vertex.y = stream.ReadInt32();
      }
      map = Quellmark::MakeRef<CImageMap>(vertices);
      break;
    }
    default:
      // No map is made on this path, so the dereference after the switch relies on this call not
      // returning.
      ThrowObsoleteImageMapFormat();
  }
  ReadStrings(*map, stream);
  return map;
}

ImageMapRef ReadLayerBasedImageMap(SReadStream& stream) {
  // Layer and shape are read into locals because the stream has the layer first and the factory
  // takes it second; reads placed in the argument list would have no fixed order.
  const int32_t layer = stream.ReadInt32();
  const int32_t shape = stream.ReadInt32();
  Quellmark::auto_ref<CLayerBasedImageMap> map = CreateLayerBasedImageMap(shape, layer);
  map->SetQuality(stream.ReadFloat());
  ReadStrings(*map, stream);
  return map;
}

// Empty strings are left out, and ReadCommonKeys then leaves the new map's own value. Visibility
// is kept only in this form; the binary record has no field for it.
void WriteCommonKeys(const CImageMap& map, TActionDescriptor& d) {
  d.PutInteger(key::kImageMapID, map.GetID());
  d.PutBoolean(key::kVisible, map.IsVisible());
  if (map.GetURL().NotEmpty()) d.PutString(key::kURL, map.GetURL());
  if (map.HasName()) d.PutString(key::kName, map.GetStoredName());
  if (map.GetAltTag().NotEmpty()) d.PutString(key::kAltTag, map.GetAltTag());
  if (map.GetTarget().NotEmpty()) d.PutString(key::kTarget, map.GetTarget());
}

void ReadCommonKeys(CImageMap& map, const TActionDescriptor& d) {
  // The one common key read without a HasKey test, as WriteCommonKeys puts it for every map.
  map.SetID(d.GetInteger(key::kImageMapID));
  if (d.HasKey(key::kVisible)) map.SetVisible(d.GetBoolean(key::kVisible));
  if (d.HasKey(key::kURL)) map.SetURL(d.GetString(key::kURL));
  if (d.HasKey(key::kName)) map.SetName(d.GetString(key::kName));
  if (d.HasKey(key::kAltTag)) map.SetAltTag(d.GetString(key::kAltTag));
  if (d.HasKey(key::kTarget)) map.SetTarget(d.GetString(key::kTarget));
}

ImageMapRef UserBasedImageMapFromDescriptor(const TActionDescriptor& d) {
  const EImageMapShape shape = d.HasKey(key::kShape)
                                   ? ImageMapShapeFromKey(d.GetEnumerated(key::kShape))
                                   : EImageMapShape::kRectangle;
  ImageMapRef map;
  switch (shape) {
    case EImageMapShape::kCircle:
      map = Quellmark::MakeRef<CImageMap>(GEllipse(d.GetRect16(key::kBounds)));
      break;
    case EImageMapShape::kPolygon: {
      const TActionList items = d.GetList(key::kPolygonVertices);
      std::vector<GPoint> vertices;
      // Items alternate x and y. Five items reserve 2 vertices, taken from items 0 and 1, then 2
      // and 3.
      vertices.reserve(items.GetCount() / 2);
      // A lone last item has no partner and is not a vertex.
      for (uint32_t i = 0; i + 1 < items.GetCount(); i += 2) {
        vertices.emplace_back(items.GetIntegerAt(i), items.GetIntegerAt(i + 1));
      }
      map = Quellmark::MakeRef<CImageMap>(vertices);
      break;
    }
    // A shape without a case of its own is built as a rectangle from the bounds, where the binary
    // reader throws instead.
    case EImageMapShape::kRectangle:
    default:
      map = Quellmark::MakeRef<CImageMap>(d.GetRect16(key::kBounds));
      break;
  }
  ReadCommonKeys(*map, d);
  return map;
}

ImageMapRef LayerBasedImageMapFromDescriptor(const TActionDescriptor& d) {
  // A map without a layer is written without the key.
  const int32_t layer =
      d.HasKey(key::kAssociatedLayer) ? d.GetInteger(key::kAssociatedLayer) : kNoImageMapLayer;
  const EImageMapShape shape = ImageMapShapeFromKey(d.GetEnumerated(key::kShape));
  Quellmark::auto_ref<CLayerBasedImageMap> map =
      CreateLayerBasedImageMap(static_cast<int32_t>(shape), layer);
  // Without the key, the map keeps the quality that the factory gave it.
  if (d.HasKey(key::kQuality)) map->SetQuality(static_cast<float>(d.GetDouble(key::kQuality)));
  ReadCommonKeys(*map, d);
  return map;
}

}  // namespace

// Writes the layer, the shape, and then either a quality or the geometry, never both. The two
// binary readers above follow this layout field by field, so a change here needs the same change
// there.
void CImageMap::WriteShapeStream(SWriteStream& stream) const {
  stream.WriteInt32(GetAssociatedLayer());
  stream.WriteInt32(static_cast<int32_t>(GetShape()));
  if (GetOrigin() != EImageMapOrigin::kUserBased) {
    stream.WriteFloat(QualityOf(*this));
    return;
  }
  switch (GetShape()) {
    case EImageMapShape::kRectangle:
    // A circle is stored as its bounding rectangle; the shape number written before it tells the
    // reader to build an ellipse from it.
    case EImageMapShape::kCircle: {
      GRect bounds;
      GetBounds(bounds);
      stream.WriteInt32(bounds.left);
      stream.WriteInt32(bounds.top);
      stream.WriteInt32(bounds.right);
      stream.WriteInt32(bounds.bottom);
      break;
    }
    case EImageMapShape::kPolygon: {
      const GPolygon* polygon = FirstPolygon(*this);
      // A polygon map with no polygon writes a count of 0 and no vertices, which reads back as an
      // empty vertex list.
      const int32_t count = polygon ? polygon->GetCount() : 0;
      stream.WriteInt32(static_cast<int32_t>(int64_t{count} * 2));
      if (polygon) {
        for (const GPoint& vertex : polygon->GetVertices()) {
          stream.WriteInt32(vertex.x);
          stream.WriteInt32(vertex.y);
        }
      }
      break;
    }
  }
}

void CImageMap::WriteShapeDescriptor(TActionDescriptor& d) const {
  PutImageMapShape(d, key::kShape, GetShape());
  if (GetOrigin() != EImageMapOrigin::kUserBased) {
    if (GetAssociatedLayer() != kNoImageMapLayer) {
      d.PutInteger(key::kAssociatedLayer, GetAssociatedLayer());
    }
    d.PutDouble(key::kQuality, QualityOf(*this));
    return;
  }
  if (GetShape() == EImageMapShape::kPolygon) {
    // One flat list, so a triangle gives 6 integers. The list is put even when empty, because the
    // reader fetches it without testing for the key.
    TActionList vertices;
    if (const GPolygon* polygon = FirstPolygon(*this)) {
      for (const GPoint& vertex : polygon->GetVertices()) {
        vertices.AppendInteger(vertex.x);
        vertices.AppendInteger(vertex.y);
      }
    }
    d.PutList(key::kPolygonVertices, vertices);
  } else {
    GRect bounds;
    GetBounds(bounds);
    d.PutRect16(key::kBounds, bounds);
  }
}

void WriteImageMap(const CImageMap& map, SWriteStream& stream) {
  stream.WriteInt32(map.GetID());
  // Every origin other than user based is stored as layer based, so a finer distinction does not
  // survive the binary record. The descriptor is given the map's origin as it is.
  stream.WriteInt32(map.GetOrigin() == EImageMapOrigin::kUserBased
                        ? static_cast<int32_t>(EImageMapOrigin::kUserBased)
                        : static_cast<int32_t>(EImageMapOrigin::kLayerBased));
  map.WriteShapeStream(stream);
  WriteStrings(map, stream);
}

ImageMapRef ReadImageMap(SReadStream& stream) {
  const int32_t id = stream.ReadInt32();
  const int32_t origin = stream.ReadInt32();
  // Any number other than the user-based one takes the layer-based path; an unknown origin is not
  // refused here.
  ImageMapRef map = origin == static_cast<int32_t>(EImageMapOrigin::kUserBased)
                        ? ReadUserBasedImageMap(stream)
                        : ReadLayerBasedImageMap(stream);
  map->SetID(id);
  return map;
}

TActionDescriptor ImageMapToDescriptor(const CImageMap& map) {
  TActionDescriptor d;
  PutImageMapOrigin(d, key::kOrigin, map.GetOrigin());
  map.WriteShapeDescriptor(d);
  WriteCommonKeys(map, d);
  return d;
}

ImageMapRef ImageMapFromDescriptor(const TActionDescriptor& d) {
  // A descriptor without an origin is read as a drawn map, and one that also lacks a shape as a
  // rectangle.
  const EImageMapOrigin origin = d.HasKey(key::kOrigin)
                                     ? ImageMapOriginFromKey(d.GetEnumerated(key::kOrigin))
                                     : EImageMapOrigin::kUserBased;
  return origin == EImageMapOrigin::kUserBased ? UserBasedImageMapFromDescriptor(d)
                                               : LayerBasedImageMapFromDescriptor(d);
}

}  // namespace gvf
