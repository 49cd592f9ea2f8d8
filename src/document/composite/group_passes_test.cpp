// Random stacks against a model that follows one pixel through a tree of layers, in real numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "document/fills/generated_layer.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "tests/support/composites.h"
#include "tests/support/documents.h"
#include "tests/support/layer_blocks.h"

namespace gvf::Teluvar {
namespace {

constexpr GRect kCanvas(0, 0, 430, 400);
// The channel whose value both blending ranges test, in the random settings as well as in the
// model.
constexpr int kRangeChannel = 1;

enum class Kind { kPixels, kFill, kInvert, kGroup };

// One layer or group of a random stack, from which both the document and the expected result are
// made. `pixels` is set for kPixels only and `members` for kGroup only. Lists run from the bottom
// up.
struct Node {
  Kind kind = Kind::kPixels;
  LayerSettings settings;
  bool isClipped = false;
  std::optional<OwnedTile> pixels;
  uint8_t fillColor = 0;
  std::optional<FlatPlane> mask;
  // The mask's value everywhere outside its bounds.
  uint8_t aroundMask = 0;
  std::optional<GRect> vectorMask;
  std::vector<Node> members;
};

// --- The model

struct Pixel {
  // Colours are not multiplied by alpha, so a new pixel is transparent white.
  std::array<double, 3> color = {1, 1, 1};
  double alpha = 0;
  // False for a layer's own content, whose alpha is kept aside. Merge then ignores the range of
  // what lies beneath.
  bool hasAlpha = true;
};

// What a knockout starts over from: `group` for a shallow one, `document` for a deep one.
struct Backdrops {
  Pixel group;
  Pixel document;
};

// The weight belongs inside the formula for the last two modes, as a fade afterwards would differ.
// With source 1, beneath 0.6 and weight 0.5, the difference is |0.5 - 0.6| = 0.1, whereas fading
// the full difference of 0.4 would give 0.5.
double BlendColor(BlendMode mode, double source, double beneath, double weight) {
  switch (mode) {
    case BlendMode::kMultiply:
      return std::lerp(beneath, source * beneath, weight);
    case BlendMode::kScreen:
      return std::lerp(beneath, source + beneath - source * beneath, weight);
    case BlendMode::kDifference:
      return std::abs(source * weight - beneath);
    case BlendMode::kLinearDodge:
      return std::min(1.0, beneath + source * weight);
    default:
      return std::lerp(beneath, source, weight);
  }
}

// Lays a source over the pixel. Only the share of the result that was there before takes the
// blended colour; the rest takes the source's own. Alpha 0.5 under weight 0.5 gives 0.75, so two
// thirds of the colour is blended. Without `covers` alpha stays and all of it is blended.
void Paint(Pixel& pixel, const Pixel& source, double weight, BlendMode mode, bool covers = true) {
  const double alpha = covers ? pixel.alpha + weight - pixel.alpha * weight : pixel.alpha;
  // Nothing shows, and the division below would be by zero.
  if (alpha == 0) return;
  for (int i = 0; i < 3; ++i) {
    const double blended = BlendColor(mode, source.color[i], pixel.color[i], weight);
    pixel.color[i] = std::lerp(source.color[i], blended, pixel.alpha / alpha);
  }
  pixel.alpha = alpha;
}

// Moves alpha and colour together, as if colours were multiplied by alpha. From black at alpha 1
// halfway toward white at alpha 0.5, alpha becomes 0.75 and the colour 0.25 / 0.75, a third.
void Fade(Pixel& pixel, const Pixel& toward, double weight) {
  pixel.alpha = std::lerp(pixel.alpha, toward.alpha, weight);
  if (pixel.alpha == 0) return;
  for (int i = 0; i < 3; ++i) {
    pixel.color[i] =
        std::lerp(pixel.color[i], toward.color[i], toward.alpha * weight / pixel.alpha);
  }
}

// Works out the expected result at one point. Drawing goes down through DrawGroup and DrawLayer,
// and each result comes back into the pixel beneath through Merge.
class Model {
 public:
  Model(GPoint point, double matte) : point_(point), matte_(matte) {}

