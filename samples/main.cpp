// gvf-sample: writes the demo's document.

#include <cstdio>
#include <exception>
#include <fstream>

#include "samples/poster.h"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs("usage: gvf-sample OUT.gvf\n", stderr);
    return 2;
  }
  try {
    const std::vector<uint8_t> bytes = gvf::sample::MakePosterFile();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    out.close();
    if (out) return 0;
    std::perror(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "gvf-sample: %s\n", error.what());
  }
  return 1;
}
