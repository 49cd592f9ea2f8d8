/*
 * Draws slice borders and number labels onto a band of a picture. DrawSliceSheet flattens the band
 * first, then walks the slices twice, automatic ones before the rest, and hands bounds and numbers
 * to a Sheet. Borders, label boxes and digit cells all end in Sheet's Fill, the one place that
 * clips to the band and turns picture coordinates into band offsets. Callers can therefore draw
 * the same slices on each band, and the parts join up.
 */
#include "samples/edit/slice_sheet.h"

#include <array>
#include <string>

#include "web/slices/slice_tree_walker.h"

namespace gvf::edit {
namespace {

struct Color {
  uint8_t red, green, blue;
};

constexpr Color kUserColor{32, 96, 255};
constexpr Color kLayerColor{16, 160, 64};
constexpr Color kAutoColor{112, 112, 112};
constexpr Color kLabelText{255, 255, 255};

// Digits of 3 by 5 cells, one row of three bits to a digit of the word, top row first.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 3, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 2, 2, 2},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};
// A cell is 2 pixels square, so a digit is 6 wide and 10 high, and the advance of 8 leaves a gap
// of one cell.
constexpr int32_t kCell = 2;
constexpr int32_t kGlyphAdvance = 4 * kCell;
constexpr int32_t kLabelPadding = 2;

// Holds a reference to the composite, which must outlive it.
class Sheet {
 public:
  explicit Sheet(EditSession::Composite& composite) : c_(composite) {}

  void FlattenOverWhite() { edit::FlattenOverWhite(c_); }

  // `rect` in the picture's coordinates, of which the band holds some rows.
  void Fill(const GRect& rect, Color color) {
    // Rows above or below the band drop out here, which keeps the offset below within the buffer.
    // With a band from row 128, picture row 130 is the band's row 2.
    const GRect clipped = rect & GRect(0, c_.top, c_.width, c_.top + c_.height);
    for (int32_t y = clipped.top; y < clipped.bottom; ++y) {
      for (int32_t x = clipped.left; x < clipped.right; ++x) {
        uint8_t* pixel = &c_.rgba[(static_cast<size_t>(y - c_.top) * c_.width + x) * 4];
        pixel[0] = color.red;
        pixel[1] = color.green;
        pixel[2] = color.blue;
      }
    }
  }

  // The four strips lie along the inside of the rectangle and overlap at the corners, which does
  // no harm as they have one opaque colour.
  void Border(const GRect& rect, int32_t width, Color color) {
    Fill({rect.left, rect.top, rect.right, rect.top + width}, color);
    Fill({rect.left, rect.bottom - width, rect.right, rect.bottom}, color);
    Fill({rect.left, rect.top, rect.left + width, rect.bottom}, color);
    Fill({rect.right - width, rect.top, rect.right, rect.bottom}, color);
  }

  void Label(int32_t left, int32_t top, int32_t number, Color background) {
    const std::string digits = std::to_string(number);
    // The gap after the last digit is taken off: "12" is 2 * 8 - 2 = 14 wide, and its box with
    // padding 18 by 14. The number must not be negative, since a minus sign has no glyph.
    const int32_t width = static_cast<int32_t>(digits.size()) * kGlyphAdvance - kCell;
    Fill({left, top, left + width + 2 * kLabelPadding, top + 5 * kCell + 2 * kLabelPadding},
         background);
    int32_t x = left + kLabelPadding;
    for (const char digit : digits) {
      const auto& glyph = kDigits[static_cast<size_t>(digit - '0')];
      for (int32_t row = 0; row < 5; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
          // The highest of the three bits is the left column: a row of 6, binary 110, fills the
          // first two cells and skips the third.
          if ((glyph[row] >> (2 - column) & 1) == 0) continue;
          const int32_t cellX = x + column * kCell;
          const int32_t cellY = top + kLabelPadding + row * kCell;
          Fill({cellX, cellY, cellX + kCell, cellY + kCell}, kLabelText);
        }
      }
      x += kGlyphAdvance;
    }
  }

 private:
  EditSession::Composite& c_;
};

Color ColorOf(const Slice& slice) {
  if (slice.IsUserSlice()) return kUserColor;
  if (slice.IsLayerBased()) return kLayerColor;
  return kAutoColor;
}

}  // namespace

void FlattenOverWhite(EditSession::Composite& composite) {
  std::vector<uint8_t>& rgba = composite.rgba;
  for (size_t index = 0; index < rgba.size(); index += 4) {
    const int32_t alpha = rgba[index + 3];
    for (size_t channel = 0; channel < 3; ++channel) {
      const int32_t value = rgba[index + channel];
      // Adding 127 rounds to the nearest value. Black at opacity 128 gives (0 + 255 * 127 + 127) /
      // 255 = 127; opacity 255 keeps the value and 0 gives white.
      rgba[index + channel] =
          static_cast<uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255);
    }
    // Set only after the three channels, which need the old opacity. Flattening a second time
    // changes nothing.
    rgba[index + 3] = 255;
  }
}

void DrawSliceSheet(const SliceList& slices, EditSession::Composite& composite) {
  Sheet sheet(composite);
  // Must come before any drawing: Fill leaves opacity as it is, so flattening later would fade
  // borders drawn over transparent pixels.
  sheet.FlattenOverWhite();
  // Automatic slices first, so that the borders of the others stay on top.
  for (const bool automatic : {true, false}) {
    ForEachWalkedSlice(
        slices, SliceDescend::kSetsAndTables, slice_filter::kEveryOrigin, [&](const Slice& slice) {
          // Each pass takes one kind, and slices without a positive number are not drawn in
          // either.
          if (slice.IsAutomatic() != automatic || slice.GetNumber() <= 0) return;
          const GRect& bounds = slice.GetBounds();
          sheet.Border(bounds, automatic ? 1 : 2, ColorOf(slice));
          // Two pixels in from the corner, the label starts clear of even the wider border.
          sheet.Label(bounds.left + 2, bounds.top + 2, slice.GetNumber(), ColorOf(slice));
        });
  }
  // A list without content is one piece, which only the layout numbers.
  const SliceList::Layout& layout = slices.GetLayout();
  if (layout.size() == 1 && layout.front().IsDefaultSlice()) {
    const GRect& bounds = layout.front().GetBounds();
    sheet.Border(bounds, 1, kAutoColor);
    sheet.Label(bounds.left + 2, bounds.top + 2, layout.front().GetNumber(), kAutoColor);
  }
}

}  // namespace gvf::edit
