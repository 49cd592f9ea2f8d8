// Assembles descriptors, and from them the comps of a file, with no help from the code under test.
//
//   file.resources.push_back(CompsResource({{7, u"Night", 1}}));
//   const Descriptor hidden = StateIn({7}).Boolean("_enab", false);
//   layer.blocks.push_back(CompStatesBlock(CompStates(layerID, {hidden})));

#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/gvf_builder.h"

namespace gvf::fixture {

// A key or a class is a word, or an underscore and a four-character code.
class Descriptor {
 public:
  explicit Descriptor(std::string_view classKey = "_null") : classKey_(classKey) {}

  Descriptor& Integer(std::string_view key, int32_t value) {
    return Item(key, IntegerValue(value));
  }
  Descriptor& Boolean(std::string_view key, bool value) {
    return Item(key, ByteBuilder().Text("bool").U8(value).Bytes());
  }
  Descriptor& Double(std::string_view key, double value) {
    return Item(key, ByteBuilder().Text("doub").U64(std::bit_cast<uint64_t>(value)).Bytes());
  }
  Descriptor& Percent(std::string_view key, double value) {
    // A percentage is a double behind two four-character codes, UntF for the type and #Prc for the
    // unit. The number is stored as given, so 50.0 means 50 percent and is not scaled to 0.5.
    return Item(key, ByteBuilder().Text("UntF#Prc").U64(std::bit_cast<uint64_t>(value)).Bytes());
  }
  Descriptor& Text(std::string_view key, std::u16string_view text) {
    return Item(key, ByteBuilder().Text("TEXT").Append(UnicodeText(text)).Bytes());
  }
  Descriptor& Enumerated(std::string_view key, std::string_view type, std::string_view value) {
    return Item(key, ByteBuilder().Text("enum").Append(Key(type)).Append(Key(value)).Bytes());
  }
  // Copies the bytes that `value` has now. Items added to it afterwards do not reach this
  // descriptor.
  Descriptor& Object(std::string_view key, const Descriptor& value) {
    return Item(key, ObjectValue(value));
  }
  Descriptor& Integers(std::string_view key, const std::vector<int32_t>& values) {
    return List(key, values, IntegerValue);
  }
  Descriptor& Objects(std::string_view key, const std::vector<Descriptor>& values) {
    return List(key, values, ObjectValue);
  }

  // With the version word.
  Bytes Build() const { return ByteBuilder().U32(16).Append(Body()).Bytes(); }

 private:
  // A code is marked by a length of zero and loses its underscore: "_enab" becomes 0 and then
  // "enab". A word carries its real length: "compList" becomes 8 and then its characters. A code
  // must have exactly four characters after the underscore, as nothing here pads or checks it.
  static Bytes Key(std::string_view key) {
    const bool isCode = key.starts_with('_');
    return ByteBuilder().U32(isCode ? 0 : key.size()).Text(key.substr(isCode)).Bytes();
  }
  // A negative value keeps its two's complement form, since U32 takes the low four bytes: -1
  // becomes FF FF FF FF.
  static Bytes IntegerValue(int32_t value) { return ByteBuilder().Text("long").U32(value).Bytes(); }
  static Bytes ObjectValue(const Descriptor& value) {
    return ByteBuilder().Text("Objc").Append(value.Body()).Bytes();
  }

  // `encode` turns one value into its type code and data, so each element of the list carries its
  // own type.
  template <class Value, class Encode>
  Descriptor& List(std::string_view key, const std::vector<Value>& values, Encode encode) {
    ByteBuilder list;
    list.Text("VlLs").U32(values.size());
    for (const Value& value : values) list.Append(encode(value));
    return Item(key, list.Bytes());
  }

  // Every item passes through here, which keeps the count in step with the bytes. Items stay in
  // the order of the calls, and a repeated key is stored twice.
  Descriptor& Item(std::string_view key, const Bytes& value) {
    items_.Append(Key(key)).Append(value);
    ++count_;
    return *this;
  }

  // Leaves out the version word, which Build puts once at the very front; nested objects use the
  // body alone.
  Bytes Body() const {
    return ByteBuilder().U32(0).Append(Key(classKey_)).U32(count_).Append(items_.Bytes()).Bytes();
  }

  std::string classKey_;
  ByteBuilder items_;
  uint32_t count_ = 0;
};

// --- The list of comps

struct Comp {
  int32_t id = 0;
  std::u16string name{};
  int32_t capturedInfo = 7;
  std::u16string comment{};
};

inline Resource CompsResource(const std::vector<Comp>& comps,
                              std::optional<int32_t> lastApplied = {}) {
  std::vector<Descriptor> items;
  for (const Comp& comp : comps) {
    // The reference holds only until the next emplace_back, which may move the vector's elements.
    Descriptor& item = items.emplace_back("Comp");
    // The two spaces fill the code "Nm" up to four characters.
    item.Text("_Nm  ", comp.name).Integer("compID", comp.id);
    item.Integer("capturedInfo", comp.capturedInfo);
    if (!comp.comment.empty()) item.Text("comment", comp.comment);
  }
  Descriptor list("CompList");
  list.Objects("list", items);
  // Without a value the key is absent altogether, which differs from storing an ID of 0.
  if (lastApplied) list.Integer("lastAppliedComp", *lastApplied);
  return {1065, list.Build()};
}

// --- A layer's states in them. Each state holds what differs from the one before.

inline Descriptor StateIn(const std::vector<int32_t>& compIDs) {
  return Descriptor().Integers("compList", compIDs);
}

inline Descriptor Offset(int32_t x, int32_t y) {
  return Descriptor().Integer("_Hrzn", x).Integer("_Vrtc", y);
}

inline Descriptor CompStates(int32_t layerID, const std::vector<Descriptor>& states) {
  return Descriptor().Integer("_LyrI", layerID).Objects("layerSettings", states);
}

// A metadata block with that one item.
inline Block CompStatesBlock(const Descriptor& states) {
  ByteBuilder out;
  // The padding goes on before the length, so the length counts the padded bytes.
  out.U32(1).Text("8BIMcmls").U32(0).Append(WithLength(PaddedTo(4, states.Build())));
  return {"shmd", out.Bytes()};
}

}  // namespace gvf::fixture
