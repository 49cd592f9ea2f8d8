#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "color/values/color_record.h"
#include "foundation/memory/auto_ref.h"
#include "foundation/text/unicode_string.h"
#include "pixels/routines/native_quad.h"

namespace gvf {

class SReadStream;
class SWriteStream;
class TActionDescriptor;
class TActionValue;

namespace Teluvar {
class ColorSpace;
}

// Where a colour comes from when it was picked from a colour book.
struct ColorBookName {
  UnicodeString book;
  UnicodeString color;

  bool operator==(const ColorBookName&) const = default;
};

// A colour kept outside pixels: of a fill, a gradient stop, an effect, an ink. Copies share it
// until one of them changes. Other models are reached through the built-in converter, whose last
// result is remembered.
class SharedColor {
 public:
  // RGB black.
  SharedColor() : SharedColor(ColorRecord()) {}
  // No colour: it can be copied, assigned and compared; anything else throws NullPointerException.
  explicit SharedColor(std::nullptr_t) {}
  // In the editor's encoding.
  explicit SharedColor(const ColorRecord& record);
  SharedColor(ColorRecordSpace space, int32_t c0, int32_t c1, int32_t c2, int32_t c3)
      : SharedColor(ColorRecord(space, c0, c1, c2, c3)) {}
  SharedColor(uint8_t red, uint8_t green, uint8_t blue);

  // Declared so that a move copies, and leaves no null colour behind.
  SharedColor(const SharedColor&) = default;
  SharedColor& operator=(const SharedColor&) = default;

  bool IsNull() const { return !rep_; }
  const ColorRecord& GetRecord() const { return GetRep().color; }
  ColorRecordSpace GetSpace() const { return GetRecord().space; }

  // These drop the book name, unless the colour stays what it was.
  void SetColor(const ColorRecord& record);
  void SetRGB8(uint8_t red, uint8_t green, uint8_t blue);
  void SetFromEngineRecord(const ColorRecord& record) { SetColor(FromEngineEncoding(record)); }
  void ConvertTo(ColorRecordSpace space);

  SharedColor GetConvertedCopy(ColorRecordSpace space) const;
  bool CanConvertTo(ColorRecordSpace space) const;

  // Component 0..3 in the engine's encoding.
  uint16_t GetComponent16(int index) const;

  // The colour as the bytes of a pixel: 255 is no ink or white, and 128 a neutral a or b.
  std::array<uint8_t, 3> GetRGB8() const;
  std::array<uint8_t, 4> GetCMYK8() const;
  std::array<uint8_t, 3> GetLab8() const;
  uint8_t GetGray8() const;
  // Opaque.
  NativeQuad GetNativeQuad() const;

  bool HasBookName() const { return GetRep().bookName.has_value(); }
  // Two empty names when there is none.
  ColorBookName GetBookName() const { return GetRep().bookName.value_or(ColorBookName()); }
  void SetBookName(const UnicodeString& book, const UnicodeString& color);

  // Compares the records and the book names.
  bool operator==(const SharedColor& other) const;
  // Whether both give the same pixel in `space`.
  bool EqualsInSpace(const SharedColor& other, const Teluvar::ColorSpace& space) const;

  // The binary form: a 16-bit space code and four 16-bit components.
  static constexpr int32_t BinarySize() { return 10; }
  void WriteBinary(SWriteStream& stream) const;
  void ReadBinary(SReadStream& stream);
  // Legacy effects store, after each colour, what it was in the document's space. Reading that
  // leaves the colour as it is and stands in for its conversion until another model is asked for.
  void WriteBinaryInSpace(SWriteStream& stream, const Teluvar::ColorSpace& space) const;
  void ReadNativeBinary(SReadStream& stream);

  // The descriptor form. An object of an unknown class keeps the components and sets only the book
  // name; a missing component throws and changes nothing.
  TActionDescriptor ToDescriptor() const;
  void FromDescriptor(const TActionDescriptor& descriptor);
  void FromDescriptor(const TActionValue& object);

 private:
  struct Rep {
    ColorRecord color;
    mutable ColorRecord converted;
    std::optional<ColorBookName> bookName;
  };

  const Rep& GetRep() const;
  Rep& MakeUnique();
  // The colour itself when it is in `space`, else the remembered conversion, renewed if need be.
  ColorRecord InSpace(ColorRecordSpace space) const;

  Quellmark::auto_ref<Rep> rep_;
};

struct ColorWithAlpha {
  SharedColor color;
  uint8_t alpha = 255;
};

// The quad's colour, and its alpha times `opacity`.
ColorWithAlpha ColorWithAlphaFromQuad(NativeQuad quad, uint8_t opacity);

}  // namespace gvf