  // Takes each node together with the run of clipped nodes that follows it. A run on top of a
  // group is passed over, since clipped layers have no base there.
  void DrawAll(std::span<const Node> nodes, Pixel& pixel, const Backdrops& backdrops) const {
    for (auto node = nodes.begin(); node != nodes.end();) {
      const auto next = std::find_if_not(node + 1, nodes.end(), std::mem_fn(&Node::isClipped));
      if (node->kind == Kind::kGroup) {
        DrawGroup(*node, pixel, backdrops);
      } else if (!node->isClipped) {
        // A clipped node gets here only when it opens the list. It has no base, so neither it nor
        // the rest of its run is drawn.
        DrawLayer(*node, {node + 1, next}, pixel, backdrops);
      }
      node = next;
    }
  }

 private:
  // A pass-through group draws its members straight onto a copy of what lies beneath. What it
  // began with becomes their group backdrop, and the document backdrop is handed on.
  void DrawGroup(const Node& group, Pixel& pixel, const Backdrops& backdrops) const {
    const LayerSettings& settings = group.settings;
    if (!settings.IsVisible()) return;
    Pixel changed = pixel;
    if (settings.GetBlendMode() == BlendMode::kPassThrough) {
      DrawAll(group.members, changed, {pixel, backdrops.document});
    } else {
      // Members start on a transparent pixel with transparent backdrops, so that even a deep
      // knockout stays inside the group.
      Pixel content;
      DrawAll(group.members, content, {});
      Paint(changed, content, content.alpha * ContentWeight(group, content),
            settings.GetBlendMode());
    }
    Merge(group, pixel, changed, LayerMask(group) * VectorMask(group));
  }

  // Builds the layer on a canvas of its own, then fades the pixel toward that canvas by the
  // layer's shape. Without the separate canvas a knockout could not replace what lies beneath.
  void DrawLayer(const Node& layer, std::span<const Node> clipped, Pixel& pixel,
                 const Backdrops& backdrops) const {
    const LayerSettings& settings = layer.settings;
    if (!settings.IsVisible()) return;

    Pixel canvas = settings.GetKnockout() == Knockout::kShallow ? backdrops.group
                   : settings.GetKnockout() == Knockout::kDeep  ? backdrops.document
                                                                : pixel;
    // Taken before the base is painted, so a shallow knockout in a clipped layer removes the base
    // as well.
    const Backdrops beneathBase = {canvas, backdrops.document};
    Pixel content = ContentOf(layer, canvas);
    // The content is made opaque so that clipped layers paint over it in full. Its alpha must come
    // back exactly once: in the fade below if it shapes the layer, or else as a weight in Paint.
    const double alpha = std::exchange(content.alpha, 1);
    const bool isShaped = settings.GetTransparencyShapesLayer();

    // Clipped layers either join the content first, and so go through the base's blend mode and
    // fill opacity, or are painted on the canvas after the base. In the first case the source
    // range also reads the colour they leave.
    if (settings.GetBlendClipped()) DrawClipped(clipped, content, {content, content});
    Paint(canvas, content, ContentWeight(layer, content) * (isShaped ? 1 : alpha),
          settings.GetBlendMode(), layer.kind != Kind::kInvert);
    if (!settings.GetBlendClipped()) DrawClipped(clipped, canvas, beneathBase);

    // The layer mask counts once, either in the fade or, when global, in the merge.
    const bool isMaskGlobal = settings.GetLayerMaskAsGlobalMask();
    Pixel changed = pixel;
    Fade(changed, canvas,
         (isShaped ? alpha : 1) * VectorMask(layer) * (isMaskGlobal ? 1 : LayerMask(layer)));
    Merge(layer, pixel, changed, isMaskGlobal ? LayerMask(layer) : 1);
  }

