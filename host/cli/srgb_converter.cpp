/*
 * Turns rows of gray, RGB, CMYK or Lab planes into sRGB pixels with opacity. The constructor
 * settles the conversion once: a transform from the image's profile or a default one, or none, and
 * for gray a table of all 256 levels. ConvertRow then gathers a row into four-byte engine pixels,
 * maps them through the table or the transform, and adds the opacity. The row buffers are members
 * used again for each row, so one converter cannot work on two rows at once.
 */
#include "host/cli/srgb_converter.h"

#include <algorithm>
#include <cmath>

#include "host/color_engine/built_in_profiles.h"
#include "host/color_engine/transform.h"

namespace gvf::host {
namespace {

using EnginePixel = std::array<uint8_t, 4>;
using Transparency = ImageDescription::Transparency;

constexpr int32_t kFull = 255;
constexpr int32_t kNeutralChroma = 128;
constexpr uint32_t kPaddedRGB = EngineCode("prgb");

uint32_t EngineFormatOf(ImageColorModel model) {
  switch (model) {
    case ImageColorModel::kGray:
      return EngineCode("gray");
    case ImageColorModel::kCMYK:
      return EngineCode("cmyk");
    case ImageColorModel::kLab:
      return EngineCode("plab");
    default:
      return kPaddedRGB;
  }
}

template <class Object>
std::shared_ptr<Object> Hold(Object* object) {
  return {object, [](Object* held) { held->Release(); }};
}

// Takes `source` over. Throws EngineFailure when it cannot convert pixels of that model.
std::shared_ptr<Transform> TransformFrom(Profile* source, ImageColorModel model) {
  // Held before anything here can throw, so that the profile is released on every way out.
  const auto from = Hold(source);
  const auto to = Hold(NewBuiltInProfile(EngineCode("sRGB")));
  const auto transform =
      Hold(new Transform(*from, *to, INTENT_RELATIVE_COLORIMETRIC, /*compensateBlackPoint=*/true));
  // The engine finds fault with a profile only when it first converts.
  EnginePixel in{}, out{};
  // One throwaway pixel brings that failure out here, where TransformFor can still fall back, and
  // not in the middle of a picture.
  transform->Apply(&in, &out, 1, EngineFormatOf(model), kPaddedRGB);
  return transform;
}

// Null for gray and RGB: without a profile their samples are taken as sRGB already.
std::shared_ptr<Transform> DefaultTransform(ImageColorModel model) {
  if (model == ImageColorModel::kCMYK) return TransformFrom(NewSyntheticCMYKProfile(), model);
  if (model != ImageColorModel::kLab) return nullptr;
  return TransformFrom(NewBuiltInProfile(EngineCode("LD50")), model);
}

// `refused` is set when the source's profile cannot be converted through.
std::shared_ptr<Transform> TransformFor(const SRGBSource& source, bool& refused) {
  // Inks show the grays whatever the profile says.
  if (source.colorModel == ImageColorModel::kGray && !source.inks.empty()) return nullptr;
  if (!source.profile.empty()) {
    try {
      std::shared_ptr<Transform> transform = TransformFrom(
          new Profile({source.profile.begin(), source.profile.end()}), source.colorModel);
      // A profile of sRGB's own colorants and curves: converting would change nothing.
      if (transform->KeepsEverySample(EngineFormatOf(source.colorModel))) return nullptr;
      return transform;
    } catch (const EngineFailure&) {
      // A damaged profile is no reason to refuse the picture.
      refused = true;
    }
  }
  // Reached without a profile and after a refused one alike, so both show the same colours.
  return DefaultTransform(source.colorModel);
}

// Clamped before rounding, so that no value wraps around in the byte: -3 gives 0, and 300 gives
// 255.
uint8_t ToByte(double value) { return std::lround(std::clamp<double>(value, 0, kFull)); }

// Components that the colour lacks count as 0. Lab 50, -20, 30 becomes the bytes 128, 108, 158:
// lightness is scaled from 0..100, and the other two are shifted by 128. Ink amounts are turned
// round, so that no ink is 255.
EnginePixel SRGBOf(const HostColor& color) {
  std::array<double, 4> values{};
  std::copy_n(color.values.begin(), std::min(color.values.size(), values.size()), values.begin());
  const auto [first, second, third, fourth] = values;
  if (color.model == HostColorModel::kRGB) {
    return {0, ToByte(first * kFull), ToByte(second * kFull), ToByte(third * kFull)};
  }
  const auto ink = [](double amount) { return ToByte((1 - amount) * kFull); };
  const bool isLab = color.model == HostColorModel::kLab;
  const EnginePixel source =
      isLab ? EnginePixel{0, ToByte(first * kFull / 100), ToByte(second + kNeutralChroma),
                          ToByte(third + kNeutralChroma)}
            : EnginePixel{ink(first), ink(second), ink(third), ink(fourth)};
  const ImageColorModel model = isLab ? ImageColorModel::kLab : ImageColorModel::kCMYK;
  EnginePixel result{};
  DefaultTransform(model)->Apply(&source, &result, 1, EngineFormatOf(model), kPaddedRGB);
  return result;
}

// Each ink filters the light that the others leave.
void PrintInks(std::span<const HostInk> inks, std::span<EnginePixel, 256> table) {
  // Starts from white paper; the table's index is the gray sample.
  std::ranges::fill(table, EnginePixel{0, kFull, kFull, kFull});
  for (const HostInk& ink : inks) {
    const EnginePixel solid = SRGBOf(ink.color);
    for (size_t gray = 0; gray < table.size(); ++gray) {
      for (size_t i = 1; i < solid.size(); ++i) {
        // The part of the light that this ink takes away, from 0 to 1. Where the solid ink shows
        // 55, full coverage (255) absorbs 200 / 255, which leaves 55 of white; a second such ink
        // leaves 12.
        const double absorbed = ink.coverage[gray] * (kFull - solid[i]) / double{kFull * kFull};
        table[gray][i] = ToByte(table[gray][i] * (1 - absorbed));
      }
    }
  }
}

// What a matted plane holds where the image is wholly transparent.
int32_t MatteOf(ImageColorModel model, int32_t plane) {
  // White in Lab and gray, and no ink in CMYK, whose samples still count ink at this point; black
  // in RGB.
  if (model == ImageColorModel::kLab) return plane == 0 ? kFull : kNeutralChroma;
  return model == ImageColorModel::kGray ? kFull : 0;
}

// Undoes the blend with the matte: sample 155 at opacity 128 over matte 255 gives 255 - 100 * 255
// / 128, so 56. At opacity 0 the colour is lost and the division impossible, so the sample stays.
uint8_t RemoveMatte(uint8_t sample, uint8_t opacity, int32_t matte) {
  if (opacity == 0 || opacity == kFull) return sample;
  return ToByte(matte + static_cast<double>(sample - matte) * kFull / opacity);
}

}  // namespace

// TransformFor sets profileRefused_ while transform_ is initialised. That holds only because
// profileRefused_ is declared before transform_: the other way round, its own initialiser would
// set it back to false.
SRGBConverter::SRGBConverter(const SRGBSource& source)
    : width_(source.width),
      bitsPerPlane_(source.bitsPerPlane),
      colorModel_(source.colorModel),
      transparency_(source.transparency),
      transform_(TransformFor(source, profileRefused_)),
      colors_(source.width),
      converted_(source.width) {
  if (colorModel_ == ImageColorModel::kGray) BuildGrayTable(source.inks);
}

void SRGBConverter::BuildGrayTable(std::span<const HostInk> inks) {
  if (!inks.empty()) return PrintInks(inks, grayTable_);
  for (size_t index = 0; index < grayTable_.size(); ++index) {
    const auto gray = static_cast<uint8_t>(index);
    grayTable_[gray] = {0, gray, gray, gray};
    // Without a transform the gray itself, in all three channels, is the entry.
    if (!transform_) continue;
    transform_->Apply(&gray, &grayTable_[gray], 1, EngineFormatOf(colorModel_), kPaddedRGB);
  }
}

// ConvertRow must be given exactly this many rows, as it takes the last one for the opacity.
int32_t SRGBConverter::GetPlanesUsed() const {
  return ImageDescription::ColorPlanesOf(colorModel_) +
         (transparency_ != Transparency::kNone ? 1 : 0);
}

// Interleaves straight colours into the last bytes of each pixel, as the engine wants them.
void SRGBConverter::GatherColors(std::span<const uint8_t* const> rows) {
  if (bitsPerPlane_ == 1) {
    // The highest bit is the leftmost pixel, and a set bit is black: x = 10 tests 0x20 in byte 1.
    // The last byte is the one by which ConvertRow looks up the gray table.
    for (int32_t x = 0; x < width_; ++x) {
      colors_[x].back() = (rows[0][x / 8] & (0x80 >> x % 8)) != 0 ? 0 : kFull;
    }
    return;
  }
  const int32_t planes = ImageDescription::ColorPlanesOf(colorModel_);
  const bool matted = transparency_ == Transparency::kMatted;
  const uint8_t inversion = colorModel_ == ImageColorModel::kCMYK ? kFull : 0;
  for (int32_t plane = 0; plane < planes; ++plane) {
    // Gray fills byte 3, three planes fill bytes 1 to 3, and CMYK fills all four.
    const size_t slot = sizeof(EnginePixel) - planes + plane;
    const int32_t matte = MatteOf(colorModel_, plane);
    for (int32_t x = 0; x < width_; ++x) {
      const uint8_t sample = rows[plane][x];
      // The matte goes first, since MatteOf states it in the plane's own sense; the XOR with 255
      // then turns ink amounts into the engine's, where 255 is no ink.
      colors_[x][slot] =
          (matted ? RemoveMatte(sample, rows[planes][x], matte) : sample) ^ inversion;
    }
  }
}

void SRGBConverter::ConvertRow(std::span<const uint8_t* const> rows, std::span<Pixel> out) {
  GatherColors(rows);
  if (colorModel_ == ImageColorModel::kGray) {
    for (EnginePixel& color : colors_) color = grayTable_[color.back()];
  } else if (transform_) {
    transform_->Apply(colors_.data(), converted_.data(), width_, EngineFormatOf(colorModel_),
                      kPaddedRGB);
    // Saves a copy: both buffers have the row's width, and the next GatherColors writes its
    // colours anew.
    colors_.swap(converted_);
  }
  const uint8_t* opacity = transparency_ != Transparency::kNone ? rows.back() : nullptr;
  for (int32_t x = 0; x < width_; ++x) {
    const auto [pad, red, green, blue] = colors_[x];
    out[x] = {red, green, blue, opacity ? opacity[x] : uint8_t{kFull}};
  }
}

}  // namespace gvf::host
