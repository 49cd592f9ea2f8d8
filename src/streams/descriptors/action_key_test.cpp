#include "streams/descriptors/action_key.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/action_key_table.h"
#include "streams/descriptors/key_codes.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

TEST(ActionKey, IsTheSameForTheSameText) {
  EXPECT_EQ(ActionKey(std::string("Name").c_str()), ActionKey("Name"));
  EXPECT_NE(ActionKey("Name"), ActionKey("name"));
  EXPECT_EQ(ActionKey(nullptr).GetName(), nullptr);
  EXPECT_STREQ(ActionKey("").GetName(), "");
}

TEST(ActionKey, IsNumberedInOrderOfFirstUse) {
  const ActionKey first = "z, seen first";
  const ActionKey second = "a, seen second";
  EXPECT_LT(first, second);
  EXPECT_GE(first.GetRaw(), 0x10000u);
  EXPECT_EQ(InternKeyString("a, seen second"), first.GetRaw() + 1);

  ActionKey raw;
  raw.SetRaw(first.GetRaw());
  EXPECT_STREQ(raw.GetName(), "z, seen first");
}

TEST(ActionKeyTable, DoublesBeforeItIsThreeQuartersFull) {
  ActionKeyTable table(std::make_unique<CharPtrADT>(), true);
  std::string key;
  for (const uint32_t slots : {2, 4, 8, 8, 8, 16}) {
    table.Intern((key += 'a').c_str());
    EXPECT_EQ(table.GetSlotCount(), slots) << key;
  }
}

TEST(ActionKeyTable, AgreesWithAMapUnderRandomInsertionsAndRemovals) {
  for (const bool direct : {false, true}) {
    Random random;
    ActionKeyTable table(std::make_unique<CharPtrADT>(), direct);
    std::map<std::string, ActionKeyTable::Atom> model;
    for (int step = 0; step < 3000; ++step) {
      const std::string key = std::to_string(random.Int(0, 80));
      uint32_t slot;
      ASSERT_EQ(table.Find(key.c_str(), &slot), model.contains(key));
      if (model.contains(key)) {
        table.Remove(model.extract(key).mapped());
      } else {
        model[key] = table.Intern(key.c_str());
      }
      for (const auto& [name, atom] : model) {
        ASSERT_EQ(table.Intern(name.c_str()), atom);
        ASSERT_EQ(static_cast<const char*>(table.NameOfAtom(atom)), name);
      }
      ASSERT_EQ(table.GetCount(), std::ssize(model));
    }
  }
}

TEST(ActionKeyTable, RemovesAKeyWithItsLastUse) {
  ActionKeyTable table(std::make_unique<CharPtrADT>(), false);
  const auto atom = table.Intern("a");
  table.AddReference(atom);
  table.AddReference(atom);
  table.Intern("a key that makes the table grow");
  EXPECT_FALSE(table.ReleaseReference(atom));
  EXPECT_TRUE(table.ReleaseReference(atom));
  EXPECT_THROW(table.NameOfAtom(atom), Quellmark::AssertionFailedException);
  EXPECT_EQ(table.Intern("b"), atom);
}

TEST(KeyCodes, NormaliseOnlyWordsThatHaveACode) {
  const std::pair<const char*, const char*> kCases[] = {
      {"opacity", "_Opct"}, {"_Opct", "_Opct"},  {"Opacity", "Opacity"},
      {"opacit", "opacit"}, {"name", "_Nm__"},   {"red", "_Rd__"},
      {"all", "all"},       {"sInt32", "_long"}, {"128BitFloatingPoint", "_ldbl"},
      {"zoomOut", "_ZmOt"}, {"zz", "zz"},        {nullptr, nullptr}};
  for (const auto& [word, normalised] : kCases) {
    EXPECT_STREQ(NormalizeActionKey(word).GetName(), normalised);
  }
  EXPECT_EQ(CodeForName("integer"), FourCC("long"));
  EXPECT_TRUE(SameActionKey("target", "null"));
  EXPECT_EQ(SpaceToUnderscore(0x1220), 0x125Fu);
}

}  // namespace
}  // namespace gvf
