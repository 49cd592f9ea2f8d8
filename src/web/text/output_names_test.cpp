/*
 * Checks slice names built from component lists, letter numbering, and the reading and writing of
 * the component lists themselves. The name tests go through one helper function that wraps the
 * components in a small stub, so a case is just components, a base name, a number, a layer and a
 * type. The expected strings fix the joining rules together, since a component's text can depend
 * on the one before it.
 */
#include "web/text/output_names.h"

#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"
#include "web/slices/slice_name_helper.h"
#include "web/text/file_name_components.h"

namespace gvf {
namespace {

// A helper over given components that knows one layer.
class OneLayerNamer final : public Dellmot::SliceNameHelper {
 public:
  explicit OneLayerNamer(FileNameComponents components) : components_(std::move(components)) {}
  UnicodeString GetSliceName(const Slice&) override { return {}; }
  const FileNameComponents& GetFileNameComponents() override { return components_; }
  // Layer 4 is the one known layer; other IDs, the negative markers included, count as unnamed.
  bool HasLayerName(int32_t layerID) override { return layerID == 4; }
  UnicodeString GetLayerName(int32_t) override { return UnicodeString("logo"); }

 private:
  FileNameComponents components_;
};

// Fills the slots from 0 on and leaves the rest of the six as the constructor made them, so a
// short list still has the six components that the name builder reads.
FileNameComponents Components(std::initializer_list<uint32_t> types) {
  FileNameComponents components(6);
  int32_t index = 0;
  for (const uint32_t type : types) components.SetComponent(index++, FileNameComponent(type));
  return components;
}

std::string Name(const FileNameComponents& components, const char* baseName, int32_t number,
                 int32_t layer = kNoLayerReference, int32_t type = 1) {
  OneLayerNamer namer(components);
  // The string copies the UTF-8 text within this expression, while the temporary name is still
  // alive.
  return std::string(
      BuildSliceFileName(UnicodeString(baseName), number, type, layer, namer).UTF8View());
}

TEST(OutputNames, BuildSliceNamesFromComponents) {
  const SliceFileNameComponents defaults;
  EXPECT_EQ(Name(defaults, "shop", 3), "shop_03");
  // Layer 4 has a name, so "logo" stands where the number 03 stood.
  EXPECT_EQ(Name(defaults, "shop", 3, 4), "shop_logo");
  // The underscore directly follows a hyphen and gives nothing.
  EXPECT_EQ(Name(Components({kHyphen, kUnderscore, kSliceWord}), "", 1), "-Slice");
  // The components hold no underscore, so this one is the fallback for a name with nothing in it.
  EXPECT_EQ(Name(Components({kDocName, kHyphen}), "", 1), "_");
  EXPECT_EQ(Name(Components({kUnderscore, kDocName}), "a", 1), "_a");
  // 28 is 1 * 26 + 2, hence "ab".
  EXPECT_EQ(Name(Components({kDocName, kLettersabc}), "x", 28), "xab");
  EXPECT_EQ(Name(Components({kDocName, kLettersabc}), "x", 0), "x");
  EXPECT_EQ(Name(Components({kSliceTypeWord}), "", 1, kNoLayerReference, 3), "Table");
  // Type 5 adds no word here, unlike type 3 above.
  EXPECT_EQ(Name(Components({kSliceTypeWord, kDocName}), "n", 1, kNoLayerReference, 5), "n");
  // The placeholder gives a fixed word; the stub's "logo" is not used.
  EXPECT_EQ(Name(Components({kLayerName}), "", 1, kLayerNamePlaceholder), "LayerName");

  Dellmot::SimpleSliceNameHelper simple(defaults);
  EXPECT_FALSE(simple.HasLayerName(4));
}

TEST(OutputNames, LetterNumbersAreBijectiveBase26) {
  // The pairs sit on both sides of each change of length: 702 is 26 * 26 + 26, "zz", and 703 is
  // 676 + 26 + 1, "aaa".
  const std::pair<int32_t, const char*> cases[] = {
      {1, "a"}, {26, "z"}, {27, "aa"}, {52, "az"}, {702, "zz"}, {703, "aaa"}, {0, ""}, {-5, ""}};
  for (const auto& [number, text] : cases) {
    EXPECT_EQ(FormatLetterNumber(u'a', number), UnicodeString(text)) << number;
  }
  EXPECT_EQ(FormatLetterNumber(u'A', 28), UnicodeString("AB"));
}

TEST(FileNameComponents, PlainAndEnumeratedFormsKeepDefaultsBeyondThem) {
  TActionList three;
  three.AppendInteger(kDocName);
  three.AppendString(UnicodeString("shop"));
  // A boolean in the list turns its slot into no component, while slots past the end of the list
  // keep their defaults.
  three.AppendBoolean(true);
  const ImageFileNameComponents image = ImageFileNameComponents::FromList(TActionValue(three));
  EXPECT_EQ(image.GetComponentType(0), kDocName);
  EXPECT_EQ(image.GetComponentString(1), UnicodeString("shop"));
  EXPECT_EQ(image.GetComponentType(2), kNoComponent);
  EXPECT_EQ(image.GetComponentType(3), kUnderscore);
  EXPECT_EQ(image.GetComponentType(8), kExtLower);

  FileNameComponents copy(9);
  copy = HtmlFileNameComponents();
  // Assignment takes over the count of the source too, 6 in place of 9.
  EXPECT_EQ(copy.GetCount(), 6);

  FileNameComponents custom = SliceFileNameComponents();
  FileNameComponent user;
  user.SetUserString(UnicodeString("x"));
  custom.SetComponent(3, user);
  custom.SetComponent(4, FileNameComponent(kFrame010203));
  SliceFileNameComponents read;
  read.ReadEnumeratedList(custom.WriteEnumeratedList());
  EXPECT_TRUE(read == custom);
  EXPECT_FALSE(read == SliceFileNameComponents());
  EXPECT_EQ(FileNameComponentFromKey("notAComponent"), kDocName);
  // The valid indices are 0 to 5.
  EXPECT_THROW(read.GetComponent(6), Quellmark::AssertionFailedException);
}

}  // namespace
}  // namespace gvf
