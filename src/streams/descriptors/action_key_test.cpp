/*
 * Checks interned keys, the table behind them and the normalising of words to codes. The ActionKey
 * tests work on the process-wide table, which may already hold other names, so they compare ids
 * and counts with ones taken during the test rather than with fixed numbers. The table tests build
 * tables of their own, one of them enlarging the shared table as well, and so can check exact slot
 * counts and reused atoms.
 */
#include "streams/descriptors/action_key.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/action_key_table.h"
#include "streams/descriptors/key_codes.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

TEST(ActionKey, IsTheSameForTheSameText) {
  // The string's copy has another address, so equality must come from the text.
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

TEST(ActionKey, ForgetsTheNamesOfFilesOnceNobodyHoldsThem) {
  const ActionKey held = MakeKeyFromName("held by a key");
  // Just the raw id outlives this statement, and it does not hold the name; InternKeyString below
  // makes the name permanent.
  const uint32_t adopted = MakeKeyFromName("used by the program too").GetRaw();
  EXPECT_EQ(InternKeyString("used by the program too"), adopted);

  const ActionKeyTable& table = ActionKeyTable::GetTable();
  const int32_t before = table.GetCount();
  // No key is kept from these rounds. Each new transient name counts for at least 128 bytes, so
  // the allowance of 2^20 is spent after about 8,000 names, within the margin of 10,000.
  for (uint32_t i = 0; i < 30'000; ++i) {
    MakeKeyFromName("passing " + std::to_string(i));
    KeyFromCode(FourCC("aaaa") + i);
  }
  EXPECT_LT(table.GetCount(), before + 10'000);
  EXPECT_STREQ(held.GetName(), "held by a key");
  EXPECT_EQ(MakeKeyFromName("used by the program too").GetRaw(), adopted);
}

TEST(ActionKeyTable, ScattersNamesThatWereMadeToCollide) {
  ActionKeyTable table(std::make_unique<SaltedCharPtrADT>(), true);
  table.Resize(1 << 19);
  ActionKeyTable& shared = ActionKeyTable::GetTable();
  // Resize refuses to shrink, and the shared table may already be larger.
  shared.Resize(std::max(shared.GetSlotCount(), 1u << 12));

  std::set<uint32_t> plainHashes, homes, sharedHomes;
  for (int choices = 0; choices < 1024; ++choices) {
    std::string name;
    // The plain hash weighs a byte 32 times the next, so both pairs count 97.
    for (int pair = 0; pair < 10; ++pair)
      name += (choices >> pair & 1) != 0 ? "\x01\x41" : "\x02\x21";
    plainHashes.insert(CharPtrADT().Hash(name.c_str()));
    homes.insert(table.HomeSlot(name.c_str()));
    sharedHomes.insert(shared.HomeSlot(name.c_str()));
  }
  // Unless the names really collide under the plain hash, the counts below would prove nothing.
  ASSERT_LT(plainHashes.size(), 10u);
  EXPECT_GT(homes.size(), 1000u);
  EXPECT_GT(*homes.rbegin(), 1u << 18);
  EXPECT_GT(sharedHomes.size(), 700u);
}

TEST(ActionKeyTable, DoublesBeforeItIsThreeQuartersFull) {
  ActionKeyTable table(std::make_unique<CharPtrADT>(), true);
  std::string key;
  // From one slot, the first three keys each double the table; the sixth does so again, as 4 * 6
  // >= 3 * 8.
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
      // Every kept name is looked up after each step, since a removal that broke a probe chain
      // would make Intern add the name again under a new atom.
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
  // The number freed last is the first to be reused.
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
  // Different words can share a code and then count as one key.
  EXPECT_TRUE(SameActionKey("target", "null"));
  EXPECT_EQ(SpaceToUnderscore(0x1220), 0x125Fu);
}

}  // namespace
}  // namespace gvf
