// The stored forms of the web data's own record: the page background ('mpvw'), the general texts
// ('mgen'), the named slice selections ('mssl') and the selected hot spot (resource 7002 of the
// editor's web signature). Readers take what is there and refuse what cannot be read, leaving the
// web data as it was.

#pragma once

namespace gvf {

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

}  // namespace gvf
