#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/cli/usage_error.h"

namespace gvf::host {

struct Command {
  enum class Action { kInfo, kPlaceRaw, kPlacePNG };

  bool ChoosesView() const { return comp || !shown.empty() || !hidden.empty(); }

  Action action = Action::kInfo;
  std::string file;
  std::string output;
  std::optional<int32_t> comp;
  std::vector<int32_t> shown;
  std::vector<int32_t> hidden;
  int32_t bandRows = 0;
};

// Nothing when help was asked for, and has been printed. Throws UsageError, or HostError when the
// help cannot be printed.
std::optional<Command> ParseCommandLine(int argc, const char* const* argv);

}  // namespace gvf::host
