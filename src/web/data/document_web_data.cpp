/*
 * Moves a document's web data between the image resources of a file and CImageDocData, in both
 * directions. A layered file has its image read first and then its web data, where each step fills
 * the web data or the document and later steps look up layers that earlier ones identified.
 * Damaged slices are replaced on their own, while other failures drop all web data resources and
 * either pass on as an error or are reported as a loss. Writing goes through the resources in a
 * set order, and a second, shorter write leaves slices, image maps and optimisation settings
 * alone.
 */
#include "web/data/document_web_data.h"

#include <algorithm>
#include <set>
#include <vector>

#include "document/image/image.h"
#include "format/document/galvorine_format.h"
#include "format/resources/document_resources.h"
#include "format/resources/image_resource_data.h"
#include "format/resources/iptc_record.h"
#include "format/resources/resource_writers.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/system_text.h"
#include "web/data/image_doc_data.h"
#include "web/data/web_data_resources.h"
#include "web/imagemaps/layer_image_map.h"
#include "web/settings/settings_resources.h"
#include "web/slices/slice_list.h"
#include "web/slices/slice_tree_walker.h"
#include "web/text/string_pools.h"

namespace gvf {
namespace {

constexpr uint32_t kTextLayersKey = FourCC("mtxl");
constexpr int32_t kFirstEntry = 1;

constexpr char kFileInfoDetail[] =
    "$$$/Oper/Document/FileInfo=Could not read file caption and copyright information.";
constexpr char kWebDataDetail[] =
    "$$$/Err/Document/TesselwickImageResources=Tesselwick-specific data could not be read.";

// The record as the set has it; an empty one when it has none.
IPTCCaptionRecord ReadCaptionRecord(const ImageResourceSet& resources) {
  IPTCCaptionRecord record;
  const ImageResourceData& data = resources.GetResourceOrEmpty(ResourceID::kCaptionRecord);
  if (!data.IsEmpty()) record.Read(StReadImageResource(data).Stream());
  return record;
}

// An empty field leaves the present text alone, and an equal one is not set again.
void TakeTextIfNew(CImageDocData& webData, int32_t number, const std::string& field) {
  if (field.empty()) return;
  const UnicodeString text = UnicodeStringFromSystemText(field);
  if (text != webData.GetGeneralText(number)) webData.SetGeneralText(number, text);
}

// In the system code page, cut where a whole character ends.
void PutText(IPTCCaptionRecord& record, int field, const UnicodeString& text) {
  // The limit counts bytes in the system code page, so the text is converted before it is cut.
  const int32_t limit = static_cast<int32_t>(IPTCCaptionRecord::LimitOf(field));
  record.SetField(field, TruncateBytesSafe(SystemTextFromUnicodeString(text), limit));
}

// Slices that cannot be read are a damaged part: their resources, older forms included, are
// dropped, and the document has its automatic slice alone, as a file without slices would. Want of
// memory and a cancel are no damage and pass. True when they were dropped.
bool ReadUndamagedSlices(ImageResourceSet& resources, CImageDocData& webData) {
  // ReadSlicesResource stores a list only after it was parsed, so when parsing fails the web data
  // still has its earlier list until the second read below.
  try {
    ReadSlicesResource(resources, webData);
    return false;
  } catch (const Quellmark::StringException&) {
    RemoveSliceResources(resources);
  }
  // Outside the try on purpose of the rule above: with the damaged resources gone, a failure here
  // is no longer taken for damage and goes to the caller.
  ReadSlicesResource(resources, webData);
  return true;
}

// The steps of a web-data read, in the order that files rely on; what they left out.
DroppedWebData ReadEveryWebDataResource(ImageResourceSet& resources, CImageDocData& webData,
                                        CImage& document, const WebDataReading& reading) {
  ReadGeneralResource(resources, webData);
  // Comes before the frames, slices and image maps, since layers are found by ID from then on;
  // ReadImageMapsResource would otherwise treat maps as orphans.
  if (reading.layerIDsMissing) ReadLayerIDsResource(resources, document);
  if (reading.handler) PassResourceToHandler(resources, document, *reading.handler);
  DroppedWebData dropped;
  // ReadFrameResources answers true when the frames were kept, ReadUndamagedSlices true when
  // slices were dropped, so only the first is negated.
  dropped.frames = !ReadFrameResources(resources, document, webData, reading.keepVisible);
  dropped.slices = ReadUndamagedSlices(resources, webData);
  ReadImageMapsResource(resources, webData, document);
  ReadPreviewResource(resources, webData);
  ReadNamedSelectionsResource(resources, webData);
  webData.SetOutputSettings(ReadOutputSettingsResource(resources));
  ReadSelectedHotSpotResource(resources, webData);
  return dropped;
}

// From the output settings on, in the order of a whole write.
void WriteSettingsAndStateResources(CImage& document, CImageDocData& webData,
                                    ImageResourceSet& resources) {
  WriteOutputSettingsResource(resources, webData.GetOutputSettings());
  WritePreviewResource(webData, resources);
  WriteNamedSelectionsResource(webData, resources);
  WriteSelectedHotSpotResource(webData, resources);
  WriteWebTextPools(webData, resources);
  WriteCaptionResource(webData, resources);
  WriteGuidesResource(webData.GetGuides(), resources);
  WriteLayerGroupsResource(document, resources);
  WriteLayerStateResources(document, resources);
  WriteLightingResources(document, resources);
  WriteDefaultResolution(resources);
}

}  // namespace

// Without a record the texts stay as they are. The detail is added to any failure, be it in
// parsing or in storing the texts.
void ReadCaptionResource(const ImageResourceSet& resources, CImageDocData& webData) {
  try {
    if (resources.GetResourceOrEmpty(ResourceID::kCaptionRecord).IsEmpty()) return;
    const IPTCCaptionRecord record = ReadCaptionRecord(resources);
    TakeTextIfNew(webData, CImageDocData::kCaptionText,
                  record.GetField(IPTCCaptionRecord::kCaption));
    TakeTextIfNew(webData, CImageDocData::kCopyrightText,
                  record.GetField(IPTCCaptionRecord::kCopyrightNotice));
  } catch (...) {
    RethrowCurrentWithDetail(Quellmark::StringKey(kFileInfoDetail));
  }
}

void WriteCaptionResource(const CImageDocData& webData, ImageResourceSet& resources) {
  IPTCCaptionRecord record;
  try {
    record = ReadCaptionRecord(resources);
  } catch (...) {
    RethrowCurrentWithDetail(Quellmark::StringKey(kFileInfoDetail));
  }
  // Both fields are put even when the text is empty, so a text that the user cleared does not live
  // on in the record.
  PutText(record, IPTCCaptionRecord::kCaption, webData.GetGeneralText(CImageDocData::kCaptionText));
  PutText(record, IPTCCaptionRecord::kCopyrightNotice,
          webData.GetGeneralText(CImageDocData::kCopyrightText));
  StWriteImageResourceGVWithName resource(resources, ResourceID::kCaptionRecord, "Caption");
  record.Write(resource.Stream());
  // Comes after the whole record is written; an exception in Write leaves before it is reached.
  resource.Commit();
}

// Stores the list, then adds each layer-based slice to the selection and marks it for a refit to
// its layer.
void ReadSlicesResource(ImageResourceSet& resources, CImageDocData& webData) {
  SliceList list;
  ReadSliceResource(resources, list);
  webData.SetSliceList(list, /*update=*/false);
  std::vector<int32_t> selection = webData.GetSliceSelection();
  // The set only answers whether an ID is selected; the vector keeps the order. A selection of 4
  // and 7 with layer-based slices 7 and 9 becomes 4, 7, 9.
  std::set<int32_t> selected(selection.begin(), selection.end());
  ForEachWalkedSlice(webData.GetSliceList(), SliceDescend::kSetsAndTables,
                     slice_filter::kLayerBased, [&](const Slice& slice) {
                       if (selected.insert(slice.GetID()).second)
                         selection.push_back(slice.GetID());
                       // The stored bounds may lag behind the layer's.
                       webData.GetChangedLayerIDSets().AddSlice(slice.GetID());
                     });
  webData.SetSliceSelection(selection);
}

// Ties each layer-based map to the extension of its layer and marks it as changed. Maps that name
// no layer are kept untied; maps whose layer is missing or has no extension are removed.
void ReadImageMapsResource(const ImageResourceSet& resources, CImageDocData& webData,
                           CImage& document) {
  CImageMapList list = ReadImageMapListResource(resources);
  std::vector<int32_t> orphans;
  for (const ImageMapRef& map : list) {
    if (!map->IsLayerBased() || map->GetAssociatedLayer() == kNoImageMapLayer) continue;
    CLayer* layer = document.FindLayerByID(static_cast<LayerID>(map->GetAssociatedLayer()));
    CLayerImageMap* extension = layer ? GetLayerImageMap(*layer) : nullptr;
    if (!extension) {
      orphans.push_back(map->GetID());
      continue;
    }
    extension->SetImageMapID(map->GetID());
    webData.GetChangedLayerIDSets().AddImageMap(map->GetID());
  }
  // Done after the loop, which is still iterating over the list when it finds an orphan.
  list.RemoveEach(orphans);
  webData.SetImageMapList(list, /*broadcast=*/false);
}

void PassResourceToHandler(const ImageResourceSet& resources, CImage& document,
                           TextLayerHandler& handler) {
  const ImageResourceData& data = resources.GetPluginResourceOrEmpty(kTextLayersKey, kFirstEntry);
  if (data.IsEmpty()) return;
  StReadImageResource reader(data);
  handler.HandleTextLayers(document, reader.Stream());
}

// The inner try adds the detail to an error, the outer one decides what becomes of it. On every
// failure the web data resources leave the set.
DroppedWebData ReadWebDataResources(ImageResourceSet& resources, CImageDocData& webData,
                                    CImage& document, const WebDataReading& reading) {
  // Tied before any step runs, as the steps reach the document through the web data too.
  webData.TieDocument(document);
  DroppedWebData dropped;
  try {
    try {
      dropped = ReadEveryWebDataResource(resources, webData, document, reading);
    } catch (const CancelException&) {
      // Passes the cancel on untouched, so that the outer handler still meets it as a
      // CancelException and no detail about unreadable data is attached.
      throw;
    } catch (...) {
      RethrowCurrentWithDetail(Quellmark::StringKey(kWebDataDetail));
    }
  } catch (const CancelException&) {
    // The user's stop ends the whole read; it is no damage to be passed over.
    RemoveWebDataResources(resources);
    throw;
  } catch (const Quellmark::SilentException&) {
    RemoveWebDataResources(resources);
    // A silent exception does not stop the document from opening: the caller gets a result that
    // says everything was dropped, and no error.
    return {.all = true};
  } catch (...) {
    RemoveWebDataResources(resources);
    throw;
  }
  return dropped;
}

// Reads the image first and the web data only for a layered format. The flag is cleared at the
// start, so the early return for other formats reports no loss.
void ReadDocumentWithWebData(ImageResourceSet& resources, CImageDocData& webData, CImage& document,
                             SReadStream& stream, CFileFormat& format, bool keepVisible,
                             bool& dropped, TextLayerHandler* handler, LProgressScope& progress) {
  dropped = false;
  format.SetStreamAndReadHeader(stream);
  // The header must have been read by now, since it gives the size and colour space of the canvas
  // that ReadImage fills.
  document = CImage(format.GetColumns(), format.GetRows(), format.GetColorSpace());
  format.ReadImage(document, progress);

  const auto* layered = dynamic_cast<const Teluvar::GalvorineFormat*>(&format);
  if (!layered) {
    // Formats without layers hand their resources to the web data as they are; the set passed in
    // is not touched.
    if (format.HasImageResources()) webData.SetImageResources(format.GetImageResources());
    return;
  }
  AdjustGrayProfile(document, resources);
  // The braces fill WebDataReading by position: whether layer IDs are missing, whether visibility
  // is kept, and the handler, which may be null.
  const DroppedWebData left = ReadWebDataResources(
      resources, webData, document, {layered->HadMissingLayerID(), keepVisible, handler});
  dropped = left.all || left.slices || left.frames;
}

// Takes in what ReadWebDataResources leaves out, among it the optimisation settings. It adds no
// clean-up of its own: an exception from any step goes to the caller, and the steps after it do
// not run.
void ReadDocumentStateResources(ImageResourceSet& resources, CImageDocData& webData,
                                CImage& document) {
  ReadCaptionResource(resources, webData);
  webData.SetGuides(ReadGuidesResource(resources));
  ReadLayerGroupsResource(resources, document);
  ReadLayerStateResources(resources, document);
  ReadLightingResources(resources, document);
  ReadWebTextPools(resources, webData);
  webData.SetOptimizationSettings(ReadOptimizationResource(resources));
}

void WriteWebDataResources(CImage& document, CImageDocData& webData, ImageResourceSet& resources) {
  WriteGeneralResource(webData, resources);
  WriteFrameResources(document, webData, resources);
  WriteSliceResource(resources, webData.GetSliceList());
  // An empty list is not written as such; the old resources are removed instead, so maps deleted
  // since the last write do not come back.
  if (webData.GetImageMapList().GetCount() > 0) {
    WriteImageMapListResource(resources, webData.GetImageMapList());
  } else {
    RemoveImageMapListResources(resources);
  }
  WriteOptimizationResource(resources, webData.GetOptimizationSettings());
  WriteSettingsAndStateResources(document, webData, resources);
  // Reading uses this resource only for files whose layers had no IDs of their own, so a full
  // write drops it.
  RemoveLayerIDsResource(resources);
}

// Neither writes nor removes the slices, image maps, optimisation settings and layer IDs, so the
// set must already hold them in the state they should have.
void WriteWebDataResourcesBesideFront(CImage& document, CImageDocData& webData,
                                      ImageResourceSet& resources) {
  WriteGeneralResource(webData, resources);
  WriteFrameResources(document, webData, resources);
  WriteSettingsAndStateResources(document, webData, resources);
}

}  // namespace gvf
