// The command line of a tool that takes names and no option but its help.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gvf::host {

// The one name that a tool takes, of `what` ("the folder"), or nothing when "-h" or "--help" has
// asked for `help` and it has been printed. A "--" ends the options, so that a name after it may
// begin with '-'; before it, any other word of more than a '-' is refused as an unknown option, and
// the help given a value, with a UsageError. So are no name, an empty one and a second one, whose
// refusal `one` begins ("It writes one document"). Throws a HostError when the help cannot be
// printed.
std::optional<std::string> ParseName(int argc, const char* const* argv, std::string_view help,
                                     std::string_view what, std::string_view one);

}  // namespace gvf::host
