// The stored forms of the web data's own record: the page background ('mpvw'), the general texts
// ('mgen'), the named slice selections ('mssl') and the selected hot spot (resource 7002 of the
// editor's web signature); and the document's frames with the rollovers ('mani', 'mfri'). Readers
// take what is there and refuse what cannot be read, leaving the web data as it was.

#pragma once

namespace gvf {

class CImage;
class CImageDocData;
class ImageResourceSet;

void WritePreviewResource(const CImageDocData& webData, ImageResourceSet& resources);
void ReadPreviewResource(const ImageResourceSet& resources, CImageDocData& webData);

void WriteGeneralResource(const CImageDocData& webData, ImageResourceSet& resources);
void ReadGeneralResource(const ImageResourceSet& resources, CImageDocData& webData);

// Written only when there is a named selection.
void WriteNamedSelectionsResource(const CImageDocData& webData, ImageResourceSet& resources);
void ReadNamedSelectionsResource(const ImageResourceSet& resources, CImageDocData& webData);

void WriteSelectedHotSpotResource(const CImageDocData& webData, ImageResourceSet& resources);
void ReadSelectedHotSpotResource(const ImageResourceSet& resources, CImageDocData& webData);

// The frame block with the rollovers in 'mani', then the frame summary in 'mfri'.
void WriteFrameResources(CImage& image, CImageDocData& webData, ImageResourceSet& resources);
// A summary whose first word is 1 marks the older frame form, which is then read from 'mfri';
// otherwise 'mani' holds the frame block. Without the resource chosen, the layer states that wait
// for frames are dropped. False when the frames were too many to be taken for the document's
// layers: the document then keeps the animation that it had.
bool ReadFrameResources(const ImageResourceSet& resources, CImage& image, CImageDocData& webData,
                        bool keepVisible);

}  // namespace gvf
