/*
 * Makes noise pictures by size, as tiles in memory and as files for the vips program, and adds the
 * sides that run vips on such files. Both forms take their pixels from one generator of
 * interleaved bytes, and each is built on the first request for a size and then kept for later
 * ones. The files and the outputs of vips share one temporary folder, which lasts until the
 * program ends. Each vips operation is paired with a plain copy of the same input, which shows the
 * cost of starting, reading and writing alone.
 */
#include "bench/pictures.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>

#include "color/spaces/rgb_color_space.h"
#include "tests/support/random.h"

namespace gvf::bench {
namespace {

using Teluvar::ImageTileArray;

// On Linux this is usually a file system held in memory, which keeps disk speed out of the times.
constexpr char kMemoryFolders[] = "/dev/shm";
constexpr int kRGBChannels = 3;

// Removed with everything in it when the program ends.
class MemoryFolder {
 public:
  MemoryFolder() {
    const std::filesystem::path parent = std::filesystem::is_directory(kMemoryFolders)
                                             ? std::filesystem::path(kMemoryFolders)
                                             : std::filesystem::temp_directory_path();
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and the path is
    // taken only after the call.
    std::string pattern = (parent / "gvf-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("No folder in memory.");
    path_ = pattern;
  }
  ~MemoryFolder() {
    // Removal that fails must not throw out of a destructor, so the error is taken here and
    // dropped.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy's destructor would delete the folder while the other object still hands out paths in
  // it.
  MemoryFolder(const MemoryFolder&) = delete;
  MemoryFolder& operator=(const MemoryFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

const MemoryFolder& Folder() {
  // Made on first use, so a run that needs no files creates no folder.
  static const MemoryFolder folder;
  return folder;
}

std::string SizeName(int32_t width, int32_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Interleaved, as a PPM holds it.
std::vector<uint8_t> NoiseBytes(int32_t width, int32_t height) {
  // The count is widened before it is multiplied: 40,000 by 30,000 by 3 is 3.6 billion, too many
  // for 32 signed bits.
  Random random;
  return random.Bytes(static_cast<size_t>(width) * height * kRGBChannels);
}

void WritePPM(const std::string& path, int32_t width, int32_t height,
              const std::vector<uint8_t>& pixels) {
  std::ofstream out;
  // Set before opening, so that a failed open, write or close throws instead of leaving a short
  // picture. The explicit close matters, as the stream's destructor would hide an error in the
  // last flush.
  out.exceptions(std::ios::failbit | std::ios::badbit);
  out.open(path, std::ios::binary);
  out << "P6\n" << width << ' ' << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(pixels.data()), std::ssize(pixels));
  out.close();
}

}  // namespace

const ImageTileArray& NoisePicture(int32_t width, int32_t height) {
  // A map's elements stay where they are when others are added, so references returned earlier
  // remain valid.
  static std::map<std::pair<int32_t, int32_t>, ImageTileArray> pictures;
  const auto known = pictures.find({width, height});
  if (known != pictures.end()) return known->second;
  const GRect bounds(0, 0, width, height);
  ImageTileArray picture(bounds, Teluvar::RGBColorSpace::Instance(), 0, 255,
                         /*hasTransparency=*/false);
  const std::vector<uint8_t> pixels = NoiseBytes(width, height);
  for (int channel = 0; channel < kRGBChannels; ++channel) {
    // Picks one channel out of the interleaved bytes. At width 100, rows are 300 bytes apart and
    // pixels 3, so green of the pixel at x 2, y 1 is byte 300 + 6 + 1 = 307.
    picture.WriteChannelPixels(bounds, pixels.data() + channel, ptrdiff_t{width} * kRGBChannels,
                               kRGBChannels, channel);
  }
  return pictures.emplace(std::pair{width, height}, std::move(picture)).first->second;
}

const std::string& VipsPicture(int32_t width, int32_t height) {
  static std::map<std::pair<int32_t, int32_t>, std::string> files;
  const auto known = files.find({width, height});
  if (known != files.end()) return known->second;
  const std::string ppm = Folder().File(SizeName(width, height) + ".ppm");
  const std::string file = Folder().File(SizeName(width, height) + ".v");
  WritePPM(ppm, width, height, NoiseBytes(width, height));
  // vips chooses the format by the suffix, so this turns the PPM into its own format. The PPM can
  // go only once the copy is done.
  RunProgram({"vips", "copy", ppm, file}, {});
  std::filesystem::remove(ppm);
  return files.emplace(std::pair{width, height}, file).first->second;
}

std::string VipsOutput(std::string name) {
  // Side names hold slashes, which would point into folders that don't exist: "blur/5" becomes
  // "blur-5-out.v". Names that differ only in a slash or dash share a file.
  std::replace(name.begin(), name.end(), '/', '-');
  return Folder().File(name + "-out.v");
}

namespace {

const Measurement& AddCopySide(Group& group, const std::string& input) {
  const std::string name = std::filesystem::path(input).stem().string();
  const std::string output = VipsOutput(name + "-copy");
  return AddProgramSide(group, "vips/copy/" + name, {"vips", "copy", input, output}, kOneVipsThread,
                        output);
}

std::vector<std::string> VipsWords(const std::string& input, const std::string& output,
                                   const std::vector<std::string>& words) {
  // The operation's own arguments go after the files: {"gaussblur", "5"} becomes vips gaussblur
  // input output 5. The words must hold at least the operation.
  std::vector<std::string> all = {"vips", words.front(), input, output};
  all.insert(all.end(), words.begin() + 1, words.end());
  return all;
}

}  // namespace

VipsSides::VipsSides(Group& group, const std::string& name, const std::string& input,
                     const std::vector<std::string>& words)
    : operation_(AddProgramSide(group, "vips/" + name, VipsWords(input, VipsOutput(name), words),
                                kOneVipsThread, VipsOutput(name))),
      copy_(AddCopySide(group, input)) {}

}  // namespace gvf::bench
