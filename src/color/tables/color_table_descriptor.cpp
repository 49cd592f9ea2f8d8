// The descriptor form of a colour table and of its entries.

#include <algorithm>

#include "color/tables/color_table.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {

TActionDescriptor NativeQuadToDescriptor(NativeQuad color) {
  TActionDescriptor descriptor(ActionKey("NativeQuad"));
  descriptor.PutInteger("red", color.red);
  descriptor.PutInteger("green", color.green);
  descriptor.PutInteger("blue", color.blue);
  descriptor.PutInteger("alpha", color.alpha);
  return descriptor;
}

NativeQuad NativeQuadFromDescriptor(const TActionDescriptor& descriptor) {
  // Asks for each channel within 0 to 255, the range of a colour byte.
  const auto byte = [&](ActionKey key) { return descriptor.GetIntegerInRange(key, 0, 255); };
  // Alpha is optional: a descriptor without it gives an opaque colour.
  return NativeQuad::FromRGB(byte("red"), byte("green"), byte("blue"),
                             descriptor.HasKey("alpha") ? byte("alpha") : 255);
}

// Starts from the default table, so a descriptor with neither key leaves that table as it is.
ColorTable::ColorTable(const TActionDescriptor& descriptor) : ColorTable() {
  if (descriptor.HasKey("colors")) {
    const TActionList colors = descriptor.GetList("colors");
    SetCount(std::min<uint32_t>(colors.GetCount(), kCapacity));
    // Runs to the table's own count, which was just capped at kCapacity, so surplus colours in the
    // list are never read.
    for (int32_t i = 0; i < GetCount(); ++i) {
      SetEntry(i, NativeQuadFromDescriptor(colors.GetDescriptorAt(i)));
    }
  }
  if (descriptor.HasKey("isExact")) SetExact(descriptor.GetBoolean("isExact"));
}

// Writes both keys every time, although the constructor accepts a descriptor that lacks either.
TActionDescriptor ColorTable::ToDescriptor() const {
  TActionList colors;
  for (const NativeQuad color : GetColors()) colors.AppendDescriptor(NativeQuadToDescriptor(color));
  TActionDescriptor descriptor(ActionKey("ColorTable"));
  descriptor.PutList("colors", colors);
  descriptor.PutBoolean("isExact", IsExact());
  return descriptor;
}

}  // namespace gvf
