// The outside programs that some tests hold the project against, run as black boxes.

#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

namespace gvf::fixture {

// The package of scripts/packages.txt that holds each program.
struct OutsideProgram {
  std::string_view name;
  std::string_view package;
};
inline constexpr OutsideProgram kOutsidePrograms[] = {
    {"cjpeg", "libjpeg-turbo-progs"},    {"djpeg", "libjpeg-turbo-progs"},
    {"jpegtran", "libjpeg-turbo-progs"}, {"vips", "libvips-tools"},
    {"vipsheader", "libvips-tools"},     {"identify", "imagemagick"},
};

// Whether a file of that name in a folder of PATH may be run, as the shell finds a command.
inline bool IsOnPath(std::string_view name) {
  const char* const path = std::getenv("PATH");
  std::string_view folders = path == nullptr ? "" : path;
  while (true) {
    const size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    const std::string file = (folder.empty() ? "." : std::string(folder)) + "/" + std::string(name);
    if (access(file.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

// Success where every one of `programs` is on PATH. Otherwise the failure names each that is not,
// and only those, with the package that holds it; a test asserts it before it runs any of them, so
// that it ends there.
inline ::testing::AssertionResult OnPath(std::initializer_list<std::string_view> programs) {
  std::string missing;
  for (const std::string_view name : programs) {
    if (IsOnPath(name)) continue;
    const auto* known = std::ranges::find(kOutsidePrograms, name, &OutsideProgram::name);
    const std::string package = known == std::end(kOutsidePrograms)
                                    ? "no package of scripts/packages.txt"
                                    : "the package " + std::string(known->package);
    missing += (missing.empty() ? "" : "\n") + std::string(name) + " is not on PATH; " + package +
               " holds it";
  }
  if (missing.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << missing;
}

}  // namespace gvf::fixture
