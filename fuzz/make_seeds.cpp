// Writes the seeds of every target to FOLDER/TARGET/.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "fuzz/seeds/seeds.h"
#include "fuzz/targets/targets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-seeds FOLDER\n";
    return 2;
  }
  const gvf::fuzz::Environment environment;
  for (const gvf::fuzz::Target& target : gvf::fuzz::kTargets) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / target.name;
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : gvf::fuzz::SeedsOf(target.name)) {
      std::ofstream file(folder / name, std::ios::binary);
      if (!file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)).flush()) {
        std::cerr << "make-seeds: cannot write " << folder / name << '\n';
        return 1;
      }
    }
  }
}
