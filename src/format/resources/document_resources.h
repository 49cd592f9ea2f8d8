// The parts of a document's state that files keep as image resources.
//
// A reader whose resource is absent changes nothing. One whose resource is damaged throws an
// OperationFailedException that says what could not be read.

#pragma once

#include "color/engine/color_profile.h"
#include "document/guides/guide_list.h"
#include "document/image/image.h"
#include "format/resources/resolution_info.h"
#include "streams/memory/mem_block.h"

namespace gvf {

class CFileFormat;
class ImageResourceSet;
class LProgressScope;

// The angle and the altitude of the global light, and whether effects are shown.
void ReadLightingResources(const ImageResourceSet& resources, CImage& document);
void WriteLightingResources(const CImage& document, ImageResourceSet& resources);

GuideList ReadGuidesResource(const ImageResourceSet& resources);
void WriteGuidesResource(const GuideList& guides, ImageResourceSet& resources);

// Which layers are linked. The resource must have an entry for each layer.
void ReadLayerGroupsResource(const ImageResourceSet& resources, CImage& document);
void WriteLayerGroupsResource(const CImage& document, ImageResourceSet& resources);

// Which layers are selected. A stored selection of all of them gives way to the target layer, and
// IDs of layers that the document lacks are dropped.
void ReadLayerStateResources(const ImageResourceSet& resources, CImage& document);
void WriteLayerStateResources(const CImage& document, ImageResourceSet& resources);

// --- The colour profile

CColorProfile ReadProfileResource(const ImageResourceSet& resources);
// Into both the set and the document; an empty profile removes it.
void StoreProfile(const CColorProfile& profile, CImage& document, ImageResourceSet& resources);
// Replaces the profile of a gray document by the RGB profile that matches it, or by none if that
// fails.
void AdjustGrayProfile(CImage& document, ImageResourceSet& resources);
// Gives the document the profile of the set or, failing that, the one embedded in the file, which
// is then stored in the set too. Answers its size in bytes.
uint32_t SyncProfileResource(ImageResourceSet& resources, CImage& document,
                             const CFileFormat& format);
// Says whether the set is without a profile.
void WriteUntaggedFlagResource(ImageResourceSet& resources);

// --- What else a document keeps

// 72 dots per inch, shown in inches, when the set has none.
ResolutionInfo ReadResolution(const ImageResourceSet& resources);
void WriteResolution(const ResolutionInfo& resolution, ImageResourceSet& resources);
// 72 dots per inch, shown in centimetres when the system measures in metric units; only when the
// set has no resolution yet.
void WriteDefaultResolution(ImageResourceSet& resources);

// The EXIF block as it came, empty when absent. An empty block removes the resource.
MemBlock ReadEXIFResource(const ImageResourceSet& resources);
void WriteEXIFResource(const MemBlock& block, ImageResourceSet& resources);
// Stores the format's EXIF block when the set has none.
void SyncEXIFResource(ImageResourceSet& resources, const CFileFormat& format);

// The layer IDs of 'mlyo', which files write when their layer records lack them: the first ID is
// for the top layer. IDs beyond the layer count are not read; layers beyond the ID count keep
// theirs.
void ReadLayerIDsResource(const ImageResourceSet& resources, CImage& document);
void WriteLayerIDsResource(const CImage& document, ImageResourceSet& resources);
void RemoveLayerIDsResource(ImageResourceSet& resources);

// The web data's plug-in entries, the first of each key.
void RemoveWebDataResources(ImageResourceSet& resources);
// Those that only show the document on a page.
void RemovePreviewResources(ImageResourceSet& resources);

// With `withThumbnail`, a JPEG thumbnail of the image, no side over 128 pixels, encoded through
// `jpeg` by the thumbnail service that the core has handed in; without it, none. Older thumbnails
// are removed either way. Answers the thumbnail's picture, an empty document without one. A
// thumbnail asked for without a service is a logic failure.
CImage WriteThumbnailResource(CImage& image, bool withThumbnail, ImageResourceSet& resources,
                              CFileFormat& jpeg, LProgressScope& progress);

}  // namespace gvf
