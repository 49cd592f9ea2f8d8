/*
 * Builds the fixed palettes as lists of opaque colours and hands them to ColorTable, which takes
 * no more than 256. The order is part of the result, since an indexed pixel names a colour by its
 * place.
 */
#include "color/tables/built_in_palettes.h"

#include <initializer_list>
#include <vector>

namespace gvf {
namespace {

using Colors = std::vector<NativeQuad>;

// Each colour as 0xRRGGBB.
void Append(Colors& colors, std::initializer_list<uint32_t> rgbWords) {
  // The top byte is alpha, so 0x808000 goes in as 0xFF808000.
  for (const uint32_t rgb : rgbWords) colors.push_back(NativeQuad::FromWord(0xFF000000 | rgb));
}

Colors WebCube() {
  Colors colors;
  // The levels are 255, 204, 153, 102, 51 and 0, which makes 6 x 6 x 6 = 216 colours, white first
  // and black last.
  for (int red = 255; red >= 0; red -= kWebLevelStep) {
    for (int green = 255; green >= 0; green -= kWebLevelStep) {
      for (int blue = 255; blue >= 0; blue -= kWebLevelStep) {
        colors.push_back(NativeQuad::FromRGB(red, green, blue));
      }
    }
  }
  return colors;
}

// 232 colours of a 7 x 9 x 4 grid. Its four edges along green are thinned out, because the static
// colours lie on them.
void AppendHalftoneGrid(Colors& colors) {
  const auto isExtreme = [](int level) { return level == 0 || level == 255; };
  for (const int red : {0, 42, 85, 127, 170, 212, 255}) {
    for (const int green : {0, 31, 63, 95, 127, 159, 191, 223, 255}) {
      const bool keptOnEdges = green > 31 && green < 223 && green != 127;
      for (const int blue : {0, 85, 170, 255}) {
        // On the four edges only green 63, 95, 159 and 191 stay, so 4 x 5 = 20 of the 252 points
        // go and 232 are left.
        if (isExtreme(red) && isExtreme(blue) && !keptOnEdges) continue;
        colors.push_back(NativeQuad::FromRGB(red, green, blue));
      }
    }
  }
}

}  // namespace

ColorTable MacSystemColorTable() {
  Colors colors = WebCube();
  colors.pop_back();  // Black comes last of all.
  for (const uint32_t ramp : {0x010000, 0x000100, 0x000001, 0x010101}) {
    // Multiples of 17 that are not web levels, so no ramp repeats a colour of the cube. 0x010000 *
    // 238 gives 0xEE0000, and the total is 215 + 40 + 1 = 256.
    for (const uint32_t level : {238, 221, 187, 170, 136, 119, 85, 68, 34, 17}) {
      Append(colors, {ramp * level});
    }
  }
  Append(colors, {0x000000});
  return ColorTable(colors);
}

ColorTable WindowsSystemColorTable() {
  Colors colors;
  Append(colors, {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
                  0xC0DCC0, 0xA6CAF0});
  AppendHalftoneGrid(colors);
  Append(colors, {0xFFD4D4, 0xD4FFD4, 0xD4D4FF, 0xFFFFD4});  // Pastels, which the grid lacks.
  Append(colors, {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF,
                  0x00FFFF, 0xFFFFFF});
  // 10 + 232 + 4 + 10 colours fill the table exactly; one more would throw.
  return ColorTable(colors);
}

ColorTable WebColorTable() { return ColorTable(WebCube()); }

ColorTable BlackWhiteColorTable() {
  Colors colors;
  Append(colors, {0x000000, 0xFFFFFF});
  return ColorTable(colors);
}

}  // namespace gvf
