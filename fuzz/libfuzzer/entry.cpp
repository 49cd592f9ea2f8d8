// Hands libFuzzer's inputs to the target that GVF_FUZZ_TARGET names.

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz/targets/targets.h"

using gvf::fuzz::Environment;
using gvf::fuzz::kTargets;
using gvf::fuzz::Target;

// What a run finds (crash-, leak-, timeout-, oom- and slow-unit- inputs) goes to this target's
// folder under build/ unless the command line says where, so that a program run by hand from the
// top of the tree leaves nothing there. scripts/fuzz names the same folder.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::span<char*> args(*argv, static_cast<size_t>(*argc));
  const bool placed = std::ranges::any_of(args, [](const char* arg) {
    const std::string_view flag(arg);
    return flag.starts_with("-artifact_prefix=") || flag.starts_with("-exact_artifact_path=");
  });
  if (placed || args.empty()) return 0;
  std::error_code ignored;
  std::filesystem::create_directories(GVF_FUZZ_ARTIFACTS, ignored);
  // libFuzzer keeps reading the arguments after this returns, so they live as long as it.
  static std::string prefix = std::string("-artifact_prefix=") + GVF_FUZZ_ARTIFACTS;
  static std::vector<char*> extended;
  extended.assign(args.begin(), args.end());
  extended.insert(extended.begin() + 1, prefix.data());
  extended.push_back(nullptr);
  *argc = static_cast<int>(extended.size() - 1);
  *argv = extended.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Never destroyed, as in a host that exits with a file still open.
  [[maybe_unused]] static const Environment* volatile environment = new Environment;
  constexpr Target kTarget = *std::ranges::find(kTargets, GVF_FUZZ_TARGET, &Target::name);
  kTarget.run({data, size});
  return 0;
}
