/*
 * Renders fill content into tiles or single channels, and turns its settings into descriptors and
 * back. SetDescriptor parses the fields and keeps the value it was given; GetDescriptor returns
 * that value, or builds and caches one from the fields, so a setter has to drop the cache. The
 * same item lists drive both directions, which keeps reading and writing in step. Rendering takes
 * its geometry from the layer passed in, since layers may share a generator, and a pattern without
 * pixels may first be exchanged for the document's copy.
 */
#include "document/fills/content_generator.h"

#include <utility>

#include "color/spaces/rgb_color_space.h"
#include "document/image/image.h"
#include "document/layers/layer.h"
#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "pixels/storage/tile/image_tile.h"
#include "pixels/storage/tile/mask_plane.h"
#include "style/effects/descriptor_fields.h"
#include "style/patterns/pattern_fill.h"

namespace gvf::Teluvar {
namespace {

using namespace descriptor_fields;

constexpr char kColorKey[] = "_Clr_";
constexpr bool kAllowHalving = true;

// A scale that is not positive after conversion becomes 100 percent: 0, -50 and also 1e-9, which
// rounds to 0 in Fixed. Rendering therefore gets no zero or negative factor from a descriptor.
constexpr Form<Fixed> kScale{kPercent.write, [](const TActionValue& value) {
                               const Fixed scale = kPercent.read(value);
                               return scale > 0 ? scale : kFixedHundredPercent;
                             }};
constexpr auto& kStyle = kEnumOf<GradientStyle, MakeGradientTypeEnum, GradientTypeFromEnum>;

// Each of these lists its items once for a Reader and a Writer. Most are left out at their default.

template <class Access, class Settings>
void ScaleAndAlignItems(const Access& access, Settings& settings) {
  // The condition matters to a Writer; a Reader must get through regardless, because it fills
  // settings that may still hold their defaults.
  if (access.Covers(settings.scale != kFixedHundredPercent)) {
    access.Item("_Scl_", settings.scale, kScale);
  }
  if (access.Covers(!settings.align)) access.Item("_Algn", settings.align, kFlag);
}

template <class Access, class Settings>
void GradientItems(const Access& access, Settings& settings) {
  access.Item("_Grad", settings.gradient, kGradient);
  access.Item("_Type", settings.style, kStyle);
  if (access.Covers(settings.angle != 0)) access.Item("_Angl", settings.angle, kStrokeAngle);
  if (access.Covers(settings.offset != DoublePoint())) access.Offset(settings.offset);
  if (access.Covers(settings.reverse)) access.Item("_Rvrs", settings.reverse, kFlag);
  if (access.Covers(settings.dither)) access.Item("_Dthr", settings.dither, kFlag);
  ScaleAndAlignItems(access, settings);
}

template <class Access, class Settings>
void PatternPlacementItems(const Access& access, Settings& settings) {
  if (access.Covers(settings.phase != DoublePoint())) access.Phase(settings.phase);
  ScaleAndAlignItems(access, settings);
}

double ScaleFactor(Fixed scale) { return scale / double{kFixedHundredPercent}; }

GVPatternRef MakeWhitePattern() {
  const auto pattern = Quellmark::MakeRef<GVPattern>();
  pattern->SetTiles(ImageTileArray(GRect(0, 0, 1, 1), RGBColorSpace::Instance(), 255, 255,
                                   /*hasTransparency=*/false));
  return pattern;
}

}  // namespace

void LayerContentGenerator::SetDescriptor(const TActionValue& value) {
  // The old value goes first and the new one is stored last, so if ReadFields throws, neither is
  // kept and GetDescriptor writes from the fields. A value of another kind leaves the fields
  // alone.
  ForgetDescriptor();
  if (value.GetKind() == TActionValue::Kind::kDescriptor) ReadFields(value.GetDescriptor());
  descriptor_ = value;
}

const TActionValue& LayerContentGenerator::GetDescriptor() const {
  if (descriptor_.IsEmpty()) descriptor_.SetDescriptor(WriteFields());
  return descriptor_;
}

// --- Solid colour

void SolidColorGenerator::SetColor(const SharedColor& color) {
  color_ = color;
  ForgetDescriptor();
}

void SolidColorGenerator::RenderTile(const CLayer&, ImageTile& tile) const {
  tile.FillWithColor(color_);
}

void SolidColorGenerator::RenderChannel(const CLayer& layer, MaskPlane& plane, int channel) const {
  if (channel == kTransparencyIndex) return plane.SetConstant(255);
  // One pixel converted to the layer's colour space gives the constant for the channel; an index
  // without a plane fails the Require before it is dereferenced.
  const PixelImageTile pixel(color_, layer.GetColorSpace());
  const uint8_t* byte = pixel.GetPlane(channel);
  Require(byte != nullptr);
  plane.SetConstant(*byte);
}

void SolidColorGenerator::ReadFields(const TActionDescriptor& descriptor) {
  Reader(descriptor).Color(kColorKey, color_);
}

TActionDescriptor SolidColorGenerator::WriteFields() const {
  TActionDescriptor descriptor;
  Writer(descriptor).Color(kColorKey, color_);
  return descriptor;
}

// --- Gradient

GradientLayout GradientGenerator::LayoutFor(const CLayer& layer) const {
  const GRect bounds = settings_.align
                           ? layer.GetShapeBounds(/*useLayer=*/false, /*aboveHalf=*/true)
                           : layer.GetDocumentBounds();
  return {.bounds = DoubleRect(SwapRectAxes(bounds)),
          .style = settings_.style,
          .angle = settings_.angle,
          .scale = ScaleFactor(settings_.scale),
          .offset = settings_.offset,
          .reverse = settings_.reverse,
          .dither = settings_.dither};
}

void GradientGenerator::RenderTile(const CLayer& layer, ImageTile& tile) const {
  RenderIntoTile(settings_.gradient, tile, LayoutFor(layer));
}

void GradientGenerator::RenderChannel(const CLayer& layer, MaskPlane& plane, int channel) const {
  RenderIntoPlane(settings_.gradient, plane, channel, LayoutFor(layer));
}

void GradientGenerator::ReadFields(const TActionDescriptor& descriptor) {
  // Reading into fresh settings gives each missing item its default, and leaves settings_
  // untouched if an item throws.
  GradientGeneratorSettings settings;
  GradientItems(Reader(descriptor), settings);
  settings_ = settings;
}

TActionDescriptor GradientGenerator::WriteFields() const {
  TActionDescriptor descriptor;
  GradientItems(Writer(descriptor), settings_);
  return descriptor;
}

// --- Pattern

PatternGenerator::PatternGenerator(GVPatternRef pattern, const PatternGeneratorSettings& settings)
    : pattern_(std::move(pattern)), settings_(settings) {
  RequireNonNull(pattern_);
}

const PatternTiles& PatternGenerator::ResolvePattern(const CLayer& layer) const {
  if (pattern_->IsEmpty() && layer.GetImage()) {
    // The document's pattern replaces the empty one for good, so later renders skip the search.
    // While none is found, pattern_ stays as it is, and its empty tile array is rendered as clear.
    if (GVPatternRef listed = layer.GetImage()->GetPatternList().FindByID(pattern_->GetID())) {
      pattern_ = std::move(listed);
    }
  }
  return pattern_->GetTileArray();
}

DoublePoint PatternGenerator::PhaseFor(const CLayer& layer) const {
  // With phase {0, 1} and a reference point moved 2 pixels right from zero, the tiling starts at x
  // = 3 rather than 1, since the first coordinate is the vertical one.
  return settings_.align ? settings_.phase + layer.GetSettings().GetFXRefPoint() : settings_.phase;
}

void PatternGenerator::RenderTile(const CLayer& layer, ImageTile& tile) const {
  FillTileFromPattern(ResolvePattern(layer), tile, PhaseFor(layer), ScaleFactor(settings_.scale),
                      kAllowHalving);
}

void PatternGenerator::RenderChannel(const CLayer& layer, MaskPlane& plane, int channel) const {
  const PatternTiles& pattern = ResolvePattern(layer);
  const DoublePoint phase = PhaseFor(layer);
  const double scale = ScaleFactor(settings_.scale);
  if (pattern.IsEmpty() || channel == kTransparencyIndex ||
      pattern.GetColorSpace() == layer.GetColorSpace()) {
    return FillPlaneFromPattern(pattern, plane, channel, phase, scale, kAllowHalving);
  }
  // A pattern of another mode has other channels: the channel is taken from the tile that it
  // paints, as the composite takes it.
  if (channel < 0 || channel >= layer.GetColorSpace()->GetChannelCount()) throw kInvalidChannel;
  const GRect& area = plane.GetBounds();
  StScratchImageSubTile tile(area, layer.GetColorSpace(), /*hasTransparency=*/false);
  // The scratch tile may be smaller than the area, so it is moved from cell to cell. The cells
  // keep the plane's coordinates, so one phase serves them all and the pattern joins up.
  for (const GRect& cell :
       RectTileIterator(area, tile.GetBounds().Width(), tile.GetBounds().Height())) {
    tile.SetBounds(cell);
    FillTileFromPattern(pattern, tile, phase, scale, kAllowHalving);
    MaskSubPlane(plane, cell).CopyFrom(MaskPlane(tile, channel));
  }
}

bool PatternGenerator::IsOpaque() const {
  // No layer is given here to search with, so a pattern without pixels counts as not opaque until
  // a render has resolved it.
  return !pattern_->IsEmpty() && !pattern_->GetTileArray().HasTransparency();
}

void PatternGenerator::ReadFields(const TActionDescriptor& descriptor) {
  const Reader reader(descriptor);
  reader.Pattern(pattern_);
  PatternPlacementItems(reader, settings_);
}

TActionDescriptor PatternGenerator::WriteFields() const {
  // A pattern without an ID or pixels is written as a white one. A generator that still holds the
  // descriptor it was read from does not get here, so a reference not yet resolved survives
  // saving.
  const bool canBeNamed = pattern_->GetID() != kNullGuid && !pattern_->IsEmpty();
  TActionDescriptor descriptor;
  const Writer writer(descriptor);
  writer.Pattern(canBeNamed ? pattern_ : MakeWhitePattern());
  PatternPlacementItems(writer, settings_);
  return descriptor;
}

}  // namespace gvf::Teluvar
