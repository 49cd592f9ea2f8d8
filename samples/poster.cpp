/*
 * Builds the poster as a layered document and returns the bytes of its file. MakePosterFile starts
 * the core and creates a Poster, whose constructor adds the layers from the sky to the title;
 * Write then stores the two comps and the image. Both comps use the same layers: byDay_ and
 * byNight_ list the ones that ShowNight switches, and Capture records the state it finds, so the
 * switch must come before it. Shapes are in poster units, while the lengths of effects pass
 * through canvas_.Length to follow the scale.
 */
#include "samples/poster.h"

#include "core/core_library.h"
#include "document/animation/animation.h"
#include "format/comps/comps_resource.h"
#include "format/document/galvorine_format.h"
#include "format/resources/document_resources.h"
#include "format/resources/image_resource_set.h"
#include "foundation/progress/progress_scope.h"
#include "samples/canvas.h"
#include "samples/lettering.h"
#include "samples/scenery.h"
#include "streams/ports/mem_block_port.h"
#include "streams/write_stream.h"

namespace gvf::sample {
namespace {

constexpr Box kSky = {0, 0, 900, kHorizon};
// Ends 4 below the window's lower edge at 516, so the frame hides where the lake stops.
constexpr Box kLake = {0, kHorizon, 900, 520};
constexpr Box kWindow = {18, 18, 882, 516};  // What the frame leaves open.
// The middle of the sun, the moon and the glitter, so that one glitter layer suits both comps.
constexpr double kSunX = 250;
constexpr uint32_t kInk = 0x1F3A56;

// Switches on one of the layer's effects, with the default settings as `adjust` changes them.
template <class Effect, class Adjust>
void AddEffect(CLayer& layer, Effect LayerFXRep::*which, const Adjust& adjust) {
  // Starts from the effects that the layer has, so a second call adds to the first, as with the
  // frame's stroke and shadow. The change is made to a local value and has to be handed back with
  // SetEffects.
  CLayerFX effects = layer.GetEffects();
  Effect& effect = effects.MakeUnique().*which;
  effect.state = EffectState::kOn;
  adjust(effect);
  layer.SetEffects(effects);
}

CLayer& Blend(CLayer& layer, BlendMode mode, int percent) {
  layer.SetBlendMode(mode);
  // From percent to 0..255, dropping the fraction: 92 gives 234 and 72 gives 183.
  layer.SetOpacity(percent * 255 / 100);
  return layer;
}

class Poster {
 public:
  explicit Poster(double scale) : canvas_(scale) {
    byDay_.push_back(&canvas_.AddGroup("Day sky", BlendMode::kPassThrough, [&] { AddDaySky(); }));
    byNight_.push_back(
        &canvas_.AddGroup("Night sky", BlendMode::kPassThrough, [&] { AddNightSky(); }));
    // Not passing through keeps the adjustment off the sky.
    canvas_.AddGroup("Land", BlendMode::kNormal, [&] {
      AddMountains();
      AddLake();
      AddCamp();
      AddNightfall();
    });
    // From here on the layers are outside the Land group, so Nightfall does not recolour them.
    AddGlitter();
    AddLamp();
    AddFrame();
    AddTitle();
  }

  void Write(SWriteStream& stream) {
    Korr::CompList comps;
    ShowNight(true);
    comps.InsertComp(Capture(kNightComp, "Night", "Moon, stars and a lamp in the tent"), 0);
    // Day is captured second, which leaves the image showing what SetLastAppliedID names when it
    // is written below.
    ShowNight(false);
    comps.InsertComp(Capture(kDayComp, "Day", "The sun low over the lake"), 0);
    comps.SetLastAppliedID(kDayComp);

    // The lighting and the comps must both be in the resources before the format writes them with
    // the image.
    ImageResourceSet resources;
    WriteLightingResources(canvas_.GetImage(), resources);
    WriteCompsResource(comps, canvas_.GetImage(), resources);
    LProgressScope progress;
    Teluvar::GalvorineFormat(resources).Write(canvas_.GetImage(), stream, progress);
    // MakePosterFile reads the port right after this, so nothing may be left waiting in the
    // stream.
    stream.Flush();
  }

