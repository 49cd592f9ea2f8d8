// The codec against independent programs, run as a black box: their decoder reads our files, and
// our decoder reads their files. Skipped where the programs are not installed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "jpeg/codec/jpeg_test_support.h"
#include "jpeg/format/jpeg_memory_codec.h"

namespace gvf {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

bool HaveTools() {
  return std::system("command -v djpeg >/dev/null 2>&1 && command -v cjpeg >/dev/null 2>&1") == 0;
}

struct Folder {
  fs::path path = fs::temp_directory_path() /
                  ("gvf-jpeg-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Folder() { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
  std::string operator/(const char* name) const { return (path / name).string(); }
};

void Write(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

Bytes Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void RunProgram(const std::string& command) {
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

Bytes Netpbm(const JPEGImage& image) {
  const std::string header = std::string(image.components == 1 ? "P5" : "P6") + "\n" +
                             std::to_string(image.width) + " " + std::to_string(image.height) +
                             "\n255\n";
  Bytes bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), image.pixels.begin(), image.pixels.end());
  return bytes;
}

// The pixels of a binary PGM or PPM that djpeg wrote.
Bytes Pixels(const Bytes& file) {
  size_t at = 0;
  for (int lines = 0; lines < 3; ++at)
    if (file[at] == '\n') ++lines;
  return Bytes(file.begin() + at, file.end());
}

struct Difference {
  int largest = 0;
  double mean = 0;
};

Difference Compare(const Bytes& a, const Bytes& b) {
  Difference d;
  EXPECT_EQ(a.size(), b.size());
  double sum = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    const int e = std::abs(int(a[i]) - int(b[i]));
    d.largest = std::max(d.largest, e);
    sum += e;
  }
  d.mean = sum / std::max<size_t>(1, a.size());
  return d;
}

double PSNR(const Bytes& a, const Bytes& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  return 10 * std::log10(255.0 * 255.0 * a.size() / std::max(sum, 1.0));
}

// Our files, in every mode, decode the same in their decoder as in ours.
TEST(JPEGTools, TheirDecoderReadsOurFiles) {
  ASSERT_TRUE(HaveTools()) << "cjpeg and djpeg are missing; scripts/install-packages installs them";
  const Folder folder;
  struct Case {
    const char* name;
    int components;
    JPEGEncodeOptions options;
  };
  JPEGEncodeOptions base;
  auto with = [&](auto change) {
    JPEGEncodeOptions o = base;
    change(o);
    return o;
  };
  const std::vector<Case> cases = {
      {"grey", 1, base},
      {"quality 20, 4:2:0", 3, with([](auto& o) { o.quality = 20; })},
      {"quality 95", 3, with([](auto& o) { o.quality = 95; })},
      {"4:2:2, restarts", 3, with([](auto& o) {
         o.explicitSampling = true;
         o.sampling = {{{2, 1}, {1, 1}, {1, 1}, {1, 1}}};
         o.restartInterval = 2;
       })},
      {"optimised", 3, with([](auto& o) { o.twoPass = 1; })},
      {"optimised per component", 3, with([](auto& o) { o.twoPass = 2; })},
      {"progressive 1", 3, with([](auto& o) { o.progressive = 1; })},
      {"progressive 3, restarts", 3, with([](auto& o) {
         o.progressive = 3;
         o.restartInterval = 1;
       })},
      {"progressive 4 grey", 1, with([](auto& o) { o.progressive = 4; })},
      {"scaled tables, 11 bits", 3, with([](auto& o) {
         o.quality = 40;
         o.scaledTables = o.elevenBit = true;
       })},
  };
  for (const Case& c : cases) {
    const JPEGImage image = testing::TestImage(101, 67, c.components);
    const Bytes file = JPEGEncodeImage(image, c.options);
    Write(folder / "ours.jpg", file);
    RunProgram("djpeg -dct float -nosmooth " + (folder / "ours.jpg") + " > " +
               (folder / "theirs.pnm"));
    const Difference d =
        Compare(JPEGDecodeToImage(file).pixels, Pixels(Read(folder / "theirs.pnm")));
    EXPECT_LE(d.largest, 2) << c.name;
    EXPECT_LT(d.mean, 0.5) << c.name;
  }
}

// Their files decode in ours close to their fast decoder, which also repeats rather than
// interpolates. Measured: largest difference 4, mean below 1.
TEST(JPEGTools, OurDecoderReadsTheirFiles) {
  ASSERT_TRUE(HaveTools()) << "cjpeg and djpeg are missing; scripts/install-packages installs them";
  const Folder folder;
  Write(folder / "in.ppm", Netpbm(testing::TestImage(123, 77, 3)));
  for (const char* options : {"", "-progressive", "-sample 1x1", "-sample 2x1 -restart 1",
                              "-grayscale", "-optimize -quality 30", "-progressive -sample 1x2"}) {
    RunProgram(std::string("cjpeg ") + options + " " + (folder / "in.ppm") + " > " +
               (folder / "c.jpg"));
    RunProgram("djpeg -dct fast -nosmooth " + (folder / "c.jpg") + " > " + (folder / "c.pnm"));
    const Difference d =
        Compare(JPEGDecodeToImage(Read(folder / "c.jpg")).pixels, Pixels(Read(folder / "c.pnm")));
    EXPECT_LE(d.largest, 4) << options;
    EXPECT_LT(d.mean, 1.2) << options;
  }
}

// Their files of many scans, at the edges of what a file may hold, carry the coefficients of their
// sequential file: every coefficient refined from bit 10 (the deepest their encoder goes), and the
// first component's AC coefficients in bands of one.
TEST(JPEGTools, TheirScanScriptsDecodeAsTheirSequentialFile) {
  ASSERT_TRUE(HaveTools()) << "cjpeg and djpeg are missing; scripts/install-packages installs them";
  const Folder folder;
  Write(folder / "in.ppm", Netpbm(testing::TestImage(123, 77, 3)));
  const auto refined = [](const std::string& scan) {
    std::string script = scan + " 0 10;\n";
    for (int bit = 10; bit > 0; --bit)
      script += scan + " " + std::to_string(bit) + " " + std::to_string(bit - 1) + ";\n";
    return script;
  };
  const std::string deepest =
      refined("0,1,2: 0 0") + refined("0: 1 63") + refined("1: 1 63") + refined("2: 1 63");
  std::string bands = "0,1,2: 0 0 0 1;\n";
  for (int k = 1; k < 64; ++k)
    bands += "0: " + std::to_string(k) + " " + std::to_string(k) + " 0 1;\n";
  bands += "1: 1 63 0 0;\n2: 1 63 0 0;\n0: 1 63 1 0;\n0,1,2: 0 0 1 0;\n";
  Write(folder / "deepest.txt", Bytes(deepest.begin(), deepest.end()));
  Write(folder / "bands.txt", Bytes(bands.begin(), bands.end()));
  const auto decode = [&](const std::string& options) {
    RunProgram("cjpeg -quality 95 " + options + " " + (folder / "in.ppm") + " > " +
               (folder / "c.jpg"));
    return JPEGDecodeToImage(Read(folder / "c.jpg")).pixels;
  };
  const Bytes sequential = decode("");
  EXPECT_EQ(decode("-scans " + (folder / "deepest.txt")), sequential);
  EXPECT_EQ(decode("-restart 2 -scans " + (folder / "bands.txt")), sequential);
  EXPECT_EQ(decode("-progressive -restart 1"), sequential);
}

// At the same size, our files are about as faithful as theirs.
TEST(JPEGTools, OurFilesMatchTheirsAtEqualSize) {
  ASSERT_TRUE(HaveTools()) << "cjpeg and djpeg are missing; scripts/install-packages installs them";
  const Folder folder;
  const JPEGImage image = testing::TestImage(256, 192, 3);
  Write(folder / "in.ppm", Netpbm(image));
  JPEGEncodeOptions options;
  options.twoPass = 1;
  for (const int quality : {30, 60, 85}) {
    options.quality = quality;
    const Bytes ours = JPEGEncodeImage(image, options);
    // Sampled as ours: 4:2:0 up to quality 50, 4:4:4 above.
    const std::string cjpeg =
        std::string("cjpeg -optimize -sample ") + (quality <= 50 ? "2x2" : "1x1") + " -quality ";
    // The quality of theirs that gives the nearest size.
    int best = 0;
    size_t bestGap = SIZE_MAX;
    for (int q = 5; q <= 100; q += 1) {
      RunProgram(cjpeg + std::to_string(q) + " " + (folder / "in.ppm") + " > " +
                 (folder / "c.jpg"));
      const size_t size = fs::file_size(folder / "c.jpg");
      const size_t gap = size > ours.size() ? size - ours.size() : ours.size() - size;
      if (gap < bestGap) bestGap = gap, best = q;
    }
    RunProgram(cjpeg + std::to_string(best) + " " + (folder / "in.ppm") + " > " +
               (folder / "c.jpg"));
    RunProgram("djpeg " + (folder / "c.jpg") + " > " + (folder / "c.ppm"));
    const double theirs = PSNR(image.pixels, Pixels(Read(folder / "c.ppm")));
    const double our = PSNR(image.pixels, JPEGDecodeToImage(ours).pixels);
    EXPECT_GT(our, theirs - 1.0) << "quality " << quality << " against theirs at " << best;
    RecordProperty("psnr" + std::to_string(quality),
                   std::to_string(our) + " vs " + std::to_string(theirs));
  }
}

}  // namespace
}  // namespace gvf
