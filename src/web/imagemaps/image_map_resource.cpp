// The image-map list among a document's image resources: 'miml' carries binary records and a
// descriptor, the older 'mimm' only layer-based maps.

#include <set>

#include "format/resources/image_resource_data.h"
#include "format/resources/resource_writers.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "web/imagemaps/image_map_list.h"

namespace gvf {
namespace {

constexpr uint32_t kImageMapsKey = FourCC("miml");
constexpr uint32_t kLegacyImageMapsKey = FourCC("mimm");
constexpr int32_t kResourceIndex = 1;
// Leads the data under kImageMapsKey; data with another number is passed over without an error.
// kLegacyRecordVersion has the same value but is checked in each legacy record and throws when it
// differs, so the two are not interchangeable.
constexpr int32_t kImageMapsVersion = 3;
constexpr int32_t kLegacyRecordVersion = 3;
constexpr int32_t kLegacyExtensionVersion = 1;

const ActionKey kImageMapsListKey("imageMaps");

}  // namespace

void CImageMapList::WriteImageMapRecords(SWriteStream& stream) const {
  stream.WriteInt32(GetCount());
  for (const ImageMapRef& map : *this) WriteImageMap(*map, stream);
}

// A throw from a record leaves this list as it was, because the new one is assigned only after the
// last record. A count of zero or less gives an empty list.
void CImageMapList::ReadImageMapRecords(SReadStream& stream) {
  CImageMapList list;
  const int32_t count = stream.ReadInt32();
  // Each record is read before the next is asked for, so a false count costs nothing.
  for (int32_t i = 0; i < count; ++i) list.rep_->maps.push_back(ReadImageMap(stream));
  list.rep_->Renumber();
  *this = list;
}

TActionDescriptor CImageMapList::ImageMapListToDescriptor() const {
  TActionList maps;
  for (const ImageMapRef& map : *this) maps.AppendDescriptor(ImageMapToDescriptor(*map));
  TActionDescriptor descriptor;
  descriptor.PutList(kImageMapsListKey, maps);
  return descriptor;
}

void CImageMapList::ImageMapListFromDescriptor(const TActionDescriptor& descriptor) {
  CImageMapList list;
  const TActionList maps = descriptor.GetList(kImageMapsListKey);
  for (uint32_t i = 0; i < maps.GetCount(); ++i) {
    list.rep_->maps.push_back(ImageMapFromDescriptor(maps.GetDescriptorAt(i)));
  }
  list.rep_->Renumber();
  *this = list;
}

// Each map is stored twice, as a record and in the descriptor. The records must come first, since
// Read takes them in that order and finds the descriptor only by having read past them.
void CImageMapList::Write(SWriteStream& stream) const {
  WriteImageMapRecords(stream);
  ImageMapListToDescriptor().Write(stream);
}

void CImageMapList::Read(SReadStream& stream) {
  CImageMapList list;
  list.ReadImageMapRecords(stream);
  // Data that ends with the records keeps the maps read from them. If a descriptor follows, its
  // maps replace those: two records and a descriptor of three maps give three maps, not five.
  if (stream.BytesLeft() > 0) {
    list.ImageMapListFromDescriptor(ReadActionDescriptorValue(stream).GetDescriptor());
  }
  *this = list;
}

void WriteImageMapListResource(ImageResourceSet& resources, const CImageMapList& list) {
  StWritePluginImageResource resource(resources, kImageMapsKey);
  resource.Stream().WriteInt32(kImageMapsVersion);
  list.Write(resource.Stream());
  resource.Commit();
  // The legacy resource goes only after Commit, so a throw while writing leaves it in place. It
  // has to go, because ReadImageMapListResource falls back to it when the current list is empty:
  // saving an empty list would otherwise bring the old maps back.
  resources.RemovePluginResource(kLegacyImageMapsKey, kResourceIndex);
}

void RemoveImageMapListResources(ImageResourceSet& resources) {
  resources.RemovePluginResource(kImageMapsKey, kResourceIndex);
  resources.RemovePluginResource(kLegacyImageMapsKey, kResourceIndex);
}

CImageMapList ReadImageMapListResource(const ImageResourceSet& resources) {
  CImageMapList list;
  const ImageResourceData& data = resources.GetPluginResourceOrEmpty(kImageMapsKey, kResourceIndex);
  if (data.GetSize() > 0) {
    StReadImageResource reader(data);
    if (reader.Stream().ReadInt32() == kImageMapsVersion) list.Read(reader.Stream());
  }
  // Reached with no maps when the current resource is absent, has another version or holds an
  // empty list.
  if (list.GetCount() == 0) {
    const ImageResourceData& legacy =
        resources.GetPluginResourceOrEmpty(kLegacyImageMapsKey, kResourceIndex);
    if (legacy.GetSize() > 0) {
      StReadImageResource reader(legacy);
      list = ReadLegacyImageMapResource(reader.Stream());
    }
  }
  return list;
}

CImageMapList ReadLegacyImageMapResource(SReadStream& stream) {
  CImageMapList list;
  if (stream.BytesLeft() == 0) return list;
  stream.ReadInt32();  // A header that nothing reads.
  const int32_t count = stream.ReadInt32();
  // As AddShared for each record, without searching the list for every new ID.
  std::set<int32_t> taken;
  for (int32_t i = 0; i < count; ++i) {
    ImageMapRef map = ReadLegacyImageMap(stream);
    // No ID is read from a legacy record, so each map is given a drawn one. It enters the set
    // before the next draw, so that a later map is not given it too.
    const int32_t id = CImageMapList::DrawID([&](int32_t drawn) { return taken.contains(drawn); });
    taken.insert(id);
    map->SetID(id);
    list.rep_->maps.push_back(std::move(map));
  }
  list.rep_->Renumber();
  return list;
}

ImageMapRef ReadLegacyImageMap(SReadStream& stream) {
  const int32_t layer = stream.ReadInt32();
  // Without a known version or kind the rest of the record, and all that follow, cannot be found.
  if (stream.ReadInt32() != kLegacyRecordVersion) ThrowObsoleteImageMapFormat();
  Quellmark::auto_ref<CLayerBasedImageMap> map;
  switch (static_cast<EImageMapShape>(stream.ReadInt32())) {
    case EImageMapShape::kRectangle:
      map = Quellmark::MakeRef<CRectangularImageMap>(layer);
      break;
    case EImageMapShape::kCircle:
      map = Quellmark::MakeRef<CCircularImageMap>(layer);
      break;
    case EImageMapShape::kPolygon:
      // This quality stands unless the extension below brings one of its own.
      map = Quellmark::MakeRef<CPolygonalImageMap>(layer, CPolygonalImageMap::kLegacyQuality);
      break;
    default:
      ThrowObsoleteImageMapFormat();
  }
  map->SetURL(stream.ReadUnicodeString());
  const int32_t length = stream.ReadInt32();
  if (length < 0 || length > stream.BytesLeft()) ThrowObsoleteImageMapFormat();
  if (length > 0) {
    // Taken before the version number, so length counts that number too. A length of 4 covers only
    // the version: reading the quality then passes start + length and the record is refused. In a
    // longer extension the bytes after the quality are skipped, which puts the stream at the next
    // record.
    const int64_t start = stream.GetPosition();
    if (stream.ReadInt32() != kLegacyExtensionVersion) ThrowObsoleteImageMapFormat();
    map->SetQuality(stream.ReadFloat());
    if (stream.GetPosition() > start + length) ThrowObsoleteImageMapFormat();
    stream.SetPosition(start + length);
  }
  return map;
}

}  // namespace gvf
