// The parts of a document's state that files keep as image resources.
//
// A reader whose resource is absent changes nothing. One whose resource is damaged throws an
// OperationFailedException that says what could not be read.

#pragma once

#include "color/engine/color_profile.h"
#include "document/guides/guide_list.h"

namespace gvf {

class CFileFormat;
class CImage;
class ImageResourceSet;

// The angle and the altitude of the global light, and whether effects are shown.
void ReadLightingResources(const ImageResourceSet& resources, CImage& document);
void WriteLightingResources(const CImage& document, ImageResourceSet& resources);

GuideList ReadGuidesResource(const ImageResourceSet& resources);
void WriteGuidesResource(const GuideList& guides, ImageResourceSet& resources);

// Which layers are linked. The resource must have an entry for each layer.
void ReadLayerGroupsResource(const ImageResourceSet& resources, CImage& document);
void WriteLayerGroupsResource(const CImage& document, ImageResourceSet& resources);

// Which layers are selected. A stored selection of all of them gives way to the target layer.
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

}  // namespace gvf