  void DrawClipped(std::span<const Node> clipped, Pixel& pixel, Backdrops backdrops) const {
    for (const Node& layer : clipped) DrawLayer(layer, {}, pixel, backdrops);
  }

  // Channel restrictions, opacity and the range of what lies beneath.
  void Merge(const Node& node, Pixel& pixel, Pixel changed, double weight) const {
    // Channels in the set keep the old colour. As all channels share one alpha, the greater of the
    // two is used, and the colour with less alpha is filled up with the matte: at alpha 0.5
    // against 1 it ends up halfway to the matte.
    const ChannelBitSet& kept = node.settings.GetChannelRestrictions();
    const double alpha = std::max(pixel.alpha, changed.alpha);
    if (!kept.IsEmpty() && alpha > 0) {
      for (int i = 0; i < 3; ++i) {
        const Pixel& from = kept.Contains(i) ? pixel : changed;
        changed.color[i] = std::lerp(matte_, from.color[i], from.alpha / alpha);
      }
      changed.alpha = alpha;
    }
    // The ramp makes the weight equal to the channel's value beneath, with transparency counted as
    // white. A value of 0.4 at alpha 0.5 gives 0.7.
    if (pixel.hasAlpha &&
        node.settings.GetBlendRanges().IsNotDefault(BlendRangeSide::kDestination)) {
      weight *= std::lerp(1.0, pixel.color[kRangeChannel], pixel.alpha);
    }
    Fade(pixel, changed, weight * node.settings.GetOpacity() / 255);
  }

  // The ramp over the source likewise makes the content's own channel value a factor.
  static double ContentWeight(const Node& node, const Pixel& content) {
    const bool hasRange = node.settings.GetBlendRanges().IsNotDefault(BlendRangeSide::kSource);
    return node.settings.GetFillOpacity() / 255.0 * (hasRange ? content.color[kRangeChannel] : 1);
  }

  // An inversion reads the canvas, so after a knockout it inverts the backdrop and not the layers
  // just below.
  Pixel ContentOf(const Node& layer, const Pixel& beneath) const {
    Pixel content = {.alpha = 1, .hasAlpha = false};
    if (layer.kind == Kind::kFill) {
      content.color.fill(layer.fillColor / 255.0);
    } else if (layer.kind == Kind::kInvert) {
      for (int i = 0; i < 3; ++i) content.color[i] = 1 - beneath.color[i];
    } else if (layer.pixels->GetBounds().ContainsPoint(point_)) {
      for (int i = 0; i < 3; ++i) content.color[i] = SampleAt(*layer.pixels, i, point_) / 255.0;
      content.alpha = SampleAt(*layer.pixels, kTransparencyIndex, point_) / 255.0;
    } else {
      content.alpha = 0;
    }
    return content;
  }

  double LayerMask(const Node& node) const {
    if (!node.mask || !node.settings.IsLayerMaskEnabled()) return 1;
    const FlatPlane& mask = *node.mask;
    return (mask.bounds.ContainsPoint(point_) ? mask[point_] : node.aroundMask) / 255.0;
  }

  // The path follows a rectangle of whole pixels, so no pixel is partly covered.
  double VectorMask(const Node& node) const {
    return !node.vectorMask || node.vectorMask->ContainsPoint(point_) ? 1 : 0;
  }

