// Writes the seeds of every target to FOLDER/TARGET/.

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/seeds/seeds.h"
#include "fuzz/targets/targets.h"
#include "host/cli/name_arguments.h"
#include "host/cli/output_file.h"
#include "host/cli/terminal.h"
#include "host/cli/usage_error.h"
#include "host/runtime/host_error.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr char kHelp[] =
    "Writes the seeds of every fuzz target, each target's into a folder of its name.\n"
    "\n"
    "Usage:\n"
    "  make-seeds [--] FOLDER\n"
    "  make-seeds -h|--help\n"
    "\n"
    "FOLDER and the targets' folders in it are made where they are missing; a seed of the same\n"
    "name is replaced. After --, the folder's name may begin with '-'.\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  a folder or a seed, or the help, cannot be written; the reason goes to standard error\n"
    "  2  wrong usage\n";

using gvf::host::UsageError;

// The folder, or nothing when help was asked for and has been printed.
std::optional<std::string> ParseCommandLine(int argc, char** argv) {
  return gvf::host::ParseName(argc, argv, kHelp, "the folder", "It writes into one folder");
}

// Stops at the first failure by throwing; the seeds committed before it stay in their folders.
void WriteSeeds(const std::filesystem::path& root) {
  // Made before the first seed is built and alive until the last is written, though nothing here
  // names it again.
  const gvf::fuzz::Environment environment;
  for (const gvf::fuzz::Target& target : gvf::fuzz::kTargets) {
    const std::filesystem::path folder = root / target.name;
    std::error_code error;
    // With the error code a refusal by the system does not throw filesystem_error, which main does
    // not catch, but becomes a HostError and exit status 1. A folder that exists already is no
    // error.
    std::filesystem::create_directories(folder, error);
    if (error) {
      throw gvf::host::HostError("Cannot make " + folder.string() + ": " + error.message() + ".");
    }
    for (const auto& [name, bytes] : gvf::fuzz::SeedsOf(target.name)) {
      const std::filesystem::path path = folder / name;
      gvf::host::OutputFile file(path.string(), "make-seeds");
      file.Append(bytes);
      // Comes last, once all bytes are appended, so that a failure in Append leaves this seed
      // uncommitted.
      file.Commit();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::optional<std::string> folder = ParseCommandLine(argc, argv);
    // After a request for help there is no folder; nothing is written and the status is still 0.
    if (folder) WriteSeeds(*folder);
    return 0;
  } catch (const UsageError& error) {
    // The message can quote what the user typed, so it goes through PrintableText before it
    // reaches the terminal.
    std::fprintf(stderr, "make-seeds: %s\nTry 'make-seeds --help'.\n",
                 gvf::host::PrintableText(error.what()).c_str());
    return kExitUsage;
  } catch (const gvf::host::HostError& error) {
    std::fprintf(stderr, "make-seeds: %s\n", gvf::host::PrintableText(error.what()).c_str());
    return kExitFailure;
  }
}
