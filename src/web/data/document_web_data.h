// A whole document with its web data, read from a file or stored into its image resources: the
// caption record, the slices and image maps, the frames and rollovers, the web settings and texts,
// beside the layout guides, the links, the selection and the light of the document itself.

#pragma once

namespace gvf {

class CFileFormat;
class CImage;
class CImageDocData;
class ImageResourceSet;
class LProgressScope;
class SReadStream;

// What a caller does with the text-layer entry ('mtxl') of the web data.
class TextLayerHandler {
 public:
  virtual ~TextLayerHandler() = default;
  virtual void HandleTextLayers(CImage& document, SReadStream& stream) = 0;
};

// The caption record's caption and copyright notice are the web data's general texts 1 and 2.
// Reading takes only fields that are set and differ; writing keeps the record's other fields.
void ReadCaptionResource(const ImageResourceSet& resources, CImageDocData& webData);
void WriteCaptionResource(const CImageDocData& webData, ImageResourceSet& resources);

// Set without an announcement; the layer-based slices become the selection.
void ReadSlicesResource(ImageResourceSet& resources, CImageDocData& webData);
// Set without an announcement. A map fitted to a layer that the document lacks is dropped; the
// others are tied to their layers.
void ReadImageMapsResource(const ImageResourceSet& resources, CImageDocData& webData,
                           CImage& document);

// Calls the handler with a stream over the first 'mtxl' entry, if there is one.
void PassResourceToHandler(const ImageResourceSet& resources, CImage& document,
                           TextLayerHandler& handler);

// How the web data of a read document is taken from its resources. `keepVisible` goes to the
// frame reader; `layerIDsMissing` says that the layer records lacked IDs, which 'mlyo' then gives.
struct WebDataReading {
  bool layerIDsMissing = false;
  bool keepVisible = false;
  TextLayerHandler* handler = nullptr;  // May be null.
};

// What a read of the web data left out.
struct DroppedWebData {
  bool all = false;     // a silent failure: the web data is left out whole
  bool slices = false;  // the slices could not be read; the rest of the web data is kept
  // The frames would hold more than kMaxLayerStates states of the layers, and are not read; the
  // rest of the web data is kept.
  bool frames = false;
};

// Every web-data resource into `webData` and `document`, as one unit; `document` becomes the one
// that the web data is tied to (CImageDocData::TieDocument). All of it is read, but for slices that
// cannot be read: those are dropped with their resources, and the document keeps its automatic
// slice alone. Any other failure removes the web data's entries from the set; a silent one is then
// answered as all dropped, a cancel passes on as it is, and any other passes on as the failure to
// read the web data.
DroppedWebData ReadWebDataResources(ImageResourceSet& resources, CImageDocData& webData,
                                    CImage& document, const WebDataReading& reading);

// Reads the document from `stream` through `format`, replacing `document`, and then, for a layered
// file, its profile and its web data. `dropped` says whether web data that could not be read was
// left out: the slices, the frames or all of it.
void ReadDocumentWithWebData(ImageResourceSet& resources, CImageDocData& webData, CImage& document,
                             SReadStream& stream, CFileFormat& format, bool keepVisible,
                             bool& dropped, TextLayerHandler* handler, LProgressScope& progress);

// The document's own state that its file keeps beside the web data: caption, guides, links,
// selection, light, the web texts and the optimisation settings. Each reader refuses damaged data
// with what it could not read, but for the web texts: a damaged pool is dropped with its resource,
// and the rest is kept. Read after the web data, the caption record has the last word on
// the texts it holds, and the selection names the layers by the IDs that the web data gave them.
void ReadDocumentStateResources(ImageResourceSet& resources, CImageDocData& webData,
                                CImage& document);

// Stores the web data and the document's own state into `resources`, ready for the document to be
// written with them: frames, slices, image maps, settings, texts, caption, guides, links,
// selection and light. The layer IDs go in the layer records, so 'mlyo' is removed.
void WriteWebDataResources(CImage& document, CImageDocData& webData, ImageResourceSet& resources);

// All of that but what the format front's own writing stores (`CWGalvorineFormatEx`): the slices,
// the image maps and the optimisation settings, and the removal of 'mlyo'.
void WriteWebDataResourcesBesideFront(CImage& document, CImageDocData& webData,
                                      ImageResourceSet& resources);

}  // namespace gvf