  GPoint point_;
  double matte_;
};

// --- Random stacks

LayerSettings RandomSettings(Random& random, Kind kind) {
  using enum BlendMode;
  LayerSettings settings(!random.OneIn(8));
  settings.SetBlendMode(
      random.Pick(std::array{kNormal, kNormal, kMultiply, kScreen, kDifference, kLinearDodge}));
  if (kind == Kind::kGroup && random.Bool()) settings.SetBlendMode(kPassThrough);
  if (random.OneIn(3)) settings.SetOpacity(random.Byte());
  if (random.OneIn(3)) settings.SetFillOpacity(static_cast<uint8_t>(random.Int(1, 255)));
  if (random.OneIn(4)) settings.SetKnockout(random.Bool() ? Knockout::kShallow : Knockout::kDeep);
  if (random.OneIn(6)) settings.SetChannelRestrictions({random.Int(0, 2)});
  settings.SetBlendClipped(random.Bool());
  settings.SetLayerMaskEnabled(!random.OneIn(5));
  settings.SetLayerMaskAsGlobalMask(random.OneIn(3));

  // A ramp over all values. A group heeds the range beneath it only along with something else.
  constexpr BlendRange kRamp = {.black2 = 255};
  BlendRangeSet ranges;
  if (random.OneIn(6)) ranges[BlendRangeSet::SourceRecord(kRangeChannel)] = kRamp;
  // Reads the opacity chosen above, so it must come after it. An opacity other than 255 ensures
  // that a group is merged back from a copy, which is where its range is applied.
  if (random.OneIn(4) && (kind != Kind::kGroup || settings.GetOpacity() != 255)) {
    ranges[BlendRangeSet::DestinationRecord(kRangeChannel)] = kRamp;
  }
  settings.SetBlendRanges(ranges);
  return settings;
}

// Groups can appear at depths 0 and 1, which makes at most three levels of lists.
std::vector<Node> RandomNodes(Random& random, const ColorSpace* space, int depth) {
  // Grown so that layers and masks can stick out of the canvas.
  const auto randomRect = [&] { return random.RectIn(kCanvas).GrownBy(60); };
  using enum Kind;
  std::vector<Node> nodes(random.Int(2, 5));
  for (Node& node : nodes) {
    node.kind = random.Pick(
        std::array{kPixels, kPixels, kPixels, kFill, kInvert, depth < 2 ? kGroup : kPixels});
    node.settings = RandomSettings(random, node.kind);
    // The model has no notion of a clipped group, so none is made.
    node.isClipped = node.kind != kGroup && random.OneIn(3);
    node.fillColor = random.Byte();
    if (node.kind == kPixels) node.pixels.emplace(randomRect(), space, true, random);
    if (node.kind == kGroup) node.members = RandomNodes(random, space, depth + 1);

    if (random.OneIn(3) || node.kind == kFill) node.mask = FlatPlane::Noise(randomRect(), random);
    // A node whose transparency does not shape it gets no vector mask, and its layer mask is 0
    // outside its bounds.
    if (random.OneIn(6)) {
      node.settings.SetTransparencyShapesLayer(false);
    } else {
      node.aroundMask = random.Bool() ? 255 : 0;
      if (random.OneIn(5)) node.vectorMask = randomRect();
    }
  }
  return nodes;
}

// Declared ahead because groups make the two functions call each other.
void AddNodes(CImage& image, const std::vector<Node>& nodes);

// Makes the layer with its content only; AddNodes then gives it settings, clipping and masks.
CLayer& AddBareLayer(CImage& image, const Node& node) {
  switch (node.kind) {
    case Kind::kGroup:
      return AddGroup(image, [&] { AddNodes(image, node.members); });
    case Kind::kInvert:
      return image.AddLayer(LayerFromBlock(image, FourCC("nvrt"), {}));
    case Kind::kFill: {
      const SharedColor color(node.fillColor, node.fillColor, node.fillColor);
      return image.AddLayer(std::make_unique<GeneratedLayer>(
          &image, image.GetColorSpace(), GPoint(), DefaultLayerName(1), true, 255,
          BlendMode::kNormal, image.NewLayerID(), Quellmark::MakeRef<SolidColorGenerator>(color)));
    }
    default:
      PixelLayer& layer = AddPixelLayer(image, node.pixels->GetBounds());
      layer.PutTile(*node.pixels);
      return layer;
  }
}

void AddNodes(CImage& image, const std::vector<Node>& nodes) {
  for (const Node& node : nodes) {
    CLayer& layer = AddBareLayer(image, node);
    LayerSettings settings = node.settings;
    // The settings replace the layer's own as a whole, and those of the node hold no ID from this
    // image.
    settings.SetID(image.NewLayerID());
    layer.SetSettings(settings);
    layer.SetClipped(node.isClipped);
    if (node.mask) GiveLayerMask(layer, *node.mask, node.aroundMask);
    if (node.vectorMask) layer.SetVectorMask(RectanglePath(*node.vectorMask));
    // Comes after the mask is given, so that the node's choice has the last word.
    layer.SetLayerMaskEnabled(node.settings.IsLayerMaskEnabled());
  }
}

// In 255ths. Colours count as far as they show.
double DistanceOf(const ImageTile& tile, GPoint point, const Pixel& expected) {
  const double alpha = SampleAt(tile, kTransparencyIndex, point);
  double distance = std::abs(alpha - 255 * expected.alpha);
  for (int i = 0; i < 3; ++i) {
    // A colour that is off by 100 at alpha 51 counts as 20, and at alpha 0 as nothing.
    const double shown = SampleAt(tile, i, point) * alpha / 255;
    distance = std::max(distance, std::abs(shown - 255 * expected.color[i] * expected.alpha));
  }
  return distance;
}

// The parameter is the seed. Stack, background and sample points all come from one generator, so
// an extra draw anywhere changes everything after it.
class RandomStack : public DocumentTest, public testing::WithParamInterface<int> {};

TEST_P(RandomStack, MatchesTheModelWholeAndInBands) {
  // The model does not round, while the tiles hold bytes and round at each step.
  constexpr double kRounding = 6;
  constexpr uint8_t kBackground = 90;
  Random random(GetParam());
  CImage image(kCanvas.right, kCanvas.bottom);
  std::vector<Node> nodes = RandomNodes(random, image.GetColorSpace(), 0);
  // Over a background the lowest layer would be clipped to it, whereas the model would find no
  // base and skip it.
  nodes.front().isClipped = false;

  Pixel base;
  if (random.Bool()) {
    AddBackground(image, kBackground);
    base.color.fill(kBackground / 255.0);
    base.alpha = 1;
  }
  AddNodes(image, nodes);
  // Effects anywhere in the stack, even where they are never drawn, change how the work is cut.
  if (random.Bool()) {
    // Lies outside the canvas, so the model need not know of it.
    CLayer& far = AddPixelLayer(image, GRect(2000, 0, 2001, 1));
    EditSettings(far, [](LayerSettings& settings) {
      CLayerFX effects;
      effects.SetEffectEnabled(EffectIndex::kColorFill, true);
      settings.SetEffects(effects);
    });
  }

  const OwnedTile whole = DirectComposite(image, kCanvas);
  OwnedTile banded(kCanvas, image.GetColorSpace(), true);
  // Neither size divides a side of the canvas, so the last pieces are cut short. The result must
  // not depend on where the cuts fall.
  for (const GRect& band : RectTileIterator(kCanvas, 397, 37)) {
    ImageTile view(banded, band);
    image.CompositeTileDirect(view);
  }

  for (int sample = 0; sample < 5000; ++sample) {
    const GPoint point = random.PointIn(kCanvas);
    Pixel expected = base;
    // The base serves as both backdrops, since outside all groups they are the same.
    Model(point, image.GetColorSpace()->GetNeutralByte() / 255.0)
        .DrawAll(nodes, expected, {base, base});
    ASSERT_LE(DistanceOf(whole, point, expected), kRounding) << point.x << ", " << point.y;
    ASSERT_LE(DistanceOf(banded, point, expected), kRounding) << point.x << ", " << point.y;
  }
}

// Seeds 0 to 79, each a test of its own, so that a failing stack can be run alone.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomStack, testing::Range(0, 80));

}  // namespace
}  // namespace gvf::Teluvar
