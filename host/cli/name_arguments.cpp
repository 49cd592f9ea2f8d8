/*
 * Reads the words in order, gathering names and acting on options as they come, and judges the
 * number of names only after the last word.
 */
#include "host/cli/name_arguments.h"

#include <vector>

#include "host/cli/terminal.h"
#include "host/cli/usage_error.h"

namespace gvf::host {

std::optional<std::string> ParseName(int argc, const char* const* argv, std::string_view help,
                                     std::string_view what, std::string_view one) {
  std::vector<std::string> names;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (argument == "-h" || argument == "--help")) {
      WriteToStandardOutput(help, "the help");
      // Returns at once, so help wins over surplus names before it and whatever follows; an
      // unknown option before it has already thrown.
      return std::nullopt;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      // Cuts off a value, so "--help=x" is told that --help takes none, and "--size=3" is refused
      // as --size. A lone "-" does not get here and counts as a name.
      const std::string name = argument.substr(0, argument.find('='));
      if (name == "-h" || name == "--help") throw UsageError(name + " takes no value.");
      throw UsageError("Unknown option " + name + ".");
    } else {
      names.push_back(argument);
    }
  }
  if (names.empty())
    throw UsageError("One argument, the name of " + std::string(what) + ", is needed.");
  if (names.size() > 1)
    throw UsageError(std::string(one) + "; '" + names[1] + "' is one too many.");
  if (names[0].empty()) throw UsageError("The name of " + std::string(what) + " is empty.");
  return names[0];
}

}  // namespace gvf::host
