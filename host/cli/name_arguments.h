// The command line of a tool that takes names and no option but its help.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gvf::host {

// The names, in order, or nothing when "-h" or "--help" has asked for `help` and it has been
// printed. A "--" ends the options, so that a name after it may begin with '-'; before it, any
// other word of more than a '-' is refused as an unknown option, and the help given a value, with
// a UsageError. Throws a HostError when the help cannot be printed.
std::optional<std::vector<std::string>> ParseNames(int argc, const char* const* argv,
                                                   std::string_view help);

}  // namespace gvf::host
