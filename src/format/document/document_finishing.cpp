// What remains to be done for a document once all of its file has been read.

#include <algorithm>

#include "document/image/image.h"
#include "editing/image_editor.h"
#include "format/document/galvorine_format.h"
#include "format/layers/layer_record.h"
#include "format/resources/channel_resources.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/routines/routine_table.h"

namespace gvf::Teluvar {
namespace {

void AssignMissingChannelIDs(CImage& document) {
  for (int32_t i = 0; i < document.GetChannelCount(); ++i) {
    ChannelInfo info = document.GetChannelInfo(i);
    if (info.id != kNoChannelID) continue;
    info.id = document.NewChannelID();
    // `info` is a copy, so the new ID counts only once it is set back.
    document.SetChannelInfo(i, info);
  }
}

TiledChannel Inverted(const TiledChannel& channel) {
  const GRect& bounds = channel.GetBounds();
  // One value throughout needs no tile work: a constant 255 becomes a constant 0. Pages are not
  // scanned for this, so a channel that merely happens to be uniform may take the longer way
  // below, to the same result.
  if (const auto value = channel.IsConstantIn(bounds, /*scanPages=*/false)) {
    return {bounds, static_cast<uint8_t>(255 - *value)};
  }
  TiledChannel inverted(bounds, 0);
  const GPoint tileSize = TiledChannel::GetTileSize();
  const StScratchBuffer buffer;
  for (const GRect& tile : RectTileIterator(bounds, tileSize.x, tileSize.y)) {
    // Rows stay a full tile width apart in the buffer even for the narrower tiles at the right
    // edge, so the read, the inversion in place and the write must all use the same step.
    channel.ReadPlane(tile, buffer.Data(), tileSize.x);
    kPixelRoutines.invertPlane(buffer.Data(), buffer.Data(), tile.Height(), tile.Width(),
                               tileSize.x, tileSize.x);
    inverted.WritePlane(tile, buffer.Data(), tileSize.x);
  }
  return inverted;
}

void InvertLayerMasks(CImage& document, const LayerRecordList& records, GlobalMaskKind kind) {
  for (int32_t i = 0; i < std::ssize(records); ++i) {
    // Record and layer are matched by index, so the document must still have its layers as they
    // were read.
    CLayer& layer = document.GetLayer(i);
    // With kPerLayer each record decides for its own layer; otherwise kInverted turns every mask
    // and any other kind none.
    const bool invert = kind == GlobalMaskKind::kPerLayer ? records[i]->IsMaskInverted()
                                                          : kind == GlobalMaskKind::kInverted;
    if (invert && layer.HasLayerMask()) layer.SetLayerMask(Inverted(layer.GetLayerMaskTile()));
  }
}

// Answers whether the document's colour space can show all effects.
bool ResolveEffects(CImage& document) {
  bool areUsable = true;
  for (CLayer* layer : document.GetLayers()) {
    CLayerFX effects = layer->GetEffects();
    if (!effects.AnyEffectPresent()) continue;
    effects.ResolvePatterns(document.GetPatternList());
    // The patterns were resolved in a copy, which has to be put back.
    layer->SetEffects(effects);
    // Gathers the answer instead of returning at the first failure, because the layers after it
    // still need their patterns resolved.
    areUsable &= effects.CanUseInColorSpace(document.GetColorSpace()->GetColorRecordSpace());
  }
  return areUsable;
}

}  // namespace

void GalvorineFormat::FinishDocument(CImage& document, LProgressScope& progress) {
  AssignMissingChannelIDs(document);
  // Has to come before the flattening below, which would composite the masks uninverted and upset
  // the match of records and layers.
  InvertLayerMasks(document, records_, globalMaskKind_);
  if (header_.file.mode == ImageMode::kIndexed && document.GetLayerCount() > 0) {
    document.SetHasBackground(false);
    // Flattening turns the indexes into pixels.
    LProgressScope scope(&progress);
    // Without an editor the layers stay as they are.
    if (ImageEditor* editor = FindImageEditor(document)) editor->Flatten(scope, nullptr);
  }
  const bool areEffectsUsable = ResolveEffects(document);
  document.SetColorProfile(header_.profile);
  ChooseWarning(!areEffectsUsable);
}

// Later conditions overwrite earlier ones, so only one warning survives: a 16-bit file with placed
// content reports the placed content. When none applies, the warning already in the header stays.
void GalvorineFormat::ChooseWarning(bool hasUnknownColors) {
  Quellmark::StringKey& warning = header_.warning;
  if (hasUnknownColors) warning = kUnknownEffectColorsWarning;
  if (header_.file.mode == ImageMode::kGray && GetColorSpace()->GetImageMode() == ImageMode::kRGB)
    warning = kGrayscaleConvertedWarning;
  if (GetDepth() == 16) warning = k16BitConvertedWarning;
  if (GetDepth() == 32) warning = k32BitConvertedWarning;
  if (std::ranges::any_of(records_, &LayerRecord::HasPlacedContent))
    warning = kPlacedContentWarning;
}

}  // namespace gvf::Teluvar
