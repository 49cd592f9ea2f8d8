// gvf-jpeg: runs the JPEG codec alone, between JPEG files and PGM, PPM or PAM files.

#include <cstdio>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "jpeg/codec/jpeg_error.h"
#include "jpeg/format/jpeg_memory_codec.h"
#include "samples/jpeg/netpbm.h"
#include "samples/number_argument.h"

namespace {

constexpr const char* kUsage =
    "usage: gvf-jpeg decode IN.jpg OUT\n"
    "       gvf-jpeg encode IN OUT.jpg [OPTION]...\n"
    "\n"
    "Decoding writes PGM for grey, PPM for colour and PAM for two or four components.\n"
    "Encoding reads PGM, PPM or PAM (depth 1 to 4, maximum 255).\n"
    "\n"
    "  --quality Q                quality 0 to 100 (default 75)\n"
    "  --optimize[=per-component] optimised Huffman tables, one set or one per component\n"
    "  --progressive[=1..4]       progressive, with the built-in script (default by quality)\n"
    "  --restart N                a restart marker every N MCUs\n"
    "  --sample 444|422|420|HxV,HxV,HxV  sampling factors (default by quality)\n"
    "  --scaled-tables            filtered downsampling and the scaled-table flag\n"
    "  --11bit                    colour conversion with three extra fractional bits\n"
    "  --help                     this text\n";

[[noreturn]] void Usage(const std::string& complaint) {
  std::fprintf(stderr, "gvf-jpeg: %s\n%s", complaint.c_str(), kUsage);
  std::exit(2);
}

int Integer(std::string_view text, int low, int high, const char* what) {
  try {
    return gvf::sample::ParseNumber<int>(what, text, {low, high});
  } catch (const gvf::sample::NumberError& error) {
    Usage(error.what());
  }
}

void ParseSampling(std::string_view text, gvf::JPEGEncodeOptions& options) {
  options.explicitSampling = true;
  auto& s = options.sampling;
  for (auto& factors : s) factors = {1, 1};
  if (text == "444") return;
  if (text == "422") {
    s[0] = {2, 1};
    s[3] = {2, 1};
    return;
  }
  if (text == "420") {
    s[0] = {2, 2};
    s[3] = {2, 2};
    return;
  }
  const std::string refusal =
      "--sample '" + std::string(text) + "' is 444, 422, 420 or up to four HxV, joined by commas";
  if (text.empty()) Usage(refusal);
  size_t component = 0;
  while (!text.empty()) {
    if (component == s.size() || text.size() < 3 || text[1] != 'x') Usage(refusal);
    s[component][0] = Integer(text.substr(0, 1), 1, 4, "--sample factor");
    s[component][1] = Integer(text.substr(2, 1), 1, 4, "--sample factor");
    ++component;
    text.remove_prefix(3);
    if (!text.empty()) {
      if (text[0] != ',' || text.size() == 1) Usage(refusal);
      text.remove_prefix(1);
    }
  }
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

gvf::JPEGEncodeOptions ParseOptions(int argc, char** argv) {
  gvf::JPEGEncodeOptions options;
  bool progressive = false;
  int script = 0;
  for (int i = 4; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) Usage(std::string(arg) + " needs a value");
      return argv[++i];
    };
    if (arg == "--quality") {
      options.quality = Integer(value(), 0, 100, "--quality");
    } else if (arg == "--optimize") {
      options.twoPass = 1;
    } else if (arg == "--optimize=per-component") {
      options.twoPass = 2;
    } else if (arg == "--progressive") {
      progressive = true;
    } else if (arg.starts_with("--progressive=")) {
      progressive = true;
      script = Integer(arg.substr(14), 1, 4, "--progressive");
    } else if (arg == "--restart") {
      options.restartInterval = Integer(value(), 0, 65535, "--restart");
    } else if (arg == "--sample") {
      ParseSampling(value(), options);
    } else if (arg == "--scaled-tables") {
      options.scaledTables = true;
    } else if (arg == "--11bit") {
      options.elevenBit = true;
    } else {
      Usage("unknown option " + std::string(arg));
    }
  }
  // As the file format's writer does: 3, 4 or 5 scans by quality, with scripts 1, 2 and 3.
  if (progressive)
    options.progressive = script != 0            ? script
                          : options.quality < 40 ? 1
                          : options.quality < 60 ? 2
                                                 : 3;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  if (argc < 4) Usage("too few arguments");
  const std::string_view command = argv[1];
  // A decode writes its rows as they come, so a refused file would leave the start of a picture.
  const char* partial = nullptr;
  try {
    if (command == "decode") {
      if (argc != 4) Usage("decode takes no options");
      const std::string file = gvf::sample::ReadWholeFile(argv[2]);
      const std::span bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
      // Row by row into the file, so that no whole image is held; the rows gathered up to a
      // megabyte, so that the system is asked to write seldom.
      constexpr size_t kGathered = size_t{1} << 20;
      std::ofstream out(argv[3], std::ios::binary);
      partial = argv[3];
      std::vector<char> rows;
      auto write = [&] {
        out.write(rows.data(), std::ssize(rows));
        rows.clear();
      };
      gvf::JPEGDecodeRows(
          bytes, {}, [&](const gvf::JPEGImage& size) { out << gvf::sample::NetpbmHeader(size); },
          [&](std::span<const uint8_t> row) {
            rows.insert(rows.end(), row.begin(), row.end());
            if (rows.size() >= kGathered) write();
          });
      write();
      out.close();
      if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    } else if (command == "encode") {
      const gvf::JPEGEncodeOptions options = ParseOptions(argc, argv);
      WriteFile(argv[3], gvf::JPEGEncodeImage(gvf::sample::ReadNetpbm(argv[2]), options));
    } else {
      Usage("unknown command " + std::string(command));
    }
    return 0;
  } catch (const gvf::JPEGFailure& failure) {
    std::fprintf(stderr, "gvf-jpeg: %s failure (%d, %d)\n",
                 failure.Code() == gvf::kJPEGOutOfMemoryCode ? "out-of-memory" : "codec",
                 failure.FailureClass(), failure.Reason());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "gvf-jpeg: %s\n", error.what());
  }
  if (partial) std::remove(partial);
  return 1;
}
