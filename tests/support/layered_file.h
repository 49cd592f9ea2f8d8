// A small layered file with a group and two comps, assembled byte by byte.

#pragma once

#include <string>
#include <vector>

#include "tests/support/comp_builder.h"

namespace gvf::fixture {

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
    constexpr int32_t kCapturesVisibility = 1;
    return CompsResource({{kPlainComp, u"Plain", kCapturesVisibility},
                          {kGreenComp, u"Spring", kCapturesVisibility, u"🌱"}},
                         kPlainComp);
  }

  static void AddCompStates(Layer& layer, int32_t id, bool inPlain, bool inGreen) {
    const Descriptor states = CompStates(id, {StateIn({kPlainComp}).Boolean("_enab", inPlain),
                                              StateIn({kGreenComp}).Boolean("_enab", inGreen)});
    layer.AddBlock("lyid", Word(id)).blocks.push_back(CompStatesBlock(states));
  }

 private:
  Layer& AddFilled(std::string name, const Rect& bounds, int32_t primary) {
    const size_t size = (bounds.right - bounds.left) * bounds.Height();
    std::vector<Plane> colors(3, Plane(size));
    colors[primary] = Plane(size, 255);
    return AddLayer(std::move(name), bounds, colors).AddChannel(kTransparency, Plane(size, 255));
  }
};

}  // namespace gvf::fixture
