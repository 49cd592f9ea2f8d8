#include "samples/edit/distinct_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace gvf::edit {
namespace {

// The rule searched from 2 for each repeat, as the description gave names before.
std::string GiveBySearch(const std::string& name, std::set<std::string>& given) {
  if (given.insert(name).second) return name;
  for (int32_t copy = 2;; ++copy) {
    std::string counted = name + "_" + std::to_string(copy);
    if (given.insert(counted).second) return counted;
  }
}

TEST(DistinctNames, GivesWhatASearchFromTwoGives) {
  // Repeats, names that look counted before and after their base, and counts of counted names.
  const std::vector<std::vector<std::string>> cases = {
      {"a", "a", "a", "b", "a"},
      {"a_2", "a", "a", "a", "a_3", "a"},
      {"a", "a", "a_2", "a_2", "a", "a_3", "a"},
      {"", "", "_2", "", "_3", ""},
      {"Table_02", "Table_02", "Table_02_2", "Table_02"},
  };
  for (const std::vector<std::string>& names : cases) {
    DistinctNames distinct;
    std::set<std::string> given;
    for (const std::string& name : names) {
      EXPECT_EQ(distinct.Give(name), GiveBySearch(name, given)) << ::testing::PrintToString(names);
    }
  }
}

TEST(DistinctNames, ANameGivenManyTimesCostsATryOrTwoEach) {
  constexpr int32_t kRepeats = 2000;
  DistinctNames distinct;
  // Counted names already given in the way of the repeats cost one try each.
  for (int32_t count = 2; count < 50; count += 2) distinct.Give("slice_" + std::to_string(count));
  const int64_t before = distinct.Tries();
  std::set<std::string> given;
  for (int32_t k = 0; k < kRepeats; ++k) given.insert(distinct.Give("slice"));
  EXPECT_EQ(given.size(), size_t{kRepeats});
  EXPECT_LE(distinct.Tries() - before, int64_t{2 * kRepeats + 25});
}

}  // namespace
}  // namespace gvf::edit