 private:
  void AddDaySky() {
    canvas_.AddFill("Sky", Ramp({0x2B7A9B, 0x6FB3BA, 0xF6D9AE, 0xF9A46F, 0xF0785A}),
                    canvas_.Rectangle(kSky));
    CLayer& sun = canvas_.AddFill("Sun", Ramp({0xFFFDF0, 0xFFE9A6}),
                                  canvas_.Capsules({{kSunX - 58, 186, kSunX + 58, 302}}));
    AddGlow(sun, 0xFFD98A, 90);
    CLayer& clouds = canvas_.AddFill("Clouds", 0xFFF6E8,
                                     canvas_.Capsules({{96, 112, 286, 130},
                                                       {140, 96, 232, 116},
                                                       {204, 126, 350, 141},
                                                       {650, 92, 822, 109},
                                                       {708, 76, 786, 96},
                                                       {364, 62, 462, 73}}));
    AddEffect(Blend(clouds, BlendMode::kNormal, 92), &LayerFXRep::innerShadow, [&](auto& shadow) {
      shadow.color = Rgb(0xFFB894);
      // The shadow keeps its own angle, whatever the document's global one is.
      shadow.useGlobalAngle = false;
      shadow.localLightingAngle = LongToFixed(-90);
      shadow.distance = shadow.blur = canvas_.Length(5);
    });
  }

  void AddNightSky() {
    canvas_.AddFill("Sky", Ramp({0x070B26, 0x131E4E, 0x2C3C7C, 0x6A5A9C}), canvas_.Rectangle(kSky));
    CLayer& stars = canvas_.AddPaint("Stars", 0xFFF8E6, kSky, Stars);
    // Fade runs backwards here: full down to y 90, half at 210 and nothing from 330 on, so the
    // stars die away towards the horizon.
    canvas_.GiveLayerMask(stars, kSky, [](Point point) { return Fade(point.y, 330, 90); });
    Blend(canvas_.AddPaint("Aurora", 0x38F2A8, kSky, Aurora), BlendMode::kLinearDodge, 72);
    CLayer& moon = canvas_.AddFill("Moon", 0xFFF6D8,
                                   canvas_.Crescent({kSunX - 40, 84, kSunX + 40, 164}, {22, -12}));
    AddGlow(moon, 0xB4C8FF, 40);
  }

  void AddMountains() {
    canvas_.AddFill("Mountains", Ramp({0x8A6C9E, 0xB67C98, 0xF2A588}),
                    canvas_.Polygons({Mountains()}));
    // Clipped to the mountains, as the shade below is, so both outlines may stick out above the
    // ridge without showing there.
    canvas_.AddFill("Snow", Ramp({0xFFFBF2, 0xFFDCC6}), canvas_.Polygons({Snow()}))
        .SetClipped(true);
    CLayer& shade = canvas_.AddFill("Shade", Ramp({0x8F9AD0, 0x9C98C8, 0xF0DCE0}),
                                    canvas_.Polygons(ShadedSlopes()));
    Blend(shade, BlendMode::kMultiply, 90).SetClipped(true);

    // Has to hold the tips of the pines as well as the ground: those of the foothills reach up to
    // 338 - 21 - 12 = 305 at the highest.
    const Box hills = {0, 296, 900, kHorizon};
    canvas_.AddPaint("Foothills", 0x665C90, hills, Foothills);
    canvas_.AddFill("Mist", Ramp({0x665C90, 0x8A6C90, 0xE09A8E}), canvas_.Rectangle(hills))
        .SetClipped(true);
    canvas_.AddPaint("Far shore", 0x35456B, hills, FarShore);
  }

  void AddLake() {
    canvas_.AddFill("Lake", Ramp({0xFBC08A, 0xE9B9A0, 0x5FA3B0, 0x2A7392}),
                    canvas_.Rectangle(kLake));
    CLayer& peaks = canvas_.AddFill("Mountains in the lake", Ramp({0x9A6C9C, 0x6C5C9A, 0xD8CCE4}),
                                    canvas_.Polygons({Mirrored(Mountains())}));
    // The fade would end at 640, well past the lake's edge at 520, so the reflection weakens
    // towards the viewer but does not vanish.
    canvas_.GiveLayerMask(Blend(peaks, BlendMode::kNormal, 72), kLake,
                          [](Point point) { return Fade(point.y, 640, kHorizon - 20); });
    Blend(canvas_.AddPaint("Shore in the lake", 0x3C4C7A, kLake, Reflected(FarShore)),
          BlendMode::kDarken, 78);
  }

  void AddCamp() {
    canvas_.AddPaint("Near shore", 0x14263C, {0, 190, 900, 520}, NearShore);
    canvas_.AddFill("Tent", Ramp({0xF08A4B, 0xC8472F}), Tent());
    canvas_.AddFill("Door", 0x5A2230, Door());
  }

  void AddNightfall() {
    // Listed by itself, because the Land group around it stays visible by day. It comes after the
    // layers that it changes.
    byNight_.push_back(
        &canvas_.AddChannelMixer("Nightfall", {{0, 34, 0}, {-6, 44, 10}, {4, 36, 32}}));
  }

