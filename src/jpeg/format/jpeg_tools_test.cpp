// The codec against independent programs, run as a black box: their decoder reads our files, and
// our decoder reads their files. A test fails at once where a program that it runs is not on PATH.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string_view>
#include <utility>

#include "jpeg/codec/jpeg_test_support.h"
#include "jpeg/format/jpeg_memory_codec.h"
#include "tests/support/outside_programs.h"

namespace gvf {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using fixture::OnPath;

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
  ASSERT_TRUE(OnPath({"djpeg"}));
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

// Four components are coded as YCCK unless they are to be stored as given: the maker's marker says
// which (its transform byte 2 or 0), each file decodes in ours to the samples written, and their
// decoder, which does not read that marker, shows the stored file's samples as ours reads them,
// red = C K / 255 of the stored samples and so on.
TEST(JPEGTools, FourComponentsAreCodedAsYCCKUnlessStoredAsGiven) {
  ASSERT_TRUE(OnPath({"djpeg"}));
  const Folder folder;
  const JPEGImage image = testing::TestImage(40, 24, 4);
  for (const bool ycck : {true, false}) {
    SCOPED_TRACE(ycck);
    const Bytes file = JPEGEncodeImage(image, {.quality = 100, .ycck = ycck});
    const uint8_t app14[] = {0xFF, 0xEE};
    const auto marker = std::search(file.begin(), file.end(), std::begin(app14), std::end(app14));
    ASSERT_LT(marker + 15, file.end());
    EXPECT_EQ(marker[15], ycck ? kJPEGYCCK : kJPEGNoTransform);
    const Bytes ours = JPEGDecodeToImage(file).pixels;
    EXPECT_LE(Compare(ours, image.pixels).largest, 6);
    if (ycck) continue;
    Write(folder / "ours.jpg", file);
    RunProgram("djpeg -pnm " + (folder / "ours.jpg") + " > " + (folder / "theirs.ppm"));
    Bytes shown;
    for (size_t at = 0; at < ours.size(); at += 4)
      for (size_t i = 0; i < 3; ++i) shown.push_back(uint8_t(ours[at + i] * ours[at + 3] / 255));
    EXPECT_LE(Compare(shown, Pixels(Read(folder / "theirs.ppm"))).largest, 2);
  }
}

// Their files decode in ours close to their decoder without its smoothing, which also repeats
// rather than interpolates: smooth shapes, a photograph whose colours clamp, two pixels one above
// the other whose upper one clamps in red, and gray noise. Their RGB files say so in an APP14
// segment of their own tag, at every quality and sampling and once made progressive; units of 16
// blocks stand in scans of one component each, which the standard allows in a baseline file.
// Measured: largest difference 3, mean below 1.
TEST(JPEGTools, OurDecoderReadsTheirFiles) {
  ASSERT_TRUE(OnPath({"cjpeg", "djpeg", "jpegtran"}));
  const Folder folder;
  std::mt19937 random(3);
  const std::pair<const char*, JPEGImage> pictures[] = {
      {"shapes", testing::TestImage(123, 77, 3)},
      {"photograph", testing::PhotoImage(123, 77, 3)},
      {"two pixels", JPEGImage{1, 2, 3, {0, 0, 127, 0, 127, 173}}},
      {"gray noise", testing::ImageOf(8, 8, 1, [&](int, int, int) { return uint8_t(random()); })},
  };
  const std::string separate = "0;\n1;\n2;\n";
  Write(folder / "separate.txt", Bytes(separate.begin(), separate.end()));
  // What cjpeg writes, from the picture on its input; some ways take colour only.
  const struct {
    std::string way;
    bool colour = false;
  } ways[] = {
      {"cjpeg"},
      {"cjpeg -progressive"},
      {"cjpeg -sample 1x1"},
      {"cjpeg -sample 2x1 -restart 1"},
      {"cjpeg -grayscale"},
      {"cjpeg -optimize -quality 30"},
      {"cjpeg -progressive -sample 1x2"},
      {"cjpeg -sample 3x2"},
      {"cjpeg -sample 4x2"},
      {"cjpeg -grayscale -sample 4x4"},
      {"cjpeg -sample 4x4,1x1,1x1 -scans " + (folder / "separate.txt"), true},
      {"cjpeg -rgb", true},
      {"cjpeg -rgb -quality 30 -sample 2x2", true},
      {"cjpeg -rgb -quality 95 -sample 2x1,1x1,1x1 -restart 1", true},
      {"cjpeg -rgb -quality 60 | jpegtran -progressive", true},
      {"cjpeg -rgb -sample 2x2 | jpegtran -progressive", true},
  };
  for (const auto& [name, picture] : pictures) {
    Write(folder / "in.ppm", Netpbm(picture));
    for (const auto& [way, colour] : ways) {
      if (colour && picture.components == 1) continue;
      RunProgram("(" + way + ") < " + (folder / "in.ppm") + " > " + (folder / "c.jpg"));
      RunProgram("djpeg -nosmooth " + (folder / "c.jpg") + " > " + (folder / "c.pnm"));
      const Difference d =
          Compare(JPEGDecodeToImage(Read(folder / "c.jpg")).pixels, Pixels(Read(folder / "c.pnm")));
      EXPECT_LE(d.largest, 4) << name << ", " << way;
      EXPECT_LT(d.mean, 1.2) << name << ", " << way;
    }
  }
}

// Other programs keep data of their own in APP14 segments, which their decoder passes over: such a
// segment after the start of image, as short as the layout that says the colour transform or
// longer, and whose twelfth byte is 0, changes nothing of the picture in ours either, in a file
// with or without its JFIF segment.
TEST(JPEGTools, AnotherProgramsAPP14DataLeavesTheColoursAlone) {
  ASSERT_TRUE(OnPath({"cjpeg", "djpeg"}));
  const Folder folder;
  Write(folder / "photo.ppm", Netpbm(testing::PhotoImage(123, 77, 3)));
  RunProgram("cjpeg -quality 92 " + (folder / "photo.ppm") + " > " + (folder / "c.jpg"));
  const Bytes file = Read(folder / "c.jpg");
  ASSERT_EQ(file[3], 0xE0) << "a JFIF segment first";
  const Bytes plain = JPEGDecodeToImage(file).pixels;
  const auto segment = [](std::string_view payload) {
    Bytes bytes = {0xFF, 0xEE, 0, uint8_t(payload.size() + 2)};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
  };
  using std::literals::operator""sv;
  const std::pair<const char*, Bytes> segments[] = {
      {"Hello world", segment("Hello world\0"sv)},
      {"longer", segment("Hello world\0 and more of its own"sv)},
  };
  for (const auto& [name, added] : segments) {
    for (const bool jfif : {true, false}) {
      SCOPED_TRACE(std::string(name) + (jfif ? "" : ", no JFIF"));
      Bytes changed = file;
      if (!jfif) changed.erase(changed.begin() + 2, changed.begin() + 4 + (file[4] << 8 | file[5]));
      changed.insert(changed.begin() + 2, added.begin(), added.end());
      const Bytes ours = JPEGDecodeToImage(changed).pixels;
      EXPECT_EQ(ours, plain);
      Write(folder / "y.jpg", changed);
      RunProgram("djpeg -nosmooth " + (folder / "y.jpg") + " > " + (folder / "y.ppm"));
      const Difference d = Compare(ours, Pixels(Read(folder / "y.ppm")));
      EXPECT_LE(d.largest, 2);
      EXPECT_LT(d.mean, 0.5);
    }
  }
}

// Their files of many scans, at the edges of what a file may hold, carry the coefficients of their
// sequential file: every coefficient refined from bit 10 (the deepest their encoder goes), and the
// first component's AC coefficients in bands of one.
TEST(JPEGTools, TheirScanScriptsDecodeAsTheirSequentialFile) {
  ASSERT_TRUE(OnPath({"cjpeg"}));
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

// A progressive file written here from the quantised coefficients of a sequential one, with its
// quantisation tables and frame, whose first scans hold back `heldBack` bits of every coefficient
// and whose refinements then send them one at a time: in each MCU of the DC scans and in each block
// of the AC scans, one component's at a time. Its codes have fixed lengths: 4 bits for the DC sizes
// 0 to 11, 8 for the AC symbols, and every block ends by an end of band of its own.
class HeldBackFile {
 public:
  HeldBackFile(const Bytes& sequential, int heldBack)
      : coefficients_(testing::DecodeCoefficients(sequential)) {
    for (int symbol : {0x00, 0xF0}) acSymbols_.push_back(uint8_t(symbol));
    for (int run = 0; run < 16; ++run)
      for (int size = 1; size <= 10; ++size) acSymbols_.push_back(uint8_t(run << 4 | size));
    for (size_t i = 0; i < acSymbols_.size(); ++i) acCode_[acSymbols_[i]] = uint8_t(i);
    Begin(sequential);
    DCScan(0, heldBack);
    for (int c = 0; c < components_; ++c) ACScan(c, 0, heldBack);
    for (int bit = heldBack; bit > 0; --bit) {
      DCScan(bit, bit - 1);
      for (int c = 0; c < components_; ++c) ACScan(c, bit, bit - 1);
    }
    Raw({0xFF, 0xD9});
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  void Raw(std::initializer_list<int> values) {
    for (int v : values) bytes_.push_back(uint8_t(v));
  }
  void Segment(int marker, const Bytes& payload) {
    const size_t length = payload.size() + 2;
    Raw({0xFF, marker, int(length >> 8), int(length & 0xFF)});
    bytes_.insert(bytes_.end(), payload.begin(), payload.end());
  }

  // SOI, the sequential file's DQT segments, its frame as a progressive one, and the codes.
  void Begin(const Bytes& sequential) {
    Raw({0xFF, 0xD8});
    Bytes frame;
    for (size_t at = 2; sequential[at + 1] != 0xDA;) {
      const size_t length = size_t(sequential[at + 2] << 8 | sequential[at + 3]);
      const auto begin = sequential.begin() + ptrdiff_t(at);
      if (sequential[at + 1] == 0xDB) bytes_.insert(bytes_.end(), begin, begin + 2 + length);
      if (sequential[at + 1] == 0xC0 || sequential[at + 1] == 0xC1)
        frame.assign(begin + 4, begin + 2 + ptrdiff_t(length));
      at += 2 + length;
    }
    components_ = frame[5];
    for (int c = 0; c < components_; ++c) {
      ids_.push_back(frame[6 + 3 * c]);
      ASSERT_EQ(frame[7 + 3 * c], 0x11) << "every component is sampled 1x1";
    }
    blocks_ = ((frame[1] << 8 | frame[2]) + 7) / 8 * (((frame[3] << 8 | frame[4]) + 7) / 8);
    Segment(0xC2, frame);
    Bytes tables = {0x00};
    tables.insert(tables.end(), 16, 0);
    tables[4] = 12;  // 12 DC codes of 4 bits
    for (int size = 0; size < 12; ++size) tables.push_back(uint8_t(size));
    tables.push_back(0x10);
    tables.insert(tables.end(), 16, 0);
    tables.end()[-9] = uint8_t(acSymbols_.size());  // the AC codes of 8 bits
    tables.insert(tables.end(), acSymbols_.begin(), acSymbols_.end());
    Segment(0xC4, tables);
  }

  void ScanHeader(const std::vector<int>& components, int ss, int se, int ah, int al) {
    Bytes header = {uint8_t(components.size())};
    for (int c : components) header.insert(header.end(), {ids_[size_t(c)], 0x00});
    header.insert(header.end(), {uint8_t(ss), uint8_t(se), uint8_t(ah << 4 | al)});
    Segment(0xDA, header);
  }
  void EndScan() {
    const Bytes data = bits_.Done();
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    bits_ = {};
  }

  int Coefficient(int c, int block, int k) const {
    return coefficients_[size_t(c)][size_t(block) * 64 + size_t(k)];
  }
  // A value after its size: its low bits, less one when it is negative.
  void Value(int value) {
    const int size = std::bit_width(unsigned(std::abs(value)));
    bits_.Put(uint32_t(value < 0 ? value + (1 << size) - 1 : value), size);
  }
  void Symbol(int run, int value) {
    bits_.Put(acCode_[run << 4 | std::bit_width(unsigned(std::abs(value)))], 8);
  }

  // The DC point transform is an arithmetic shift, so a refinement sends the next bit of the
  // two's complement.
  void DCScan(int ah, int al) {
    std::vector<int> all(static_cast<size_t>(components_));
    std::iota(all.begin(), all.end(), 0);
    ScanHeader(all, 0, 0, ah, al);
    std::vector<int> predictor(static_cast<size_t>(components_));
    for (int block = 0; block < blocks_; ++block) {
      for (int c = 0; c < components_; ++c) {
        const int value = Coefficient(c, block, 0) >> al;
        if (ah != 0) {
          bits_.Put(uint32_t(value & 1), 1);
          continue;
        }
        const int difference = value - std::exchange(predictor[size_t(c)], value);
        bits_.Put(uint32_t(std::bit_width(unsigned(std::abs(difference)))), 4);
        Value(difference);
      }
    }
    EndScan();
  }

  // The AC point transform divides the magnitude. A refinement codes the coefficients that become
  // non-zero by their runs of zeros, and each one's sign; the correction bits of those that were
  // non-zero already follow the next symbol coded.
  void ACScan(int c, int ah, int al) {
    ScanHeader({c}, 1, 63, ah, al);
    for (int block = 0; block < blocks_; ++block) {
      std::array<int, 64> magnitude{};
      int lastNew = 0;
      for (int k = 1; k < 64; ++k) {
        magnitude[size_t(k)] = std::abs(Coefficient(c, block, k)) >> al;
        if (magnitude[size_t(k)] == 1 || (ah == 0 && magnitude[size_t(k)] != 0)) lastNew = k;
      }
      int run = 0;
      std::vector<int> corrections;
      const auto flush = [&] {
        for (int bit : corrections) bits_.Put(uint32_t(bit), 1);
        corrections.clear();
      };
      for (int k = 1; k < 64; ++k) {
        const int m = magnitude[size_t(k)];
        if (m == 0) {
          ++run;
          continue;
        }
        for (; run > 15 && k <= lastNew; run -= 16) {
          bits_.Put(acCode_[0xF0], 8);
          flush();
        }
        if (ah != 0 && m > 1) {
          corrections.push_back(m & 1);
          continue;
        }
        const int sign = Coefficient(c, block, k) < 0 ? -1 : 1;
        Symbol(run, ah == 0 ? sign * m : sign);
        Value(ah == 0 ? sign * m : sign);
        flush();
        run = 0;
      }
      if (run > 0 || !corrections.empty()) {
        bits_.Put(acCode_[0x00], 8);
        flush();
      }
    }
    EndScan();
  }

  std::vector<std::vector<int16_t>> coefficients_;
  std::vector<uint8_t> acSymbols_;
  std::array<uint8_t, 256> acCode_{};
  std::vector<uint8_t> ids_;
  int components_ = 0;
  int blocks_ = 0;
  Bytes bytes_;
  testing::BitWriter bits_;
};

// A file may hold back 13 bits of every coefficient in its first scans and send them in 13
// refinements, 14 scans of each coefficient, the most that successive approximation allows: it
// decodes, in their decoder and in ours, as the sequential file whose coefficients it carries. The
// coarse quantisers of quality 20 keep our coefficients in bytes, the fine ones of 95 in 16 bits.
TEST(JPEGTools, AFileThatHoldsBackThirteenBitsDecodesAsItsSequentialFile) {
  ASSERT_TRUE(OnPath({"djpeg"}));
  const Folder folder;
  const auto theirs = [&](const Bytes& file) {
    Write(folder / "in.jpg", file);
    RunProgram("djpeg -dct float -nosmooth " + (folder / "in.jpg") + " > " + (folder / "out.pnm"));
    return Pixels(Read(folder / "out.pnm"));
  };
  for (const int quality : {95, 20}) {
    SCOPED_TRACE(quality);
    JPEGEncodeOptions options;
    options.quality = quality;
    options.explicitSampling = true;
    options.sampling = {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}};
    options.versionWord = 0;
    const Bytes sequential = JPEGEncodeImage(testing::TestImage(61, 43, 3), options);
    bool byteWide = false;
    testing::DecodeCoefficients(sequential, &byteWide);
    EXPECT_EQ(byteWide, quality == 20);
    const Bytes held = HeldBackFile(sequential, kJPEGMostHeldBackBits).bytes();
    const Bytes ours = JPEGDecodeToImage(held).pixels;
    EXPECT_EQ(ours, JPEGDecodeToImage(sequential).pixels);
    EXPECT_EQ(theirs(held), theirs(sequential));
    EXPECT_LE(Compare(ours, theirs(held)).largest, 2);
  }
}

// At the same size, our files are about as faithful as theirs.
TEST(JPEGTools, OurFilesMatchTheirsAtEqualSize) {
  ASSERT_TRUE(OnPath({"cjpeg", "djpeg"}));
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
