// Runs the fuzzers' starting points, and the inputs in regressions/TARGET/ on which they once found
// a fault. Most such faults show only under the sanitizers. Every target has that folder, kept by a
// hidden placeholder that is no input.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "fuzz/seeds/seeds.h"
#include "fuzz/targets/targets.h"
#include "host/runtime/placing.h"

namespace gvf::fuzz {
namespace {

class Replay : public testing::TestWithParam<Target> {
 protected:
  // The name comes first, since a fault may end the process.
  static void Run(const std::string& name, Input input) {
    std::cout << name << std::endl;
    GetParam().run(input);
  }

 private:
  Environment environment_;
};

TEST_P(Replay, Seeds) {
  for (const auto& [name, bytes] : SeedsOf(GetParam().name)) Run(name, bytes);
}

TEST_P(Replay, Regressions) {
  const auto folder = std::filesystem::path(GVF_REGRESSIONS_PATH) / GetParam().name;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << " is missing";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with('.')) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    Run(entry.path().filename(), std::vector<uint8_t>(std::istreambuf_iterator(file), {}));
  }
}

INSTANTIATE_TEST_SUITE_P(, Replay, testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// A seed that is refused leads a fuzzer nowhere.
TEST(FileSeeds, CanBePlacedWithTheirLayersComposited) {
  const Environment environment;
  for (const auto& [name, bytes] : SeedsOf("place")) {
    // The plug-in leaves this depth to the format library, and the sequential version to the
    // format's own reader.
    if (name.ends_with("-16") || name.starts_with("sequential-")) continue;
    const auto stream = StreamUtil::CreatePointerStreamRead(bytes.data(), bytes.size());
    host::Placing placing(host::Host::Current(), *stream);
    EXPECT_NO_THROW({
      placing.Open();
      placing.FetchLayers();
      placing.SetLayerVisible(0, true);
      placing.Open();
      placing.ReadPlanes();
    }) << name;
  }
}

}  // namespace
}  // namespace gvf::fuzz