  void AddGlitter() {
    CLayer& glitter = canvas_.AddPaint("Glitter", 0xFFF0C4, kLake, Glitter(kSunX));
    canvas_.GiveLayerMask(Blend(glitter, BlendMode::kScreen, 90), kLake,
                          [](Point point) { return Fade(point.y, 494, 430); });
  }

  void AddLamp() {
    byNight_.push_back(&canvas_.AddGroup("Lamp", BlendMode::kPassThrough, [&] {
      // The same paths as the camp's tent and door, so the lit ones cover them exactly.
      CLayer& tent = canvas_.AddFill("Lit tent", Ramp({0xE8702E, 0xFFB347}), Tent());
      AddGlow(tent, 0xFF8A2E, 46);
      AddEffect(tent, &LayerFXRep::innerGlow, [&](InnerGlowFX& glow) {
        glow.innerGlowSource = false;
        glow.blur = canvas_.Length(26);
      });
      canvas_.AddFill("Lit door", 0xFFF3C0, Door());
    }));
  }

  void AddFrame() {
    CLayer& frame = canvas_.AddFill("Frame", 0xF7EEDC, canvas_.Rectangle(kWindow));
    // The path is the opening; inverted, it leaves the fill only outside kWindow.
    frame.SetVectorMaskInverted(true);
    AddEffect(frame, &LayerFXRep::stroke, [&](StrokeFX& stroke) {
      stroke.color = Rgb(kInk);
      stroke.style = StrokeStyle::kOutside;
      stroke.size = canvas_.Length(2);
    });
    AddEffect(frame, &LayerFXRep::dropShadow, [&](DropShadowFX& shadow) {
      shadow.opacity = 110;
      shadow.distance = canvas_.Length(2);
      shadow.blur = canvas_.Length(7);
    });
  }

  void AddTitle() {
    // The area to paint is 10 wider at each side and 8 higher at top and bottom than the
    // lettering's box, since a stroke 6 wide reaches 3 beyond its middle line.
    CLayer& title = canvas_.AddPaint("Title", kInk, {230, 534, 670, 582},
                                     TitleLettering({240, 542, 660, 574}, 6));
    AddEffect(title, &LayerFXRep::bevel, [&](BevelFX& bevel) {
      bevel.blur = canvas_.Length(2);
      bevel.opacity = bevel.shadowOpacity = 80;
    });
    AddEffect(title, &LayerFXRep::dropShadow, [&](DropShadowFX& shadow) {
      shadow.color = Rgb(0xF08A4B);
      shadow.distance = canvas_.Length(3);
      shadow.blur = 0;
    });
  }

  GVPathRef Tent() const {
    return canvas_.Polygons({{{650, 484}, {684, 436}, {732, 440}, {764, 482}}});
  }
  GVPathRef Door() const { return canvas_.Polygons({{{671, 484}, {684, 446}, {700, 484}}}); }

  void AddGlow(CLayer& layer, uint32_t color, double size) const {
    AddEffect(layer, &LayerFXRep::outerGlow, [&](OuterGlowFX& glow) {
      glow.gradient = Teluvar::Gradient(Rgb(color));
      glow.blur = canvas_.Length(size);
    });
  }

  // A layer in neither list looks the same in both comps.
  void ShowNight(bool night) {
    for (CLayer* layer : byDay_) layer->SetVisible(!night);
    for (CLayer* layer : byNight_) layer->SetVisible(night);
  }

  // A comp of the layers that are visible now.
  Korr::Comp Capture(int32_t id, const char* name, const char* comment) {
    CImage& image = canvas_.GetImage();
    for (int32_t position = 0; position < image.GetLayerCount(); ++position) {
      const CLayer& layer = image.GetLayer(position);
      GetAnimation(image).SetCompLayerSettings(layer.GetSettings(), layer.GetID(), id);
    }
    return {.name = name, .comment = comment, .capturedInfo = kAspectVisibility, .id = id};
  }

  Canvas canvas_;
  // These pointers own nothing: the layers must stay in place from the constructor until Write has
  // switched them for the last time.
  std::vector<CLayer*> byDay_;
  std::vector<CLayer*> byNight_;
};

}  // namespace

std::vector<uint8_t> MakePosterFile(double scale) {
  // Declared first and so destroyed last: the poster, the stream and the port are gone before the
  // core stops.
  const StCoreLibrary core;
  MemBlockPort file(NewMemBlock(), /*writable=*/true);
  SWriteStream stream(file);
  Poster(scale).Write(stream);

  std::vector<uint8_t> bytes(file.GetSize());
  file.Read(0, file.GetSize(), bytes.data());
  return bytes;
}

}  // namespace gvf::sample
