// The pass that makes a document's web data agree with its slice list and its layers after the
// list was replaced: selections, rollovers and their frame sets, layer-based slices, per-group
// optimisation settings and the selected hot spot. Also the smaller checks and counts that the
// editor runs over the same data.

#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/identity/keyed_index.h"
#include "web/settings/optimization_settings.h"

namespace gvf {

class CImage;
class CImageDocData;
class Rollover;
class Slice;
class SliceList;
class SWriteStream;
class UnicodeString;

// The whole pass, in the order of the steps below.
void MakeImageDocDataConsistent(CImageDocData& webData);

void ValidateSliceSelection(CImageDocData& webData);
// With a sole slice the selection becomes just that; true then.
bool SelectSoleSlice(CImageDocData& webData);
void RemoveOrphanSliceRollovers(CImageDocData& webData);
void RemoveOrphanImageMapRollovers(CImageDocData& webData);
void RemoveAllRolloversWithFrameSets(CImageDocData& webData);
// Frame set 0 stays.
void RemoveRolloverFrameSets(CImageDocData& webData, const Rollover& rollover);
// Ties the layer-based slices and the layers' slice extensions to each other; a slice whose layer
// is gone or taken loses its place. Does nothing when called from within itself.
void SyncLayerSlices(CImageDocData& webData);
// Each layer's slice extension names the first layer-based slice of the list that follows the
// layer, or none.
void TieLayersToSlices(const SliceList& list, CImage& document);
// An entry for each group of the slice list, copied from the default entry, and no others.
COptimizationSettings MakeGroupOptimizationSettings(CImageDocData& webData,
                                                    const COptimizationSettings& settings);
void SetOptimizationSettingsForDocument(CImageDocData& webData,
                                        const COptimizationSettings& settings);
void ValidateSelectedHotSpot(CImageDocData& webData);
void PruneRolloverRemoteSlices(CImageDocData& webData);
// The same, from an index of the list's slices by ID, every level's.
void PruneRolloverRemoteSlices(CImageDocData& webData,
                               const KeyedIndex<int32_t, const Slice*>& slices);
// True when the rollover lost a remote slice that the list lacks.
bool PruneRemoteSlices(CImageDocData& webData, Rollover& rollover);
void ValidateImageMapSelection(CImageDocData& webData);

// Selected slices by kind, counting up to `limit`; 0 counts all.
int32_t CountSelectedNonAutoSlices(const CImageDocData& webData, int32_t limit);
int32_t CountSelectedAutoSlices(const CImageDocData& webData, int32_t limit);
int32_t CountSelectedLayerSlices(const CImageDocData& webData, int32_t limit);
int32_t CountSelectedSetSlices(const CImageDocData& webData, int32_t limit);

// Frame set 0 belongs to no rollover. The key may be a slice's ID or an image map's.
bool FindRolloverUsingFrameSet(const CImageDocData& webData, int32_t frameSet, int32_t& key);

// Whether a text read from a record (in the system code page) should replace the current one.
bool TextDiffersFromRecord(const UnicodeString& current, std::string_view recordText);

void SetSliceListAndUpdate(CImageDocData& webData, const SliceList& list);

// 72 pixels per inch both ways, in centimetres or inches as the locale measures.
void WriteDefaultResolutionInfo(SWriteStream& stream);

}  // namespace gvf
