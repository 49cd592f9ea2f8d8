// A small layered file with a group and two comps, assembled byte by byte.

#pragma once

#include <string>
#include <vector>

#include "tests/support/gvf_builder.h"

namespace gvf::fixture {

// Items are appended as they come.
class Descriptor {
 public:
  Descriptor& Integer(std::string_view key, int32_t value) {
    return Item(key, "long", ByteBuilder().U32(value).Bytes());
  }
  Descriptor& Boolean(std::string_view key, bool value) { return Item(key, "bool", {value}); }
  Descriptor& Text(std::string_view key, std::u16string_view text) {
    return Item(key, "TEXT", UnicodeText(text));
  }
  Descriptor& List(std::string_view key, std::string_view type, const std::vector<Bytes>& values) {
    ByteBuilder list;
    list.U32(values.size());
    for (const Bytes& value : values) list.Text(type).Append(value);
    return Item(key, "VlLs", list.Bytes());
  }

  // As a value of the type "Objc".
  Bytes Body() const {
    return ByteBuilder().U32(0).U32(0).Text("null").U32(count_).Append(items_.Bytes()).Bytes();
  }
  Bytes Build() const { return ByteBuilder().U32(16).Append(Body()).Bytes(); }

 private:
  // Only these few are stored as codes; other keys of that length are words.
  static bool IsCode(std::string_view key) {
    return key == "enab" || key == "Nm  " || key == "LyrI";
  }

  Descriptor& Item(std::string_view key, std::string_view type, const Bytes& value) {
    items_.U32(IsCode(key) ? 0 : key.size()).Text(key).Text(type).Append(value);
    ++count_;
    return *this;
  }

  ByteBuilder items_;
  int32_t count_ = 0;
};

inline Bytes Word(int32_t value) { return ByteBuilder().U32(value).Bytes(); }

// An RGB file of 6 by 150 pixels. Its layers, by index:
//
//   5  "Grün", hidden    green, the right half
//   4  "Group"
//   3    empty, and named like a group's end
//   2    "Blue"          blue, the lower half
//   1  the group's end
//   0  "Red"             red, everywhere
//
// The comp kPlainComp shows just that, and is the last-applied one; kGreenComp shows green in place
// of blue. The stored composite is a gray gradient, so that it can be told from a computed one.
struct LayeredFile : File {
  static constexpr int32_t kWidth = 6;
  static constexpr int32_t kHeight = 150;
  static constexpr int32_t kPlainComp = 11;
  static constexpr int32_t kGreenComp = 12;

  LayeredFile() : File(kRGB, kWidth, kHeight) {
    AddFilled("Red", {0, 0, kWidth, kHeight}, 0);
    AddLayer("</Layer Set>").AddBlock("lsct", Word(3));
    AddFilled("Blue", {0, kHeight / 2, kWidth, kHeight}, 2);
    AddLayer("</Layer set>");
    AddLayer("Group").AddBlock("lsct", Word(1));
    Layer& green = AddFilled("Gr?n", {kWidth / 2, 0, kWidth, kHeight}, 1);
    green.AddBlock("luni", UnicodeText(u"Grün")).flags = Layer::kHiddenFlag;
    for (int32_t index = 0; index < std::ssize(layers); ++index) {
      AddCompStates(layers[index], 100 + index, index != 5, index != 2);
    }
    resources.push_back(Comps());

    Plane gradient(kWidth * kHeight);
    for (size_t i = 0; i < gradient.size(); ++i) gradient[i] = 50 + i / kWidth;
    merged = {gradient, gradient, gradient};
  }

  // Red, green, blue and transparency as they are computed with these layers visible.
  static std::vector<Plane> Picture(bool blue, bool green) {
    std::vector<Plane> planes(3, Plane(kWidth * kHeight));
    for (int32_t i = 0; i < kWidth * kHeight; ++i) {
      const bool isGreen = green && i % kWidth >= kWidth / 2;
      const bool isBlue = blue && i / kWidth >= kHeight / 2;
      planes[isGreen ? 1 : isBlue ? 2 : 0][i] = 255;
    }
    planes.emplace_back(kWidth * kHeight, 255);
    return planes;
  }

  // These two give any file the two comps.
  static Resource Comps() {
    Descriptor comps;
    comps.List("list", "Objc",
               {Comp(kPlainComp, u"Plain", u""), Comp(kGreenComp, u"Spring", u"🌱")});
    return {1065, comps.Integer("lastAppliedComp", kPlainComp).Build()};
  }

  static void AddCompStates(Layer& layer, int32_t id, bool inPlain, bool inGreen) {
    const auto state = [](int32_t comp, bool visible) {
      return Descriptor().Boolean("enab", visible).List("compList", "long", {Word(comp)}).Body();
    };
    Descriptor states;
    states.Integer("LyrI", id);
    states.List("layerSettings", "Objc", {state(kPlainComp, inPlain), state(kGreenComp, inGreen)});
    ByteBuilder metadata;
    metadata.U32(1).Text("8BIMcmls").U32(0).Append(WithLength(PaddedTo(4, states.Build())));
    layer.AddBlock("lyid", Word(id)).AddBlock("shmd", metadata.Bytes());
  }

 private:
  Layer& AddFilled(std::string name, const Rect& bounds, int32_t primary) {
    const size_t size = (bounds.right - bounds.left) * bounds.Height();
    std::vector<Plane> colors(3, Plane(size));
    colors[primary] = Plane(size, 255);
    return AddLayer(std::move(name), bounds, colors).AddChannel(kTransparency, Plane(size, 255));
  }

  static Bytes Comp(int32_t id, std::u16string_view name, std::u16string_view comment) {
    constexpr int32_t kCapturesVisibility = 1;
    Descriptor comp;
    comp.Text("Nm  ", name).Text("comment", comment).Integer("compID", id);
    return comp.Integer("capturedInfo", kCapturesVisibility).Body();
  }
};

}  // namespace gvf::fixture
