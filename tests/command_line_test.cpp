// gvf-place, run as a user runs it.

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <tuple>

#include "host/color_engine/built_in_profiles.h"
#include "host/color_engine/calibration.h"
#include "tests/support/caption_records.h"
#include "tests/support/exif_data.h"
#include "tests/support/layered_file.h"
#include "tests/support/outside_programs.h"
#include "tests/support/placing.h"

namespace gvf {
namespace {

namespace fs = std::filesystem;
using namespace fixture;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// The status that a shell gives a command that it cannot find.
constexpr int kNotFound = 127;

class CommandLine : public testing::Test {
 protected:
  CommandLine() : folder_(mkdtemp((testing::TempDir() + "gvf-place-XXXXXX").data())) {}
  ~CommandLine() override { fs::remove_all(folder_); }

  void Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(folder_ / name).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::string Text(const std::string& name) const {
    std::ifstream in(folder_ / name);
    return {std::istreambuf_iterator(in), {}};
  }
  Bytes Read(const std::string& name) const {
    const std::string text = Text(name);
    return {text.begin(), text.end()};
  }
  uintmax_t SizeOf(const std::string& name) const { return fs::file_size(folder_ / name); }
  fs::perms PermissionsOf(const std::string& name) const {
    return fs::status(folder_ / name).permissions();
  }
  bool IsLink(const std::string& name) const { return fs::is_symlink(folder_ / name); }
  fs::path PathOf(const std::string& name) const { return folder_ / name; }
  struct stat StatusOf(const std::string& name) const {
    struct stat status {};
    EXPECT_EQ(stat((folder_ / name).c_str(), &status), 0) << name;
    return status;
  }
  void Remove(const std::string& name) const { fs::remove(folder_ / name); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename());
    return names;
  }

  // Answers the exit status, and leaves the files "stdout" and "stderr". `before` is shell text.
  int Run(const std::string& arguments, const std::string& before = "",
          const char* program = GVF_PLACE_PATH) const {
    const std::string command = "cd '" + folder_.string() + "' && " + before + " '" + program +
                                "' " + arguments + " >stdout 2>stderr";
    const int status = std::system(command.c_str());
    const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // An outside program, named without a folder, that a test runs without asking OnPath first
    // fails it all the same, whatever status the test expects.
    if (exit == kNotFound && std::strchr(program, '/') == nullptr) {
      EXPECT_TRUE(OnPath({program}));
    }
    return exit;
  }

  // The duotone documents among the seeds that make-seeds has written to "seeds".
  std::vector<std::string> DuotoneSeeds() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_ / "seeds/document")) {
      const std::string name = fs::relative(entry.path(), folder_).string();
      const Bytes bytes = Read(name);
      if (bytes.size() >= 26 && bytes[24] == 0 && bytes[25] == kDuotone) names.push_back(name);
    }
    return names;
  }

  // What gvf-place reports of a document.
  nlohmann::json InfoOf(const std::string& name) const {
    EXPECT_EQ(Run("info " + name), 0) << Text("stderr");
    return nlohmann::json::parse(Text("stdout"));
  }

  // A usage error (exit 2) whose message says `message`.
  void ExpectRefusal(const std::string& arguments, const std::string& message,
                     const char* program = GVF_EDIT_PATH) const {
    EXPECT_EQ(Run(arguments, "", program), 2);
    EXPECT_THAT(Text("stderr"), HasSubstr(message));
    EXPECT_THAT(Text("stderr"), testing::Not(HasSubstr("std::")));
  }
  struct Refusal {
    std::string arguments;
    std::string message;
  };
  // Each case of gvf-edit's, its arguments between `before` and `after`.
  void ExpectRefusals(std::initializer_list<Refusal> cases, const std::string& before = "",
                      const std::string& after = "") const {
    for (const auto& [arguments, message] : cases) {
      SCOPED_TRACE(arguments);
      ExpectRefusal(before + arguments + after, message);
    }
  }

  // Red, green, blue and opacity of each pixel.
  Bytes PlaceAsPNG(const File& file) const {
    Write("in.gvf", file.Build());
    EXPECT_EQ(Run("place in.gvf -o out.png"), 0) << Text("stderr");
    return ReadPNG("out.png");
  }

  // `gvf-edit` runs `command` to a PNG and to a layered file: the PNG, the layered file placed and
  // the layered file opened again show `shown`, `placed` and `shown`, where they can be seen.
  void ExpectEveryRoadShows(const std::string& command, const Bytes& shown,
                            const Bytes& placed) const;

  Bytes ReadPNG(const std::string& name) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, (folder_ / name).c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    Bytes pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    return pixels;
  }

 private:
  const fs::path folder_;
};

Bytes Joined(const std::vector<Plane>& planes) {
  ByteBuilder out;
  for (const Plane& plane : planes) out.Append(plane);
  return out.Bytes();
}

// One row, from a plane for each channel.
File RowFile(Mode mode, const std::vector<Plane>& planes, bool transparent = false) {
  File file(mode, planes[0].size(), 1);
  file.merged = planes;
  file.resources.push_back(VersionResource(true));
  if (transparent) MarkTransparency(file);
  return file;
}

MATCHER(IsAbout, "") { return std::abs(std::get<0>(arg) - std::get<1>(arg)) <= 3; }

TEST_F(CommandLine, InfoDescribesTheFile) {
  LayeredFile file;
  file.merged.push_back(file.merged[0]);
  DescribeChannels(file, {{"\x80 gold", ExtraChannel::kSpot}});
  file.resources.push_back(ResolutionResource(300, 300));
  file.resources.push_back({2000, RectanglesPath({{{1, 1, 3, 3}, kPathAdd}}, 6), "Outline"});
  Write("in.gvf", file.Build());

  ASSERT_EQ(Run("info in.gvf"), 0) << Text("stderr");
  EXPECT_EQ(nlohmann::json::parse(Text("stdout")), nlohmann::json::parse(R"({
    "width": 6, "height": 150, "planes": 4, "bitsPerPlane": 8, "colorModel": 2, "resolution": 300,
    "extraPlanes": [{"name": "€ gold", "kind": 3}],
    "inks": [],
    "paths": [{"id": 2000, "name": "Outline"}],
    "layers": [{"index": 5, "name": "Grün", "visible": false, "parent": -1, "flags": 0},
               {"index": 4, "name": "Group", "visible": true, "parent": -1, "flags": 1024},
               {"index": 2, "name": "Blue", "visible": true, "parent": 1, "flags": 0},
               {"index": 0, "name": "Red", "visible": true, "parent": -1, "flags": 0}],
    "comps": [{"id": 11, "name": "Plain", "comment": ""},
              {"id": 12, "name": "Spring", "comment": "🌱"}],
    "lastAppliedComp": 11})"));
}

TEST_F(CommandLine, DamagedWebDataLeavesPlacingAlone) {
  const Bytes garbage = {0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0, 0xFF, 0xFE};
  const auto plugin = [&](int32_t id, const std::string& key) {
    Bytes data(key.begin(), key.end());
    data.insert(data.end(), garbage.begin(), garbage.end());
    return Resource{id, data};
  };
  LayeredFile damaged;
  for (const int32_t id : {1050, 1054, 1056}) damaged.resources.push_back({id, garbage});
  damaged.resources.push_back({.id = 7002, .data = garbage, .signature = "KoRr"});
  int32_t id = 4000;
  for (const char* key : {"mset", "mpvw", "mgen", "mssl", "mopt", "miml", "mani", "mlst"}) {
    damaged.resources.push_back(plugin(id++, key));
  }

  Write("plain.gvf", LayeredFile().Build());
  Write("damaged.gvf", damaged.Build());
  for (const std::string options : {"info", "place -o out.raw", "place --comp 12 -o out.raw"}) {
    std::string outputs[2];
    for (const int32_t i : {0, 1}) {
      const std::string name = i == 0 ? " plain.gvf" : " damaged.gvf";
      ASSERT_EQ(Run(options + name), 0) << options << name << Text("stderr");
      outputs[i] = Text("stdout") + Text("out.raw");
    }
    EXPECT_TRUE(outputs[0] == outputs[1]) << options;
  }
  // The editor, which reads the web data, refuses the file.
  EXPECT_EQ(Run("damaged.gvf --describe", "", GVF_EDIT_PATH), 1) << Text("stderr");
}

TEST_F(CommandLine, RawHoldsThePlanesOfTheChosenView) {
  const LayeredFile file;
  Write("in.gvf", file.Build());
  const std::pair<std::string, std::vector<Plane>> kCases[] = {
      {"", file.merged},
      {"--band 7", file.merged},
      {"--comp 12", file.Picture(false, true)},
      {"--show 0", file.Picture(true, false)},
      {"--hide 2 --show 5 --show 0 --band 1", file.Picture(false, true)},
  };
  for (const auto& [options, planes] : kCases) {
    ASSERT_EQ(Run("place " + options + " in.gvf -o out.raw"), 0) << options << Text("stderr");
    EXPECT_EQ(Read("out.raw"), Joined(planes)) << options;
  }
}

TEST_F(CommandLine, PNGShowsEachModeInSRGB) {
  File bitmap = RowFile(kBitmap, {{0x80}});
  bitmap.width = 2;
  bitmap.depth = 1;
  File duotone = RowFile(kDuotone, {{0, 255}});
  duotone.colorModeData = DuotoneData({{"Orange", {0, 65535, 32896, 0}}});
  File wideGamut = RowFile(kRGB, {{0, 128}, {200, 128}, {0, 128}});
  host::Profile* profile = host::NewBuiltInProfile(host::EngineCode("aRGB"));
  wideGamut.resources.push_back({1039, profile->GetBytes()});
  profile->Release();
  File wrongProfile = RowFile(kGray, {{10, 200}});
  wrongProfile.resources.push_back(wideGamut.resources.back());

  const std::pair<File, Bytes> kCases[] = {
      {bitmap, {0, 0, 0, 255, 255, 255, 255, 255}},
      {duotone, {255, 128, 0, 255, 255, 255, 255, 255}},
      {wideGamut, {0, 213, 0, 255, 129, 129, 129, 255}},
      {wrongProfile, {10, 10, 10, 255, 200, 200, 200, 255}},
      // The transparent ones are half-covering colours, stored on white.
      {RowFile(kGray, {{127}, {128}}, true), {0, 0, 0, 128}},
      {RowFile(kRGB, {{255}, {191}, {127}, {128}}, true), {255, 128, 0, 128}},
      {RowFile(kCMYK, {{127}, {255}, {255}, {255}, {128}}, true), {0, 255, 255, 128}},
      {RowFile(kLab, {{191}, {128}, {128}, {128}}, true), {119, 119, 119, 128}},
  };
  for (const auto& expected : kCases) {
    EXPECT_THAT(PlaceAsPNG(expected.first), testing::Pointwise(IsAbout(), expected.second))
        << "case " << &expected - kCases;
  }
}

// Beside a stored transparency RGB and CMYK (255 full ink) come premultiplied by it, Lab and
// duotone over white, as the file holds them, and gray straight.
TEST_F(CommandLine, RawGivesTheColoursBesideAStoredTransparencyAsTheHelpSays) {
  File duotone = RowFile(kDuotone, {{127}, {128}}, true);
  duotone.colorModeData = DuotoneData({{"Orange", {0, 65535, 32896, 0}}});
  const std::pair<File, Bytes> kCases[] = {
      {RowFile(kRGB, {{255}, {191}, {127}, {128}}, true), {128, 64, 0, 128}},
      {RowFile(kCMYK, {{127}, {255}, {255}, {255}, {128}}, true), {128, 0, 0, 0, 128}},
      {RowFile(kLab, {{191}, {64}, {200}, {128}}, true), {191, 64, 200, 128}},
      {RowFile(kGray, {{127}, {128}}, true), {0, 128}},
      {duotone, {127, 128}},
  };
  for (const auto& [file, expected] : kCases) {
    SCOPED_TRACE(&expected - &kCases[0].second);
    Write("in.gvf", file.Build());
    ASSERT_EQ(Run("place in.gvf -o out.raw"), 0) << Text("stderr");
    EXPECT_EQ(Read("out.raw"), expected);
  }
}

// What the help says of the modes: the editor shows RGB, gray, duotone and indexed documents as
// PNG, writes RGB and indexed ones as JPEG, and refuses the rest with exit 1, while gvf-place
// places all but multichannel ones and every one is written as a layered file.
TEST_F(CommandLine, EditWritesThePicturesThatItsHelpNamesForEachMode) {
  File duotone = NoiseFile(kDuotone, 4, 4, 1);
  duotone.colorModeData = DuotoneData({{"Orange", {0, 65535, 32896, 0}}});
  File indexed = NoiseFile(kIndexed, 4, 4, 1);
  indexed.colorModeData.resize(768);
  const char* const kPNG =
      "Only RGB, gray, duotone and indexed documents can be shown as sRGB pictures.";
  const char* const kJPEG = "Only RGB and indexed documents can be written as JPEG files.";
  const struct {
    const char* name;
    File file;
    const char* png;  // The refusal of -o OUT.png and the sheets, or none.
    const char* jpeg;
    bool places;
  } kCases[] = {
      {"RGB", NoiseFile(kRGB, 4, 4, 3), nullptr, nullptr, true},
      {"indexed", indexed, nullptr, nullptr, true},
      {"gray", NoiseFile(kGray, 4, 4, 1), nullptr, kJPEG, true},
      {"duotone", duotone, nullptr, kJPEG, true},
      {"CMYK", NoiseFile(kCMYK, 4, 4, 4), kPNG, kJPEG, true},
      {"Lab", NoiseFile(kLab, 4, 4, 3), kPNG, kJPEG, true},
      {"multichannel", NoiseFile(kMultichannel, 4, 4, 2), kPNG, kJPEG, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Write("in.gvf", c.file.Build());
    EXPECT_EQ(Run("place in.gvf -o placed.png"), c.places ? 0 : 1) << Text("stderr");
    EXPECT_EQ(Run("in.gvf -o out.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    for (const char* outputs : {"-o out.png", "--slice-sheet out.png", "--map-sheet out.png"}) {
      EXPECT_EQ(Run(std::string("in.gvf ") + outputs, "", GVF_EDIT_PATH), c.png ? 1 : 0);
      EXPECT_EQ(Text("stderr"), c.png ? "gvf-edit: in.gvf: " + std::string(c.png) + "\n" : "");
    }
    EXPECT_EQ(Run("in.gvf -o out.jpg", "", GVF_EDIT_PATH), c.jpeg ? 1 : 0);
    EXPECT_EQ(Text("stderr"), c.jpeg ? "gvf-edit: in.gvf: " + std::string(c.jpeg) + "\n" : "");
  }
}

// gvf-edit shows the documents that it can show as gvf-place does, through the profile that the
// engine takes, and in sRGB where it takes none: a profile of another colour space than the
// document's, one whose count of tags is past its end and one that is not there. Both tools say
// once that a profile could not be used, however many pictures they make of it.
TEST_F(CommandLine, EditShowsADocumentWhoseProfileCannotBeUsedAsPlaceDoes) {
  File wideGamut = RowFile(kRGB, {{0, 128, 255}, {200, 128, 0}, {0, 128, 90}});
  host::Profile* profile = host::NewBuiltInProfile(host::EngineCode("aRGB"));
  wideGamut.resources.push_back({1039, profile->GetBytes()});
  profile->Release();
  File otherSpace = RowFile(kGray, {{10, 128, 200}});
  otherSpace.resources.push_back(wideGamut.resources.back());
  File damaged = wideGamut;
  std::fill_n(damaged.resources.back().data.begin() + 128, 4, 0xFF);  // the tag count
  const File noProfile = RowFile(kRGB, {{0, 128, 255}, {200, 128, 0}, {0, 128, 90}});
  const std::string unusable =
      ": The colour engine cannot use the document's colour profile: its colours are shown as "
      "those of a document without one.\n";
  const struct {
    const char* name;
    File file;
    Bytes expected;
    bool usable;
  } kCases[] = {
      {"wide gamut", wideGamut, {}, true},
      {"another colour space",
       otherSpace,
       {10, 10, 10, 255, 128, 128, 128, 255, 200, 200, 200, 255},
       false},
      {"damaged", damaged, {0, 200, 0, 255, 128, 128, 128, 255, 255, 0, 90, 255}, false},
      {"none", noProfile, {0, 200, 0, 255, 128, 128, 128, 255, 255, 0, 90, 255}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Bytes placed = PlaceAsPNG(c.file);
    EXPECT_EQ(Text("stderr"), c.usable ? "" : "gvf-place: in.gvf" + unusable);
    ASSERT_EQ(Run("place in.gvf -o out.raw"), 0) << Text("stderr");
    EXPECT_EQ(Text("stderr"), "");  // the samples as they are, which no profile changes
    ASSERT_EQ(Run("in.gvf -o edited.png --map-sheet sheet.png", "", GVF_EDIT_PATH), 0)
        << Text("stderr");
    EXPECT_EQ(Text("stderr"), c.usable ? "" : "gvf-edit: in.gvf" + unusable);
    EXPECT_EQ(ReadPNG("edited.png"), placed);
    EXPECT_EQ(ReadPNG("sheet.png"), placed);
    if (!c.expected.empty()) {
      EXPECT_EQ(placed, c.expected);
    }
  }

  // A resource that holds no profile at all, without the header of one, has the file refused by
  // both tools, however it is placed or described.
  Bytes other(480);
  for (size_t at = 0; at < other.size(); ++at) other[at] = static_cast<uint8_t>(at * 7 + 3);
  const std::pair<const char*, Bytes> kNoProfile[] = {
      {"empty", {}}, {"64 bytes", Bytes(other.begin(), other.begin() + 64)}, {"other data", other}};
  for (const auto& [name, data] : kNoProfile) {
    SCOPED_TRACE(name);
    File file = noProfile;
    file.resources.push_back({1039, data});
    Write("in.gvf", file.Build());
    for (const char* arguments :
         {"place in.gvf -o out.png", "place in.gvf -o out.raw", "info in.gvf"}) {
      EXPECT_EQ(Run(arguments), 1) << arguments;
      EXPECT_EQ(
          Text("stderr"),
          "gvf-place: in.gvf: The file is not a GVF document that the plug-in reads, or it is "
          "damaged. (error 0x9206)\n");
    }
    EXPECT_EQ(Run("in.gvf -o out.png", "", GVF_EDIT_PATH), 1);
    EXPECT_EQ(Text("stderr"), "gvf-edit: in.gvf: The file cannot be read. (error 0x0001)\n");
  }
}

TEST_F(CommandLine, AFailureSaysWhyAndTouchesNoOutput) {
  File fourBits = NoiseFile(kGray, 4, 4, 1);
  fourBits.depth = 4;
  Bytes damaged = NoiseFile(kGray, 200, 200, 1).Build();
  damaged.pop_back();
  Write("four.gvf", fourBits.Build());
  Write("multi.gvf", NoiseFile(kMultichannel, 4, 4, 2).Build());
  Write("cut.gvf", damaged);
  Write("in.gvf", LayeredFile().Build());
  Write("out.raw", {1, 2, 3});

  const struct {
    const char* arguments;
    int status;
    const char* message;
    const char* before = "";
  } kCases[] = {
      {"place four.gvf -o out.raw", 1, "0x9203"},
      {"place multi.gvf -o new.png", 1, "0x9201"},
      {"info four.gvf", 1, "unsupported bit depth"},
      {"place cut.gvf -o out.raw", 1, "0x"},
      {"place missing.gvf -o out.raw", 1, "missing.gvf"},
      {"place in.gvf -o nowhere/out.raw", 1, "nowhere/out.raw"},
      {"place in.gvf -o out.raw", 1, "Cannot write", "ulimit -f 1 &&"},
      {"place in.gvf -o out.raw --hide 1", 2, "no layer"},
      {"place in.gvf -o out.raw --comp 5", 2, "no comp"},
      {"place in.gvf -o out.raw --comp 12 --hide 0", 2, "unless it is the last-applied comp, 11,"},
      {"place in.gvf -o out.raw --comp=12 --show=2", 2, "a comp alone decides"},
      {"place in.gvf -o out.raw", 1, "Cannot write out.raw: The file is read-only.",
       "chmod 444 out.raw &&"},
      {"place in.gvf -o out.raw --band 0", 2, "'0' lies outside 1..2147483647."},
      {"place in.gvf -o out.raw --hide ''", 2, "--hide '' is not a number."},
      {"place in.gvf -o out.raw --hide 010", 2, "index 10"},
      {"place in.gvf -o out.tif", 2, ".png"},
      {"place in.gvf", 2, "--help"},
      {"", 2, "--help"},
      // The parser's complaints, in the program's words and with the options as the help names
      // them.
      {"place in.gvf", 2, "gvf-place: place needs -o OUT.png or -o OUT.raw.\n"},
      {"place -o out.raw", 2, "gvf-place: place needs the name of a document.\n"},
      {"place in.gvf -o out.raw -o new.raw", 2, "gvf-place: -o may be given only once.\n"},
      {"place in.gvf --output=new.raw -o out.raw", 2, "gvf-place: -o may be given only once.\n"},
      {"place in.gvf -o out.raw --band=4 --band 5", 2, ": --band may be given only once.\n"},
      {"place in.gvf -o out.raw --comp", 2, "gvf-place: --comp needs a value.\n"},
      {"place in.gvf -o out.raw --bogus=1", 2, "gvf-place: place has no option --bogus.\n"},
      {"place in.gvf -o out.raw more.gvf", 2, "one document; 'more.gvf' is one too many.\n"},
      {"info in.gvf -o out.raw", 2, "gvf-place: info has no option -o.\n"},
      {"place in.gvf -o out.raw --help=yes", 2, "gvf-place: --help takes no value.\n"},
  };
  for (const auto& [arguments, status, message, before] : kCases) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments, before), status);
    EXPECT_THAT(Text("stderr"), HasSubstr(message));
    EXPECT_EQ(Read("out.raw"), (Bytes{1, 2, 3}));
    EXPECT_THAT(Names(), UnorderedElementsAre("four.gvf", "multi.gvf", "cut.gvf", "in.gvf",
                                              "out.raw", "stdout", "stderr"));
  }
  EXPECT_EQ(Run("place --help"), 0);
  EXPECT_THAT(Text("stdout"), HasSubstr("Exit status"));
}

TEST_F(CommandLine, AnExistingOutputKeepsItsLinksAndPermissions) {
  const LayeredFile file;
  Write("in.gvf", file.Build());
  Write("old.raw", {1, 2, 3});
  ASSERT_EQ(Run("place in.gvf -o link.raw", "chmod 600 old.raw && ln -s old.raw link.raw &&"), 0);
  EXPECT_EQ(Read("old.raw"), Joined(file.merged));
  EXPECT_EQ(PermissionsOf("old.raw"), fs::perms::owner_read | fs::perms::owner_write);

  EXPECT_EQ(Run("place in.gvf -o pipe.raw", "mkfifo pipe.raw &&"), 1);
  EXPECT_EQ(Text("stderr"),
            "gvf-place: in.gvf: Cannot write pipe.raw: It is not a regular file. (error 0x0001)\n");

  // An extension in capitals, and an option's value after "=", are taken as well.
  ASSERT_EQ(Run("place in.gvf --output=UPPER.RAW"), 0) << Text("stderr");
  EXPECT_EQ(Read("UPPER.RAW"), Joined(file.merged));
}

// Whatever name leads to the document, its own, a link or another hard link, it is not written
// over.
TEST_F(CommandLine, PlaceRefusesToWriteOverItsDocument) {
  const Bytes document = LayeredFile().Build();
  Write("p.png", document);
  ASSERT_EQ(Run("--help", "ln -s p.png l.png && ln -s p.png l.raw && ln p.png hard.raw &&"), 0);
  for (const char* arguments :
       {"place p.png -o p.png", "place p.png -o ./p.png", "place l.png -o p.png",
        "place p.png --output=l.png", "place p.png -o l.raw", "place p.png -o hard.raw"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments), 2);
    EXPECT_THAT(Text("stderr"), HasSubstr(" would be written over the document being placed.\n"));
    EXPECT_EQ(Read("p.png"), document);
    EXPECT_TRUE(IsLink("l.png"));
    EXPECT_THAT(Names(),
                UnorderedElementsAre("p.png", "l.png", "l.raw", "hard.raw", "stdout", "stderr"));
  }
  EXPECT_EQ(Run("place l.png -o out.png"), 0) << Text("stderr");
}

// A file's header holds its width big-endian from byte 18.
Bytes WithWidth(Bytes file, uint32_t width) {
  for (int i = 0; i < 4; ++i) file[18 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
  return file;
}

TEST_F(CommandLine, ARefusedFileIsDescribedInWordsWithItsCode) {
  const Bytes document = LayeredFile().Build();
  const auto cut = [&](size_t percent) {
    return Bytes(document.begin(), document.begin() + document.size() * percent / 100);
  };
  Write("empty.gvf", {});
  Write("random.gvf", Random(7).Bytes(4000));
  Write("picture.png",
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
  Write("photo.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1});
  Write("tenth.gvf", cut(10));
  Write("half.gvf", cut(50));
  Write("narrow.gvf", WithWidth(document, 0));
  Write("wide.gvf", WithWidth(document, 30001));
  Bytes late = NoiseFile(kGray, 200, 200, 1).Build();
  late.pop_back();
  Write("late.gvf", late);
  // The plug-in's can-read tells a document that it cannot take, or cannot even begin to read,
  // from one that it takes and then fails to read; the codes are the plug-in's or the host's own.
  constexpr char kNotOurs[] =
      "The file is not a GVF document that the plug-in reads, or it is damaged. (error 0x9206)";
  constexpr char kDamaged[] = "The file cannot be read. It may be damaged. (error 0x";
  const struct {
    const char* file;
    const char* message;
    bool opens = false;  // Only its pixels are damaged.
  } kCases[] = {
      {"empty.gvf", kNotOurs},  {"random.gvf", kNotOurs}, {"picture.png", kNotOurs},
      {"photo.jpg", kNotOurs},  {"tenth.gvf", kNotOurs},  {"half.gvf", kNotOurs},
      {"narrow.gvf", kNotOurs}, {"wide.gvf", kNotOurs},   {"late.gvf", kDamaged, true},
  };
  for (const auto& [file, message, opens] : kCases) {
    for (const std::string action : {"info ", "place -o out.png "}) {
      SCOPED_TRACE(action + file);
      if (opens && action == "info ") continue;
      EXPECT_EQ(Run(action + file), 1);
      EXPECT_THAT(Text("stderr"),
                  testing::StartsWith("gvf-place: " + std::string(file) + ": " + message));
    }
  }

  // A name that would steer the terminal is shown with escapes; a directory is named as one.
  EXPECT_EQ(Run("info \"$(printf 'bell\\a\\377.gvf')\""), 1);
  EXPECT_THAT(Text("stderr"), HasSubstr("gvf-place: bell\\x07\\xFF.gvf: No such file"));
  EXPECT_EQ(Run("info folder", "mkdir folder &&"), 1);
  EXPECT_EQ(Text("stderr"), "gvf-place: folder: It is a folder, not a file. (error 0x0001)\n");
  EXPECT_EQ(Run("info pipe", "mkfifo pipe &&"), 1);
  EXPECT_EQ(Text("stderr"), "gvf-place: pipe: It is not a regular file. (error 0x0001)\n");
}

// A PPM of `width` by `height` whose samples are their positions' low bytes.
Bytes PPMFile(int32_t width, int32_t height) {
  const std::string header =
      "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  Bytes file(header.begin(), header.end());
  for (int32_t i = 0; i < width * height * 3; ++i) file.push_back(static_cast<uint8_t>(i * 7));
  return file;
}

// A run of one tool that writes `output`, whose bytes begin with `signature`.
struct ToolRun {
  const char* arguments;
  const char* program;
  const char* output;
  std::string_view signature;
};

// A link to a file that is not there yet makes that file and stays a link, in every tool; a
// relative link is read from the folder that holds it.
TEST_F(CommandLine, EveryToolWritesThroughALinkToAFileStillToBeMade) {
  Write("in.gvf", LayeredFile().Build());
  Write("in.ppm", PPMFile(8, 8));
  const ToolRun kCases[] = {
      {"place in.gvf -o sub/link.png", GVF_PLACE_PATH, "sub/link.png", "\x89PNG"},
      {"in.gvf -o sub/link.gvf", GVF_EDIT_PATH, "sub/link.gvf", "8BGV"},
      {"in.gvf --slice-sheet sub/link.png", GVF_EDIT_PATH, "sub/link.png", "\x89PNG"},
      {"encode in.ppm sub/link.jpg", GVF_JPEG_PATH, "sub/link.jpg", "\xFF\xD8\xFF"},
      {"sub/link.gvf", GVF_SAMPLE_PATH, "sub/link.gvf", "8BGV"},
  };
  for (const auto& [arguments, program, link, signature] : kCases) {
    SCOPED_TRACE(arguments);
    const std::string made = "new" + fs::path(link).extension().string();
    ASSERT_EQ(
        Run(arguments, "rm -rf sub new.* && mkdir sub && ln -s ../" + made + " " + link + " &&",
            program),
        0)
        << Text("stderr");
    EXPECT_TRUE(IsLink(link));
    EXPECT_TRUE(Text(made).starts_with(signature));
  }
}

// Each tool replacing an earlier out.* of its kind, from in.gvf or in.ppm.
constexpr ToolRun kReplacingRuns[] = {
    {"place in.gvf -o out.png", GVF_PLACE_PATH, "out.png", "\x89PNG"},
    {"out.gvf --caption z -o out.gvf", GVF_EDIT_PATH, "out.gvf", "8BGV"},
    {"encode in.ppm out.jpg", GVF_JPEG_PATH, "out.jpg", "\xFF\xD8\xFF"},
    {"out.gvf", GVF_SAMPLE_PATH, "out.gvf", "8BGV"},
};

// A file that a tool replaces keeps its owner, group and permissions, as if it were written in
// place; of a file with several hard links, only the name written is replaced.
TEST_F(CommandLine, EveryToolReplacesAFileUnderTheNameGivenKeepingItsOwnerAndPermissions) {
  const Bytes earlier = LayeredFile().Build();
  Write("in.gvf", earlier);
  Write("in.ppm", PPMFile(8, 8));
  // Only the super-user may give a file to another user.
  const bool mayGiveAway = geteuid() == 0;
  for (const auto& [arguments, program, output, signature] : kReplacingRuns) {
    SCOPED_TRACE(std::string(program) + " " + arguments);
    const std::string out = output;
    const std::string other = "other" + fs::path(out).extension().string();
    Write(out, earlier);
    const std::string setUp = "ln " + out + " " + other + " && chmod 604 " + out + " && " +
                              (mayGiveAway ? "chown 1234:1234 " + out + " &&" : "");
    ASSERT_EQ(Run(arguments, setUp, program), 0) << Text("stderr");
    EXPECT_TRUE(Text(out).starts_with(signature));
    EXPECT_EQ(Read(other), earlier);
    const struct stat status = StatusOf(out);
    EXPECT_EQ(status.st_mode & ACCESSPERMS, 0604u);
    EXPECT_EQ(status.st_nlink, 1u);
    if (mayGiveAway) {
      EXPECT_EQ(status.st_uid, 1234u);
      EXPECT_EQ(status.st_gid, 1234u);
    }
    Remove(out);
    Remove(other);
  }
}

// A user who may not give a replaced file its group leaves it in a group of theirs, which may be
// everyone's: that group may do only what others might, and nothing fails.
TEST_F(CommandLine, EveryToolGivesAGroupThatCannotBeKeptNoMoreThanOthers) {
  // Only the super-user may act as another user; CI runs as the super-user.
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs the super-user";
  const std::string asUser = "setpriv --reuid=1234 --regid=1234 --clear-groups";
  ASSERT_EQ(std::system(("chmod 777 " + PathOf("").string() + " && " + asUser + " test -w " +
                         PathOf("").string())
                            .c_str()),
            0)
      << "user 1234 cannot write the test folder through setpriv";
  const Bytes earlier = LayeredFile().Build();
  Write("in.gvf", earlier);
  Write("in.ppm", PPMFile(8, 8));
  for (const auto& [arguments, program, output, signature] : kReplacingRuns) {
    SCOPED_TRACE(std::string(program) + " " + arguments);
    const std::string out = output;
    Write(out, earlier);
    const std::string setUp = "chown 1234:4321 " + out + " && chmod 674 " + out + " && " + asUser;
    ASSERT_EQ(Run(arguments, setUp, program), 0) << Text("stderr");
    EXPECT_TRUE(Text(out).starts_with(signature));
    const struct stat status = StatusOf(out);
    EXPECT_EQ(status.st_uid, 1234u);
    EXPECT_EQ(status.st_gid, 1234u);
    EXPECT_EQ(status.st_mode & ACCESSPERMS, 0644u);
    Remove(out);
  }
}

TEST_F(CommandLine, JPEGFailuresSayWhatWentWrongAndLeaveTheOutputAsItWas) {
  Write("in.ppm", PPMFile(24, 16));
  ASSERT_EQ(Run("encode in.ppm good.jpg", "", GVF_JPEG_PATH), 0) << Text("stderr");
  const Bytes good = Read("good.jpg");
  Write("cut.jpg", Bytes(good.begin(), good.begin() + good.size() / 2));
  Write("lossless.jpg", {0xFF, 0xD8, 0xFF, 0xC3, 0, 11, 8, 0, 16, 0, 16, 1, 1, 0x11, 0});
  Write("marker.jpg", {0xFF, 0xD8, 0xFF, 0x26, 0, 4, 'a', 'b'});
  Write("end.jpg", {0xFF, 0xD9});
  Write("old.ppm", {1, 2, 3});
  const struct {
    const char* input;
    const char* message;
  } kFailures[] = {
      {"cut.jpg", "cut.jpg: Codec failure (10, 13): the data ends early."},
      {"lossless.jpg", "Codec failure (5, 40): the frame is lossless"},
      {"marker.jpg",
       "Codec failure (12, 44): a marker stands where none may be, or one that the "
       "codec does not know (marker 0x26).\n"},
      {"end.jpg", "Codec failure (12, 58): this is not a JPEG file"},
      {"folder", "gvf-jpeg: folder: It is a folder, not a file.\n"},
      {"missing.jpg", "gvf-jpeg: missing.jpg: No such file or directory.\n"},
  };
  ASSERT_EQ(Run("test -d folder", "mkdir folder &&", "/usr/bin/env"), 0);
  for (const auto& [input, message] : kFailures) {
    SCOPED_TRACE(input);
    EXPECT_EQ(Run("decode " + std::string(input) + " old.ppm", "", GVF_JPEG_PATH), 1);
    EXPECT_THAT(Text("stderr"), HasSubstr(message));
    EXPECT_EQ(Read("old.ppm"), (Bytes{1, 2, 3}));
  }

  // Whatever the output is, a failure leaves it as it was; a read-only file is not replaced even
  // where the user may write anything, and an encoding is refused as a decoding is.
  const struct {
    const char* setUp;
    const char* arguments;
    const char* message;
  } kOutputs[] = {
      {"ln -s old.ppm link.ppm &&", "decode cut.jpg link.ppm", "(10, 13)"},
      {"mkdir empty.ppm &&", "decode good.jpg empty.ppm",
       "Cannot write empty.ppm: It is a folder."},
      {"chmod 444 old.ppm &&", "decode good.jpg old.ppm",
       "Cannot write old.ppm: The file is read-only."},
      {"ln -s old.ppm old.jpg &&", "encode in.ppm old.jpg",
       "Cannot write old.jpg: The file is read-only."},
      // The output is refused before the input is read.
      {"", "encode folder old.jpg", "gvf-jpeg: Cannot write old.jpg: The file is read-only."},
  };
  for (const auto& [setUp, arguments, message] : kOutputs) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments, setUp, GVF_JPEG_PATH), 1);
    EXPECT_THAT(Text("stderr"), HasSubstr(message));
    EXPECT_EQ(Read("old.ppm"), (Bytes{1, 2, 3}));
  }
  EXPECT_EQ(PermissionsOf("old.ppm"),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_THAT(Names(),
              UnorderedElementsAre("in.ppm", "good.jpg", "cut.jpg", "lossless.jpg", "marker.jpg",
                                   "end.jpg", "old.ppm", "folder", "link.ppm", "empty.ppm",
                                   "old.jpg", "stdout", "stderr"));

  // Through a link the file that it names is written, and the link stays.
  ASSERT_EQ(Run("decode good.jpg link.ppm", "chmod 644 old.ppm &&", GVF_JPEG_PATH), 0)
      << Text("stderr");
  EXPECT_THAT(Text("old.ppm"), testing::StartsWith("P6\n24 16\n255\n"));
  EXPECT_EQ(Run("test -L link.ppm", "", "/usr/bin/env"), 0);
}

// Every file that does not begin with a layered file's signature is read as a JPEG file, as
// gvf-jpeg decodes it: one whose first marker after the start-of-image lost its 0xFF byte, which
// djpeg decodes with a warning, and one that other bytes stand before, which djpeg refuses, show
// the picture of the file that they were made from. A layered file is known by its signature alone.
TEST_F(CommandLine, EditOpensAsAJPEGFileWhatGvfJpegDecodes) {
  ASSERT_TRUE(OnPath({"djpeg"}));
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf -o intact.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const Bytes intact = Read("intact.jpg");
  ASSERT_EQ(Bytes(intact.begin(), intact.begin() + 4), (Bytes{0xFF, 0xD8, 0xFF, 0xE0}));
  ASSERT_EQ(Run("decode intact.jpg intact.ppm", "", GVF_JPEG_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("intact.jpg -o intact.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
  Bytes lost = intact;
  lost.erase(lost.begin() + 2);
  const std::string before = "GIF89a, or any bytes ";
  Bytes preceded(before.begin(), before.end());
  preceded.insert(preceded.end(), intact.begin(), intact.end());
  const struct {
    const char* name;
    Bytes bytes;
    int djpeg;  // its exit status: 2 for a warning
  } kCases[] = {{"lost.jpg", lost, 2}, {"preceded.jpg", preceded, 1}};
  for (const auto& [name, bytes, djpeg] : kCases) {
    SCOPED_TRACE(name);
    Write(name, bytes);
    EXPECT_EQ(Run(std::string("-outfile /dev/null ") + name, "", "djpeg"), djpeg);
    ASSERT_EQ(Run(std::string("decode ") + name + " out.ppm", "", GVF_JPEG_PATH), 0)
        << Text("stderr");
    EXPECT_EQ(Read("out.ppm"), Read("intact.ppm"));
    ASSERT_EQ(Run(std::string(name) + " -o out.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(Text("stderr"), "");
    EXPECT_EQ(Read("out.png"), Read("intact.png"));
  }

  Bytes otherVersion = LayeredFile().Build();
  otherVersion[5] = 2;
  Write("other.gvf", otherVersion);
  EXPECT_EQ(Run("other.gvf -o out.png", "", GVF_EDIT_PATH), 1);
  EXPECT_EQ(Text("stderr"),
            "gvf-edit: other.gvf: The file is not a layered document of a known version. (error "
            "0x0019)\n");
}

// gvf-edit gives a JPEG file that the codec refuses the words that gvf-jpeg gives it, and so any
// file that is not a layered one: one in which the codec finds no start-of-image marker before it
// fails, such as a PNG picture or a text, is no JPEG file, whatever the failure.
TEST_F(CommandLine, EditSaysWhyTheCodecRefusesAJPEGFileAsGvfJpegDoes) {
  Write("arithmetic.jpg", {0xFF, 0xD8, 0xFF, 0xC9, 0, 11, 8, 0, 16, 0, 16, 1, 1, 0x11, 0});
  Write("frameless.jpg", {0xFF, 0xD8, 0xFF, 0xD9});
  // The start-of-image, then no marker where the codec looks for one.
  Bytes unmarked{0xFF, 0xD8};
  unmarked.insert(unmarked.end(), 10001, 'x');
  Write("unmarked.jpg", unmarked);
  Write("words.txt", {'w', 'o', 'r', 'd', 's', '\n'});
  // Shorter than a layered file's signature.
  Write("empty", {});
  Write("one-byte", {0x38});
  // A picture that gvf-edit writes, and a JPEG file of its after more bytes than are passed over
  // before the start of image.
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf -o day.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("in.gvf -o day.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  Bytes late(10001, 'x');
  const Bytes day = Read("day.jpg");
  late.insert(late.end(), day.begin(), day.end());
  Write("late.jpg", late);
  for (const char* name : {"in.gvf", "day.jpg"}) Remove(name);
  const std::string regressions = std::string(GVF_REGRESSIONS_PATH) + "/jpeg/";
  const std::string scans = regressions + "500-refinement-scans-over-a-4096-square-frame.jpg";
  constexpr char kNoJPEGFile[] =
      "(12, 58): this is not a JPEG file, as no start-of-image marker begins its data";
  const struct {
    std::string input;
    const char* words;
  } kFailures[] = {
      {regressions + "end-before-the-first-scan.jpg", "(10, 13): the data ends early"},
      {"arithmetic.jpg", "(5, 41): the file is arithmetic-coded, which the codec does not read"},
      {"frameless.jpg", "(10, 13): the data ends early"},
      {"unmarked.jpg", "(12, 15): no marker follows within 10000 bytes"},
      {"words.txt", kNoJPEGFile},
      {"empty", "(12, 25): the file is empty"},
      {"one-byte", kNoJPEGFile},
      {"day.png", kNoJPEGFile},
      {"late.jpg",
       "(12, 15): this is not a JPEG file, as no start-of-image marker stands in its first 10000 "
       "bytes"},
      {scans,
       "(13, 54): a coefficient is coded by more than 14 scans, the most that a first pass and its "
       "refinements need (the first component, its AC coefficient 1)"},
  };
  for (const auto& [input, words] : kFailures) {
    SCOPED_TRACE(input);
    EXPECT_EQ(Run("decode '" + input + "' out.ppm", "", GVF_JPEG_PATH), 1);
    EXPECT_EQ(Text("stderr"), "gvf-jpeg: " + input + ": Codec failure " + words + ".\n");
    EXPECT_EQ(Run("'" + input + "' -o out.png", "", GVF_EDIT_PATH), 1);
    EXPECT_EQ(Text("stderr"), "gvf-edit: " + input +
                                  ": A compression error occurred. Codec failure " + words + ".\n");
  }
  EXPECT_THAT(Names(),
              UnorderedElementsAre("arithmetic.jpg", "frameless.jpg", "unmarked.jpg", "words.txt",
                                   "empty", "one-byte", "day.png", "late.jpg", "stdout", "stderr"));
}

// A JPEG file of two components is written and read by gvf-jpeg alone: the editor says what the
// file is and why it does not open it.
TEST_F(CommandLine, EditSaysWhyItDoesNotOpenAJPEGFileOfTwoComponents) {
  const std::string pam = "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 2\nMAXVAL 255\nENDHDR\n";
  Bytes picture(pam.begin(), pam.end());
  picture.insert(picture.end(), {10, 255, 200, 128});
  Write("two.pam", picture);
  ASSERT_EQ(Run("encode two.pam two.jpg", "", GVF_JPEG_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("decode two.jpg back.pam", "", GVF_JPEG_PATH), 0) << Text("stderr");
  EXPECT_THAT(Text("back.pam"), testing::StartsWith("P7\nWIDTH 2\nHEIGHT 1\nDEPTH 2\n"));
  EXPECT_EQ(Run("two.jpg -o out.gvf", "", GVF_EDIT_PATH), 1);
  EXPECT_EQ(Text("stderr"),
            "gvf-edit: two.jpg: This JPEG file has two components, which the JPEG format does not "
            "read: it reads one component as gray, three as colour and four as CMYK, and two stand "
            "for none of them.\n");
  EXPECT_FALSE(fs::exists(PathOf("out.gvf")));
}

// A Netpbm file that gvf-jpeg does not read is named by its kind, and a header's value that it
// cannot take by its field.
TEST_F(CommandLine, JPEGNamesTheNetpbmFilesThatItDoesNotRead) {
  const struct {
    const char* header;
    const char* message;
  } kCases[] = {
      {"P3\n2 1\n255\n",
       "A plain (ASCII) PPM file, which is not read; only binary PGM, PPM and PAM "
       "files are.\n"},
      {"P2 2 1 255 ", "A plain (ASCII) PGM file, which is not read"},
      {"P1 2 1 ", "A plain (ASCII) PBM file, which is not read"},
      {"P4 8 1\n", "A PBM (bitmap) file, which is not read"},
      {"P6\n2 1\n65535\n",
       "A 16-bit PPM file (maximum 65535), which is not read; only 8-bit files, of maximum 255, "
       "are.\n"},
      {"P5 2 1 1023\n", "A 16-bit PGM file (maximum 1023), which is not read"},
      {"P7\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 65535\nENDHDR\n", "A 16-bit PAM file"},
      {"P6 2 1 15\n", "A PPM file of maximum 15, which is not read; only a maximum of 255 is.\n"},
      {"P6 2 1 0\n", "The maximum sample value 0 lies outside 1 to 65535"},
      {"P6 0 1 255\n", "The width 0 lies outside 1 to 65535"},
      {"P6 2 65536 255\n", "The height 65536 lies outside 1 to 65535"},
      {"P6 2 x 255\n", "The header's height is not a number"},
      {"P6 2\n#", "The header ends before its height"},
      {"P7\nWIDTH 2\nHEIGHT 1\nDEPTH 5\nMAXVAL 255\nENDHDR\n", "The DEPTH 5 lies outside 1 to 4"},
      {"P7\nWIDTH 2\nHEIGHT 1\nMAXVAL 255\nENDHDR\n", "The PAM header has no DEPTH"},
      {"GIF89a", "It is not a PGM, PPM or PAM file.\n"},
      {"P7\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
       "A PAM file of RGB with transparency (TUPLTYPE RGB_ALPHA), which is not read: a JPEG file "
       "holds no transparency.\n"},
      {"P7\nWIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGBA\nENDHDR\n",
       "A PAM file of depth 4 and TUPLTYPE RGBA, which is not read; a PAM of depth 4 is read as "
       "CMYK, of TUPLTYPE CMYK or none.\n"},
  };
  for (const auto& [header, message] : kCases) {
    SCOPED_TRACE(header);
    const std::string text = std::string(header) + "abcdefgh";
    Write("in.pnm", Bytes(text.begin(), text.end()));
    EXPECT_EQ(Run("encode in.pnm out.jpg", "", GVF_JPEG_PATH), 1);
    EXPECT_THAT(Text("stderr"), testing::StartsWith("gvf-jpeg: in.pnm: " + std::string(message)));
  }
  EXPECT_THAT(Names(), testing::Not(testing::Contains("out.jpg")));
}

// The samples after a Netpbm header of `lines` lines, or of a PAM's.
Bytes SamplesOf(const Bytes& file, int lines) {
  const std::string endHeader = "ENDHDR\n";
  auto at = std::search(file.begin(), file.end(), endHeader.begin(), endHeader.end());
  if (at != file.end()) return Bytes(at + std::ssize(endHeader), file.end());
  at = file.begin();
  for (int line = 0; line < lines && at != file.end(); ++at) line += *at == '\n';
  return Bytes(at, file.end());
}

// A PAM of four components holds the inks, 255 for full ink, as other programs' do: a file of known
// inks that vips writes decodes to them, and a file that gvf-jpeg writes of them is read as those
// inks by vips and shown by djpeg in their colours. gvf-edit shows both files alike, in the JPEG
// format's colours of those inks. Blocks of one ink each keep the coding's losses small.
TEST_F(CommandLine, JPEGCountsCMYKInksAsOtherProgramsDo) {
  ASSERT_TRUE(OnPath({"djpeg", "vips"}));
  using Ink = std::array<int, 4>;
  const Ink kInks[] = {{255, 0, 0, 0},      {0, 255, 0, 0},   {0, 0, 255, 0},       {0, 0, 0, 255},
                       {200, 50, 121, 230}, {10, 20, 30, 40}, {128, 128, 128, 128}, {0, 0, 0, 0}};
  constexpr int kWidth = 32, kHeight = 16;
  const auto inkAt = [&](int x, int y) { return kInks[y / 8 * 4 + x / 8]; };
  Bytes inks;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (const int ink : inkAt(x, y)) inks.push_back(uint8_t(ink));
  // Each pixel of `pixels`, of `channels` each, against what `expected` makes of its inks.
  const auto expectEachPixel = [&](const Bytes& pixels, int channels, auto expected,
                                   const char* what) {
    ASSERT_EQ(pixels.size(), size_t(kWidth * kHeight * channels)) << what;
    for (int y = 0; y < kHeight; y += 8) {
      for (int x = 0; x < kWidth; x += 8) {
        const std::vector<int> want = expected(inkAt(x, y));
        for (int i = 0; i < int(want.size()); ++i)
          EXPECT_NEAR(pixels[size_t((y * kWidth + x) * channels + i)], want[size_t(i)], 3)
              << what << " at " << x << "," << y << ", channel " << i;
      }
    }
  };
  const auto theInks = [](const Ink& ink) { return std::vector<int>(ink.begin(), ink.end()); };

  Write("ink.raw", inks);
  ASSERT_EQ(Run("rawload ink.raw ink.v 32 16 4", "", "vips"), 0) << Text("stderr");
  ASSERT_EQ(Run("copy ink.v 'theirs.jpg[Q=100]' --interpretation cmyk", "", "vips"), 0)
      << Text("stderr");
  ASSERT_EQ(Run("decode theirs.jpg theirs.pam", "", GVF_JPEG_PATH), 0) << Text("stderr");
  EXPECT_THAT(Text("theirs.pam"), testing::StartsWith("P7\nWIDTH 32\nHEIGHT 16\nDEPTH 4\n"
                                                      "MAXVAL 255\nTUPLTYPE CMYK\nENDHDR\n"));
  expectEachPixel(SamplesOf(Read("theirs.pam"), 0), 4, theInks, "gvf-jpeg decode");

  const std::string header = "P7\nWIDTH 32\nHEIGHT 16\nDEPTH 4\nMAXVAL 255\n";
  for (const std::string tupleType : {"TUPLTYPE CMYK\n", ""}) {
    Bytes pam(header.begin(), header.end());
    pam.insert(pam.end(), tupleType.begin(), tupleType.end());
    for (const char c : std::string("ENDHDR\n")) pam.push_back(uint8_t(c));
    pam.insert(pam.end(), inks.begin(), inks.end());
    Write(tupleType.empty() ? "plain.pam" : "ink.pam", pam);
  }
  ASSERT_EQ(Run("encode ink.pam ours.jpg --quality 100", "", GVF_JPEG_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("encode plain.pam plain.jpg --quality 100", "", GVF_JPEG_PATH), 0)
      << Text("stderr");
  EXPECT_EQ(Read("plain.jpg"), Read("ours.jpg")) << "a PAM of depth 4 and no tuple type is CMYK";
  ASSERT_EQ(Run("rawsave ours.jpg ours.raw", "", "vips"), 0) << Text("stderr");
  expectEachPixel(Read("ours.raw"), 4, theInks, "vips rawsave");
  ASSERT_EQ(Run("-pnm ours.jpg", "", "djpeg"), 0) << Text("stderr");
  expectEachPixel(
      SamplesOf(Read("stdout"), 3), 3,
      [](const Ink& ink) {
        std::vector<int> rgb;
        for (int i = 0; i < 3; ++i) rgb.push_back((255 - ink[i]) * (255 - ink[3]) / 255);
        return rgb;
      },
      "djpeg");
  ASSERT_EQ(Run("decode ours.jpg back.pam", "", GVF_JPEG_PATH), 0) << Text("stderr");
  expectEachPixel(SamplesOf(Read("back.pam"), 0), 4, theInks, "gvf-jpeg decode of its own");

  // The JPEG format's colours: what cyan, magenta and yellow leave, less two fifths of the black.
  const auto formatColours = [](const Ink& ink) {
    std::vector<int> rgba;
    for (int i = 0; i < 3; ++i) rgba.push_back(255 - std::min(255, ink[i] + int(ink[3] * 0.4f)));
    rgba.push_back(255);
    return rgba;
  };
  for (const char* file : {"theirs.jpg", "ours.jpg"}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(Run(std::string(file) + " -o shown.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
    expectEachPixel(ReadPNG("shown.png"), 4, formatColours, "gvf-edit");
  }
}

// gvf-jpeg writes no scan that other decoders refuse for its factors: more than 10 blocks in a
// unit are refused with any option, before the output is made, and what it takes djpeg reads.
// A gray picture, whose units hold one block, takes any factors with any option. Factors that
// are not whole multiples of one another make a legal file, which gvf-jpeg reads back and djpeg
// refuses, as the warning says.
TEST_F(CommandLine, JPEGWritesTheFactorsThatOtherDecodersRead) {
  ASSERT_TRUE(OnPath({"djpeg"}));
  Write("in.ppm", PPMFile(16, 16));
  Bytes grey = {'P', '5', ' ', '1', '6', ' ', '1', '6', ' ', '2', '5', '5', '\n'};
  for (int i = 0; i < 16 * 16; ++i) grey.push_back(static_cast<uint8_t>(i * 13));
  Write("grey.pgm", grey);
  const struct {
    const char* options;
    int status;
    const char* message;  // on standard error
    bool djpegReads = true;
    const char* input = "in.ppm";
  } kCases[] = {
      {"--sample 4x2,1x1,1x1", 0, ""},
      {"--sample 2x1,1x2,1x1 --optimize=per-component", 0, ""},
      {"--sample 1x1,2x2,1x1 --progressive=3", 0, ""},
      {"--sample 2x2,1x1,1x1 --progressive=1 --optimize=per-component", 0, ""},
      {"--sample 4x4,1x1,1x1 --optimize=per-component", 2,
       "gvf-jpeg: --sample 4x4,1x1,1x1 puts 18 blocks in a unit of a picture of 3 components; at "
       "most 10 fit.\n"},
      {"--sample 4x4,4x4,1x1 --optimize=per-component", 2, "puts 33 blocks in a unit"},
      {"--sample 4x4,1x1,1x1 --progressive=2 --optimize=per-component", 2,
       "puts 18 blocks in a unit"},
      {"--sample 3x2,2x1,1x1", 0,
       "gvf-jpeg: out.jpg is written, but its factors, --sample 3x2,2x1,1x1, are not whole "
       "multiples of one another, so decoders built on libjpeg do not read it.\n",
       false},
      {"--sample 1x2,1x3,1x1 --progressive=4 --optimize=per-component", 0,
       "are not whole multiples of one another", false},
      {"--sample 4x4 --optimize=per-component", 0, "", true, "grey.pgm"},
      {"--sample 4x3 --progressive=2 --optimize=per-component", 0, "", true, "grey.pgm"},
      {"--sample 4x4", 0, "", true, "grey.pgm"},
      {"--sample 3x4 --progressive=4", 0, "", true, "grey.pgm"},
  };
  for (const auto& [options, status, message, djpegReads, input] : kCases) {
    SCOPED_TRACE(options);
    const std::string in = input;
    EXPECT_EQ(Run("encode " + in + " out.jpg " + options, "rm -f out.jpg &&", GVF_JPEG_PATH),
              status);
    const std::string said = Text("stderr");
    EXPECT_THAT(said, HasSubstr(message));
    if (*message == 0) {
      EXPECT_EQ(said, "");
    }
    if (status != 0) {
      EXPECT_FALSE(fs::exists(PathOf("out.jpg")));
      continue;
    }
    const std::string decoded = "out" + in.substr(in.rfind('.'));
    EXPECT_EQ(Run("decode out.jpg " + decoded, "", GVF_JPEG_PATH), 0) << Text("stderr");
    EXPECT_EQ(Run("-nosmooth out.jpg", "", "djpeg") == 0, djpegReads) << Text("stderr");
    if (!djpegReads) {
      EXPECT_THAT(Text("stderr"), HasSubstr("Fractional sampling"));
    } else {
      const Bytes ours = SamplesOf(Read(decoded), 3), theirs = SamplesOf(Read("stdout"), 3);
      ASSERT_EQ(ours.size(), theirs.size());
      for (size_t at = 0; at < ours.size(); ++at) ASSERT_NEAR(ours[at], theirs[at], 3) << at;
    }
  }
}

TEST_F(CommandLine, JPEGTakesItsOptionsAnywhereAndInEitherForm) {
  Write("in.ppm", PPMFile(40, 24));
  ASSERT_EQ(
      Run("encode in.ppm after.jpg --quality 95 --progressive=2 --sample 420", "", GVF_JPEG_PATH),
      0)
      << Text("stderr");
  const struct {
    const char* arguments;
  } kSpellings[] = {
      {"encode in.ppm --quality 95 out.jpg --progressive=2 --sample=420"},
      {"--quality=95 encode --sample 420 in.ppm --progressive=2 out.jpg"},
  };
  for (const auto& [arguments] : kSpellings) {
    SCOPED_TRACE(arguments);
    ASSERT_EQ(Run(arguments, "", GVF_JPEG_PATH), 0) << Text("stderr");
    EXPECT_EQ(Read("out.jpg"), Read("after.jpg"));
  }

  // A unit of the picture holds at most 10 blocks, whatever the tables; a picture of one component
  // has units of one block whatever its factors.
  Write("grey.pgm", {'P', '5', ' ', '2', ' ', '1', ' ', '2', '5', '5', '\n', 10, 200});
  const struct {
    const char* arguments;
    int status;
    const char* message;
  } kCases[] = {
      {"encode in.ppm out.jpg --sample 4x4,1x1,1x1", 2,
       "--sample 4x4,1x1,1x1 puts 18 blocks in a unit of a picture of 3 components; at most 10"},
      {"encode grey.pgm out.jpg --sample=4x3", 0, ""},
      {"encode in.ppm out.jpg --sample 4x2,1x1,1x1", 0, ""},
      {"encode in.ppm out.jpg --sample 4x4,1x1,1x1 --optimize=per-component", 2,
       "--sample 4x4,1x1,1x1 puts 18 blocks in a unit of a picture of 3 components; at most 10 "
       "fit.\n"},
      {"encode in.ppm out.jpg --optimize=all", 2, "--optimize takes only =per-component"},
      {"encode in.ppm out.jpg --11bit=1", 2, "--11bit takes no value"},
      {"encode in.ppm out.jpg --quality", 2, "--quality needs a value"},
      {"decode after.jpg out.ppm --quality 5", 2, "decode takes no options"},
      {"encode in.ppm", 2, "encode takes two files, not 1: in.ppm.\n"},
      {"encode in.ppm --progressive 2 out.jpg", 2,
       "encode takes two files, not 3: in.ppm 2 out.jpg; --progressive takes its value after '='."},
      {"encode in.ppm out.jpg --quality 95 --quality=10", 2, "--quality may be given only once"},
      {"encode in.ppm out.jpg --11bit --11bit", 2, "--11bit may be given only once"},
      {"convert in.ppm out.jpg", 2, "Unknown command convert; it is decode or encode.\n"},
      {"encode in.ppm out.jpg -q 5", 2, "gvf-jpeg: Unknown option -q.\n"},
      {"encode in.ppm out.jpg --bogus=1", 2, "gvf-jpeg: Unknown option --bogus.\n"},
      {"encode in.ppm out.jpg --help=yes", 2, "gvf-jpeg: --help takes no value.\n"},
      {"decode after.jpg ./after.jpg", 2,
       "The output ./after.jpg is the input; it would be lost.\n"},
      {"-h", 0, ""},
      {"encode --help", 0, ""},
  };
  for (const auto& [arguments, status, message] : kCases) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments, "rm -f out.jpg &&", GVF_JPEG_PATH), status);
    EXPECT_THAT(Text("stderr"), HasSubstr(message));
    if (status != 0) {
      EXPECT_THAT(Names(), testing::Not(testing::Contains("out.jpg")));
    }
  }
  EXPECT_THAT(Text("stdout"), HasSubstr("--progressive[=1..4]"));

  // A file that an unknown option could have meant is pointed out; after "--" it is a file.
  Write("-o", PPMFile(4, 4));
  EXPECT_EQ(Run("encode in.ppm -o out.jpg", "", GVF_JPEG_PATH), 2);
  EXPECT_THAT(Text("stderr"), HasSubstr("Unknown option -o; a file of such a name is ./-o.\n"));
  EXPECT_EQ(Run("encode -- -o out.jpg", "", GVF_JPEG_PATH), 0) << Text("stderr");
}

// An output's extension says what is written, in any case; a decoding's is known from the header,
// and a wrong one is refused before the output is made.
TEST_F(CommandLine, JPEGTakesOnlyNamesThatSayWhatItWrites) {
  Write("in.ppm", PPMFile(8, 8));
  Write("grey.pgm", {'P', '5', ' ', '2', ' ', '1', ' ', '2', '5', '5', '\n', 10, 200});
  const std::string pamHeader = "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 2\nMAXVAL 255\nENDHDR\n";
  Bytes pam(pamHeader.begin(), pamHeader.end());
  pam.insert(pam.end(), {10, 255, 200, 128});
  Write("two.pam", pam);
  Write("old.pgm", {1, 2, 3});
  for (const char* arguments :
       {"encode in.ppm colour.jpg", "encode grey.pgm GREY.JPEG", "encode two.pam two.jpg"}) {
    ASSERT_EQ(Run(arguments, "", GVF_JPEG_PATH), 0) << arguments << Text("stderr");
  }
  const struct {
    const char* arguments;
    int status;
    const char* message;
  } kCases[] = {
      {"encode in.ppm out.png", 2,
       "encode writes a JPEG file; its name must end in .jpg or .jpeg, not 'out.png'"},
      {"decode colour.jpg out.jpg", 2, "its name must end in .pgm, .ppm or .pam, not 'out.jpg'"},
      {"decode colour.jpg old.pgm", 2,
       "decode writes this picture of 3 components as a PPM file; its name must end in .ppm, not "
       "'old.pgm'"},
      {"decode GREY.JPEG out.ppm", 2, "1 component as a PGM file; its name must end in .pgm"},
      {"decode two.jpg out.ppm", 2, "2 components as a PAM file; its name must end in .pam"},
      {"decode colour.jpg OUT.PPM", 0, ""},
      {"decode GREY.JPEG out.Pgm", 0, ""},
      {"decode two.jpg out.pam", 0, ""},
  };
  for (const auto& [arguments, status, message] : kCases) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments, "", GVF_JPEG_PATH), status);
    EXPECT_THAT(Text("stderr"), HasSubstr(message));
    EXPECT_EQ(Read("old.pgm"), (Bytes{1, 2, 3}));
  }
  EXPECT_THAT(Names(), UnorderedElementsAre("in.ppm", "grey.pgm", "two.pam", "old.pgm",
                                            "colour.jpg", "GREY.JPEG", "two.jpg", "OUT.PPM",
                                            "out.Pgm", "out.pam", "stdout", "stderr"));
  EXPECT_TRUE(Text("out.pam").starts_with("P7\nWIDTH 2\nHEIGHT 1\nDEPTH 2\n"));
}

// Each tool ends its options at "--", after which a name may begin with "-".
TEST_F(CommandLine, EveryToolTakesNamesAfterTwoDashes) {
  Write("-in.gvf", LayeredFile().Build());
  Write("-in.ppm", PPMFile(8, 8));
  const struct {
    const char* arguments;
    const char* program;
    const char* output;
  } kCases[] = {
      {"place -o -p.png -- -in.gvf", GVF_PLACE_PATH, "-p.png"},
      {"info -- -in.gvf", GVF_PLACE_PATH, "stdout"},
      {"-o -e.png -- -in.gvf", GVF_EDIT_PATH, "-e.png"},
      {"encode -- -in.ppm -j.jpg", GVF_JPEG_PATH, "-j.jpg"},
      {"-- -s.gvf", GVF_SAMPLE_PATH, "-s.gvf"},
  };
  for (const auto& [arguments, program, output] : kCases) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments, "", program), 0) << Text("stderr");
    EXPECT_GT(SizeOf(output), 0u);
  }
  const Refusal kRefusals[] = {
      {"-- -in.gvf --describe", "'--describe' is a second, given after --."},
      {"-in.gvf --describe", "Unknown option -in.gvf."},
  };
  for (const auto& [arguments, message] : kRefusals) ExpectRefusal(arguments, message);
}

// The seed maker answers as the other tools do, and neither its help nor a refusal writes a seed.
TEST_F(CommandLine, MakeSeedsAnswersItsHelpAndRefusesWhatItDoesNotKnow) {
  const struct {
    const char* arguments;
    int status;
    const char* said;
  } kCases[] = {
      {"-h", 0, "  make-seeds [--] FOLDER\n"},
      {"--help", 0, "  make-seeds [--] FOLDER\n"},
      {"seeds --help", 0, "  make-seeds [--] FOLDER\n"},
      {"--help=yes", 2, "make-seeds: --help takes no value.\nTry 'make-seeds --help'.\n"},
      {"-x seeds", 2, "make-seeds: Unknown option -x.\nTry 'make-seeds --help'.\n"},
      {"seeds --folder=seeds", 2, "make-seeds: Unknown option --folder.\n"},
      {"", 2, "make-seeds: One argument, the name of the folder, is needed.\n"},
      {"seeds more", 2, "make-seeds: It writes into one folder; 'more' is one too many.\n"},
      {"''", 2, "make-seeds: The name of the folder is empty.\n"},
  };
  for (const auto& [arguments, status, said] : kCases) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments, "", GVF_MAKE_SEEDS_PATH), status);
    EXPECT_THAT(Text(status == 0 ? "stdout" : "stderr"), HasSubstr(said));
    EXPECT_THAT(Names(), UnorderedElementsAre("stdout", "stderr"));
  }
}

// A folder or a seed that cannot be written fails the run with its name and the reason.
TEST_F(CommandLine, MakeSeedsSaysWhyItCannotWrite) {
  Write("plain", {1});
  EXPECT_EQ(Run("plain", "", GVF_MAKE_SEEDS_PATH), 1);
  EXPECT_THAT(Text("stderr"), testing::MatchesRegex("make-seeds: Cannot make plain/[a-z_]+: Not a "
                                                    "directory\\.\n"));

  ASSERT_EQ(Run("seeds", "", GVF_MAKE_SEEDS_PATH), 0) << Text("stderr");
  const fs::path seed = fs::directory_iterator(fs::directory_iterator(PathOf("seeds"))->path())
                            ->path()
                            .lexically_relative(PathOf(""));
  fs::remove(PathOf(seed));
  fs::create_directory(PathOf(seed));
  EXPECT_EQ(Run("seeds", "", GVF_MAKE_SEEDS_PATH), 1);
  EXPECT_EQ(Text("stderr"), "make-seeds: Cannot write " + seed.string() + ": It is a folder.\n");
}

// A failed write to standard output fails the run, and says what could not be written, in one habit
// for every tool: gvf-place adds no code of the host's.
TEST_F(CommandLine, EveryToolSaysWhenStandardOutputCannotBeWritten) {
  Write("in.gvf", LayeredFile().Build());
  const struct {
    const char* arguments;
    const char* program;
    const char* message;
  } kCases[] = {
      {"--help", GVF_PLACE_PATH, "gvf-place: Cannot write the help to standard output: "},
      {"info in.gvf", GVF_PLACE_PATH,
       "gvf-place: in.gvf: Cannot write the information to standard output: "},
      {"--help", GVF_EDIT_PATH, "gvf-edit: Cannot write the help to standard output: "},
      {"--filters", GVF_EDIT_PATH, "gvf-edit: Cannot write the list of filters to standard output"},
      {"in.gvf --describe -o out.gvf", GVF_EDIT_PATH,
       "gvf-edit: Cannot write the description to standard output: "},
      {"--help", GVF_JPEG_PATH, "gvf-jpeg: Cannot write the help to standard output: "},
      {"--help", GVF_SAMPLE_PATH, "gvf-sample: Cannot write the help to standard output: "},
      {"--help", GVF_MAKE_SEEDS_PATH, "make-seeds: Cannot write the help to standard output: "},
  };
  for (const auto& [arguments, program, message] : kCases) {
    SCOPED_TRACE(std::string(program) + " " + arguments);
    EXPECT_EQ(Run(arguments, "ln -sf /dev/full stdout &&", program), 1);
    EXPECT_THAT(Text("stderr"), HasSubstr(message));
    EXPECT_THAT(Text("stderr"), testing::EndsWith(": No space left on device.\n"));
    EXPECT_THAT(Names(), UnorderedElementsAre("in.gvf", "stdout", "stderr"));
  }
}

// Shell text before a tool that preloads the library which logs its syncs and renames to
// "sync.log", with `more` of its settings (see tests/support/sync_shim.cpp).
std::string SyncShim(const std::string& more = "") {
  // A preloaded library comes before the sanitizers' runtime, which asks to come first.
  return std::string("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 ") +
         "LD_PRELOAD='" + GVF_SYNC_SHIM_PATH + "' GVF_SYNC_LOG=\"$PWD/sync.log\" " + more;
}

// The tools as they write their outputs, one of them several, one a folder of them.
struct Writing {
  const char* arguments;
  const char* program;
  const char* tool;
  std::vector<std::string> outputs;
};
const Writing kWritings[] = {
    {"place in.gvf -o out.png", GVF_PLACE_PATH, "gvf-place", {"out.png"}},
    {"in.gvf -o out.gvf --thumbnail thumb.png",
     GVF_EDIT_PATH,
     "gvf-edit",
     {"out.gvf", "thumb.png"}},
    {"encode in.ppm out.jpg", GVF_JPEG_PATH, "gvf-jpeg", {"out.jpg"}},
    {"out.gvf", GVF_SAMPLE_PATH, "gvf-sample", {"out.gvf"}},
    {"seeds", GVF_MAKE_SEEDS_PATH, "make-seeds", {}},
};

// Every tool puts each file that it writes on the disk before the file takes its name, and the
// folder after, so that a crash of the machine leaves the earlier file or the new one, whole; a
// tool of several outputs syncs them all before the first takes its name. The temporary file, or
// the folder that holds it, is named after the tool.
TEST_F(CommandLine, EveryToolSyncsWhatItWritesBeforeAndAfterItTakesItsName) {
  Write("in.gvf", LayeredFile().Build());
  Write("in.ppm", PPMFile(24, 16));
  const auto absolute = [&](const std::string& name) {
    return fs::weakly_canonical(fs::path(name).is_absolute() ? fs::path(name) : PathOf(name));
  };
  for (const auto& [arguments, program, tool, outputs] : kWritings) {
    SCOPED_TRACE(tool);
    Remove("sync.log");
    ASSERT_EQ(Run(arguments, SyncShim(), program), 0) << Text("stderr");
    // Each call's words, and where each path was synced, in the order of the calls.
    std::vector<std::vector<std::string>> calls;
    std::map<fs::path, std::vector<size_t>> syncs;
    std::istringstream log(Text("sync.log"));
    for (std::string line; std::getline(log, line);) {
      std::istringstream words(line);
      calls.emplace_back(std::istream_iterator<std::string>(words),
                         std::istream_iterator<std::string>());
      if (calls.back().size() == 2 && calls.back()[0] == "sync")
        syncs[absolute(calls.back()[1])].push_back(calls.size() - 1);
    }
    const auto synced = [&](const fs::path& path, size_t from, size_t to) {
      const auto found = syncs.find(path);
      return found != syncs.end() &&
             std::ranges::any_of(found->second, [&](size_t at) { return at >= from && at < to; });
    };
    std::set<fs::path> named;
    size_t firstRename = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i][0] != "rename") continue;
      ASSERT_EQ(calls[i].size(), 3u);
      firstRename = std::min(firstRename, i);
      const fs::path from = absolute(calls[i][1]);
      const fs::path to = absolute(calls[i][2]);
      const std::string temporary =
          (tool == std::string("gvf-sample") ? from.parent_path() : from).filename().string();
      EXPECT_TRUE(temporary.starts_with("." + std::string(tool) + "-")) << temporary;
      EXPECT_TRUE(synced(from, 0, i)) << "unsynced " << from;
      EXPECT_TRUE(synced(to.parent_path(), i + 1, calls.size())) << "unsynced folder of " << to;
      // Each output was synced before the first of them took its name.
      if (outputs.size() > 1) {
        EXPECT_TRUE(synced(from, 0, firstRename)) << from;
      }
      named.insert(to);
    }
    for (const std::string& output : outputs) {
      EXPECT_TRUE(named.contains(absolute(output))) << output;
      Remove(output);
    }
    if (outputs.empty()) {
      const auto seeds = fs::recursive_directory_iterator(PathOf("seeds"));
      EXPECT_EQ(
          std::ranges::count_if(seeds, [](const auto& entry) { return entry.is_regular_file(); }),
          std::ssize(named));
      fs::remove_all(PathOf("seeds"));
    }
    EXPECT_THAT(Names(), UnorderedElementsAre("in.gvf", "in.ppm", "sync.log", "stdout", "stderr"));
  }
}

// A file that cannot be put on the disk is not written: the earlier one stays, no temporary file
// is left, and the run fails (exit 1) and says why. A folder that cannot be synced once the new
// file has its name fails the run too.
TEST_F(CommandLine, AnOutputThatCannotBeSyncedLeavesTheEarlierFile) {
  Write("in.gvf", LayeredFile().Build());
  Write("in.ppm", PPMFile(24, 16));
  const std::string kIOError = ": Input/output error.";
  const std::map<std::string, std::string> kWords = {
      {"gvf-place", "gvf-place: in.gvf: Cannot write out.png" + kIOError + " (error 0x0001)\n"},
      {"gvf-edit", "gvf-edit: Cannot write out.gvf" + kIOError + "\n"},
      {"gvf-jpeg", "gvf-jpeg: Cannot write out.jpg" + kIOError + "\n"},
      // Its core syncs the document first, and says so in words of its own.
      {"gvf-sample",
       "gvf-sample: out.gvf: Could not complete this operation. A file-system error has "
       "occurred. (out.gvf)\n"},
  };
  const Bytes earlier = {1, 2, 3};
  for (const auto& [arguments, program, tool, outputs] : kWritings) {
    SCOPED_TRACE(tool);
    for (const std::string& output : outputs) Write(output, earlier);
    std::set<std::string> expected;
    for (const std::string& name : Names()) expected.insert(name);
    expected.insert({"sync.log", "stdout", "stderr"});
    EXPECT_EQ(Run(arguments, SyncShim("GVF_SYNC_FAILS=file"), program), 1);
    if (kWords.contains(tool)) {
      EXPECT_EQ(Text("stderr"), kWords.at(tool));
    } else {
      EXPECT_THAT(Text("stderr"), testing::MatchesRegex("make-seeds: Cannot write seeds/[a-z_]+/"
                                                        "[-a-z0-9_]+: Input/output error\\.\n"));
      EXPECT_EQ(std::ranges::count_if(fs::recursive_directory_iterator(PathOf("seeds")),
                                      [](const auto& entry) { return !entry.is_directory(); }),
                0);
      fs::remove_all(PathOf("seeds"));
    }
    for (const std::string& output : outputs) EXPECT_EQ(Read(output), earlier) << output;
    const std::vector<std::string> names = Names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    for (const std::string& output : outputs) Remove(output);
  }

  EXPECT_EQ(Run("encode in.ppm out.jpg", SyncShim("GVF_SYNC_FAILS=folder"), GVF_JPEG_PATH), 1);
  EXPECT_EQ(Text("stderr"),
            "gvf-jpeg: Cannot write out.jpg: It has its name, but its folder cannot be synced" +
                kIOError + "\n");
}

// RGB with transparency. Every row is the same, so the pixels never have to exist unpacked.
Bytes UniformFile(int32_t width, int32_t height) {
  constexpr int32_t kPlanes = 4;
  File file(kRGB, width, height);
  file.claimedChannels = kPlanes;
  file.resources.push_back(VersionResource(true));
  MarkTransparency(file);
  const Bytes row = PackRow(Bytes(width, 200));
  ByteBuilder out;
  out.Append(file.Build());
  for (int32_t i = 0; i < kPlanes * height; ++i) out.U16(row.size());
  for (int32_t i = 0; i < kPlanes * height; ++i) out.Append(row);
  return out.Bytes();
}

// Interrupted once its output's unfinished file or work folder is there, a tool removes it, leaves
// the earlier output as it was, and says that it was cancelled.
TEST_F(CommandLine, CtrlCCancelsAndLeavesNoOutput) {
  Write("in.gvf", UniformFile(30000, 3000));
  const Bytes earlier = {1, 2, 3};
  const struct {
    const char* arguments;
    const char* program;
    const char* unfinished;
    const char* output;
    const char* message;
  } kCases[] = {
      {"place in.gvf -o out.png --band 1", GVF_PLACE_PATH, ".gvf-place-*", "out.png",
       "gvf-place: in.gvf: Cancelled. (error 0x0002)\n"},
      {"out.gvf", GVF_SAMPLE_PATH, ".gvf-sample-*", "out.gvf",
       "gvf-sample: out.gvf: The writing was cancelled.\n"},
  };
  for (const auto& [arguments, program, unfinished, output, message] : kCases) {
    SCOPED_TRACE(arguments);
    Write(output, earlier);
    const std::string interruptOnceWriting = std::string("{ (while kill -0 $$ && [ ! -e ") +
                                             unfinished +
                                             " ]; do sleep 0.01; done; kill -INT $$) & } && exec";
    EXPECT_EQ(Run(arguments, interruptOnceWriting, program), 1);
    EXPECT_EQ(Text("stderr"), message);
    EXPECT_EQ(Read(output), earlier);
    EXPECT_THAT(Names(), UnorderedElementsAre("in.gvf", output, "stdout", "stderr"));
    Remove(output);
  }
}

TEST_F(CommandLine, MemoryDoesNotGrowWithTheHeight) {
  // The most that any run so far has used.
  const auto peakMegabytes = [&](int32_t width, int32_t height) {
    Write("in.gvf", UniformFile(width, height));
    EXPECT_EQ(Run("place in.gvf -o out.raw"), 0) << Text("stderr");
    EXPECT_EQ(SizeOf("out.raw"), uintmax_t{4} * width * height);
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
  };
  // What the program itself takes depends on how it was built.
  const long idle = peakMegabytes(1, 1);
  const long low = peakMegabytes(30000, 200);
  EXPECT_LT(low - idle, 40);
  const long high = peakMegabytes(30000, 800);
  EXPECT_LT(high - low, 8);
  if (!GVF_SANITIZED) {
    EXPECT_LT(high, 64);
  }
}

// The documents that the fuzzers start from, every mode and kind of layer among them: each opens in
// gvf-edit or is refused in one line of words, writing nothing, and a bitmap, of which the format
// makes no document, is refused by its mode.
TEST_F(CommandLine, EditOpensEveryDocumentSeedOrRefusesItInWords) {
  ASSERT_EQ(Run("seeds", "", GVF_MAKE_SEEDS_PATH), 0) << Text("stderr");
  std::map<std::string, std::string> seeds;  // One name for each content.
  for (const char* target : {"document", "place", "web_document"}) {
    for (const auto& entry : fs::directory_iterator(PathOf("seeds") / target)) {
      const std::string name = fs::relative(entry.path(), PathOf("")).string();
      seeds.emplace(Text(name), name);
    }
  }
  const std::string bitmap = "seeds/document/flat-bitmap";
  ASSERT_TRUE(std::ranges::any_of(seeds, [&](const auto& seed) { return seed.second == bitmap; }));
  int refused = 0;
  for (const auto& [bytes, name] : seeds) {
    for (const char* outputs : {"--describe -o out.gvf", "-o out.png"}) {
      for (const char* output : {"out.gvf", "out.png"}) fs::remove(PathOf(output));
      const int status = Run("'" + name + "' " + outputs, "", GVF_EDIT_PATH);
      if (status == 0) continue;
      ++refused;
      EXPECT_FALSE(fs::exists(PathOf("out.gvf")) || fs::exists(PathOf("out.png")))
          << name << " " << outputs;
      const std::string words = Text("stderr");
      EXPECT_EQ(status, 1) << name << " " << outputs << ": " << words;
      EXPECT_TRUE(words.starts_with("gvf-edit: " + name + ": ") && words.ends_with("\n") &&
                  std::ranges::count(words, '\n') == 1)
          << outputs << ": " << words;
      if (name == bitmap) {
        EXPECT_EQ(words, "gvf-edit: " + bitmap +
                             ": A bitmap document, of 1 bit a pixel, cannot be edited.\n");
      }
    }
  }
  EXPECT_LT(refused, std::ssize(seeds));
}

// The reader's warning is told whatever is written, and a layered file that holds less than the
// file opened says what it lacks where the warning does not: deep samples narrowed, a 32-bit file's
// toning options, the picture of an indexed file as an RGB layer, and the extra channels beyond
// what a file holds.
TEST_F(CommandLine, EditSaysWhatTheDocumentLostInReadingOrWriting) {
  ASSERT_EQ(Run("seeds", "", GVF_MAKE_SEEDS_PATH), 0) << Text("stderr");
  const std::string deep =
      "This 16 bit image has been converted to 8 bit, some color shifting may occur.";
  const std::string hdr =
      "This HDR image has been converted to 8 bit, some color shifting may occur.";
  const std::string toning =
      "The file is written without its toning options, which only a 32-bit file holds; its 8-bit "
      "samples are toned by them already.";
  const std::string placed =
      "The file has placed content that Tesselwick does not understand. Tesselwick will remove "
      "them when saving the file.";

  // Both its depth and its placed content: the warning names the one, gvf-edit the other.
  for (const int depth : {16, 32}) {
    File deepPlaced(kRGB, 2, 2, depth);
    const Plane samples = AtDepth(Plane(4, 90), depth);
    deepPlaced.merged = {samples, samples, samples};
    deepPlaced.AddLayer("Placed", {0, 0, 2, 2}, {samples, samples, samples})
        .AddChannel(kTransparency, AtDepth(Plane(4, 255), depth))
        .AddBlock("PlLd", Word(1));
    Write("placed-" + std::to_string(depth) + ".gvf", deepPlaced.Build());
  }
  // More channels than the 56 that a file holds at most, gray and extra ones, under a layer that
  // lies over no background: read, the document keeps 56; written, it needs one for its
  // transparency.
  File channels(kGray, 2, 2);
  channels.merged.assign(60, Plane(4, 60));
  channels.AddLayer("L", {0, 0, 2, 2}, {Plane(4, 30)}).AddChannel(kTransparency, Plane(4, 255));
  Write("channels.gvf", channels.Build());
  // Read, the layers of an indexed file become one.
  File indexed(kIndexed, 2, 2);
  indexed.colorModeData.resize(768);
  indexed.merged = {Plane(4, 1)};
  for (const char* name : {"Low", "High"}) {
    indexed.AddLayer(name, {0, 0, 2, 2}, {Plane(4, 2)}).AddChannel(kTransparency, Plane(4, 255));
  }
  Write("indexed.gvf", indexed.Build());

  const std::pair<std::string, std::vector<std::string>> kCases[] = {
      {"seeds/document/layers-rgb-8 -o out.gvf", {}},
      {"seeds/document/layers-rgb-16 -o out.gvf", {deep}},
      {"seeds/document/layers-gray-16 -o out.png", {deep}},
      {"seeds/document/layers-rgb-32 -o out.gvf", {hdr, toning}},
      {"seeds/document/layers-gray-32 -o out.gvf", {hdr, toning}},
      {"seeds/document/layers-rgb-32 -o out.png", {hdr}},
      {"seeds/document/blocks -o out.png", {placed}},
      {"placed-16.gvf -o out.gvf", {placed, deep}},
      {"placed-32.gvf -o out.gvf", {placed, hdr, toning}},
      {"channels.gvf -o out.gvf",
       {"Of its 59 extra channels, the file keeps the first 54: a layered file holds at most 56 "
        "channels, its colours and transparency among them."}},
      {"indexed.gvf -o out.gvf",
       {"The indexed document is written as an RGB one, without its colour table, its layers "
        "flattened into one."}},
      {"seeds/document/flat-indexed -o out.png", {}},
      {"seeds/document/flat-indexed -o out.gvf",
       {"The indexed document is written as an RGB one, without its colour table, its pixels in a "
        "layer, \"Layer 0\", that the file did not have."}},
  };
  for (const auto& [arguments, lines] : kCases) {
    SCOPED_TRACE(arguments);
    ASSERT_EQ(Run(arguments, "", GVF_EDIT_PATH), 0) << Text("stderr");
    const std::string file = arguments.substr(0, arguments.find(' '));
    std::string expected;
    for (const std::string& line : lines) expected += "gvf-edit: " + file + ": " + line + "\n";
    EXPECT_EQ(Text("stderr"), expected);
  }
  // The indexed file, the last written, shows as it did.
  ASSERT_EQ(Run("place seeds/document/flat-indexed -o indexed.png"), 0) << Text("stderr");
  ASSERT_EQ(Run("place out.gvf -o written.png"), 0) << Text("stderr");
  EXPECT_EQ(ReadPNG("written.png"), ReadPNG("indexed.png"));
}

// A move makes nothing larger: a layer as wide as a layer may be moves, and so does one moved as
// far from the canvas, which moved back shows as it did.
TEST_F(CommandLine, EditNudgesLayersThatGrowNoLarger) {
  File flat(kRGB, 4, 3);
  flat.merged = {Plane(12, 10), Plane(12, 20), Plane(12, 30)};
  Write("flat.gvf", flat.Build());
  ASSERT_EQ(Run("flat.gvf --canvas 30000,30000 --nudge 2,1 --describe", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  ASSERT_EQ(Run("flat.gvf -o plain.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("flat.gvf --nudge 2,30000 --nudge 4,30000 -o back.png", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  EXPECT_EQ(ReadPNG("back.png"), ReadPNG("plain.png"));
}

// A tween asks the animation first: one frame alone has nothing to tween to, whichever frames are
// named. Its count is named when it is negative or would make more frames than a tween may add,
// and the frames when the animation lacks them.
TEST_F(CommandLine, EditRefusesATweenOfOneFrame) {
  Write("in.gvf", LayeredFile().Build());
  constexpr const char* kOneFrame = "has 1 frame; a tween needs two frames or more.";
  ExpectRefusals({{"0,0,2", kOneFrame},
                  {"0,5,1", kOneFrame},
                  {"1,2,3", kOneFrame},
                  {"0,0,-3", "count -3"},
                  {"0,1,-2", "count -2"},
                  {"0,0,1001", "count 1001 lies outside 0..1000"}},
                 "in.gvf --tween ", " --describe");
  ASSERT_EQ(Run("seeds", "", GVF_MAKE_SEEDS_PATH), 0) << Text("stderr");
  ExpectRefusals({{"0,5,1", "The document has frames 0 to 1."},
                  {"2,0,1", "--tween 2,0,1: The document has frames 0 to 1."}},
                 "seeds/web_document/web-data --tween ", " --describe");
}

// The caption, the slices and the frames go into the file with its web data; it places as
// it would without them, and reads back with all of them.
TEST_F(CommandLine, EditStoresCaptionAndWebDataThatPlace) {
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(
      Run("in.gvf --caption 'Boats at dusk' --add-slice 1,1,3,3 -o out.gvf", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  ASSERT_EQ(Run("out.gvf --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const nlohmann::json described = nlohmann::json::parse(Text("stdout"));
  EXPECT_EQ(described["caption"], "Boats at dusk");
  EXPECT_EQ(described["frames"].size(), 1u);
  EXPECT_EQ(std::ranges::count_if(described["slices"],
                                  [](const auto& slice) { return slice["origin"] == "user"; }),
            1);

  // The same pixels as the document written without them.
  ASSERT_EQ(Run("in.gvf -o plain.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
  for (const std::string name : {"plain", "out"}) {
    ASSERT_EQ(Run("place " + name + ".gvf -o " + name + ".raw"), 0) << Text("stderr");
  }
  EXPECT_EQ(Read("plain.raw"), Read("out.raw"));

  // The record's caption field is filled to its last byte, and no further: a file read again
  // would cut a longer one.
  const std::string fullCaption = std::string(1998, 'c') + "éé";
  ASSERT_EQ(Run("out.gvf --caption " + fullCaption + " -o full.gvf", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  ASSERT_EQ(Run("full.gvf --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
  EXPECT_EQ(nlohmann::json::parse(Text("stdout"))["caption"], fullCaption);
  // The refusal shows the start of the caption and the characters around the one too many.
  ExpectRefusal("out.gvf --caption " + fullCaption + "d -o long.gvf",
                "gvf-edit: --caption " + std::string(60, 'c') +
                    "...: The caption record cannot hold \"d\" (U+0064), character 2001 of the "
                    "caption, in \"...ccccccccéé[d]\": it holds at most 2000 bytes.\n");
  EXPECT_THAT(Names(), testing::Not(testing::Contains("long.gvf")));

  // A JPEG file carries the caption just given, not the one that its document had.
  ASSERT_EQ(Run("out.gvf --caption 'Boats at dawn' -o out.jpg", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  ASSERT_EQ(Run("out.jpg --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
  EXPECT_EQ(nlohmann::json::parse(Text("stdout"))["caption"], "Boats at dawn");
}

TEST_F(CommandLine, EditWritesJPEGFilesThatReadBack) {
  Write("in.gvf", LayeredFile().Build());
  const struct {
    const char* options;
    uint8_t frame;
  } kCases[] = {
      {"", 0xC0}, {"--optimize", 0xC0}, {"--progressive", 0xC2}, {"--quality 30 --blur 2", 0xC0}};
  std::vector<Bytes> pictures;
  for (const auto& [options, frame] : kCases) {
    SCOPED_TRACE(options);
    ASSERT_EQ(Run(std::string("in.gvf -o out.jpg ") + options, "", GVF_EDIT_PATH), 0)
        << Text("stderr");
    const Bytes file = Read("out.jpg");
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ((Bytes{file[0], file[1], file[file.size() - 2], file.back()}),
              (Bytes{0xFF, 0xD8, 0xFF, 0xD9}));
    const Bytes marker{0xFF, frame};
    EXPECT_NE(std::ranges::search(file, marker).begin(), file.end());
    ASSERT_EQ(Run("out.jpg -o back.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
    pictures.push_back(ReadPNG("back.png"));
    ASSERT_FALSE(pictures.back().empty());
  }
  // The same coefficients, coded three ways; the blur changes them.
  EXPECT_EQ(pictures[1], pictures[0]);
  EXPECT_EQ(pictures[2], pictures[0]);
  EXPECT_NE(pictures[3], pictures[0]);

  const Bytes file = Read("out.jpg");
  Write("cut.jpg", Bytes(file.begin(), file.begin() + static_cast<ptrdiff_t>(file.size() / 2)));
  EXPECT_EQ(Run("cut.jpg -o cut.png", "", GVF_EDIT_PATH), 1);
  EXPECT_THAT(Text("stderr"), HasSubstr("A compression error occurred."));
  EXPECT_THAT(Names(), testing::Not(testing::Contains("cut.png")));
}

// A JPEG file opens as the document's background: the canvas grows with the background colour and
// Offset fills with it, and the file is written as a document of one background. An operation that
// moves the background or makes it transparent first turns it into an ordinary layer.
TEST_F(CommandLine, EditOpensAJPEGFileAsItsBackground) {
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf -o in.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const auto pixel = [](const Bytes& rgba, int32_t width, int32_t x, int32_t y) {
    const size_t at = (size_t(y) * width + x) * 4;
    return Bytes(rgba.begin() + at, rgba.begin() + at + 4);
  };
  constexpr int32_t kWidth = LayeredFile::kWidth, kHeight = LayeredFile::kHeight;
  ASSERT_EQ(Run("in.jpg --canvas " + std::to_string(kWidth + 40) + "," +
                    std::to_string(kHeight + 30) + ",4,128 -o canvas.png",
                "", GVF_EDIT_PATH),
            0)
      << Text("stderr");
  const Bytes canvas = ReadPNG("canvas.png");
  EXPECT_EQ(pixel(canvas, kWidth + 40, 0, 0), (Bytes{128, 128, 128, 255}));
  EXPECT_EQ(pixel(canvas, kWidth + 40, 20, 15)[3], 255);
  ASSERT_EQ(Run("in.jpg --layer 0 --filter Offset:horizontal=3,vertical=2,fill=background -o "
                "offset.png",
                "", GVF_EDIT_PATH),
            0)
      << Text("stderr");
  const Bytes offset = ReadPNG("offset.png");
  EXPECT_EQ(pixel(offset, kWidth, 0, 0), (Bytes{255, 255, 255, 255}));
  EXPECT_EQ(pixel(offset, kWidth, 3, 2), pixel(ReadPNG("canvas.png"), kWidth + 40, 20, 15));

  const auto layers = [&](const std::string& operations) {
    EXPECT_EQ(Run("in.jpg " + operations + " -o out.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(Run("info out.gvf"), 0) << Text("stderr");
    return nlohmann::json::parse(Text("stdout"))["layers"];
  };
  EXPECT_TRUE(layers("--layer 0 --filter Offset:horizontal=3,fill=background").empty());
  for (const char* operations :
       {"--layer 0 --rotate 30", "--layer 0 --free-transform 80,80,10,0,0", "--nudge 2,3"}) {
    SCOPED_TRACE(operations);
    const nlohmann::json made = layers(operations);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]["name"], "Layer 0");
  }
}

// The segments of a JPEG file from SOI to the first scan, each whole.
std::vector<Bytes> JPEGHeaderSegments(const Bytes& file) {
  std::vector<Bytes> segments;
  size_t at = 2;
  while (at + 4 <= file.size() && file[at] == 0xFF && file[at + 1] != 0xDA) {
    const size_t end = std::min(file.size(), at + 2 + (size_t{file[at + 2]} << 8 | file[at + 3]));
    segments.emplace_back(file.begin() + static_cast<ptrdiff_t>(at),
                          file.begin() + static_cast<ptrdiff_t>(end));
    at = end;
  }
  return segments;
}

Bytes JPEGSegment(int code, const Bytes& payload) {
  return ByteBuilder().U8(0xFF).U8(code).U16(payload.size() + 2).Append(payload).Bytes();
}

Bytes ICCChunk(int number, int count, const Bytes& data) {
  return JPEGSegment(0xE2, ByteBuilder()
                               .Text(std::string_view("ICC_PROFILE\0", 12))
                               .U8(number)
                               .U8(count)
                               .Append(data)
                               .Bytes());
}

// The file's EXIF segment and its colour profile go through saves as JPEG and as a layered file
// unchanged: the profile, in three chunks, becomes the document's, which the layered file keeps
// as its resource and a JPEG file in as many chunks as it needs.
TEST_F(CommandLine, EditKeepsTheProfileAndTheExifDataOfAJPEGFile) {
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf -o plain.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  host::Profile* wideGamut = host::NewBuiltInProfile(host::EngineCode("aRGB"));
  Bytes profile = wideGamut->GetBytes();
  wideGamut->Release();
  profile.resize(70000, 0x5A);  // more than two chunks' worth; the size field says so
  const Bytes size = ByteBuilder().U32(profile.size()).Bytes();
  std::copy(size.begin(), size.end(), profile.begin());

  // As a camera writes it: the data alone after the identifier.
  Bytes exifData(24);
  for (size_t i = 0; i < exifData.size(); ++i) exifData[i] = static_cast<uint8_t>(0x4D + i);
  const Bytes exif = JPEGSegment(
      0xE1, ByteBuilder().Text(std::string_view("Exif\0\0", 6)).Append(exifData).Bytes());
  ASSERT_EQ(exif.size(), 34u);  // a length field of 32
  const Bytes plain = Read("plain.jpg");
  Bytes tagged(plain.begin(), plain.begin() + 2);
  tagged.insert(tagged.end(), exif.begin(), exif.end());
  // Three chunks of 20000, 45000 and 5000 bytes.
  const std::array<Bytes, 3> chunks{Bytes(profile.begin(), profile.begin() + 20000),
                                    Bytes(profile.begin() + 20000, profile.begin() + 65000),
                                    Bytes(profile.begin() + 65000, profile.end())};
  for (int chunk = 0; chunk < 3; ++chunk) {
    const Bytes segment = ICCChunk(chunk + 1, 3, chunks[chunk]);
    tagged.insert(tagged.end(), segment.begin(), segment.end());
  }
  tagged.insert(tagged.end(), plain.begin() + 2, plain.end());
  Write("tagged.jpg", tagged);

  const Bytes profileResource =
      ByteBuilder().Text("8BIM").U16(1039).U16(0).U32(profile.size()).Append(profile).Bytes();
  const struct {
    const char* name;
    std::vector<std::string> saves;
  } kCases[] = {
      {"JPEG, JPEG, JPEG", {"tagged.jpg -o a.jpg", "a.jpg -o out.jpg"}},
      {"JPEG, layered, JPEG", {"tagged.jpg -o a.gvf", "a.gvf -o out.jpg"}},
      {"edited on the way",
       {"tagged.jpg --layer 0 --filter Blur --rotate-canvas 10 -o a.gvf", "a.gvf -o out.jpg"}},
  };
  for (const auto& [name, saves] : kCases) {
    SCOPED_TRACE(name);
    for (const std::string& save : saves)
      ASSERT_EQ(Run(save, "", GVF_EDIT_PATH), 0) << save << ": " << Text("stderr");
    if (saves[0].ends_with(".gvf")) {
      const Bytes layered = Read("a.gvf");
      EXPECT_NE(std::ranges::search(layered, profileResource).begin(), layered.end());
    }
    const std::vector<Bytes> segments = JPEGHeaderSegments(Read("out.jpg"));
    ASSERT_FALSE(segments.empty());
    ASSERT_GE(segments.size(), 2u);
    EXPECT_EQ(segments[1], exif);  // right after the JFIF segment
    Bytes joined;
    std::vector<Bytes> numbers;
    for (const Bytes& segment : segments) {
      if (segment[1] != 0xE2) continue;
      numbers.push_back({segment[16], segment[17]});
      joined.insert(joined.end(), segment.begin() + 18, segment.end());
    }
    EXPECT_EQ(numbers, (std::vector<Bytes>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(joined, profile);
  }

  // Chunks that do not make the profile whole are dropped as a damaged segment is, and bytes that
  // the engine does not take for a profile at all with a word: the layered file written holds no
  // profile and opens again.
  const struct {
    const char* name;
    std::vector<Bytes> segments;
    const char* words;
  } kDamaged[] = {
      {"a chunk missing", {ICCChunk(1, 3, chunks[0]), ICCChunk(3, 3, chunks[2])}, ""},
      {"a number beyond the count",
       {ICCChunk(1, 2, chunks[0]), ICCChunk(2, 2, chunks[1]), ICCChunk(3, 2, chunks[2])},
       ""},
      {"no profile",
       {ICCChunk(1, 1, ByteBuilder().Text("junk").Bytes())},
       "gvf-edit: damaged.jpg: The colour engine does not take the file's colour profile for one; "
       "the document is opened without it.\n"},
  };
  for (const auto& [name, segments, words] : kDamaged) {
    SCOPED_TRACE(name);
    Bytes damaged(plain.begin(), plain.begin() + 2);
    for (const Bytes& segment : segments)
      damaged.insert(damaged.end(), segment.begin(), segment.end());
    damaged.insert(damaged.end(), plain.begin() + 2, plain.end());
    Write("damaged.jpg", damaged);
    ASSERT_EQ(Run("damaged.jpg -o damaged.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(Text("stderr"), words);
    const Bytes layered = Read("damaged.gvf");
    EXPECT_EQ(std::ranges::search(layered, ByteBuilder().Text("8BIM").U16(1039).Bytes()).begin(),
              layered.end());
    EXPECT_EQ(Run("damaged.gvf -o back.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  }
}

// A profile of the given size whose header states that size and the profile signature, so that the
// colour engine takes it for one; its other bytes differ from chunk to chunk.
Bytes LargeProfile(size_t size) {
  Bytes profile(size);
  for (size_t at = 0; at < size; ++at)
    profile[at] = static_cast<uint8_t>(at ^ (at >> 8) ^ (at >> 16));
  const Bytes header = ByteBuilder().U32(size).Bytes();
  std::copy(header.begin(), header.end(), profile.begin());
  std::copy_n("acsp", 4, profile.begin() + 36);
  return profile;
}

// A JPEG file read may hold a profile in chunks of any size, more than 255 chunks of 32000 bytes
// hold among them: it is written in the fewest chunks that hold it, each of the most that a segment
// holds, and djpeg reads it whole, as PIL does. A layered file's profile too large even for 255 of
// those is refused with the sizes, and nothing is written.
TEST_F(CommandLine, EditWritesALargeProfileWholeAndRefusesOneLargerThanAJPEGFileHolds) {
  ASSERT_TRUE(OnPath({"djpeg"}));
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf -o plain.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  {
    constexpr int kChunks = 131;
    constexpr size_t kChunkSize = 62500;  // 8187500 bytes in all
    const Bytes profile = LargeProfile(kChunks * kChunkSize);
    const Bytes plain = Read("plain.jpg");
    Bytes large(plain.begin(), plain.begin() + 2);
    for (int chunk = 0; chunk < kChunks; ++chunk) {
      const auto start = profile.begin() + static_cast<ptrdiff_t>(chunk * kChunkSize);
      const Bytes segment =
          ICCChunk(chunk + 1, kChunks, Bytes(start, start + static_cast<ptrdiff_t>(kChunkSize)));
      large.insert(large.end(), segment.begin(), segment.end());
    }
    large.insert(large.end(), plain.begin() + 2, plain.end());
    Write("large.jpg", large);

    ASSERT_EQ(Run("large.jpg -o out.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(Text("stderr"), "");
    // 124 chunks of 65519 bytes and one of the 63144 left, each segment numbered of 125.
    std::vector<std::array<size_t, 3>> chunks;
    for (const Bytes& segment : JPEGHeaderSegments(Read("out.jpg")))
      if (segment[1] == 0xE2) chunks.push_back({segment[16], segment[17], segment.size() - 18});
    ASSERT_EQ(chunks.size(), 125u);
    for (size_t chunk = 0; chunk < chunks.size(); ++chunk) {
      const size_t size = chunk < 124 ? 65519 : 63144;
      EXPECT_EQ(chunks[chunk], (std::array<size_t, 3>{chunk + 1, 125, size})) << chunk;
    }
    EXPECT_EQ(Run("-icc djpeg.icc -outfile /dev/null out.jpg", "", "djpeg"), 0) << Text("stderr");
    EXPECT_EQ(Read("djpeg.icc"), profile);
  }

  LayeredFile huge;
  huge.resources.push_back({.id = 1039, .data = LargeProfile(255 * 65519 + 1)});
  Write("huge.gvf", huge.Build());
  EXPECT_EQ(Run("huge.gvf -o huge.jpg", "", GVF_EDIT_PATH), 1);
  EXPECT_EQ(Text("stderr"),
            "gvf-edit: huge.gvf: The document's colour profile of 16707346 bytes is larger than a "
            "JPEG file holds (16707345 bytes).\n");
  EXPECT_THAT(Names(), testing::Not(testing::Contains("huge.jpg")));
  EXPECT_EQ(Run("huge.gvf -o huge-out.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
}

// The resolution of a file that an outside reader of JPEG files reports, which takes the EXIF
// data's before the JFIF segment's, in tenths of a dot per inch as "across down".
std::string OutsideResolution(const fs::path& file) {
  const std::string command =
      "vipsheader -f xres '" + file.string() + "' && vipsheader -f yres '" + file.string() + "'";
  FILE* const pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "unread";
  double across = 0, down = 0;
  const int read = std::fscanf(pipe, "%lf %lf", &across, &down);
  pclose(pipe);
  return read == 2 ? std::to_string(std::lround(across * 254)) + " " +
                         std::to_string(std::lround(down * 254))
                   : "unread";
}

// Across and down in dots per inch, 16.16, and the unit that the editor shows them in, as the
// resolution resource of a layered file holds them; none without the resource.
std::optional<std::array<uint32_t, 3>> ResolutionOf(const Bytes& layered) {
  const Bytes key = ByteBuilder().Text("8BIM").U16(1005).Bytes();
  const auto found = std::ranges::search(layered, key);
  if (found.begin() == layered.end()) return std::nullopt;
  auto at = static_cast<size_t>(found.end() - layered.begin());
  at += (layered[at] + 2) & ~size_t{1};  // the name
  at += 4;                               // the size
  const auto word = [&](size_t offset) {
    return uint32_t{layered[at + offset]} << 24 | layered[at + offset + 1] << 16 |
           layered[at + offset + 2] << 8 | layered[at + offset + 3];
  };
  return std::array<uint32_t, 3>{word(0), word(8), word(4) >> 16};
}

// The resolution that a JPEG file's JFIF segment states, per inch or per centimetre, becomes the
// document's; a JPEG file written states the document's in dots per inch, which other readers
// take and gvf-edit reads back, while the thumbnail inside a layered file states none.
TEST_F(CommandLine, EditReadsAndWritesTheResolutionThatAJPEGFileStates) {
  ASSERT_TRUE(OnPath({"vipsheader"}));
  File file = LayeredFile();
  file.resources.push_back(ResolutionResource(300, 150));
  Write("in.gvf", file.Build());
  ASSERT_EQ(Run("in.gvf -o out.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const Bytes jpeg = Read("out.jpg");
  // Unit, then 300 and 150, where the JFIF segment after SOI holds them.
  ASSERT_EQ(Bytes(jpeg.begin() + 2, jpeg.begin() + 11),
            ByteBuilder().U8(0xFF).U8(0xE0).U16(16).Text(std::string_view("JFIF\0", 5)).Bytes());
  EXPECT_EQ(Bytes(jpeg.begin() + 13, jpeg.begin() + 18), (Bytes{1, 0x01, 0x2C, 0x00, 0x96}));
  EXPECT_EQ(OutsideResolution(PathOf("out.jpg")), "3000 1500");

  // The unit byte and the densities are at offsets 13, 14 and 16.
  const auto stating = [&](uint8_t unit, uint16_t across, uint16_t down) {
    Bytes patched = jpeg;
    patched[13] = unit;
    patched[14] = static_cast<uint8_t>(across >> 8);
    patched[15] = static_cast<uint8_t>(across);
    patched[16] = static_cast<uint8_t>(down >> 8);
    patched[17] = static_cast<uint8_t>(down);
    return patched;
  };
  constexpr uint32_t kDots = 1 << 16;
  const auto perCentimetre = [](double dots) { return uint32_t(std::lround(dots * 2.54 * kDots)); };
  const struct {
    const char* name;
    Bytes file;
    std::array<uint32_t, 3> resolution;  // as the layered file written holds it
  } kCases[] = {
      {"written", jpeg, {300 * kDots, 150 * kDots, 1}},
      {"per centimetre", stating(2, 118, 59), {perCentimetre(118), perCentimetre(59), 2}},
      {"an aspect ratio", stating(0, 300, 150), {72 * kDots, 72 * kDots, 1}},
      {"a density of 0", stating(1, 0, 300), {72 * kDots, 72 * kDots, 1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Write("stated.jpg", c.file);
    ASSERT_EQ(Run("stated.jpg -o back.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(ResolutionOf(Read("back.gvf")), c.resolution);
    EXPECT_EQ(InfoOf("back.gvf")["resolution"], c.resolution[0] / double{kDots});
  }

  // Read back, the document states what it was read at; the thumbnail of a layered file keeps
  // its unit of none and its densities of 100.
  ASSERT_EQ(Run("out.jpg -o again.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const Bytes again = Read("again.jpg");
  EXPECT_EQ(Bytes(again.begin() + 13, again.begin() + 18), (Bytes{1, 0x01, 0x2C, 0x00, 0x96}));
  ASSERT_EQ(Run("in.gvf -o out.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const Bytes layered = Read("out.gvf");
  const Bytes jfif = ByteBuilder().Text(std::string_view("JFIF\0", 5)).U8(1).U8(2).Bytes();
  const auto thumbnail = std::ranges::search(layered, jfif);
  ASSERT_NE(thumbnail.begin(), layered.end());
  EXPECT_EQ(Bytes(thumbnail.end(), thumbnail.end() + 5), (Bytes{0, 0, 100, 0, 100}));

  // A document of no resolution, as a picture of it states none, gives only square pixels, and
  // opens again at 72. A unit that stands alone in its EXIF data becomes none, as ImageMagick
  // would measure those square pixels by it: 100 by 100 per centimetre from a unit of 3, and of
  // no unit from 1, as from the JFIF segment alone.
  const auto loneUnit = [](uint16_t unit) {
    return TIFFData(true, {{kTIFFResolutionUnit, kTIFFShort, 1, unit}}, {});
  };
  File unstated = LayeredFile();
  unstated.resources.push_back(ResolutionResource(0, 300));
  unstated.resources.push_back({1058, loneUnit(kTIFFCentimetres)});
  Write("unstated.gvf", unstated.Build());
  ASSERT_EQ(Run("unstated.gvf -o unstated.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  EXPECT_EQ(Text("stderr"), "");
  const Bytes none = Read("unstated.jpg");
  EXPECT_EQ(Bytes(none.begin() + 13, none.begin() + 18), (Bytes{0, 0, 100, 0, 100}));
  const std::vector<Bytes> segments = JPEGHeaderSegments(none);
  ASSERT_GE(segments.size(), 2u);
  EXPECT_EQ(segments[1], JPEGSegment(0xE1, ByteBuilder()
                                               .Text(std::string_view("Exif\0\0", 6))
                                               .Append(loneUnit(kTIFFNoUnit))
                                               .Bytes()));
  ASSERT_EQ(Run("unstated.jpg -o unstated-back.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
  EXPECT_EQ(InfoOf("unstated-back.gvf")["resolution"], 72.0);
}

Bytes JFIFSegment(int unit, int across, int down) {
  return JPEGSegment(0xE0, ByteBuilder()
                               .Text(std::string_view("JFIF\0", 5))
                               .U8(1)
                               .U8(2)
                               .U8(unit)
                               .U16(across)
                               .U16(down)
                               .U16(0)
                               .Bytes());
}

Bytes EXIFSegmentOf(const Bytes& data) {
  return JPEGSegment(0xE1,
                     ByteBuilder().Text(std::string_view("Exif\0\0", 6)).Append(data).Bytes());
}

// A picture that gvf-edit writes, with `segments` in place of its JFIF segment.
class PictureWithSegments {
 public:
  explicit PictureWithSegments(Bytes plain) : plain_(std::move(plain)) {
    const std::vector<Bytes> written = JPEGHeaderSegments(plain_);
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written.empty() ? 0 : written[0][1], 0xE0);
    jfifBytes_ = written.empty() ? 0 : std::ssize(written[0]);
  }
  Bytes operator()(const std::vector<Bytes>& segments) const {
    Bytes file(plain_.begin(), plain_.begin() + 2);
    for (const Bytes& segment : segments) file.insert(file.end(), segment.begin(), segment.end());
    file.insert(file.end(), plain_.begin() + 2 + jfifBytes_, plain_.end());
    return file;
  }

 private:
  Bytes plain_;
  ptrdiff_t jfifBytes_ = 0;
};

// A camera's file states its resolution in its EXIF data alone, which the document takes, as the
// outside reader does; where the JFIF segment states one too, that one holds. A JPEG file written
// states the document's resolution in both segments, the EXIF data right after the JFIF segment,
// so that gvf-edit and the outside reader read it back alike, through a layered file too, and
// EXIF data that states it already goes byte for byte: beside a JFIF segment that states it
// rounded to whole dots per inch, it still states it, so that the file opens at it again.
TEST_F(CommandLine, EditReadsTheResolutionOfEXIFDataAndWritesItInBothSegments) {
  ASSERT_TRUE(OnPath({"vipsheader"}));
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf -o plain.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const PictureWithSegments with(Read("plain.jpg"));
  const auto jfif = JFIFSegment;
  const auto exif = [](bool bigEndian, uint32_t across, uint32_t down, uint16_t unit) {
    return EXIFSegmentOf(EXIFResolutionData(bigEndian, across, 1, down, 1, unit));
  };
  // ImageMagick reads 300 by 300 too (PIL's info['dpi'] 72).
  const Bytes noUnit =
      EXIFSegmentOf(TIFFData(false,
                             {{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(2)},
                              {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(2) + 8}},
                             {300, 1, 300, 1}));
  // PIL's getexif() and ImageMagick read 100 per centimetre, 254 per inch, too.
  const Bytes signedAndLong =
      EXIFSegmentOf(TIFFData(true,
                             {{kTIFFXResolution, kTIFFSignedRational, 1, TIFFWordsAt(3)},
                              {kTIFFYResolution, kTIFFSignedRational, 1, TIFFWordsAt(3) + 8},
                              {kTIFFResolutionUnit, kTIFFLong, 1, kTIFFCentimetres}},
                             {100, 1, 100, 1}));
  // PIL writes 72.25 dots per inch so; ImageMagick reads 72.25 too.
  const Bytes finer = EXIFSegmentOf(EXIFResolutionData(false, 7225, 100, 7225, 100, 2));
  // PIL writes dpi=(72.5, 72.5) so, a half beside the JFIF density rounded down, and this project
  // 47.5 per centimetre beside the density rounded up; ImageMagick reads 72.5 and 47.5.
  const Bytes half = EXIFSegmentOf(EXIFResolutionData(false, 145, 2, 145, 2, 2));
  const Bytes halfPerCentimetre = EXIFSegmentOf(EXIFResolutionData(true, 95, 2, 95, 2, 3));
  // PIL, ImageMagick and vips read the APP1 segment's data, wherever an APP3 segment stands.
  const Bytes inAPP3 = JPEGSegment(0xE3, ByteBuilder()
                                             .Text(std::string_view("Exif\0\0", 6))
                                             .Append(EXIFResolutionData(false, 300, 1, 300, 1, 2))
                                             .Bytes());
  constexpr uint32_t kDots = 1 << 16;
  const uint32_t perCentimetre = uint32_t(std::lround(118 * 2.54 * kDots));
  const struct {
    const char* name;
    std::vector<Bytes> segments;
    uint32_t document;  // dots per inch, 16.16, across and down alike
    const char* outside;
    Bytes jfif, exif;  // the first two segments written
    const char* outsideWritten;
  } kCases[] = {
      {"EXIF data alone",
       {exif(false, 300, 300, 2)},
       300 * kDots,
       "3000 3000",
       jfif(1, 300, 300),
       exif(false, 300, 300, 2),
       "3000 3000"},
      {"EXIF data alone, big-endian, per centimetre",
       {exif(true, 118, 118, 3)},
       perCentimetre,
       "2997 2997",
       jfif(1, 300, 300),
       exif(true, 118, 118, 3),
       "2997 2997"},
      {"EXIF data of a fraction of a dot",
       {finer},
       72 * kDots + kDots / 4,
       "723 723",
       jfif(1, 72, 72),
       finer,
       "723 723"},
      {"EXIF data of no unit",
       {noUnit},
       300 * kDots,
       "3000 3000",
       jfif(1, 300, 300),
       noUnit,
       "3000 3000"},
      {"EXIF data of signed rationals and a unit as a LONG",
       {signedAndLong},
       254 * kDots,
       "2540 2540",
       jfif(1, 254, 254),
       signedAndLong,
       "2540 2540"},
      {"both, stating one",
       {jfif(1, 300, 300), exif(false, 300, 300, 2)},
       300 * kDots,
       "3000 3000",
       jfif(1, 300, 300),
       exif(false, 300, 300, 2),
       "3000 3000"},
      {"an APP3 segment before the APP1 one",
       {inAPP3, exif(false, 150, 150, 2)},
       150 * kDots,
       "1500 1500",
       jfif(1, 150, 150),
       exif(false, 150, 150, 2),
       "1500 1500"},
      {"both, the EXIF data's half rounded down",
       {jfif(1, 72, 72), half},
       72 * kDots + kDots / 2,
       "725 725",
       jfif(1, 73, 73),
       half,
       "725 725"},
      {"both, the EXIF data's half rounded up, per centimetre",
       {jfif(2, 48, 48), halfPerCentimetre},
       uint32_t(std::lround(47.5 * 2.54 * kDots)),
       "1207 1207",
       jfif(1, 121, 121),
       halfPerCentimetre,
       "1207 1207"},
      {"both, stating others",
       {jfif(1, 72, 72), exif(true, 300, 300, 2)},
       72 * kDots,
       "3000 3000",
       jfif(1, 72, 72),
       exif(true, 72, 72, 2),
       "720 720"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Write("camera.jpg", with(c.segments));
    EXPECT_EQ(OutsideResolution(PathOf("camera.jpg")), c.outside);
    ASSERT_EQ(Run("camera.jpg -o camera.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(InfoOf("camera.gvf")["resolution"], c.document / double{kDots});
    Bytes first;  // the file that the first save writes
    for (const char* save : {"camera.jpg -o out.jpg", "camera.gvf -o out.jpg"}) {
      SCOPED_TRACE(save);
      ASSERT_EQ(Run(save, "", GVF_EDIT_PATH), 0) << Text("stderr");
      EXPECT_EQ(Text("stderr"), "");
      const Bytes written = Read("out.jpg");
      const std::vector<Bytes> segments = JPEGHeaderSegments(written);
      ASSERT_GE(segments.size(), 3u);
      EXPECT_EQ(segments[0], c.jfif);
      EXPECT_EQ(segments[1], c.exif);
      EXPECT_EQ(OutsideResolution(PathOf("out.jpg")), c.outsideWritten);
      ASSERT_EQ(Run("out.jpg -o back.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
      EXPECT_EQ(InfoOf("back.gvf")["resolution"], c.document / double{kDots});
      // Through a layered file, the file is the same to the byte. Written again, its segments
      // are too (its picture, coded once more, may differ).
      if (first.empty()) first = written;
      EXPECT_EQ(written, first);
      ASSERT_EQ(Run("out.jpg -o again.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
      EXPECT_EQ(Text("stderr"), "");
      EXPECT_EQ(JPEGHeaderSegments(Read("again.jpg")), segments);
    }
  }
}

// EXIF data whose resolution entries cannot state the document's resolution in bytes of their
// own and in their own types goes byte for byte, and gvf-edit says so once, with what each
// segment of the file written states; restated, all of them state it, and gvf-edit says nothing.
// A unit that stands without the values that it measures is restated to the JFIF segment's, as
// ImageMagick measures that segment's densities by it.
TEST_F(CommandLine, EditSaysWhereTheEXIFDataCannotStateTheDocumentsResolution) {
  ASSERT_TRUE(OnPath({"vipsheader"}));
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf -o plain.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const PictureWithSegments with(Read("plain.jpg"));
  constexpr uint32_t kAt = TIFFWordsAt(3);
  const auto shared = [&](uint32_t value) {
    return EXIFSegmentOf(TIFFData(false,
                                  {{kTIFFXResolution, kTIFFRational, 1, kAt},
                                   {kTIFFYResolution, kTIFFRational, 1, kAt},
                                   {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches}},
                                  {value, 1}));
  };
  const Bytes shortAcross =
      EXIFSegmentOf(TIFFData(false,
                             {{kTIFFXResolution, kTIFFShort, 1, 300},
                              {kTIFFYResolution, kTIFFRational, 1, kAt},
                              {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFCentimetres}},
                             {300, 1}));
  // XResolution's value at the table of the next IFD, of one entry.
  constexpr uint32_t kNext = TIFFWordsAt(3);
  const Bytes overNext =
      EXIFSegmentOf(TIFFDataOf(true,
                               {{{{kTIFFXResolution, kTIFFRational, 1, kNext},
                                  {kTIFFYResolution, kTIFFRational, 1, kNext + 18},
                                  {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches}},
                                 kNext},
                                {{{kTIFFMake, kTIFFASCII, 4, 0x41424300}}}},
                               {300, 1}));
  // XResolution's value over Make's eight characters.
  constexpr uint32_t kMake = TIFFWordsAt(4);
  const Bytes overMake = EXIFSegmentOf(TIFFData(false,
                                                {{kTIFFMake, kTIFFASCII, 8, kMake},
                                                 {kTIFFXResolution, kTIFFRational, 1, kMake},
                                                 {kTIFFYResolution, kTIFFRational, 1, kMake + 8},
                                                 {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches}},
                                                {0x50465751, 0x00004A47, 300, 1}));
  // An entry table of 65535 entries, of which the three resolution entries lie within the data.
  Bytes overlong = EXIFResolutionData(false, 300, 1, 300, 1, 2);
  overlong[8] = overlong[9] = 0xFF;
  overlong = EXIFSegmentOf(overlong);
  const auto loneUnit = [](uint16_t unit) {
    return EXIFSegmentOf(TIFFData(true, {{kTIFFResolutionUnit, kTIFFShort, 1, unit}}, {}));
  };
  const auto warning = [](std::string_view exif, std::string_view jfif) {
    return "gvf-edit: camera.jpg: The EXIF data cannot state the document's resolution, and is "
           "written as it was read: the file written states " +
           std::string(exif) + " in its EXIF data, " + std::string(jfif) +
           " in its JFIF segment.\n";
  };
  const struct {
    const char* name;
    std::vector<Bytes> segments;
    Bytes exif;  // as written
    std::string warning;
    const char* outsideWritten;
  } kCases[] = {
      // From the written files, ImageMagick reads 72 by 72 per inch too, and then 300 by 300.
      {"X and Y sharing one value, for two resolutions",
       {JFIFSegment(1, 300, 150), shared(72)},
       shared(72),
       warning("72 by 72 dots per inch", "300 by 150 dots per inch"),
       "720 720"},
      {"X and Y sharing one value, for one resolution",
       {JFIFSegment(1, 300, 300), shared(72)},
       shared(300),
       "",
       "3000 3000"},
      // The outside reader reads no SHORT and takes the JFIF segment's; PIL's getexif() still
      // reads 300 by 300 per centimetre, as from the file read.
      {"a resolution of another type beside the unit",
       {JFIFSegment(1, 96, 96), shortAcross},
       shortAcross,
       warning("no resolution", "96 by 96 dots per inch"),
       "960 960"},
      // PIL's getexif() and ImageMagick read 0.502 by 300, as from the file read, and the next
      // IFD's one entry.
      {"a resolution over the next IFD's table",
       {JFIFSegment(1, 96, 96), overNext},
       overNext,
       warning("0.5 by 300 dots per inch", "96 by 96 dots per inch"),
       "5 3000"},
      // PIL's getexif() and ImageMagick read "QWFPGJ" and 70827.6 by 300, as from the file read.
      {"a resolution over Make's characters",
       {JFIFSegment(1, 96, 96), overMake},
       overMake,
       warning("32768 by 300 dots per inch", "96 by 96 dots per inch"),
       "708276 3000"},
      // PIL's getexif() and ImageMagick read the entries within the data, 300 by 300, as from the
      // file read.
      {"resolutions in an entry table that runs past the end",
       {JFIFSegment(1, 96, 96), overlong},
       overlong,
       warning("300 by 300 dots per inch", "96 by 96 dots per inch"),
       "3000 3000"},
      {"resolutions in an entry table that runs past the end, stating the document's",
       {JFIFSegment(1, 300, 300), overlong},
       overlong,
       "",
       "3000 3000"},
      // ImageMagick reads 300 per centimetre from the file read, and 300 per inch from the one
      // written.
      {"a unit alone", {JFIFSegment(1, 300, 300), loneUnit(3)}, loneUnit(2), "", "3000 3000"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Write("camera.jpg", with(c.segments));
    ASSERT_EQ(Run("camera.jpg -o out.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(Text("stderr"), c.warning);
    const std::vector<Bytes> segments = JPEGHeaderSegments(Read("out.jpg"));
    ASSERT_GE(segments.size(), 3u);
    EXPECT_EQ(segments[0], c.segments[0]);
    EXPECT_EQ(segments[1], c.exif);
    EXPECT_EQ(OutsideResolution(PathOf("out.jpg")), c.outsideWritten);
  }
}

// What ImageMagick's identify reads of a file by `format`, or "unread".
std::string MagickReads(const fs::path& file, const std::string& format) {
  const std::string command = "identify -format '" + format + "' '" + file.string() + "' 2>&1";
  FILE* const pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "unread";
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  return pclose(pipe) == 0 ? text : "unread: " + text;
}

// EXIF data written as it was read keeps what other readers take from it, where it lies where
// they look, and gvf-edit says what stays that they take for a resolution: a unit that stands
// alone, by which ImageMagick measures the JFIF densities, resolutions of whole numbers, and a
// resolution too small for hundredths, in the figures that it needs.
TEST_F(CommandLine, EditSaysWhatTheEXIFDataKeepsWhereOtherReadersReadIt) {
  ASSERT_TRUE(OnPath({"vipsheader", "identify"}));
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf -o plain.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const PictureWithSegments with(Read("plain.jpg"));
  constexpr uint16_t kUserComment = 0x9286, kExposureTime = 0x829A;
  const auto warning = [](std::string_view exif, std::string_view jfif, std::string_view more) {
    return "gvf-edit: camera.jpg: The EXIF data cannot state the document's resolution, and is "
           "written as it was read: the file written states " +
           std::string(exif) + " in its EXIF data, " + std::string(jfif) + " in its JFIF segment" +
           std::string(more) + ".\n";
  };
  const std::string unitStays =
      ", and its EXIF data's ResolutionUnit of centimetres, by which some readers measure the JFIF "
      "densities";
  // A unit of a BYTE, and one of a SHORT whose value field a comment's eight bytes cover.
  const Bytes byteUnit =
      EXIFSegmentOf(TIFFData(false, {{kTIFFResolutionUnit, kTIFFByte, 1, kTIFFCentimetres}}, {}));
  const Bytes coveredUnit =
      EXIFSegmentOf(TIFFData(false,
                             {{kTIFFResolutionUnit, kTIFFShort, 1, kTIFFCentimetres},
                              {kUserComment, kTIFFUndefined, 8, 8 + 2 + 8}},  // the unit's field
                             {}));
  const Bytes shorts = EXIFSegmentOf(TIFFData(false,
                                              {{kTIFFXResolution, kTIFFShort, 1, 300},
                                               {kTIFFYResolution, kTIFFShort, 1, 300},
                                               {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches}},
                                              {}));
  const Bytes tiny = EXIFSegmentOf(TIFFData(false,
                                            {{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(3)},
                                             {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(3)},
                                             {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches}},
                                            {1, 10000}));
  // An EXIF IFD pointer of a RATIONAL whose numerator ImageMagick follows to an IFD whose
  // ExposureTime shares XResolution's rational.
  constexpr uint32_t kExif = 8 + TIFFTableBytes(4), kRational = kExif + TIFFTableBytes(1);
  const Bytes rationalPointer =
      EXIFSegmentOf(TIFFDataOf(true,
                               {{{{kTIFFXResolution, kTIFFRational, 1, kRational + 8},
                                  {kTIFFYResolution, kTIFFRational, 1, kRational + 16},
                                  {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches},
                                  {kTIFFExifIFD, kTIFFRational, 1, kRational}}},
                                {{{kExposureTime, kTIFFRational, 1, kRational + 8}}}},
                               {kExif, 1, 300, 1, 300, 1}));
  // IFD1's thumbnail by an offset of a LONG of count 2, which vips takes as its value field, the
  // offset of the array that holds XResolution's rational after the two values; and by a length of
  // a SHORT of count 2 (8, then 40), of which vips takes the second, 40 bytes over XResolution's.
  constexpr uint32_t kIFD1 = 8 + TIFFTableBytes(3), kWords = kIFD1 + TIFFTableBytes(2);
  const auto thumbnail = [&](TIFFEntry offset, TIFFEntry length, uint32_t rational) {
    std::vector<uint32_t> words(24, 0x51575150);
    words[0] = words[1] = kWords + 56;
    words[(rational - kWords) / 4] = words[(rational - kWords) / 4 + 2] = 300;
    words[(rational - kWords) / 4 + 1] = words[(rational - kWords) / 4 + 3] = 1;
    return EXIFSegmentOf(TIFFDataOf(false,
                                    {{{{kTIFFXResolution, kTIFFRational, 1, rational},
                                       {kTIFFYResolution, kTIFFRational, 1, rational + 8},
                                       {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches}},
                                      kIFD1},
                                     {{offset, length}}},
                                    words));
  };
  const Bytes thumbnailArray = thumbnail({kTIFFThumbnail, kTIFFLong, 2, kWords},
                                         {kTIFFThumbnailBytes, kTIFFLong, 1, 40}, kWords + 8);
  const Bytes thumbnailLengths =
      thumbnail({kTIFFThumbnail, kTIFFLong, 1, kWords + 24},
                {kTIFFThumbnailBytes, kTIFFShort, 2, 40 << 16 | 8}, kWords + 40);
  const struct {
    const char* name;
    std::vector<Bytes> segments;
    std::string warning;
    const char* outsideWritten;
    const char* magickFormat;
    const char* magickWritten;  // what ImageMagick reads of the file written, as of the file read
  } kCases[] = {
      {"a unit of a BYTE alone",
       {JFIFSegment(1, 300, 300), byteUnit},
       warning("no resolution", "300 by 300 dots per inch", unitStays),
       "3000 3000",
       "%x %y %U",
       "300 300 PixelsPerCentimeter"},
      {"a unit of a BYTE alone, of the JFIF segment's unit",
       {JFIFSegment(1, 300, 300),
        EXIFSegmentOf(TIFFData(false, {{kTIFFResolutionUnit, kTIFFByte, 1, kTIFFInches}}, {}))},
       "",
       "3000 3000",
       "%x %y %U",
       "300 300 PixelsPerInch"},
      {"a unit alone under another value",
       {JFIFSegment(1, 300, 300), coveredUnit},
       warning("no resolution", "300 by 300 dots per inch", unitStays),
       "3000 3000",
       "%x %y %U",
       "300 300 PixelsPerCentimeter"},
      {"resolutions of SHORTs",
       {JFIFSegment(1, 96, 96), shorts},
       warning("no resolution", "96 by 96 dots per inch",
               ", and 300 by 300 dots per inch in whole numbers in its EXIF data, which some "
               "readers take"),
       "960 960",
       "%[EXIF:XResolution] %[EXIF:YResolution]",
       "300 300"},
      {"a resolution of 1/10000 of a dot per inch",
       {JFIFSegment(1, 300, 150), tiny},
       warning("0.0001 by 0.0001 dots per inch", "300 by 150 dots per inch", ""),
       "0 0",
       "%[EXIF:XResolution]",
       "1/10000"},
      {"an EXIF IFD pointer of a RATIONAL",
       {JFIFSegment(1, 72, 72), rationalPointer},
       warning("300 by 300 dots per inch", "72 by 72 dots per inch", ""),
       "3000 3000",
       "%[EXIF:ExposureTime]",
       "300/1"},
      {"a thumbnail by an offset of count 2",
       {JFIFSegment(1, 72, 72), thumbnailArray},
       warning("300 by 300 dots per inch", "72 by 72 dots per inch", ""),
       "3000 3000",
       "%[EXIF:XResolution]",
       "300/1"},
      {"a thumbnail by a length of count 2",
       {JFIFSegment(1, 72, 72), thumbnailLengths},
       warning("300 by 300 dots per inch", "72 by 72 dots per inch", ""),
       "3000 3000",
       "%[EXIF:XResolution]",
       "300/1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Write("camera.jpg", with(c.segments));
    EXPECT_EQ(MagickReads(PathOf("camera.jpg"), c.magickFormat), c.magickWritten);
    ASSERT_EQ(Run("camera.jpg -o out.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(Text("stderr"), c.warning);
    const std::vector<Bytes> segments = JPEGHeaderSegments(Read("out.jpg"));
    ASSERT_GE(segments.size(), 3u);
    EXPECT_EQ(segments[0], c.segments[0]);
    EXPECT_EQ(segments[1], c.segments[1]);
    EXPECT_EQ(OutsideResolution(PathOf("out.jpg")), c.outsideWritten);
    EXPECT_EQ(MagickReads(PathOf("out.jpg"), c.magickFormat), c.magickWritten);
  }
}

// Each chunk of a PNG file but its pixels, with its data.
std::vector<std::pair<std::string, Bytes>> PNGChunks(const Bytes& file) {
  std::vector<std::pair<std::string, Bytes>> chunks;
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t size =
        size_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    if (type != "IDAT")
      chunks.emplace_back(type, Bytes(file.begin() + at + 8, file.begin() + at + 8 + size));
    at += 12 + size;
  }
  return chunks;
}

// The pictures that gvf-edit and gvf-place make of one document state the same colours and the
// same resolution; a thumbnail, a picture of another size, states none.
TEST_F(CommandLine, EditAndPlaceStateTheSameColoursAndResolutionInTheirPNGPictures) {
  const auto chunks = [](const Bytes& pHYs) {
    std::vector<std::pair<std::string, Bytes>> expected{
        {"IHDR", ByteBuilder().U32(LayeredFile::kWidth).U32(LayeredFile::kHeight).Bytes()},
        {"sRGB", {1}}};  // relative colorimetric, as the conversion makes them
    expected[0].second.insert(expected[0].second.end(), {8, 6, 0, 0, 0});
    if (!pHYs.empty()) expected.emplace_back("pHYs", pHYs);
    expected.emplace_back("IEND", Bytes());
    return expected;
  };
  // Pixels per metre, rounded, but at least 1, which vips reads as 0.001 per mm and PIL as 0.0254
  // dots per inch, where they read 0 as 0.
  const Bytes at300by150 = ByteBuilder().U32(11811).U32(5906).U8(1).Bytes();
  const Bytes at72 = ByteBuilder().U32(2835).U32(2835).U8(1).Bytes();
  const Bytes atTheLeast = ByteBuilder().U32(1).U32(1).U8(1).Bytes();
  File stating = LayeredFile();
  stating.resources.push_back(ResolutionResource(300, 150));
  // 0.0099945 dots per inch, 0.39 per metre, as EXIF data of 1/100 of a dot per inch opens. A JPEG
  // file states it as 1 dot per inch, 39 per metre.
  File coarse = LayeredFile();
  coarse.resources.push_back(ResolutionResource(655 / 65536.0, 655 / 65536.0));
  const Bytes at1 = ByteBuilder().U32(39).U32(39).U8(1).Bytes();
  for (const auto& [name, file, pHYs, readBack] :
       {std::tuple{"300 by 150", stating, at300by150, at300by150},
        {"none stated", LayeredFile(), at72, at72},
        {"coarser than a dot a metre", coarse, atTheLeast, at1}}) {
    SCOPED_TRACE(name);
    Write("in.gvf", file.Build());
    ASSERT_EQ(Run("place in.gvf -o placed.png"), 0) << Text("stderr");
    ASSERT_EQ(Run("in.gvf -o edited.png --slice-sheet slices.png --map-sheet maps.png", "",
                  GVF_EDIT_PATH),
              0)
        << Text("stderr");
    ASSERT_EQ(Run("in.gvf -o out.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
    ASSERT_EQ(Run("out.jpg -o read.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
    for (const char* picture : {"placed.png", "edited.png", "slices.png", "maps.png"})
      EXPECT_EQ(PNGChunks(Read(picture)), chunks(pHYs)) << picture;
    EXPECT_EQ(PNGChunks(Read("read.png")), chunks(readBack));
  }
  ASSERT_EQ(Run("in.gvf -o out.gvf --thumbnail thumbnail.png", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  const std::vector<std::pair<std::string, Bytes>> thumbnail = PNGChunks(Read("thumbnail.png"));
  ASSERT_EQ(thumbnail.size(), 3u);
  EXPECT_EQ(thumbnail[1], (std::pair<std::string, Bytes>{"sRGB", {1}}));
}

// A JPEG file holds the composite laid over white wherever it is not opaque, as a picture of it
// shows the transparency: corners that a rotation leaves empty are white, not their edges' colours.
TEST_F(CommandLine, EditFlattensAJPEGFileOverWhite) {
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf -o in.jpg --quality 100", "", GVF_EDIT_PATH), 0) << Text("stderr");
  for (const char* operation : {"--rotate-canvas 10", "--layer 0 --rotate 10"}) {
    SCOPED_TRACE(operation);
    const std::string edit = std::string("in.jpg ") + operation;
    ASSERT_EQ(Run(edit + " -o out.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
    ASSERT_EQ(Run(edit + " --quality 100 -o out.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
    ASSERT_EQ(Run("out.jpg -o back.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
    const Bytes picture = ReadPNG("out.png");
    const Bytes back = ReadPNG("back.png");
    ASSERT_EQ(back.size(), picture.size());
    int transparent = 0;
    int worst = 0;
    for (size_t at = 0; at < picture.size(); at += 4) {
      const int alpha = picture[at + 3];
      transparent += alpha == 0;
      for (size_t channel = 0; channel < 3; ++channel) {
        const int flat = (picture[at + channel] * alpha + 255 * (255 - alpha) + 127) / 255;
        worst = std::max(worst, std::abs(back[at + channel] - flat));
      }
    }
    EXPECT_GT(transparent, 100);
    EXPECT_LE(worst, 24);  // what coding at quality 100 makes of hard edges
  }
}

// Display P3's primaries on curves of gamma 2.2: its reds and greens lie far outside sRGB.
Bytes WideGamutProfile() {
  using host::kDisplayGamma;
  return host::MakeCalibratedProfile(host::RGBCalibration{
      .gamma = {kDisplayGamma, kDisplayGamma, kDisplayGamma},
      .primaries = {{0.4866, 0.2290, 0}, {0.2657, 0.6917, 0.0451}, {0.1982, 0.0793, 1.0439}},
      .white = {0.9505, 1, 1.0891},
      .black = {}});
}

// The colours of `rgba` taken from `profile` to sRGB by Little CMS on its own, as a reader that
// honours the profile shows them.
Bytes ToSRGB(const Bytes& rgba, const Bytes& profile) {
  const cmsHPROFILE from = cmsOpenProfileFromMem(profile.data(), profile.size());
  const cmsHPROFILE to = cmsCreate_sRGBProfile();
  const cmsHTRANSFORM transform =
      cmsCreateTransform(from, TYPE_RGBA_8, to, TYPE_RGBA_8, INTENT_RELATIVE_COLORIMETRIC,
                         cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_COPY_ALPHA);
  Bytes out(rgba.size());
  cmsDoTransform(transform, rgba.data(), out.data(), rgba.size() / 4);
  cmsDeleteTransform(transform);
  cmsCloseProfile(to);
  cmsCloseProfile(from);
  return out;
}

// The largest difference of a colour sample; pictures of two sizes are as far apart as can be.
int ColorDistance(const Bytes& first, const Bytes& second) {
  if (first.size() != second.size()) return 256;
  int worst = 0;
  for (size_t at = 0; at < first.size(); ++at) {
    if (at % 4 != 3) worst = std::max(worst, std::abs(first[at] - second[at]));
  }
  return worst;
}

// Straight colours laid over white, as the sheets lay them, rounded to the nearest level.
Bytes FlattenedOverWhite(Bytes rgba) {
  for (size_t at = 0; at < rgba.size(); at += 4) {
    const int alpha = rgba[at + 3];
    for (size_t channel = at; channel < at + 3; ++channel)
      rgba[channel] = (rgba[channel] * alpha + 255 * (255 - alpha) + 127) / 255;
    rgba[at + 3] = 255;
  }
  return rgba;
}

// A flat file and a JPEG file have no transparency: made smaller or larger by a kernel that reaches
// past a pixel, the picture stays opaque to its edges, and the PNG, the layered file as it places
// and the JPEG file, laid over white, all show it alike, its edges as dark as their neighbours.
TEST_F(CommandLine, EditResizesAFlatPictureOpaqueToItsEdges) {
  constexpr int32_t kWidth = 24, kHeight = 16;
  Plane dark;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) dark.push_back(static_cast<uint8_t>(30 + x + y));
  }
  for (const auto& [name, mode, planes] :
       {std::tuple("rgb.gvf", kRGB, 3), std::tuple("gray.gvf", kGray, 1)}) {
    File file(mode, kWidth, kHeight);
    file.merged.assign(planes, dark);
    file.resources.push_back(VersionResource(true));
    Write(name, file.Build());
  }
  ASSERT_EQ(Run("rgb.gvf --quality 100 -o photo.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  for (const char* input : {"rgb.gvf", "gray.gvf", "photo.jpg"}) {
    for (const char* resize : {"--resize 9,5", "--resize 9,5,smoother", "--resize 9,5,sharper",
                               "--resize 40,30,smoother", "--resize 40,30,sharper"}) {
      const std::string edit = std::string(input) + " " + resize;
      SCOPED_TRACE(edit);
      ASSERT_EQ(Run(edit + " -o out.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
      ASSERT_EQ(Run(edit + " -o out.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
      ASSERT_EQ(Run("place out.gvf -o placed.png"), 0) << Text("stderr");
      const Bytes picture = ReadPNG("out.png");
      ASSERT_FALSE(picture.empty());
      for (size_t at = 3; at < picture.size(); at += 4) ASSERT_EQ(picture[at], 255) << at / 4;
      EXPECT_EQ(ReadPNG("placed.png"), picture);
      if (std::string_view(input) == "gray.gvf") continue;  // a JPEG file is written of RGB alone
      ASSERT_EQ(Run(edit + " --quality 100 -o out.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
      ASSERT_EQ(Run("out.jpg -o back.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
      EXPECT_LE(ColorDistance(ReadPNG("back.png"), picture), 4);
    }
  }
}

// Every picture that gvf-edit writes as PNG goes from the document's colour profile to sRGB, as
// gvf-place's does: a JPEG file carrying a wide-gamut profile is shown as the profile says, and as
// gvf-place shows the layered file that it is saved as. It is a picture taller than the bands in
// which -o writes its PNG, which holds the same bytes as a map sheet without maps.
TEST_F(CommandLine, EditShowsItsPicturesInSRGBAsPlaceDoes) {
  // Red across, green down and blue against red: strong colours, which the gamut moves most.
  constexpr int32_t kWidth = 40, kHeight = 300;
  const std::string header =
      "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  Bytes sweeps(header.begin(), header.end());
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const auto red = static_cast<uint8_t>(x * 255 / (kWidth - 1));
      sweeps.insert(sweeps.end(), {red, static_cast<uint8_t>(y * 255 / (kHeight - 1)),
                                   static_cast<uint8_t>(255 - red)});
    }
  }
  Write("in.ppm", sweeps);
  ASSERT_EQ(Run("encode in.ppm plain.jpg --quality 95", "", GVF_JPEG_PATH), 0) << Text("stderr");
  const Bytes plain = Read("plain.jpg");
  const Bytes profile = WideGamutProfile();
  Bytes wide(plain.begin(), plain.begin() + 2);
  const Bytes chunk = ICCChunk(1, 1, profile);
  wide.insert(wide.end(), chunk.begin(), chunk.end());
  wide.insert(wide.end(), plain.begin() + 2, plain.end());
  Write("wide.jpg", wide);

  // Without a profile, the composite is taken to be in sRGB already.
  for (const char* edit :
       {"plain.jpg -o plain.png", "plain.jpg -o plain.gvf --thumbnail plain-thumbnail.png",
        "wide.jpg -o wide.png --map-sheet sheet.png",
        "wide.jpg -o wide.gvf --thumbnail wide-thumbnail.png"}) {
    ASSERT_EQ(Run(edit, "", GVF_EDIT_PATH), 0) << edit << ": " << Text("stderr");
  }
  ASSERT_EQ(Run("place wide.gvf -o placed.png"), 0) << Text("stderr");
  const Bytes numbers = ReadPNG("plain.png");
  const Bytes picture = ReadPNG("wide.png");
  ASSERT_EQ(picture.size(), size_t{kWidth * kHeight * 4});
  EXPECT_GT(ColorDistance(picture, numbers), 40);
  // The engine converts through tables of its own, which may round a level the other way.
  EXPECT_LE(ColorDistance(picture, ToSRGB(numbers, profile)), 1);
  // The same numbers through the same conversion.
  EXPECT_EQ(ReadPNG("placed.png"), picture);
  // A map sheet without maps is the opaque composite as it is, made whole.
  EXPECT_EQ(Read("sheet.png"), Read("wide.png"));
  // A sheet's borders are drawn in sRGB over the converted composite, in the colours that they
  // are everywhere: a user slice's blue, which the wide gamut would have turned.
  ASSERT_EQ(Run("wide.jpg --add-slice 0,0,40,300 --slice-sheet slices.png", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  const Bytes slices = ReadPNG("slices.png");
  ASSERT_EQ(slices.size(), picture.size());
  const size_t border = (size_t{kHeight} - 1) * kWidth * 4 + 20 * 4;  // the bottom row's middle
  EXPECT_EQ(Bytes(&slices[border], &slices[border + 4]), (Bytes{32, 96, 255, 255}));
  const Bytes thumbnail = ReadPNG("wide-thumbnail.png");
  ASSERT_FALSE(thumbnail.empty());
  EXPECT_LE(ColorDistance(thumbnail, ToSRGB(ReadPNG("plain-thumbnail.png"), profile)), 1);

  // A layered file that is not opaque everywhere: gvf-place shows the composite that it computes
  // when a layer is named, and it is the same. The stored composite that it reads otherwise keeps
  // its colours multiplied by their opacity α and rounded to whole levels: taking α out again
  // leaves them up to 255 / 2α levels off before the conversion, which stretches them further near
  // black, so only opaque pixels are held to be the same there.
  for (const char* edit : {"wide.jpg --rotate-canvas 10 -o turned.gvf",
                           "turned.gvf -o turned.png --map-sheet sheet.png",
                           "plain.jpg --rotate-canvas 10 -o turned-plain.png"}) {
    ASSERT_EQ(Run(edit, "", GVF_EDIT_PATH), 0) << edit << ": " << Text("stderr");
  }
  ASSERT_EQ(Run("place turned.gvf --show 0 -o computed.png"), 0) << Text("stderr");
  ASSERT_EQ(Run("place turned.gvf -o stored.png"), 0) << Text("stderr");
  const Bytes turned = ReadPNG("turned.png");
  EXPECT_LE(ColorDistance(turned, ToSRGB(ReadPNG("turned-plain.png"), profile)), 1);
  EXPECT_EQ(ReadPNG("computed.png"), turned);
  EXPECT_EQ(ReadPNG("sheet.png"), FlattenedOverWhite(turned));
  const Bytes stored = ReadPNG("stored.png");
  ASSERT_EQ(stored.size(), turned.size());
  int partial = 0;
  int differing = 0;
  for (size_t at = 0; at < turned.size(); at += 4) {
    const uint8_t alpha = turned[at + 3];
    partial += alpha > 0 && alpha < 255;
    differing += stored[at + 3] != alpha ||
                 (alpha == 255 && !std::equal(&turned[at], &turned[at + 3], &stored[at]));
  }
  EXPECT_GT(partial, 100);
  EXPECT_EQ(differing, 0);

  // A gray document's profile of linear light, which sRGB codes with a curve of its own.
  Plane ramp(256);
  std::iota(ramp.begin(), ramp.end(), 0);
  File gray = RowFile(kGray, {ramp});
  gray.resources.push_back({1039, host::MakeCalibratedProfile(host::GrayCalibration{
                                      .gamma = 1, .white = {0.9505, 1, 1.0891}, .black = {}})});
  Write("gray.gvf", gray.Build());
  ASSERT_EQ(Run("gray.gvf -o gray.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("place gray.gvf -o gray-placed.png"), 0) << Text("stderr");
  const Bytes grays = ReadPNG("gray.png");
  EXPECT_EQ(ReadPNG("gray-placed.png"), grays);
  ASSERT_EQ(grays.size(), size_t{256 * 4});
  double worst = 0;
  for (int level = 0; level < 256; ++level) {
    const double light = level / 255.0;
    const double coded =
        light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
    worst = std::max(worst, std::abs(grays[level * 4] - coded * 255));
  }
  EXPECT_LE(worst, 1.5);  // a level for the engine's tables, and the half that rounding takes

  // A gray document's thumbnail holds its grays in red, green and blue alike, through the same
  // profile: a flat middle gray is the ramp's.
  File flat(kGray, 16, 16);
  flat.merged = {Plane(16 * 16, 128)};
  flat.resources = gray.resources;
  Write("flat.gvf", flat.Build());
  ASSERT_EQ(Run("flat.gvf -o flat-out.gvf --thumbnail thumbnail.png", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  const Bytes middle(&grays[128 * 4], &grays[129 * 4]);
  Bytes expected;
  for (int pixel = 0; pixel < 16 * 16; ++pixel)
    expected.insert(expected.end(), middle.begin(), middle.end());
  EXPECT_LE(ColorDistance(ReadPNG("thumbnail.png"), expected), 1);
}

// A profile in chunks is joined by their numbers, in whatever order they stand, as djpeg -icc joins
// it, and a set with a number twice or with counts that disagree makes none, for djpeg too. The
// profile taken, whole whatever size its header states, is the one that the picture is shown
// through and that the JPEG and layered files written carry byte for byte; gvf-place places the
// layered file through it. Where the engine cannot use it, the picture is shown unconverted, and
// each tool says so once.
TEST_F(CommandLine, EditJoinsAProfileByTheNumbersOfItsChunksAsDjpegDoes) {
  ASSERT_TRUE(OnPath({"djpeg"}));
  const std::string header = "P6\n8 8\n255\n";
  Bytes red(header.begin(), header.end());
  for (int pixel = 0; pixel < 64; ++pixel) red.insert(red.end(), {200, 40, 30});
  Write("red.ppm", red);
  ASSERT_EQ(Run("encode red.ppm plain.jpg --quality 95", "", GVF_JPEG_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("plain.jpg -o plain.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const Bytes plain = Read("plain.jpg");
  const Bytes unconverted = ReadPNG("plain.png");

  const Bytes wide = WideGamutProfile();
  const auto withSizeField = [&](int64_t difference) {
    Bytes profile = wide;
    if (difference < 0) profile.resize(profile.size() - difference, 0);
    const Bytes size = ByteBuilder().U32(wide.size() + std::max<int64_t>(difference, 0)).Bytes();
    std::copy(size.begin(), size.end(), profile.begin());
    return profile;
  };
  Bytes damaged = wide;
  std::fill_n(damaged.begin() + 128, 4, 0xFF);  // the tag count

  const std::string unusable =
      "The colour engine cannot use the document's colour profile: its colours are shown as those "
      "of a document without one.\n";
  using Chunks = std::vector<std::pair<int, int>>;  // number and count of each, as they stand
  const struct {
    const char* name;
    Bytes profile;
    int pieces;  // chunk n holds the nth of these
    Chunks chunks;
    bool joined;
    bool usable;
  } kCases[] = {
      {"1 2", wide, 2, {{1, 2}, {2, 2}}, true, true},
      {"2 1", wide, 2, {{2, 2}, {1, 2}}, true, true},
      {"2 1 3", wide, 3, {{2, 3}, {1, 3}, {3, 3}}, true, true},
      {"3 2 1", wide, 3, {{3, 3}, {2, 3}, {1, 3}}, true, true},
      {"1 1 2", wide, 2, {{1, 2}, {1, 2}, {2, 2}}, false, true},
      {"counts that disagree", wide, 2, {{1, 2}, {2, 3}}, false, true},
      {"a size field 4 below its data", withSizeField(-4), 2, {{2, 2}, {1, 2}}, true, true},
      {"a size field 4 above its data", withSizeField(4), 2, {{2, 2}, {1, 2}}, true, true},
      {"a profile that cannot be used", damaged, 2, {{2, 2}, {1, 2}}, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Bytes file(plain.begin(), plain.begin() + 2);
    for (const auto& [number, count] : c.chunks) {
      const auto piece = [&](int index) {
        return c.profile.begin() + static_cast<ptrdiff_t>(c.profile.size() * index / c.pieces);
      };
      const Bytes chunk = ICCChunk(number, count, Bytes(piece(number - 1), piece(number)));
      file.insert(file.end(), chunk.begin(), chunk.end());
    }
    file.insert(file.end(), plain.begin() + 2, plain.end());
    Write("F.jpg", file);
    const Bytes joined = c.joined ? c.profile : Bytes();
    // djpeg writes the file of its -icc even when it joins nothing, and exits with 2, its warning,
    // where chunks make no profile; a file without chunks it reads with 0.
    const auto djpegProfile = [&](const std::string& jpeg, int exit) {
      EXPECT_EQ(Run("-icc djpeg.icc -outfile /dev/null " + jpeg, "rm -f djpeg.icc &&", "djpeg"),
                exit)
          << Text("stderr");
      return Read("djpeg.icc");
    };
    EXPECT_EQ(djpegProfile("F.jpg", c.joined ? 0 : 2), joined);

    ASSERT_EQ(Run("F.jpg -o F.png --map-sheet sheet.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(Text("stderr"), c.usable ? "" : "gvf-edit: F.jpg: " + unusable);
    const Bytes shown = ReadPNG("F.png");
    EXPECT_EQ(ReadPNG("sheet.png"), shown);
    if (c.joined && c.usable) {
      EXPECT_LE(ColorDistance(shown, ToSRGB(unconverted, c.profile)), 1);
      EXPECT_GT(ColorDistance(shown, unconverted), 20);
    } else {
      EXPECT_EQ(shown, unconverted);
    }

    ASSERT_EQ(Run("F.jpg -o G.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(Text("stderr"), "");
    EXPECT_EQ(djpegProfile("G.jpg", 0), joined);
    ASSERT_EQ(Run("F.jpg -o G.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    const Bytes layered = Read("G.gvf");
    const Bytes resource = ByteBuilder().Text("8BIM").U16(1039).U16(0).U32(joined.size()).Bytes();
    const auto found = std::ranges::search(layered, resource);
    if (c.joined) {
      ASSERT_NE(found.begin(), layered.end());
      EXPECT_EQ(Bytes(found.end(), found.end() + std::ssize(joined)), joined);
    } else {
      EXPECT_EQ(std::ranges::search(layered, ByteBuilder().Text("8BIM").U16(1039).Bytes()).begin(),
                layered.end());
    }
    ASSERT_EQ(Run("place G.gvf -o placed.png"), 0) << Text("stderr");
    EXPECT_EQ(Text("stderr"), c.usable ? "" : "gvf-place: G.gvf: " + unusable);
    EXPECT_EQ(ReadPNG("placed.png"), shown);
    // Opened again, the layered file gives the same profile to the next file.
    ASSERT_EQ(Run("G.gvf -o H.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(djpegProfile("H.jpg", 0), joined);
  }
}

// The option with which gvf-place computes the composite, showing a layer that is shown already;
// nothing for a document without layers.
std::string ShowingALayer(const nlohmann::json& info) {
  const nlohmann::json& layers = info["layers"];
  return layers.empty() ? "" : " --show " + std::to_string(layers[0]["index"].get<int>());
}

// A duotone document is shown printed in its inks, as gvf-place shows it, by -o and the sheets:
// every duotone seed, flat or layered (which gvf-place computes when a layer is named), among them
// an ink whose colour only its alternate gives. Without inks its grays are shown; with ink data
// that cannot be read gvf-place refuses the file and gvf-edit every picture of it, while it still
// writes the document, as the gray one that gvf-place then places. Its thumbnail holds its grays
// alone, as a gray document's does.
TEST_F(CommandLine, EditShowsADuotoneInItsInksAsPlaceDoes) {
  ASSERT_EQ(Run("seeds", "", GVF_MAKE_SEEDS_PATH), 0) << Text("stderr");
  const std::vector<std::string> duotones = DuotoneSeeds();
  for (const std::string& name : duotones) {
    SCOPED_TRACE(name);
    const std::string show = ShowingALayer(InfoOf(name));
    ASSERT_EQ(Run("place " + name + show + " -o placed.png"), 0) << Text("stderr");
    ASSERT_EQ(Run(name + " -o edited.png --map-sheet sheet.png", "", GVF_EDIT_PATH), 0)
        << Text("stderr");
    const Bytes edited = ReadPNG("edited.png");
    EXPECT_EQ(edited, ReadPNG("placed.png"));
    EXPECT_EQ(ReadPNG("sheet.png"), FlattenedOverWhite(edited));
  }
  EXPECT_GE(duotones.size(), 5u);

  File orange = NoiseFile(kDuotone, 64, 64, 1);
  orange.colorModeData = DuotoneData({{"Orange", {0, 65535, 32896, 0}}});
  File noInks = orange;
  noInks.colorModeData = DuotoneData({});
  Write("orange.gvf", orange.Build());
  ASSERT_EQ(Run("orange.gvf -o orange.png --slice-sheet slices.png", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  // Away from the automatic slice's border and number.
  const Bytes picture = ReadPNG("orange.png");
  const Bytes slices = ReadPNG("slices.png");
  ASSERT_EQ(slices.size(), picture.size());
  for (const size_t at : {(40 * 64 + 40) * 4, (50 * 64 + 20) * 4}) {
    EXPECT_EQ(Bytes(&slices[at], &slices[at + 4]), Bytes(&picture[at], &picture[at + 4]));
  }
  for (const File& file : {orange, noInks}) {
    const Bytes placed = PlaceAsPNG(file);
    ASSERT_EQ(Run("in.gvf -o edited.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(ReadPNG("edited.png"), placed);
  }

  File shortData = orange;
  shortData.colorModeData.resize(100);
  File fiveInks = orange;
  fiveInks.colorModeData[3] = 5;
  const std::pair<File, std::string> kUnreadable[] = {
      {shortData, "its colour-mode data has 100 bytes, fewer than the 524 that hold them."},
      {fiveInks, "its ink count is not 0 to 4."},
  };
  for (const auto& [file, reason] : kUnreadable) {
    SCOPED_TRACE(reason);
    Write("in.gvf", file.Build());
    EXPECT_EQ(Run("place in.gvf -o placed.png"), 1);
    for (const char* outputs : {"-o out.png", "--slice-sheet out.png", "--map-sheet out.png"}) {
      Remove("out.png");
      EXPECT_EQ(Run(std::string("in.gvf ") + outputs, "", GVF_EDIT_PATH), 1) << outputs;
      EXPECT_EQ(Text("stderr"),
                "gvf-edit: in.gvf: The duotone document's inks cannot be read: " + reason + "\n");
      EXPECT_FALSE(fs::exists(PathOf("out.png")));
    }
    EXPECT_EQ(Run("in.gvf -o out.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(Text("stderr"),
              "gvf-edit: in.gvf: The duotone document is written as a gray one, as its inks cannot "
              "be read.\n");
    EXPECT_EQ(Read("out.gvf")[25], kGray);
    EXPECT_EQ(Run("place out.gvf -o placed.png"), 0) << Text("stderr");
  }

  File gray = orange;
  gray.mode = kGray;
  gray.colorModeData.clear();
  Write("gray.gvf", gray.Build());
  for (const char* edit : {"orange.gvf -o out.gvf --thumbnail orange-thumbnail.png",
                           "gray.gvf -o out.gvf --thumbnail gray-thumbnail.png"}) {
    ASSERT_EQ(Run(edit, "", GVF_EDIT_PATH), 0) << edit << ": " << Text("stderr");
  }
  EXPECT_EQ(ReadPNG("orange-thumbnail.png"), ReadPNG("gray-thumbnail.png"));
}

// The gray plane laid over white by the transparency plane that follows it.
Bytes GrayOverWhite(Bytes planes) {
  const size_t size = planes.size() / 2;
  for (size_t at = 0; at < size; ++at) {
    const int alpha = planes[size + at];
    planes[at] = (planes[at] * alpha + 255 * (255 - alpha) + 127) / 255;
  }
  return planes;
}

// A duotone document saved again is still one, every duotone seed among them: it keeps its mode and
// its colour-mode data, and gvf-place names and prints the same inks for it. Its stored composite
// is the one that the seed's layers make, over white beside its transparency, as the layers that it
// keeps make it too.
TEST_F(CommandLine, EditSavesADuotoneInItsInks) {
  ASSERT_EQ(Run("seeds", "", GVF_MAKE_SEEDS_PATH), 0) << Text("stderr");
  const std::vector<std::string> duotones = DuotoneSeeds();
  for (const std::string& name : duotones) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Run(name + " -o saved.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    const Bytes seed = Read(name);
    const Bytes saved = Read("saved.gvf");
    ASSERT_GE(seed.size(), 30u);
    const size_t dataEnd =
        30 + (size_t{seed[26]} << 24 | seed[27] << 16 | seed[28] << 8 | seed[29]);
    ASSERT_GE(saved.size(), dataEnd);
    EXPECT_EQ(Bytes(&saved[24], &saved[dataEnd]), Bytes(&seed[24], &seed[dataEnd]));

    const nlohmann::json seedInfo = InfoOf(name);
    const nlohmann::json savedInfo = InfoOf("saved.gvf");
    EXPECT_FALSE(seedInfo["inks"].empty());
    EXPECT_EQ(savedInfo["inks"], seedInfo["inks"]);
    const std::string seedShow = ShowingALayer(seedInfo);
    const std::string savedShow = ShowingALayer(savedInfo);
    EXPECT_EQ(savedShow, seedShow);
    for (const std::string& place : std::vector<std::string>{
             "place " + name + seedShow + " -o seed.raw",
             "place " + name + seedShow + " -o seed.png", "place saved.gvf -o stored.raw",
             "place saved.gvf -o stored.png", "place saved.gvf" + savedShow + " -o computed.raw",
             "place saved.gvf" + savedShow + " -o computed.png"}) {
      ASSERT_EQ(Run(place), 0) << place << ": " << Text("stderr");
    }
    EXPECT_EQ(Read("computed.raw"), Read("seed.raw"));
    EXPECT_EQ(ReadPNG("computed.png"), ReadPNG("seed.png"));
    EXPECT_EQ(Read("stored.raw"),
              seedShow.empty() ? Read("seed.raw") : GrayOverWhite(Read("seed.raw")));
    // Its colours were rounded over white where they are faint, and are printed in the inks from
    // there.
    EXPECT_LE(ColorDistance(FlattenedOverWhite(ReadPNG("stored.png")),
                            FlattenedOverWhite(ReadPNG("seed.png"))),
              2);
  }
  EXPECT_GE(duotones.size(), 5u);

  // Edited first, it is saved in its inks as well, and the layers that it keeps make the picture
  // that gvf-edit shows of the edit.
  const std::string layered = "seeds/document/stack-duotone-3";
  const Bytes seed = Read(layered);
  ASSERT_GE(seed.size(), 30u + 524u);
  for (const char* edit : {"--resize 7,5", "--crop 1,1,9,7", "--merge-visible",
                           "--rotate-canvas 30", "--layer 1 --scale 50"}) {
    SCOPED_TRACE(edit);
    const std::string arguments = layered + " " + edit;
    ASSERT_EQ(Run(arguments + " -o saved.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    ASSERT_EQ(Run(arguments + " -o edited.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
    const Bytes saved = Read("saved.gvf");
    ASSERT_GE(saved.size(), 30u + 524u);
    EXPECT_EQ(Bytes(&saved[24], &saved[30 + 524]), Bytes(&seed[24], &seed[30 + 524]));
    const nlohmann::json info = InfoOf("saved.gvf");
    EXPECT_EQ(info["inks"], InfoOf(layered)["inks"]);
    ASSERT_EQ(Run("place saved.gvf" + ShowingALayer(info) + " -o placed.png"), 0) << Text("stderr");
    EXPECT_EQ(ReadPNG("placed.png"), ReadPNG("edited.png"));
  }
}

// -o writes its PNG from the composite a band of rows at a time, and it is the picture that the
// whole composite makes, which gvf-place shows from the layered file of the same document: the
// sample document's layers and effects, and turned, so that their edges lie across the bands,
// every opaque pixel of them (the stored composite rounds the others' colours). The sheets draw
// over the same composite; the turned one lays it over white.
TEST_F(CommandLine, EditWritesAPictureInBandsAsTheWholeCompositeShowsIt) {
  ASSERT_EQ(Run("poster.gvf", "", GVF_SAMPLE_PATH), 0) << Text("stderr");
  for (const char* edit :
       {"poster.gvf -o poster.png --map-sheet poster-sheet.png", "poster.gvf -o saved.gvf",
        "poster.gvf --rotate-canvas 10 -o turned.png --map-sheet sheet.png",
        "poster.gvf --rotate-canvas 10 -o turned.gvf"}) {
    ASSERT_EQ(Run(edit, "", GVF_EDIT_PATH), 0) << edit << ": " << Text("stderr");
  }
  for (const char* place :
       {"place saved.gvf -o placed.png", "place turned.gvf -o placed-turned.png"})
    ASSERT_EQ(Run(place), 0) << place << ": " << Text("stderr");
  EXPECT_EQ(Read("poster.png"), Read("poster-sheet.png"));
  EXPECT_EQ(ReadPNG("poster.png"), ReadPNG("placed.png"));
  const Bytes turned = ReadPNG("turned.png");
  EXPECT_EQ(FlattenedOverWhite(turned), ReadPNG("sheet.png"));
  const Bytes placed = ReadPNG("placed-turned.png");
  ASSERT_EQ(placed.size(), turned.size());
  int opaque = 0;
  int differing = 0;
  for (size_t at = 0; at < turned.size(); at += 4) {
    if (turned[at + 3] != 255) continue;
    ++opaque;
    const auto pixelAt = turned.begin() + static_cast<ptrdiff_t>(at);
    differing += !std::equal(pixelAt, pixelAt + 4, placed.begin() + static_cast<ptrdiff_t>(at));
  }
  EXPECT_GT(opaque, 100'000);
  EXPECT_EQ(differing, 0);

  // The sheets draw band by band too: a slice's number, whose label lies across the first bands'
  // edge at row 128, is drawn whole on its blue, and a map's area has its edges where it ends and
  // not where a band does, the edges in the map's own red.
  ASSERT_EQ(Run("poster.gvf --add-slice 5,120,60,200 --fit-map 31:rect --slice-sheet slices.png "
                "--map-sheet maps.png",
                "", GVF_EDIT_PATH),
            0)
      << Text("stderr");
  const Bytes slices = ReadPNG("slices.png");
  const Bytes maps = ReadPNG("maps.png");
  constexpr size_t kWidth = 900;
  ASSERT_EQ(slices.size(), kWidth * 600 * 4);
  ASSERT_EQ(maps.size(), slices.size());
  const auto pixel = [&](const Bytes& picture, size_t x, size_t y) {
    const auto start = picture.begin() + static_cast<ptrdiff_t>((y * kWidth + x) * 4);
    return Bytes(start, start + 4);
  };
  const Bytes blue{32, 96, 255, 255};
  for (size_t y = 120; y < 136; ++y) EXPECT_EQ(pixel(slices, 8, y), blue) << "row " << y;
  const Bytes red{230, 40, 40, 255};
  EXPECT_EQ(pixel(maps, 500, 0), red);
  for (const size_t y : {127, 128, 255, 256}) EXPECT_NE(pixel(maps, 500, y), red) << "row " << y;
}

// A JPEG file whose caption record is damaged loses only that record; a layered file keeps it
// and says so. A caption that is not UTF-8 is refused where it is typed.
TEST_F(CommandLine, EditNamesWhatIsWrongWithACaption) {
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf -o plain.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const Bytes plain = Read("plain.jpg");
  const Bytes resources = ByteBuilder()
                              .Text(std::string_view("Galvorine 3.0\0", 14))
                              .Append(Resource{1028, DamagedCaptionRecord()}.Build())
                              .Bytes();
  Bytes damaged(plain.begin(), plain.begin() + 2);
  const Bytes segment =
      ByteBuilder().U8(0xFF).U8(0xED).U16(resources.size() + 2).Append(resources).Bytes();
  damaged.insert(damaged.end(), segment.begin(), segment.end());
  damaged.insert(damaged.end(), plain.begin() + 2, plain.end());
  Write("damaged.jpg", damaged);
  ASSERT_EQ(Run("damaged.jpg -o again.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("damaged.jpg --caption 'Boats at dusk' -o out.gvf", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  ASSERT_EQ(Run("out.gvf --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
  EXPECT_EQ(nlohmann::json::parse(Text("stdout"))["caption"], "Boats at dusk");

  LayeredFile layered;
  layered.resources.push_back({1028, DamagedCaptionRecord()});
  Write("damaged.gvf", layered.Build());
  EXPECT_EQ(Run("damaged.gvf -o out.png", "", GVF_EDIT_PATH), 1);
  EXPECT_THAT(Text("stderr"), HasSubstr("damaged.gvf: Could not read file caption and copyright "
                                        "information. The end of the file was reached"));

  EXPECT_EQ(Run("in.gvf --caption \"$(printf 'ab\\377\\376\\303')\" -o c.gvf", "", GVF_EDIT_PATH),
            2);
  EXPECT_THAT(Text("stderr"), HasSubstr(": The text is not valid UTF-8."));
  EXPECT_THAT(Text("stderr"), testing::StartsWith("gvf-edit: --caption ab"));
  EXPECT_THAT(Names(), testing::Not(testing::Contains("c.gvf")));
}

// The caption record holds the system code page's characters: a caption is stored as typed or
// refused, naming the first character that it cannot hold by its place and among the characters
// around it, and the caption only by its start. UTF-8 of every malformed kind is named
// as such, not read leniently as a file's text is. --describe shows the caption just given.
TEST_F(CommandLine, EditStoresACaptionAsTypedOrRefusesIt) {
  Write("in.gvf", LayeredFile().Build());
  const std::string unheld = "The caption record cannot hold ";
  const std::string malformed = "The text is not valid UTF-8.";
  ExpectRefusals({{"'Ünïcødé 海 ok'", unheld + "\"海\" (U+6D77), character 9 of the caption, in "
                                               "\"Ünïcødé [海] ok\": it holds only the characters "
                                               "of the system code page 1252."},
                  {"'ok 😀'", unheld + "\"😀\" (U+1F600), character 4 of the caption, in \"ok [😀]\""},
                  {"'" + std::string(70, 'x') + "海" + std::string(30, 'y') + "'",
                   "--caption " + std::string(60, 'x') + "...: " + unheld +
                       "\"海\" (U+6D77), character 71 of the caption, in \"..." +
                       std::string(10, 'x') + "[海]" + std::string(10, 'y') + "...\""},
                  {"\"$(printf '\\300\\257')\"", malformed},            // overlong "/"
                  {"\"$(printf 'a\\303b')\"", malformed},               // cut short
                  {"\"$(printf '\\364\\220\\200\\200')\"", malformed},  // past U+10FFFF
                  {"\"$(printf '\\355\\240\\275')\"", malformed},       // a surrogate
                  {"\"$(printf '\\200')\"", malformed}},
                 "in.gvf --caption ", " -o c.gvf");
  EXPECT_THAT(Names(), testing::Not(testing::Contains("c.gvf")));

  const std::string western = "Ünïcødé – “ok” € ?";
  ASSERT_EQ(Run("in.gvf --caption '" + western + "' -o out.gvf", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  ASSERT_EQ(Run("out.gvf --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
  EXPECT_EQ(nlohmann::json::parse(Text("stdout"))["caption"], western);
  ASSERT_EQ(Run("out.gvf --caption 'in words' --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
  EXPECT_EQ(nlohmann::json::parse(Text("stdout"))["caption"], "in words");
}

// A slice resource of `levels` tables, each holding the next; past 84 levels the stored form lies
// deeper than its reader takes.
Resource NestedTablesResource(int32_t levels) {
  const auto bounds = [] {
    return Descriptor("Rct1")
        .Integer("_Top ", 0)
        .Integer("_Left", 0)
        .Integer("_Btom", LayeredFile::kHeight)
        .Integer("_Rght", LayeredFile::kWidth);
  };
  Descriptor list;
  for (int32_t level = levels; level >= 1; --level) {
    Descriptor table;
    table.Integer("sliceID", level)
        .Enumerated("origin", "ESliceOrigin", "userGenerated")
        .Enumerated("type", "ESliceType", "table")
        .Object("bounds", bounds());
    if (level < levels) table.Object("nestedSlices", list);
    Descriptor outer;
    outer.Object("bounds", bounds()).Objects("slices", {table});
    list = outer;
  }
  constexpr int32_t kStoredSliceVersion = 8;
  return {1050, ByteBuilder().U32(kStoredSliceVersion).Append(list.Build()).Bytes(), "Slices"};
}

// Slices that cannot be read are a damaged part: the document opens without them, with all else
// that it has, and says so; what is written is the document as it would be without them.
TEST_F(CommandLine, EditOpensADocumentWhoseSlicesCannotBeReadWithoutThem) {
  const std::string caption = "Boats at dusk";
  LayeredFile plain;
  plain.resources.push_back({1028, CaptionRecord(caption), "Caption"});
  Write("plain.gvf", plain.Build());
  ASSERT_EQ(Run("plain.gvf -o plain-out.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("place plain-out.gvf -o plain.raw"), 0) << Text("stderr");
  for (const int32_t levels : {84, 86, 88, 200}) {
    SCOPED_TRACE(levels);
    LayeredFile deep = plain;
    deep.resources.push_back(NestedTablesResource(levels));
    Write("deep.gvf", deep.Build());
    ASSERT_EQ(Run("place deep.gvf -o deep.raw"), 0) << Text("stderr");
    ASSERT_EQ(Run("deep.gvf --describe -o out.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    const bool readable = levels <= 84;
    EXPECT_EQ(Text("stderr"),
              readable ? ""
                       : "gvf-edit: deep.gvf: The slices could not be read; the document is "
                         "opened without them.\n");
    const nlohmann::json described = nlohmann::json::parse(Text("stdout"));
    EXPECT_EQ(described["caption"], caption);
    EXPECT_EQ(std::ranges::any_of(described["slices"],
                                  [](const auto& slice) { return slice["origin"] == "user"; }),
              readable);
    // What is written reads without a word and places as the document without slices does.
    ASSERT_EQ(Run("out.gvf --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(Text("stderr"), "");
    EXPECT_EQ(nlohmann::json::parse(Text("stdout"))["caption"], caption);
    ASSERT_EQ(Run("place out.gvf -o out.raw"), 0) << Text("stderr");
    EXPECT_EQ(Read("out.raw"), Read("plain.raw"));
  }
  // The file is named as the terminal can show it.
  Write("d\x1B[2Jp.gvf", Read("deep.gvf"));
  ASSERT_EQ(Run("\"$(printf 'd\\033[2Jp.gvf')\" -o out.gvf", "", GVF_EDIT_PATH), 0);
  EXPECT_EQ(Text("stderr"),
            "gvf-edit: d\\x1B[2Jp.gvf: The slices could not be read; the document is opened "
            "without them.\n");
}

// gvf-edit, the editor's stand-in, on the same files.
TEST_F(CommandLine, EditStoresSlicesThatPlaceAndReadBack) {
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf --add-slice 1,1,3,3 --add-slice 0,0,2,2 -o out.gvf --slice-sheet sheet.png",
                "", GVF_EDIT_PATH),
            0)
      << Text("stderr");
  EXPECT_EQ(Run("info out.gvf"), 0) << Text("stderr");
  ASSERT_EQ(Run("out.gvf --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const nlohmann::json described = nlohmann::json::parse(Text("stdout"));
  std::vector<std::vector<int>> users;
  for (const auto& slice : described["slices"]) {
    if (slice["origin"] == "user") users.push_back(slice["bounds"].get<std::vector<int>>());
  }
  EXPECT_THAT(users,
              UnorderedElementsAre(std::vector<int>{1, 1, 3, 3}, std::vector<int>{0, 0, 2, 2}));
  // A document without web settings of its own describes the defaults, and each slice group has
  // a copy of the default group's target settings.
  EXPECT_EQ(described["outputSettings"]["html"]["fileSaving"]["imageSubfolder"], "images");
  std::set<int64_t> groups{0};
  std::set<std::string> names;
  for (const auto& slice : described["slices"]) {
    groups.insert(slice["group"].get<int64_t>());
    names.insert(slice["name"].get<std::string>());
  }
  EXPECT_EQ(groups.size(), 3u);
  EXPECT_EQ(names.size(), described["slices"].size());
  std::set<int64_t> optimised;
  for (nlohmann::json settings : described["optimization"]) {
    optimised.insert(settings["group"].get<int64_t>());
    settings["group"] = 0;
    EXPECT_EQ(settings, described["optimization"][0]);
  }
  EXPECT_EQ(optimised, groups);
  const Bytes sheet = Read("sheet.png");
  ASSERT_GE(sheet.size(), 4u);
  EXPECT_EQ(Bytes(sheet.begin() + 1, sheet.begin() + 4), (Bytes{'P', 'N', 'G'}));

  const struct {
    const char* arguments;
    int status;
    const char* message;
  } kCases[] = {
      {"in.gvf --add-slice 1,2,3 -o new.gvf", 2, "L,T,R,B"},
      {"in.gvf --add-slice 3,3,1,1 -o new.gvf", 2, "empty"},
      {"in.gvf --divide-slice 12345,2,2 -o new.gvf", 2, "no slice"},
      {"in.gvf --layer-slice 99 -o new.gvf", 2, "no layer"},
      {"in.gvf --add-slice 1,1,3,3", 2, "Nothing to do"},
      {"in.gvf -o new.tif", 2, ".png"},
      {"missing.gvf -o new.gvf", 1, "missing.gvf"},
      {"out.gvf -o new.gvf", 0, ""},
  };
  for (const auto& [arguments, status, message] : kCases) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments, "", GVF_EDIT_PATH), status);
    EXPECT_THAT(Text("stderr"), HasSubstr(message));
    EXPECT_EQ(std::ranges::count(Names(), "new.gvf"), status == 0 ? 1 : 0);
  }
  EXPECT_EQ(Run("--help", "", GVF_EDIT_PATH), 0);
  EXPECT_THAT(Text("stdout"), HasSubstr("--divide-slice"));
}

// An output that cannot or may not be written is refused before any work; so is one that would
// be written over the document or over another output, through whatever name or link. No
// refusal touches a file: not a read-only one, which the super-user is refused as well.
TEST_F(CommandLine, EditRefusesOutputsBeforeAnyWork) {
  const Bytes document = LayeredFile().Build();
  Write("in.gvf", document);
  Write("ro.png", {1, 2, 3});
  ASSERT_EQ(Run("--help",
                "chmod 444 ro.png && mkdir folder.gvf && ln -s in.gvf alias.png &&"
                " ln -s in.gvf link.gvf && mkdir locked && chmod 555 locked &&"
                " ln -s one.png l1.png && ln -s ./one.png l2.png && ln in.gvf hard.jpg &&",
                GVF_EDIT_PATH),
            0);
  const struct {
    const char* arguments;
    int status;
    const char* message;
  } kCases[] = {
      {"in.gvf -o ro.png", 1, "gvf-edit: Cannot write ro.png: The file is read-only."},
      {"in.gvf --slice-sheet ro.png", 1, "Cannot write ro.png"},
      {"in.gvf --map-sheet ro.png -o out.gvf", 1, "Cannot write ro.png"},
      {"in.gvf -o out.gvf --thumbnail ro.png", 1, "Cannot write ro.png"},
      {"in.gvf -o folder.gvf", 1, "Cannot write folder.gvf: It is a folder."},
      {"in.gvf -o nowhere/out.png", 1, "Cannot write nowhere/out.png"},
      {"in.gvf --map-sheet locked/out.png", 1, "Cannot write locked/out.png"},
      {"folder.gvf -o out.png", 1, "gvf-edit: folder.gvf: It is a folder, not a file."},
      {"in.gvf --map-sheet in.gvf", 2, "its name must end in .png, not 'in.gvf'"},
      {"in.gvf --slice-sheet out.jpg", 2, "--slice-sheet writes a PNG picture"},
      {"in.gvf -o out.gvf --thumbnail out.gvf", 2, "--thumbnail writes a PNG picture"},
      {"in.gvf --slice-sheet alias.png", 2, "alias.png would be written over the document"},
      {"link.gvf --map-sheet alias.png", 2, "alias.png would be written over the document"},
      {"in.gvf -o alias.png", 2,
       "-o alias.png would write a PNG picture over the document being edited, which -o saves in "
       "place only as the layered file, OUT.gvf, that it is."},
      {"link.gvf -o hard.jpg", 2, "-o hard.jpg would write a JPEG file over the document"},
      {"in.gvf --slice-sheet s.png --map-sheet ./s.png", 2,
       "--slice-sheet s.png and --map-sheet ./s.png name the same file"},
      {"in.gvf --slice-sheet l1.png --map-sheet l2.png", 2,
       "--slice-sheet l1.png and --map-sheet l2.png name the same file"},
      {"in.gvf -o one.png --slice-sheet l1.png", 2, "-o one.png and --slice-sheet l1.png name the"},
      {"in.gvf -o a.png -o b.png", 2, "-o is given more than once"},
      {"in.gvf --quality 50 --quality=60 -o out.jpg", 2, "--quality is given more than once"},
      {"in.gvf --describe=yes", 2, "--describe takes no value"},
  };
  for (const auto& [arguments, status, message] : kCases) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments, "", GVF_EDIT_PATH), status);
    EXPECT_THAT(Text("stderr"), HasSubstr(message));
    EXPECT_EQ(Read("ro.png"), (Bytes{1, 2, 3}));
    EXPECT_EQ(Read("in.gvf"), document);
    EXPECT_THAT(Names(),
                UnorderedElementsAre("in.gvf", "ro.png", "folder.gvf", "alias.png", "link.gvf",
                                     "locked", "l1.png", "l2.png", "hard.jpg", "stdout", "stderr"));
  }
  EXPECT_EQ(PermissionsOf("ro.png"),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Saving in place, as the kind of file that was read, is what -o may do.
  EXPECT_EQ(Run("link.gvf --caption Saved -o in.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
  EXPECT_NE(Read("in.gvf"), document);
  ASSERT_EQ(Run("in.gvf -o photo.jpg", "rm hard.jpg &&", GVF_EDIT_PATH), 0) << Text("stderr");
  const Bytes photo = Read("photo.jpg");
  EXPECT_EQ(Run("photo.jpg -o PHOTO.GVF", "ln photo.jpg PHOTO.GVF &&", GVF_EDIT_PATH), 2);
  EXPECT_THAT(Text("stderr"), HasSubstr("only as the JPEG file, OUT.jpg, that it is."));
  EXPECT_EQ(Read("photo.jpg"), photo);
  EXPECT_EQ(Run("photo.jpg --caption Saved -o photo.JPEG", "ln -s photo.jpg photo.JPEG &&",
                GVF_EDIT_PATH),
            0)
      << Text("stderr");
  EXPECT_NE(Read("photo.jpg"), photo);

  // A file that cannot be read is refused as unreadable before any rule on saving it in place:
  // one too short for a layered file's signature is read as a JPEG file, and so refused.
  for (const auto& [bytes, words] :
       {std::pair{Bytes{}, "(12, 25): the file is empty"},
        std::pair{Bytes(document.begin(), document.begin() + 3),
                  "(12, 58): this is not a JPEG file, as no start-of-image marker begins its "
                  "data"}}) {
    SCOPED_TRACE(words);
    Write("x.gvf", bytes);
    EXPECT_EQ(Run("x.gvf -o x.gvf", "", GVF_EDIT_PATH), 1);
    EXPECT_EQ(Text("stderr"), "gvf-edit: x.gvf: A compression error occurred. Codec failure " +
                                  std::string(words) + ".\n");
    EXPECT_EQ(Read("x.gvf"), bytes);
  }
}

// A layered file is written straight into its file, a layer at a time, and read back from there: a
// document of fill layers, which the file holds as pixels and the document does not, shows as it
// did, and so does its thumbnail; forty such layers take no more memory to write than five do.
TEST_F(CommandLine, EditWritesALayeredFileThatReadsBackAsItsDocument) {
  ASSERT_EQ(Run("seeds", "", GVF_MAKE_SEEDS_PATH), 0) << Text("stderr");
  for (const std::string seed : {"fill-pattern-30", "fill-pattern-250", "fill-gradient-2"}) {
    const std::string name = "seeds/document/" + seed;
    ASSERT_EQ(Run(name + " -o in.png", "", GVF_EDIT_PATH), 0) << seed << Text("stderr");
    ASSERT_EQ(Run(name + " -o out.gvf --thumbnail thumb.png", "", GVF_EDIT_PATH), 0)
        << seed << Text("stderr");
    ASSERT_EQ(Run("out.gvf -o out.png", "", GVF_EDIT_PATH), 0) << seed << Text("stderr");
    EXPECT_EQ(Read("out.png"), Read("in.png")) << seed;
    ASSERT_EQ(Run("out.gvf -o again.gvf --thumbnail again.png", "", GVF_EDIT_PATH), 0)
        << seed << Text("stderr");
    EXPECT_EQ(Read("again.png"), Read("thumb.png")) << seed;
  }
  // No unfinished file is left behind.
  EXPECT_THAT(Names(), UnorderedElementsAre("seeds", "in.png", "out.gvf", "out.png", "thumb.png",
                                            "again.gvf", "again.png", "stdout", "stderr"));

  const Bytes seed = Read("seeds/document/fill-pattern-100");
  // The data of the seed's first block of that key.
  const auto dataOf = [&](const std::string& key) {
    const std::string tag = "8BIM" + key;
    const auto at = std::search(seed.begin(), seed.end(), tag.begin(), tag.end());
    EXPECT_NE(at, seed.end()) << key;
    const auto data = at + std::ssize(tag) + 4;
    return Bytes(data, data + (data[-4] << 24 | data[-3] << 16 | data[-2] << 8 | data[-1]));
  };
  const Bytes fill = dataOf("PtFl");
  const Bytes patterns = dataOf("Patt");
  constexpr uint32_t kSide = 800;
  // The most that any run so far has used.
  const auto peakMegabytes = [&](int layers) {
    File file(kRGB, kSide, kSide);
    file.merged.assign(3, Plane(kSide * kSide, 255));
    for (int i = 0; i < layers; ++i) file.AddLayer("F").AddBlock("PtFl", fill);
    file.blocks = {{"Patt", patterns}};
    Write("fills.gvf", file.Build());
    EXPECT_EQ(Run("fills.gvf -o out.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_GT(SizeOf("out.gvf"), uintmax_t{3} * layers * kSide * kSide / 4);
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
  };
  const long few = peakMegabytes(5);
  EXPECT_LT(peakMegabytes(40) - few, 8);
}

// The outputs are all written before any of them replaces its file: a write that fails leaves
// every existing one as it was, and a file that is replaced keeps its permissions and links.
TEST_F(CommandLine, EditReplacesItsOutputsWholeOrNotAtAll) {
  // A flat picture, whose sheet is small, with a channel of noise, which makes the file large.
  File file = NoiseFile(kRGB, 300, 300, 4);
  for (int channel = 0; channel < 3; ++channel) file.merged[channel].assign(300 * 300, 90);
  Write("in.gvf", file.Build());
  Write("sheet.png", {1, 2, 3});
  Write("out.gvf", {4, 5, 6});
  EXPECT_EQ(Run("in.gvf --slice-sheet sheet.png -o out.gvf", "ulimit -f 50 &&", GVF_EDIT_PATH), 1);
  EXPECT_THAT(Text("stderr"), HasSubstr("Cannot write out.gvf"));
  EXPECT_EQ(Read("sheet.png"), (Bytes{1, 2, 3}));
  EXPECT_EQ(Read("out.gvf"), (Bytes{4, 5, 6}));
  EXPECT_THAT(Names(), UnorderedElementsAre("in.gvf", "sheet.png", "out.gvf", "stdout", "stderr"));
  // The sheet alone fits in the limit: it was held back for the file.
  EXPECT_EQ(Run("in.gvf --slice-sheet alone.png", "ulimit -f 50 &&", GVF_EDIT_PATH), 0);

  ASSERT_EQ(Run("in.gvf --slice-sheet sheet.png -o link.gvf",
                "chmod 640 out.gvf && ln -s out.gvf link.gvf &&", GVF_EDIT_PATH),
            0)
      << Text("stderr");
  EXPECT_TRUE(IsLink("link.gvf"));
  EXPECT_GT(SizeOf("out.gvf"), 300u * 300u);
  EXPECT_EQ(PermissionsOf("out.gvf"),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Read("sheet.png")[1], 'P');
}

// The command line reads as the other tools' do: an extension in any case, .jpeg as .jpg, a value
// after '=', and help with either name of its option. A message shows a name as it was typed,
// each byte of it that a terminal cannot show written out.
TEST_F(CommandLine, EditTakesNamesAndValuesInEveryForm) {
  Write("in.gvf", LayeredFile().Build());
  const Bytes kPNG = {0x89, 'P', 'N', 'G'};
  const Bytes kJPEG = {0xFF, 0xD8, 0xFF};
  const Bytes kLayered = {'8', 'B', 'G', 'V'};
  const struct {
    std::string arguments;
    const char* output;
    Bytes signature;
  } kCases[] = {
      {"in.gvf -o OUT.PNG", "OUT.PNG", kPNG},
      {"in.gvf -o=out.png", "out.png", kPNG},
      {"in.gvf -o IMG_0001.JPG --quality=60 --blur=1", "IMG_0001.JPG", kJPEG},
      {"IMG_0001.JPG --layer=0 --flip=h -o out.Jpeg", "out.Jpeg", kJPEG},
      {"in.gvf --add-slice=1,1,3,3 -o OUT.GVF --thumbnail=T.PNG", "T.PNG", kPNG},
      {"OUT.GVF --slice-sheet=S.PNG --map-sheet=M.Png", "M.Png", kPNG},
  };
  for (const auto& [arguments, output, signature] : kCases) {
    SCOPED_TRACE(arguments);
    ASSERT_EQ(Run(arguments, "", GVF_EDIT_PATH), 0) << Text("stderr");
    const Bytes written = Read(output);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + std::ssize(signature)), signature);
  }
  const Bytes layered = Read("OUT.GVF");
  EXPECT_EQ(Bytes(layered.begin(), layered.begin() + 4), kLayered);
  for (const char* help : {"-h", "--help"}) {
    EXPECT_EQ(Run(help, "", GVF_EDIT_PATH), 0) << help;
    EXPECT_THAT(Text("stdout"), HasSubstr("\nUsage:\n  gvf-edit FILE.gvf|FILE.jpg"));
  }
  EXPECT_EQ(Run("\"$(printf 'a\\001b\\377\\303.gvf')\" -o out.png", "", GVF_EDIT_PATH), 1);
  EXPECT_EQ(Text("stderr"), "gvf-edit: a\\x01b\\xFF\\xC3.gvf: There is no such file.\n");
}

// The five tools keep one habit: their help says what the tool does, then how it is used, and
// ends with what each exit status means; their refusals are sentences, which a usage error
// follows with the way to the help; and the help writes "gray" as the README does.
TEST_F(CommandLine, EveryToolHelpsAndRefusesInTheSameForm) {
  const struct {
    const char* program;
    const char* name;
  } kTools[] = {{GVF_PLACE_PATH, "gvf-place"},
                {GVF_EDIT_PATH, "gvf-edit"},
                {GVF_JPEG_PATH, "gvf-jpeg"},
                {GVF_SAMPLE_PATH, "gvf-sample"},
                {GVF_MAKE_SEEDS_PATH, "make-seeds"}};
  for (const auto& [program, name] : kTools) {
    SCOPED_TRACE(name);
    const std::string tool = name;
    ASSERT_EQ(Run("--help", "", program), 0) << Text("stderr");
    const std::string help = Text("stdout");
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(help[0]))) << help;
    EXPECT_THAT(help, HasSubstr(".\n\nUsage:\n  " + tool + " "));
    EXPECT_EQ(help.find("Usage:"), help.find("\n\nUsage:\n") + 2);
    const size_t statuses = help.find("\n\nExit status:\n  0  success\n");
    ASSERT_NE(statuses, std::string::npos) << help;
    EXPECT_THAT(help.substr(statuses), HasSubstr("\n  1  "));
    EXPECT_THAT(help.substr(statuses),
                testing::MatchesRegex("(.|\n)*\n  2  [^\n]*(\n     [^\n]*)*\n"));
    EXPECT_THAT(help, testing::Not(HasSubstr("grey")));
    for (const char* arguments : {"", "--bogus"}) {
      SCOPED_TRACE(arguments);
      EXPECT_EQ(Run(arguments, "", program), 2);
      EXPECT_THAT(Text("stderr"), testing::MatchesRegex(tool + ": [-A-Za-z][^\n]*[.]\nTry '" +
                                                        tool + " --help'[.]\n"));
    }
    EXPECT_EQ(Run("", "", program), 2);
    EXPECT_THAT(Text("stderr"), testing::MatchesRegex(tool + ": [A-Z].*"));
  }
  EXPECT_EQ(Run("decode missing.jpg out.ppm", "", GVF_JPEG_PATH), 1);
  EXPECT_EQ(Text("stderr"), "gvf-jpeg: missing.jpg: No such file or directory.\n");
  EXPECT_EQ(Run("missing.gvf -o out.png", "", GVF_EDIT_PATH), 1);
  EXPECT_EQ(Text("stderr"), "gvf-edit: missing.gvf: There is no such file.\n");
}

// The thumbnail comes back from the written file as a picture of its own size, red first.
TEST_F(CommandLine, EditWritesTheThumbnailItReadsBack) {
  constexpr int32_t kWidth = 100;
  constexpr int32_t kHeight = 50;
  File file(kRGB, kWidth, kHeight);
  file.merged = {Plane(kWidth * kHeight, 255), Plane(kWidth * kHeight, 0),
                 Plane(kWidth * kHeight, 0)};
  Write("plain.gvf", file.Build());
  ASSERT_EQ(Run("plain.gvf -o picture.jpg --quality 60", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const Bytes jpeg = Read("picture.jpg");
  constexpr uint32_t kRowBytes = (kWidth * 24 + 31) / 32 * 4;
  file.resources.push_back({1036, ByteBuilder()
                                      .U32(1)
                                      .U32(kWidth)
                                      .U32(kHeight)
                                      .U32(kRowBytes)
                                      .U32(kRowBytes * kHeight)
                                      .U32(jpeg.size())
                                      .U16(24)
                                      .U16(1)
                                      .Append(jpeg)
                                      .Bytes()});
  Write("in.gvf", file.Build());

  ASSERT_EQ(Run("in.gvf -o out.gvf --thumbnail thumbnail.png", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  const Bytes thumbnail = ReadPNG("thumbnail.png");
  ASSERT_EQ(thumbnail.size(), size_t{kWidth} * kHeight * 4);
  for (const size_t at : {size_t{0}, thumbnail.size() / 2, thumbnail.size() - 4}) {
    EXPECT_THAT((std::vector<int>(thumbnail.begin() + at, thumbnail.begin() + at + 4)),
                testing::Pointwise(IsAbout(), std::vector<int>{255, 0, 0, 255}))
        << at;
  }
  EXPECT_EQ(Run("in.gvf -o out.png --thumbnail thumbnail.png", "", GVF_EDIT_PATH), 2);
}

TEST_F(CommandLine, EditFitsImageMapsThatReadBack) {
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf --fit-map 0:rect --fit-map 2:polygon:90 -o out.gvf --map-sheet maps.png",
                "", GVF_EDIT_PATH),
            0)
      << Text("stderr");
  // The description is written a part at a time, in the very text of the whole printed at once,
  // with image maps or without.
  for (const char* name : {"in.gvf", "out.gvf"}) {
    ASSERT_EQ(Run(std::string(name) + " --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(nlohmann::ordered_json::parse(Text("stdout")).dump(2) + "\n", Text("stdout")) << name;
  }
  const nlohmann::json maps = nlohmann::json::parse(Text("stdout"))["imageMaps"];
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0]["shape"], "rect");
  EXPECT_EQ(maps[0]["pieces"][0].get<std::vector<int>>(),
            (std::vector<int>{0, 0, LayeredFile::kWidth - 1, LayeredFile::kHeight - 1}));
  EXPECT_EQ(maps[1]["shape"], "polygon");
  EXPECT_EQ(maps[1]["name"], "ImageMap_02");
  const Bytes sheet = Read("maps.png");
  ASSERT_GE(sheet.size(), 4u);
  EXPECT_EQ(Bytes(sheet.begin() + 1, sheet.begin() + 4), (Bytes{'P', 'N', 'G'}));

  ExpectRefusals({{"0:oval", "INDEX:rect|circle|polygon"},
                  {"0", "INDEX:rect|circle|polygon"},
                  {"99:rect", "no layer"},
                  {"0:polygon:200", "quality"}},
                 "in.gvf --fit-map ", " -o new.gvf");
}

TEST_F(CommandLine, EditFollowsLayersAndDividesSlices) {
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(Run("in.gvf --layer-slice 2 --add-slice 0,0,6,60 -o out.gvf", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  const auto describe = [&](const std::string& arguments) {
    EXPECT_EQ(Run(arguments + " --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
    return nlohmann::json::parse(Text("stdout"))["slices"];
  };
  const auto bounds = [](const nlohmann::json& slices, const char* origin) {
    std::vector<std::vector<int>> found;
    for (const auto& slice : slices) {
      if (slice["origin"] == origin) found.push_back(slice["bounds"].get<std::vector<int>>());
    }
    return found;
  };
  const nlohmann::json stored = describe("out.gvf");
  // The layer's own pixels: "Blue" fills the lower half. The slice is named after its layer.
  EXPECT_THAT(bounds(stored, "layer"), ElementsAre(std::vector<int>{0, 75, 6, 150}));
  for (const auto& slice : stored) {
    if (slice["origin"] == "layer") {
      EXPECT_EQ(slice["name"], "User_Blue");
    }
  }
  int64_t userID = -1;
  int64_t layerID = -1;
  for (const auto& slice : stored) {
    if (slice["origin"] == "user") userID = slice["id"].get<int64_t>();
    if (slice["origin"] == "layer") layerID = slice["id"].get<int64_t>();
  }
  ASSERT_NE(userID, -1);
  ASSERT_NE(layerID, -1);

  const nlohmann::json divided =
      describe("out.gvf --divide-slice " + std::to_string(userID) + ",3,2");
  EXPECT_THAT(bounds(divided, "user"),
              UnorderedElementsAre(std::vector<int>{0, 0, 3, 20}, std::vector<int>{3, 0, 6, 20},
                                   std::vector<int>{0, 20, 3, 40}, std::vector<int>{3, 20, 6, 40},
                                   std::vector<int>{0, 40, 3, 60}, std::vector<int>{3, 40, 6, 60}));
  EXPECT_THAT(bounds(divided, "layer"), ElementsAre(std::vector<int>{0, 75, 6, 150}));

  // A row or a column is a pixel or more: the user slice of 6 by 60 takes 60 rows and 6 columns
  // at most, the document's own slice of a canvas a pixel high one row, and a layer slice that
  // the canvas leaves empty none.
  const std::string user = std::to_string(userID);
  const std::string layer = std::to_string(layerID);
  EXPECT_EQ(bounds(describe("out.gvf --divide-slice " + user + ",60,6"), "user").size(), 360u);
  ExpectRefusals(
      {{"--divide-slice " + user + ",61,1",
        "The slice with the id " + user + " is 60 pixels high: it takes at most 60 rows, not 61."},
       {"--divide-slice " + user + ",2,7", "is 6 pixels wide: it takes at most 6 columns, not 7."},
       {"--canvas 6,1,0 --divide-slice 0,2,1", "is 1 pixel high: it takes at most 1 row,"},
       {"--canvas 6,60,0 --divide-slice " + layer + ",2,1",
        "The slice with the id " + layer + " is empty; it cannot be divided."}},
      "out.gvf ", " -o new.gvf");
  EXPECT_THAT(Names(), testing::Not(testing::Contains("new.gvf")));

  // The document's own slice and a user slice wholly under another both have the number 0; the
  // description tells their names apart.
  const nlohmann::json covered = describe("out.gvf --add-slice 1,1,2,2");
  std::vector<std::string> unnumbered;
  for (const auto& slice : covered) {
    if (slice["number"] == 0) unnumbered.push_back(slice["name"]);
  }
  EXPECT_THAT(unnumbered, ElementsAre("User_00", "User_00_2"));
}

// The editing operations of gvf-edit leave documents that place at their new sizes.
TEST_F(CommandLine, EditChangesTheGeometryOfDocumentsThatStillPlace) {
  Write("in.gvf", LayeredFile().Build());
  const struct {
    const char* arguments;
    int width;
    int height;
  } kCases[] = {
      {"--crop 1,1,3,4", 2, 3},
      {"--crop 0,0,2,2,1", 2, 2},
      {"--canvas 9,7,4,128", 9, 7},
      {"--select 1,0,3,2 --crop-to-selection 2", 2, 2},
      {"--nudge 2,1 --trim 1", 0, 0},
      {"--resize 5,3,nearest", 5, 3},
      {"--crop 0,0,2,3 --rotate-canvas 90", 3, 2},
      {"--crop 0,0,2,2 --rotate-canvas -315", 3, 3},
      {"--crop 0,0,2,3 --flip-canvas v --flip-canvas h", 2, 3},
      {"--transform-layers 50,80,30,0,0 --crop 0,0,2,3", 2, 3},
  };
  ASSERT_EQ(Run("info in.gvf"), 0) << Text("stderr");
  const nlohmann::json original = nlohmann::json::parse(Text("stdout"));
  for (const auto& [arguments, width, height] : kCases) {
    SCOPED_TRACE(arguments);
    ASSERT_EQ(Run(std::string("in.gvf ") + arguments + " -o out.gvf", "", GVF_EDIT_PATH), 0)
        << Text("stderr");
    ASSERT_EQ(Run("info out.gvf"), 0) << Text("stderr");
    const nlohmann::json info = nlohmann::json::parse(Text("stdout"));
    if (width > 0) {
      EXPECT_EQ(info["width"], width);
      EXPECT_EQ(info["height"], height);
    } else {
      EXPECT_LE(info["width"], original["width"]);
    }
    EXPECT_EQ(Run("place out.gvf -o out.png"), 0) << Text("stderr");
  }
  ExpectRefusal("in.gvf --crop-to-selection 2 -o new.gvf", "Nothing is selected");
  ExpectRefusal("in.gvf --crop 3,3,1,1 -o new.gvf", "empty");
  ExpectRefusal("in.gvf --resize 30001,2 -o new.gvf",
                "--resize 30001,2: The result would make the image too big.");
}

// The colour of a pixel that cannot be seen is no part of the picture.
Bytes Visible(Bytes rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    if (rgba[i + 3] == 0) std::fill_n(rgba.begin() + i, 3, 0);
  }
  return rgba;
}

void CommandLine::ExpectEveryRoadShows(const std::string& command, const Bytes& shown,
                                       const Bytes& placed) const {
  for (const char* output : {"edited.png", "edited.gvf"}) {
    ASSERT_EQ(Run(command + " -o " + output, "", GVF_EDIT_PATH), 0) << Text("stderr");
  }
  EXPECT_EQ(Visible(ReadPNG("edited.png")), shown);
  ASSERT_EQ(Run("place edited.gvf -o placed.png"), 0) << Text("stderr");
  EXPECT_EQ(Visible(ReadPNG("placed.png")), placed);
  ASSERT_EQ(Run("edited.gvf -o again.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
  EXPECT_EQ(Visible(ReadPNG("again.png")), shown);
}

// A flat picture whose merged image says it has transparency, which takes a layer that holds
// no pixels.
File MattedFile(Mode mode) {
  File file(mode, 16, 16);
  for (int32_t channel = 0; channel < (mode == kRGB ? 3 : 1); ++channel) {
    Plane plane;
    for (int32_t y = 0; y < 16; ++y) plane.resize(plane.size() + 16, 255 - y * (9 + channel));
    file.merged.push_back(plane);
  }
  Plane transparency;
  for (int32_t y = 0; y < 16; ++y) transparency.resize(transparency.size() + 16, 255 - y * 17);
  file.merged.push_back(transparency);
  MarkTransparency(file);
  return file;
}

// Whole-document edits that come back to where they began leave the picture as it was, in the
// editor, in the file that it writes and in that file opened again: an empty layer gains no pixel,
// a crop to the canvas leaves the layers within it, and so the effects laid out over them, as they
// were, and a background short of the canvas stays opaque when it is opened as the selected layer.
TEST_F(CommandLine, EditsThatChangeNothingKeepThePicture) {
  ASSERT_EQ(Run("seeds", "", GVF_MAKE_SEEDS_PATH), 0) << Text("stderr");
  Write("layered.gvf", LayeredFile().Build());
  Write("matted-rgb.gvf", MattedFile(kRGB).Build());
  Write("matted-gray.gvf", MattedFile(kGray).Build());
  const std::string kSize =
      std::to_string(LayeredFile::kWidth) + "," + std::to_string(LayeredFile::kHeight);
  const struct {
    const char* name;
    std::string size;
  } kFiles[] = {{"layered.gvf", kSize},
                {"matted-rgb.gvf", "16,16"},
                {"matted-gray.gvf", "16,16"},
                {"seeds/document/effects-plain-8", "16,16"},
                {"seeds/document/real-mask", "16,16"}};
  for (const auto& [name, size] : kFiles) {
    for (const char* output : {"before.png", "before.gvf"}) {
      ASSERT_EQ(Run(std::string(name) + " -o " + output, "", GVF_EDIT_PATH), 0) << Text("stderr");
    }
    const Bytes before = Visible(ReadPNG("before.png"));
    ASSERT_EQ(Run("place before.gvf -o placed.png"), 0) << Text("stderr");
    const Bytes placedBefore = Visible(ReadPNG("placed.png"));
    for (const std::string& edit : std::vector<std::string>{
             "--rotate-canvas 0", "--rotate-canvas 360", "--rotate-canvas -360",
             "--flip-canvas h --flip-canvas h", "--flip-canvas v --flip-canvas v",
             "--rotate-canvas 90 --rotate-canvas -90", "--resize " + size, "--crop 0,0," + size}) {
      SCOPED_TRACE(std::string(name) + " " + edit);
      ExpectEveryRoadShows(std::string(name) + " " + edit, before, placedBefore);
    }
  }
}

// The only layer of a matted flat file holds no pixels, so the editor's picture of it is clear
// everywhere, and every edit shows, writes and places that picture.
TEST_F(CommandLine, EditShowsAndWritesAFileWhoseOnlyLayerIsEmptyAsClear) {
  for (const Mode mode : {kRGB, kGray}) {
    Write("in.gvf", MattedFile(mode).Build());
    const struct {
      const char* edit;
      int32_t width;
      int32_t height;
    } kCases[] = {{"", 16, 16},
                  {"--crop 0,0,16,16", 16, 16},
                  {"--nudge 2,5", 16, 16},
                  {"--canvas 22,20,4,128", 22, 20},
                  {"--canvas 22,20,4,128 --crop 3,2,19,18", 16, 16},
                  {"--rotate-canvas 33", 23, 23}};
    for (const auto& [edit, width, height] : kCases) {
      SCOPED_TRACE(std::to_string(mode) + " " + edit);
      const Bytes clear(4 * width * height, 0);
      ExpectEveryRoadShows(std::string("in.gvf ") + edit, clear, clear);
    }
  }
}

// A crop keeps the slices that reach onto the new canvas, and the file written then reads back
// with the very slices that the editing described.
TEST_F(CommandLine, EditCropsSlicesAsTheWrittenFileReadsThemBack) {
  Write("in.gvf", LayeredFile().Build());
  ASSERT_EQ(
      Run("in.gvf --add-slice 4,100,6,150 --add-slice 2,50,5,70 --add-slice 0,0,2,10 -o a.gvf", "",
          GVF_EDIT_PATH),
      0)
      << Text("stderr");
  const auto userSlices = [&] {
    std::vector<std::pair<int64_t, std::vector<int>>> users;
    const nlohmann::json described = nlohmann::json::parse(Text("stdout"));
    for (const auto& slice : described["slices"]) {
      if (slice["origin"] != "automatic") {
        users.emplace_back(slice["id"].get<int64_t>(), slice["bounds"].get<std::vector<int>>());
      }
    }
    return users;
  };
  ASSERT_EQ(Run("a.gvf --crop 0,0,4,60 -o b.gvf --describe", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  const auto edited = userSlices();
  ASSERT_EQ(Run("b.gvf --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
  EXPECT_EQ(userSlices(), edited);
  std::vector<std::vector<int>> bounds;
  for (const auto& [id, rect] : edited) bounds.push_back(rect);
  EXPECT_THAT(bounds, ElementsAre(std::vector<int>{2, 50, 5, 70}, std::vector<int>{0, 0, 2, 10}));
}

// --describe says what the layered file written reads back, to the last key: the web settings as
// their stored form gives them (defaults that name no format read as GIF's), the thumbnail that
// the writer adds, and no id for an automatic slice, which each opening makes anew.
TEST_F(CommandLine, EditDescribesTheDocumentAsItsFileReadsBack) {
  ASSERT_EQ(Run("poster.gvf", "", GVF_SAMPLE_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("poster.gvf -o poster.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const char* const kCases[] = {
      "poster.gvf",
      "poster.jpg --caption Dusk",
      "poster.gvf --add-slice 20,20,300,200 --layer-slice 32 --fit-map 7:circle "
      "--crop 100,50,700,500",
      "poster.gvf --add-slice 0,0,900,600 --divide-slice 0,2,3 --rotate-canvas 30",
      "poster.gvf --layer-slice 32 --fit-map 32:polygon --effects-to-layers 32 --resize 450,300",
  };
  for (const char* arguments : kCases) {
    SCOPED_TRACE(arguments);
    ASSERT_EQ(Run(std::string(arguments) + " --describe -o q.gvf", "", GVF_EDIT_PATH), 0)
        << Text("stderr");
    const std::string described = Text("stdout");
    ASSERT_EQ(Run("q.gvf --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(Text("stdout"), described);
  }

  ASSERT_EQ(Run("poster.gvf --add-slice 20,20,300,200 --describe", "", GVF_EDIT_PATH), 0)
      << Text("stderr");
  const nlohmann::json described = nlohmann::json::parse(Text("stdout"));
  EXPECT_EQ(described["thumbnail"], true);
  for (const auto& settings : described["optimization"]) {
    EXPECT_EQ(settings["format"], "GIF");
    EXPECT_EQ(settings["colors"], 256);
    EXPECT_EQ(settings["reduction"], "selective");
    EXPECT_EQ(settings["transparency"], true);
    EXPECT_EQ(settings["quality"], 0);
  }
  std::vector<nlohmann::json> automaticIDs;
  for (const auto& slice : described["slices"]) {
    if (slice["origin"] == "automatic") automaticIDs.push_back(slice["id"]);
  }
  ASSERT_EQ(automaticIDs.size(), 5u);
  EXPECT_EQ(automaticIDs[0], 0);
  EXPECT_TRUE(std::ranges::all_of(automaticIDs.begin() + 1, automaticIDs.end(),
                                  [](const nlohmann::json& id) { return id.is_null(); }));
}

// The sample document, with effects, masks, groups and fill layers, takes every editing operation
// and still places.
TEST_F(CommandLine, EditOperationsOnTheSampleDocumentPlace) {
  ASSERT_EQ(Run("poster.gvf", "", GVF_SAMPLE_PATH), 0) << Text("stderr");
  const char* const kOperations[] = {
      "--crop 100,50,700,500,2",
      "--trim 2",
      "--canvas 1000,640,8,0",
      "--resize 300,200,bilinear",
      "--rotate-canvas 45",
      "--flip-canvas h",
      "--transform-layers 80,120,20,0,0",
      "--select 100,100,300,250 --crop-to-selection 1",
      "--nudge 3,40",
      "--merge-visible",
      "--effects-to-layers 31",
  };
  for (const char* operation : kOperations) {
    SCOPED_TRACE(operation);
    ASSERT_EQ(Run(std::string("poster.gvf ") + operation + " -o out.gvf", "", GVF_EDIT_PATH), 0)
        << Text("stderr");
    EXPECT_EQ(Run("place out.gvf -o out.png"), 0) << Text("stderr");
  }

  // The frame's stroke and shadow as layers of their own look as they did.
  ASSERT_EQ(Run("poster.gvf -o before.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("poster.gvf --effects-to-layers 31 -o after.png", "", GVF_EDIT_PATH), 0);
  const Bytes before = ReadPNG("before.png");
  const Bytes after = ReadPNG("after.png");
  ASSERT_EQ(before.size(), after.size());
  ASSERT_FALSE(before.empty());
  int worst = 0;
  for (size_t i = 0; i < before.size(); ++i)
    worst = std::max(worst, std::abs(before[i] - after[i]));
  EXPECT_LE(worst, 2);
}

// An effect becomes layers only while it is on: one that is off is refused with those that are on,
// and nothing is written.
TEST_F(CommandLine, EditTurnsOnlyEffectsThatAreOnIntoLayers) {
  ASSERT_EQ(Run("poster.gvf", "", GVF_SAMPLE_PATH), 0) << Text("stderr");
  // The title's drop shadow, made a layer below it, moves it up to 33.
  ExpectRefusals(
      {{"32,5",
        "--effects-to-layers 32,5: The layer with the index 32 has no satin (5) that is "
        "on; those that are on are 0 (drop shadow) and 4 (bevel and emboss)."},
       {"32,0 --effects-to-layers 33,0",
        "--effects-to-layers 33,0: The layer with the index 33 has no drop shadow (0) "
        "that is on; the one that is on is 4 (bevel and emboss)."},
       {"32 --effects-to-layers 33,4", "The layer with the index 33 has no effect that is on."}},
      "poster.gvf --effects-to-layers ", " -o out.gvf");
  EXPECT_THAT(Names(), testing::Not(testing::Contains("out.gvf")));
}

// What layers made of effects cannot keep is said: a group's effects are refused, and a stroke
// that lets the layer's backdrop through where it lies over the layer is made a layer with a
// warning, as are the effects of a layer that knocks out or is clipped.
TEST_F(CommandLine, EditSaysWhatLayersMadeOfEffectsCannotKeep) {
  ASSERT_EQ(Run("seeds", "", GVF_MAKE_SEEDS_PATH), 0) << Text("stderr");
  int groups = 0;
  for (const auto& entry : fs::directory_iterator(PathOf("seeds") / "document")) {
    const std::string name = fs::relative(entry.path(), PathOf("")).string();
    if (Run("info '" + name + "'") != 0) continue;
    const nlohmann::json info = nlohmann::json::parse(Text("stdout"));
    for (const auto& layer : info["layers"]) {
      if ((layer["flags"].get<int>() & 1028) != 1028) continue;
      ++groups;
      const std::string index = std::to_string(layer["index"].get<int>());
      ExpectRefusal("'" + name + "' --effects-to-layers " + index + " -o out.gvf",
                    "The layer with the index " + index +
                        " is a group, whose effects the composite does not paint");
      EXPECT_FALSE(fs::exists(PathOf("out.gvf")));
    }
  }
  EXPECT_GT(groups, 0);

  ASSERT_EQ(
      Run("seeds/document/effects-stroke-1 --effects-to-layers 1 -o out.gvf", "", GVF_EDIT_PATH),
      0);
  EXPECT_EQ(Text("stderr"),
            "gvf-edit: --effects-to-layers 1: The layer with the index 1 has a stroke over its "
            "pixels that is not opaque (by its opacity, blend mode or paint); as a layer it lies "
            "over the layer's pixels instead of taking their place, so that the picture may "
            "change there.\n");
  // The emboss of a stroke is painted on the stroke's layer; alone it makes none.
  ASSERT_EQ(
      Run("seeds/document/effects-bevel-4 --effects-to-layers 1,4 -o out.gvf", "", GVF_EDIT_PATH),
      0);
  EXPECT_THAT(Text("stderr"), HasSubstr("The layer with the index 1 has a stroke emboss, which is "
                                        "painted on its stroke: made a layer of its own it gives "
                                        "none, and is only switched off"));
  ASSERT_EQ(
      Run("seeds/document/effects-bevel-4 --effects-to-layers 1 -o out.gvf", "", GVF_EDIT_PATH), 0);
  EXPECT_THAT(Text("stderr"), HasSubstr("The layer with the index 1 has a stroke emboss over a "
                                        "stroke that is not opaque"));
  // The composite merges a layer with what lies beneath it in ways that layers of their own
  // cannot: an outer glow hidden under pixels of fill opacity 90, and one kept out of the red
  // channel and through blending ranges.
  struct Hidden {
    const char* document;
    std::vector<const char*> reasons;
  };
  for (const Hidden& hidden : std::vector<Hidden>{
           {"stack-gray-7",
            {"hides its outer glow under its shape, even where its pixels let it through"}},
           {"stack-rgb-5",
            {"hides its outer glow under its shape",
             "keeps itself and its effects out of the channels that it is restricted from",
             "shows itself and its effects only where its blending ranges let it show"}}}) {
    ASSERT_EQ(
        Run("seeds/document/" + std::string(hidden.document) + " --effects-to-layers 3 -o out.gvf",
            "", GVF_EDIT_PATH),
        0);
    for (const char* reason : hidden.reasons) {
      EXPECT_THAT(Text("stderr"), HasSubstr("The layer with the index 3 " + std::string(reason)))
          << hidden.document;
    }
  }
  // A layer of opacity 150 is merged at that opacity with the bevel beneath it, as one.
  ASSERT_EQ(Run("seeds/document/stack-gray-4 --effects-to-layers 1 -o out.gvf", "", GVF_EDIT_PATH),
            0);
  EXPECT_THAT(Text("stderr"), HasSubstr("The layer with the index 1 has an opacity below 255"));
  // One effect made layers while others stay the layer's own: those are painted with the layer,
  // over what lies beneath it and what is clipped to it, whatever order the composite gave them.
  for (const auto& [argument, reason] : std::vector<std::pair<std::string, std::string>>{
           {"effects-all --effects-to-layers 1,2",
            "keeps its drop shadow, which the composite paints beneath its outer glow; painted "
            "with the layer, it lies over the layers made of the outer glow"},
           {"large --effects-to-layers 1,7",
            "keeps its gradient fill and pattern fill, which the composite paints beneath its "
            "colour fill; painted with the layer, they lie over the layers made of the colour "
            "fill"},
           {"effects-all --effects-to-layers 1,0", ""},
           // Nothing of a hidden layer is painted; the layers made of its effects are shown.
           {"effects-hidden --effects-to-layers 1",
            "is hidden, or lies in a group or clipping group that is, and its effects with it; the "
            "layers made of them are shown"},
           // Beside the layer a stroke takes the place of what was painted before it.
           {"effects-shadowed-stroke --effects-to-layers 1,0",
            "has a stroke beside it that is not opaque, which takes the place of its drop shadow "
            "where it lies; as layers, they show through the stroke"}}) {
    ASSERT_EQ(Run("seeds/document/" + argument + " -o out.gvf", "", GVF_EDIT_PATH), 0);
    if (reason.empty()) {
      EXPECT_EQ(Text("stderr"), "") << argument;
    } else {
      EXPECT_THAT(Text("stderr"), HasSubstr("The layer with the index 1 " + reason)) << argument;
    }
  }
  // An outside stroke lies beside the layer, where a layer made of it looks the same.
  ASSERT_EQ(
      Run("seeds/document/effects-stroke-0 --effects-to-layers 1 -o out.gvf", "", GVF_EDIT_PATH),
      0);
  EXPECT_EQ(Text("stderr"), "");
}

// `file`, a layered one, with one more image resource at the end of its resource section.
Bytes WithResource(Bytes file, const Resource& resource) {
  constexpr size_t kHeaderSize = 26;
  const auto wordAt = [&](size_t at) {
    return uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 | uint32_t{file[at + 2]} << 8 |
           file[at + 3];
  };
  const size_t lengthAt = kHeaderSize + 4 + wordAt(kHeaderSize);
  const uint32_t length = wordAt(lengthAt);
  const Bytes block = resource.Build();
  file.insert(file.begin() + static_cast<ptrdiff_t>(lengthAt + 4 + length), block.begin(),
              block.end());
  const Bytes newLength = ByteBuilder().U32(length + block.size()).Bytes();
  std::ranges::copy(newLength, file.begin() + static_cast<ptrdiff_t>(lengthAt));
  return file;
}

// The older image-map resource, a plug-in resource that holds only maps that follow a layer: one
// rectangle map, without a URL, that follows the layer with this ID.
Resource RectangleMapFollowing(int32_t layerID) {
  constexpr int32_t kRecordVersion = 3;
  constexpr int32_t kRectangle = 0;
  return {4000, ByteBuilder()
                    .Text("mimm")
                    .U32(0)  // A header word.
                    .U32(1)  // The count.
                    .U32(layerID)
                    .U32(kRecordVersion)
                    .U32(kRectangle)
                    .U32(0)  // The URL's length.
                    .U32(0)  // No extension.
                    .Bytes()};
}

// A slice that follows the sample document's title stays at the title's bounds, its drop shadow's
// reach of 2 right and 3 down included, through every operation that moves, scales, turns, flips,
// crops, trims or resizes the title or the canvas, or merges into it, and in the file written
// afterwards. A title that leaves the canvas leaves the empty rectangle, and the slice comes back
// with the title. An image map that follows the title (read from the file, as the tool makes none)
// is fitted to its letters again, one rectangle to a letter, holding its right and bottom edges:
// their pixels alone, without effects and unclipped, and none where the title is cut away.
TEST_F(CommandLine, EditKeepsLayerSlicesAndImageMapsAtTheirLayers) {
  ASSERT_EQ(Run("poster.gvf", "", GVF_SAMPLE_PATH), 0) << Text("stderr");
  const auto layerSlices = [&] {
    std::vector<std::vector<int>> found;
    const nlohmann::json described = nlohmann::json::parse(Text("stdout"));
    for (const auto& slice : described["slices"]) {
      if (slice["origin"] == "layer") found.push_back(slice["bounds"].get<std::vector<int>>());
    }
    return found;
  };
  // The end of a group has no pixels of its own to follow.
  EXPECT_EQ(Run("poster.gvf --layer-slice 0 --describe", "", GVF_EDIT_PATH), 2);
  EXPECT_THAT(Text("stderr"), HasSubstr("where a group ends"));
  ASSERT_EQ(Run("poster.gvf --layer-slice 32 --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const nlohmann::json described = nlohmann::json::parse(Text("stdout"));
  int32_t title = -1;
  for (const auto& slice : described["slices"]) {
    if (slice["origin"] == "layer") title = slice["layer"].get<int32_t>();
  }
  ASSERT_GE(title, 0);
  Write("mapped.gvf", WithResource(Read("poster.gvf"), RectangleMapFollowing(title)));
  // The area around the pieces of the one map, which follows the title, and their count.
  const auto titleMap = [&] {
    const nlohmann::json maps = nlohmann::json::parse(Text("stdout"))["imageMaps"];
    EXPECT_EQ(maps.size(), 1u);
    std::vector<int> area;
    size_t count = 0;
    for (const auto& map : maps) {
      EXPECT_EQ(map["layer"], title);
      count = map["pieces"].size();
      for (const auto& piece : map["pieces"]) {
        const std::vector<int> edges = piece.get<std::vector<int>>();
        if (area.empty()) area = edges;
        for (size_t i = 0; i < 4; ++i)
          area[i] = i < 2 ? std::min(area[i], edges[i]) : std::max(area[i], edges[i]);
      }
    }
    return std::pair(area, count);
  };
  constexpr size_t kLetters = 9;
  const struct {
    const char* operations;
    std::vector<int> bounds;
    std::vector<int> map;
    size_t letters = kLetters;
  } kCases[] = {
      {"", {237, 539, 665, 580}, {237, 539, 662, 576}},
      {"--nudge 3,10", {237, 549, 665, 590}, {237, 549, 662, 586}},
      {"--canvas 1100,800,4", {337, 639, 765, 680}, {337, 639, 762, 676}},
      // A canvas that grows or shrinks from its top left moves no layer, yet cuts the slice.
      {"--canvas 640,560,0", {237, 539, 640, 560}, {237, 539, 662, 576}},
      {"--canvas 500,300,0", {0, 0, 0, 0}, {237, 539, 662, 576}},
      {"--canvas 500,300,0 --canvas 900,600,0", {237, 539, 665, 580}, {237, 539, 662, 576}},
      {"--flip-canvas v", {237, 23, 665, 64}, {237, 23, 662, 60}},
      {"--rotate-canvas 90", {23, 237, 63, 666}, {23, 237, 60, 662}},
      {"--crop 0,400,900,600", {237, 139, 665, 180}, {237, 139, 662, 176}},
      {"--crop 0,400,900,600,1", {237, 139, 665, 180}, {237, 139, 662, 176}},
      {"--select 0,400,900,600 --crop-to-selection 2", {237, 139, 665, 180}, {237, 139, 662, 176}},
      {"--trim 2", {219, 521, 647, 562}, {219, 521, 644, 558}},
      {"--resize 450,300", {118, 269, 334, 292}, {118, 269, 331, 288}},
      {"--transform-layers 50,50,0,0,0", {344, 549, 559, 571}, {344, 549, 556, 567}},
      {"--layer 32 --scale 50", {344, 549, 559, 571}, {344, 549, 556, 567}},
      {"--layer 32 --rotate 30", {262, 440, 646, 600}, {262, 440, 643, 680}},
      {"--layer 32 --distort 200,500,700,500,700,590,200,590",
       {200, 500, 702, 593},
       {200, 500, 699, 589}},
      {"--layer 32 --free-transform 50,50,10,0,0", {344, 531, 559, 589}, {344, 531, 556, 585}},
      {"--crop 0,0,300,300", {0, 0, 0, 0}, {}, 0},
      {"--nudge 3,5000", {0, 0, 0, 0}, {237, 5539, 662, 5576}},
      {"--nudge 3,5000 --nudge 1,5000", {237, 539, 665, 580}, {237, 539, 662, 576}},
      // The title, on top, takes in all that shows; its effects, as layers, are no longer its own.
      {"--merge-visible", {0, 0, 900, 600}, {0, 0, 899, 599}, 1},
      {"--effects-to-layers 32", {237, 539, 663, 577}, {237, 539, 662, 576}},
  };
  for (const auto& [operations, bounds, map, letters] : kCases) {
    SCOPED_TRACE(operations);
    ASSERT_EQ(
        Run(std::string("mapped.gvf --layer-slice 32 ") + operations + " -o out.gvf --describe", "",
            GVF_EDIT_PATH),
        0)
        << Text("stderr");
    EXPECT_THAT(layerSlices(), ElementsAre(bounds));
    EXPECT_EQ(titleMap(), std::pair(map, letters));
    ASSERT_EQ(Run("out.gvf --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_THAT(layerSlices(), ElementsAre(bounds));
    EXPECT_EQ(titleMap(), std::pair(map, letters));
  }
}

// gvf-edit transforms one pixel layer of the sample document; what it writes still places.
TEST_F(CommandLine, EditTransformsAPixelLayerOfTheSampleDocument) {
  ASSERT_EQ(Run("poster.gvf", "", GVF_SAMPLE_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("info poster.gvf"), 0) << Text("stderr");
  int shore = -1;
  int tent = -1;
  const nlohmann::json info = nlohmann::json::parse(Text("stdout"));
  for (const auto& layer : info["layers"]) {
    if (layer["name"] == "Near shore") shore = layer["index"].get<int>();
    if (layer["name"] == "Tent") tent = layer["index"].get<int>();
  }
  ASSERT_GE(shore, 0);
  ASSERT_EQ(Run("place poster.gvf -o original.png"), 0) << Text("stderr");
  const std::string original = Text("original.png");
  const std::string layer = "poster.gvf --layer " + std::to_string(shore) + " ";
  for (const char* operation :
       {"--scale 50", "--scale 150", "--scale 25x200 --interpolation nearest", "--rotate 30",
        "--flip h", "--distort 0,300,900,200,900,600,0,560",
        "--interpolation bilinear --free-transform 80,120,15,10,0"}) {
    SCOPED_TRACE(operation);
    ASSERT_EQ(Run(layer + operation + " -o out.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    ASSERT_EQ(Run("place out.gvf -o out.png"), 0) << Text("stderr");
    EXPECT_NE(Text("out.png"), original);
  }
  ExpectRefusals(
      {
          {"poster.gvf --rotate 30", "--layer"},
          {"poster.gvf --layer " + std::to_string(tent) + " --rotate 30",
           "the layers with pixels are 7, 8, 15, 17, 20, 21, 26 and 32."},
          {layer + "--scale 0", "above 0"},
          {layer + "--flip d", "h or v"},
          {layer + "--interpolation cubic", "one of"},
          {layer + "--distort 0,0,900,0,450,10,450,5", "distortion"},
      },
      "", " -o out.gvf");
  ASSERT_EQ(Run("--help", "", GVF_EDIT_PATH), 0);
  for (const char* option : {"--layer", "--scale", "--rotate", "--flip", "--distort",
                             "--free-transform", "--interpolation"}) {
    EXPECT_THAT(Text("stdout"), HasSubstr(option));
  }
  EXPECT_THAT(Text("stdout"), HasSubstr("--layer takes only layers with pixels of their own"));
  EXPECT_EQ(Run("place --help"), 0);
  EXPECT_THAT(Text("stdout"), HasSubstr("--layer takes pixel layers only"));
}

// A transform of a layer maps where its content lies, the whole document for a layer that its
// transparency does not shape, and turns about their middle: not about whatever its pixels happen
// to be laid over, which differs for the selected layer, after an edit of the whole document and
// across a write and a read (a document written with no layer selected reads back with the bottom
// one selected). A layer without transparency of its own leaves clear what a transform uncovers,
// as it does once written with its transparency. Two edits of a layer in one run therefore do what
// the same two do with the document written and read between them, and a turn and its undoing give
// the picture back.
TEST_F(CommandLine, EditComposesEditsOfALayerAsAcrossAWrite) {
  File file(kRGB, 12, 10);
  const auto addBlock = [&](std::string name, const Rect& bounds, int32_t primary) -> Layer& {
    const size_t size = (bounds.right - bounds.left) * bounds.Height();
    std::vector<Plane> colors(3, Plane(size, 40));
    colors[primary] = Plane(size, 230);
    return file.AddLayer(std::move(name), bounds, colors)
        .AddChannel(kTransparency, Plane(size, 255));
  };
  // Each off the middle of the document, so that a turn about the wrong centre moves it; a
  // quarter turn and back lands a block whose width and height differ in parity a pixel off.
  addBlock("Bottom", {6, 0, 10, 4}, 1);
  addBlock("Unshaped", {1, 2, 5, 5}, 0).AddBlock("tsly", Word(0));
  addBlock("Selected", {7, 1, 10, 4}, 2);
  // No channels of its own: opaque white, with no transparency until it is written.
  file.AddLayer("Bare", {1, 6, 4, 9});
  file.merged.assign(3, Plane(12 * 10, 128));
  Write("none.gvf", file.Build());
  file.resources = {VersionResource(true), {1024, ByteBuilder().U16(2).Bytes()}};
  Write("selected.gvf", file.Build());

  struct Edits {
    std::string first;
    std::string second;
    bool undoes;
  };
  for (const std::string input : {"none.gvf", "selected.gvf"}) {
    ASSERT_EQ(Run(input + " -o original.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
    const Bytes original = ReadPNG("original.png");
    ASSERT_FALSE(original.empty());
    for (const int layer : {0, 1, 2, 3}) {
      const std::string chosen = " --layer " + std::to_string(layer) + " ";
      // The blocks are of one colour: a half turn or a flip about their middle leaves them as
      // they are, wherever they lie.
      if (layer != 1) {
        for (const std::string edit : {"--rotate 180", "--flip h", "--flip v"}) {
          SCOPED_TRACE(input + chosen + edit);
          ASSERT_EQ(Run(input + chosen + edit + " -o once.png", "", GVF_EDIT_PATH), 0)
              << Text("stderr");
          EXPECT_EQ(ReadPNG("once.png"), original);
        }
      }
      for (const auto& [first, second, undoes] : std::initializer_list<Edits>{
               {"--rotate 180", "--rotate 180", true},
               {"--rotate 180 --scale 100", "--rotate 180", true},
               {"--rotate 180 --flip h", "--flip h --rotate 180", true},
               {"--rotate 90", "--rotate -90", true},
               {"--free-transform 100,100,180,0,0", "--rotate 180", true},
               {"--scale 200x150", "--rotate 30", false},
               {"--filter Blur", "--rotate 180", false},
               {"--rotate-canvas 90", "--rotate 180", false},
               {"--flip-canvas h", "--scale 200", false},
               {"--transform-layers 100,100,180,0,0", "--distort 0,0,12,1,12,10,1,9", false},
           }) {
        SCOPED_TRACE(input + chosen + first + " then " + second);
        ASSERT_EQ(Run(input + chosen + first + " " + second + " -o once.png", "", GVF_EDIT_PATH), 0)
            << Text("stderr");
        ASSERT_EQ(Run(input + chosen + first + " -o between.gvf", "", GVF_EDIT_PATH), 0)
            << Text("stderr");
        ASSERT_EQ(Run("between.gvf" + chosen + second + " -o twice.png", "", GVF_EDIT_PATH), 0)
            << Text("stderr");
        const Bytes once = ReadPNG("once.png");
        EXPECT_EQ(once, ReadPNG("twice.png"));
        if (undoes) {
          EXPECT_EQ(once, original);
        }
      }
    }
  }
}

// A background that lacks the transparency it need not have and is smaller than the canvas, so
// that it shows white all around its pixels, under a layer whose mask is a real user mask that the
// global mask inverts.
File SmallBackgroundFile() {
  const auto rows = [](const Rect& area, int step) {
    Plane plane;
    for (int32_t y = 0; y < area.Height(); ++y) {
      plane.insert(plane.end(), area.right - area.left, static_cast<uint8_t>(255 - y * step));
    }
    return plane;
  };
  File file(kRGB, 16, 16);
  file.merged = std::vector<Plane>(3, Plane(16 * 16, 90));
  constexpr Rect kBackground{1, 3, 15, 7};
  file.AddLayer("P", kBackground,
                {rows(kBackground, 70), rows(kBackground, 90), rows(kBackground, 110)});
  constexpr Rect kPatch{3, 4, 9, 8};
  constexpr Rect kMask{5, 2, 12, 6};
  Layer& patch =
      file.AddLayer("P", kPatch, {rows(kPatch, 70), rows(kPatch, 90), rows(kPatch, 110)});
  patch.AddChannel(kTransparency, rows(kPatch, 50)).SetMask({kMask}, rows(kMask, 60));
  patch.realMask = {kPatch, 255, /*flags=*/4};
  patch.AddChannel(kRealUserMask, rows(kPatch, 40));
  file.globalMask = Bytes(14);
  return file;
}

// What the editor writes, it shows as a host places it, from the stored composite and from one
// computed from the layers; and an edit that changes nothing, in one session or across a save,
// leaves the picture as it was.
TEST_F(CommandLine, EditShowsWhatItWritesAsPlaceDoesAndEditsThatChangeNothingKeepThePicture) {
  Write("in.gvf", SmallBackgroundFile().Build());
  ASSERT_EQ(Run("in.gvf -o original.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const Bytes original = ReadPNG("original.png");
  ASSERT_EQ(original.size(), 16u * 16 * 4);
  // Opaque all over: white beyond the background's pixels.
  for (size_t i = 3; i < original.size(); i += 4) ASSERT_EQ(original[i], 255) << i / 4;

  // A pixel that shows nothing has no colour to compare.
  const auto shown = [&](const std::string& name) {
    Bytes rgba = ReadPNG(name);
    for (size_t at = 0; at < rgba.size(); at += 4) {
      if (rgba[at + 3] == 0) std::fill_n(rgba.begin() + at, 3, 0);
    }
    return rgba;
  };
  // Each road to the picture of a file: the editor's, the stored composite, a computed one.
  const auto expectRoadsAgree = [&](const std::string& name) {
    EXPECT_EQ(Run(name + " -o edited.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
    EXPECT_EQ(Run("place " + name + " -o stored.png"), 0) << Text("stderr");
    EXPECT_EQ(Run("place " + name + " --show 0 -o computed.png"), 0) << Text("stderr");
    const Bytes edited = shown("edited.png");
    EXPECT_EQ(shown("computed.png"), edited);
    // Stored with the matte, a translucent colour comes back to within a level.
    const Bytes stored = shown("stored.png");
    EXPECT_LE(ColorDistance(stored, edited), 1);
    const auto alphas = [](const Bytes& rgba) {
      Bytes values;
      for (size_t at = 3; at < rgba.size(); at += 4) values.push_back(rgba[at]);
      return values;
    };
    EXPECT_EQ(alphas(stored), alphas(edited));
    return edited;
  };
  // What the second edits make of the file that the first ones wrote, the editor makes of them all
  // in one session.
  const struct {
    std::string first;
    std::string second;
    bool changesNothing = true;
  } kCases[] = {
      {"", ""},
      {"--layer 0 --flip h --flip h", ""},
      {"--layer 0 --rotate 180 --rotate 180", ""},
      {"--layer 0 --scale 100", ""},
      {"--crop 0,0,16,16", ""},
      {"--layer 0 --rotate 180", "--layer 0 --rotate 180"},
      {"--layer 0 --flip v", "--layer 0 --flip v"},
      {"--layer 0 --rotate 30", "--layer 0 --rotate -30", false},
      // A crop moves the background: it keeps the white around its pixels, which one that only
      // moves the layers gives back.
      {"--crop 2,2,12,12", "--crop -2,-2,14,14", false},
      {"--crop 2,2,12,12,1", "--crop -2,-2,14,14,1"},
      {"--crop 1,4,20,9", "--crop 0,1,15,5", false},
      {"--trim 2", "--crop 1,-2,16,14,1", false},
  };
  for (const auto& [first, second, changesNothing] : kCases) {
    SCOPED_TRACE(first + " / " + second);
    ASSERT_EQ(Run("in.gvf " + first + " -o once.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    const Bytes once = expectRoadsAgree("once.gvf");
    ASSERT_EQ(Run("once.gvf " + second + " -o twice.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    const Bytes twice = expectRoadsAgree("twice.gvf");
    ASSERT_EQ(Run("in.gvf " + first + " " + second + " -o edited.png", "", GVF_EDIT_PATH), 0);
    EXPECT_EQ(shown("edited.png"), twice);
    if (changesNothing) {
      EXPECT_EQ(twice, original);
      if (second.empty()) {
        EXPECT_EQ(once, original);
      }
    }
  }
}

// gvf-edit lists the core's filters and applies each, by its name, to a layer of the sample
// document, with its defaults or a parameter given; what it writes still places.
TEST_F(CommandLine, EditAppliesEveryFilterToALayer) {
  ASSERT_EQ(Run("poster.gvf", "", GVF_SAMPLE_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("info poster.gvf"), 0) << Text("stderr");
  int shore = -1;
  const nlohmann::json info = nlohmann::json::parse(Text("stdout"));
  for (const auto& layer : info["layers"]) {
    if (layer["name"] == "Near shore") shore = layer["index"].get<int>();
  }
  ASSERT_GE(shore, 0);
  ASSERT_EQ(Run("--filters", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const nlohmann::json filters = nlohmann::json::parse(Text("stdout"));
  ASSERT_TRUE(filters.is_array());
  const std::string layer = "poster.gvf --layer " + std::to_string(shore) + " --filter ";
  for (const auto& filter : filters) {
    const std::string name = filter["name"];
    SCOPED_TRACE(name);
    ASSERT_TRUE(filter["parameters"].is_object());
    // The first whole-number parameter, given as its default, which lies in its range.
    std::string given = "'" + name;
    for (const auto& [key, value] : filter["parameters"].items()) {
      if (!value["default"].is_number_integer()) continue;
      const int number = value["default"].get<int>();
      if (value.contains("range")) {
        EXPECT_LE(value["range"][0].get<int>(), number) << key;
        EXPECT_GE(value["range"][1].get<int>(), number) << key;
      }
      given += ":" + key + "=" + std::to_string(number);
      break;
    }
    ASSERT_EQ(Run(layer + given + "' -o out.gvf", "", GVF_EDIT_PATH), 0) << Text("stderr");
    ASSERT_EQ(Run("place out.gvf -o out.png"), 0) << Text("stderr");
  }
  // By the event key too, with units, key words and lists, each changes the layer, and the
  // background of a JPEG file; within a selection it changes only what lies inside.
  const std::string base = "poster.gvf --layer " + std::to_string(shore);
  ASSERT_EQ(Run("poster.gvf -o plain.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const Bytes plain = ReadPNG("plain.png");
  ASSERT_EQ(Run("poster.gvf -o poster.jpg", "", GVF_EDIT_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("poster.jpg -o flat.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
  const Bytes flat = ReadPNG("flat.png");
  constexpr int kPosterWidth = 900;
  // The rectangle that --select gives below: left, top, right, bottom.
  const auto selected = [](int x, int y) { return x >= 40 && y >= 440 && x < 240 && y < 500; };
  const struct {
    std::string filtered;
    const Bytes& unfiltered;
  } kSources[] = {{base, plain}, {"poster.jpg --layer 0", flat}};
  for (const auto& [filtered, unfiltered] : kSources) {
    for (const char* given :
         {"motionBlur:angle=-60deg,distance=13px", "Offset:horizontal=40px,vertical=-7,fill=repeat",
          "custom:matrix=0/0/0/0/0/0/0/1/0/0/0/1/4/1/0/0/0/1/0/0/0/0/0/0/0,scale=8,offset=40",
          "Add Noise:noise=40%,monochromatic=true"}) {
      SCOPED_TRACE(filtered + " " + given);
      ASSERT_EQ(Run(filtered + " --filter '" + given + "' -o out.png", "", GVF_EDIT_PATH), 0)
          << Text("stderr");
      EXPECT_NE(ReadPNG("out.png"), unfiltered);
      ASSERT_EQ(Run(filtered + " --select 40,440,240,500 --filter '" + given + "' -o out.png", "",
                    GVF_EDIT_PATH),
                0)
          << Text("stderr");
      const Bytes out = ReadPNG("out.png");
      ASSERT_EQ(out.size(), unfiltered.size());
      int inside = 0;
      int outside = 0;
      for (size_t i = 0; i < out.size(); ++i) {
        const int pixel = static_cast<int>(i / 4);
        const bool within = selected(pixel % kPosterWidth, pixel / kPosterWidth);
        int& largest = within ? inside : outside;
        largest = std::max(largest, std::abs(out[i] - unfiltered[i]));
      }
      EXPECT_GT(inside, 8);
      EXPECT_EQ(outside, 0);
    }
  }
  // A selection far from the layer's soft pixels changes none of them.
  ASSERT_EQ(Run(base + " --select 0,0,10,10 --filter 'Gaussian Blur:radius=1px' -o out.png", "",
                GVF_EDIT_PATH),
            0)
      << Text("stderr");
  EXPECT_EQ(ReadPNG("out.png"), plain);
  ExpectRefusal(layer + "'No Such Filter' -o out.gvf", "no filter named");
  // The parameters are checked against the filter's own.
  const bool hasOffset = std::ranges::any_of(
      filters, [](const nlohmann::json& filter) { return filter["name"] == "Offset"; });
  if (hasOffset) {
    ExpectRefusals(
        {
            {"poster.gvf --filter Offset:horizontal=3", "--layer"},
            {layer + "Offset:horizontal=x", "not a number"},
            {layer + "Offset:horizontal=1.5", "whole number"},
            {layer + "Offset:angle=3", "no parameter"},
            {layer + "Offset:horizontal", "KEY=VALUE"},
            {layer + "Offset:fill=sideways", "background, repeat or wrap, not 'sideways'"},
            {layer + "Offset:horizontal=99999", "'99999' lies outside -30000..30000px"},
            {layer + "Offset:horizontal=40%", "is in px, not %"},
        },
        "", " -o out.gvf");
  }
}

// A filter sees a layer over the whole canvas, not within the layer's box: a blur fades out past
// the title's old edges with no straight cut, also after the layer has shrunk, and Offset wraps
// the title around the canvas.
TEST_F(CommandLine, EditFiltersALayerOverTheWholeCanvas) {
  ASSERT_EQ(Run("poster.gvf", "", GVF_SAMPLE_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("info poster.gvf"), 0) << Text("stderr");
  int title = -1;
  const nlohmann::json info = nlohmann::json::parse(Text("stdout"));
  for (const auto& layer : info["layers"]) {
    if (layer["name"] == "Title") title = layer["index"].get<int>();
  }
  ASSERT_GE(title, 0);
  const std::string layer = "poster.gvf --layer " + std::to_string(title) + " ";
  constexpr int kWidth = 900;
  const auto pixel = [](const Bytes& picture, int x, int y) {
    return picture.begin() + (static_cast<ptrdiff_t>(y) * kWidth + x) * 4;
  };
  // The largest change of a sample from one pixel to the next, across the row or down the column.
  const auto steepest = [&](const Bytes& picture, GPoint from, GPoint to, GPoint step) {
    int largest = 0;
    for (GPoint p = from; p != to; p = p + step) {
      for (int sample = 0; sample < 3; ++sample) {
        const GPoint q = p + step;
        largest = std::max(
            largest, std::abs(pixel(picture, p.x, p.y)[sample] - pixel(picture, q.x, q.y)[sample]));
      }
    }
    return largest;
  };
  // The title, after the operations before the filter, lies within (230, 534)-(670, 582).
  struct Blur {
    std::string before;
    std::string filter;
    GPoint reached;  // A pixel beyond the layer's old box that the blur reaches.
  };
  for (const Blur& blur : {Blur{"", "'Gaussian Blur:radius=20px'", {200, 560}},
                           Blur{"--scale 50 ", "'Gaussian Blur:radius=4px'", {562, 558}}}) {
    SCOPED_TRACE(blur.before + blur.filter);
    ASSERT_EQ(Run(layer + blur.before + "-o unblurred.png", "", GVF_EDIT_PATH), 0)
        << Text("stderr");
    ASSERT_EQ(
        Run(layer + blur.before + "--filter " + blur.filter + " -o out.png", "", GVF_EDIT_PATH), 0)
        << Text("stderr");
    const Bytes unblurred = ReadPNG("unblurred.png");
    const Bytes out = ReadPNG("out.png");
    ASSERT_EQ(out.size(), unblurred.size());
    EXPECT_FALSE(std::equal(pixel(out, blur.reached.x, blur.reached.y),
                            pixel(out, blur.reached.x, blur.reached.y) + 3,
                            pixel(unblurred, blur.reached.x, blur.reached.y)));
    for (const int y : {545, 558, 575}) {
      EXPECT_LE(steepest(out, {150, y}, {750, y}, {1, 0}), 16) << "row " << y;
    }
    for (const int x : {300, 450, 560}) {
      EXPECT_LE(steepest(out, {x, 517}, {x, 599}, {0, 1}), 16) << "column " << x;
    }
  }
  ASSERT_EQ(Run("poster.gvf -o plain.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run(layer + "--filter 'Offset:horizontal=300,fill=wrap' -o out.png", "", GVF_EDIT_PATH),
            0)
      << Text("stderr");
  const Bytes plain = ReadPNG("plain.png");
  const Bytes wrapped = ReadPNG("out.png");
  ASSERT_EQ(wrapped.size(), plain.size());
  // The last letters come round to the canvas's left edge, where the title never was.
  int changedAtTheLeft = 0;
  for (int x = 0; x < 100; ++x) {
    if (!std::equal(pixel(wrapped, x, 560), pixel(wrapped, x, 560) + 3, pixel(plain, x, 560))) {
      ++changedAtTheLeft;
    }
  }
  EXPECT_GT(changedAtTheLeft, 20);
}

// A value that an option cannot take is refused with exit 2 and a message that names the value and
// what would be taken, the largest number included, before anything is written; none is brought
// into range or read as another.
TEST_F(CommandLine, ToolsRefuseValuesTheyCannotTake) {
  ASSERT_EQ(Run("poster.gvf", "", GVF_SAMPLE_PATH), 0) << Text("stderr");
  Write("grey.pgm", {'P', '5', ' ', '2', ' ', '1', ' ', '2', '5', '5', '\n', 10, 200});
  const std::string pam = "P7\nWIDTH 2\nHEIGHT 1\nDEPTH 2\nMAXVAL 255\nENDHDR\n";
  Bytes twoComponents(pam.begin(), pam.end());
  twoComponents.insert(twoComponents.end(), {10, 255, 200, 128});
  Write("two.pam", twoComponents);
  const std::string layer = "poster.gvf --layer 21 ";
  const char* const kTooLarge =
      "The resulting shape is too big. A layer and the canvas may have at most 30000 pixels a "
      "side.";
  const struct {
    std::string arguments;
    const char* message;
    const char* program = GVF_EDIT_PATH;
  } kCases[] = {
      {layer + "--filter Mosaic:cellSize=-5px", "'-5' lies outside 2..200px"},
      {layer + "--filter 'Gaussian Blur:radius=-5px'", "'-5' lies outside 0.1..250px"},
      {layer + "--filter 'Gaussian Blur:radius=1e999'", "'1e999' is too large"},
      {layer + "--filter 'Gaussian Blur:radius=5%'", "is in px, not %"},
      {layer + "--filter Median:radius=1000px", "'1000' lies outside 1..100px"},
      {layer + "--filter Median:radius=2.5",
       "radius '2.5' is not a whole number; it must be a whole number in 1..100px."},
      {layer + "--filter Median:radius=nan",
       "radius 'nan' is not a number; it must be a whole number in 1..100px."},
      {layer + "--filter 'Unsharp Mask:radius=300'", "'300' lies outside 0.1..250px"},
      {layer + "--filter 'Add Noise:noise=401%'", "'401' lies outside 0..400%"},
      {layer + "--filter 'Add Noise:distribution=pink'",
       "uniformDistribution or gaussianDistribution, not 'pink'"},
      {layer + "--filter motionBlur:distance=40000", "'40000' lies outside 0..32767px"},
      {layer + "--filter 'Motion Blur:distance=2.5'", "distance '2.5' is not a whole number"},
      {layer + "--filter 'Motion Blur:distance=2.4px'", "distance '2.4' is not a whole number"},
      {layer + "--filter Mosaic:cellSize=8.5", "cellSize '8.5' is not a whole number"},
      {layer + "--filter Diffuse:mode=soft",
       "normal, darkenOnly, lightenOnly or anisotropic, not 'soft'"},
      {layer + "--filter 'Trace Contour:edge=middle'", "upper or lower, not 'middle'"},
      {layer + "--filter Custom:matrix=1/2/3", "25 numbers joined by '/', not 3"},
      {layer + "--filter Custom:matrix=", "25 numbers joined by '/', not 0."},
      {layer + "--filter Custom:matrix=0/0/0/0/0/0/0/0/0/0/0/0/1000/0/0/0/0/0/0/0/0/0/0/0/0",
       "'1000' lies outside -999..999"},
      {layer + "--filter Emboss:height=3px", "height takes no unit, not px"},
      {layer + "--rotate 1e300", "'1e300' lies outside -21474836.47..21474836.47"},
      {"poster.gvf --rotate-canvas 1e300", "'1e300' lies outside -21474836.47..21474836.47"},
      {"poster.gvf --rotate-canvas nan",
       "The angle 'nan' is not a number; it must be a number in -21474836.47..21474836.47."},
      {layer + "--scale 1e999", "'1e999' is too large"},
      {"poster.gvf --select 2000,2000,2100,2100", "wholly outside the canvas, 0,0,900,600"},
      {"poster.gvf --select 10,10,20,20,0 --layer 21 --filter Blur",
       "The selection value 0 lies outside 1..255."},
      {"poster.gvf --nudge 7,3", "1 (up), 2 (right), 3 (down) or 4 (left)"},
      {"poster.gvf --nudge 2,99999", "amount 99999 lies outside 0..30000"},
      {"poster.gvf --nudge 0,3", "4 (left), not 0."},
      {"poster.gvf --crop 0,0,400,300,3", "2 (delete what lies outside), not 3."},
      {"poster.gvf --canvas 100,100,9", "anchor 9 lies outside 0..8"},
      {layer + "--free-transform 100,100,1e300,0,0", "angle 1e+300 lies outside"},
      // Skews near and at a right angle, and corners far away, would make the layer too large:
      // all answer alike, in the core's words.
      {layer + "--free-transform 100,100,0,89.9999,0", kTooLarge},
      {layer + "--free-transform 100,100,0,89.99999,0", kTooLarge},
      {layer + "--free-transform 100,100,0,90,0", kTooLarge},
      {"poster.gvf --transform-layers 100,100,0,0,-89.99999", kTooLarge},
      {layer + "--distort 0,0,90000,0,90000,40,0,40", kTooLarge},
      {"poster.gvf --canvas 30000,20000 --rotate-canvas 45",
       "--rotate-canvas 45: The result would make the image too big. A layer and the canvas may "
       "have at most 30000 pixels a side."},
      {"poster.gvf --add-slice 1,2,99999999999,4", "'99999999999' lies outside"},
      {"poster.gvf --blur nan", "'nan' is not a number; it must be a number in 0..2."},
      {"poster.gvf --blur -3", "'-3' lies outside 0..2"},
      {"poster.gvf --quality 500", "'500' lies outside 0..100"},
      {"poster.gvf --quality -5", "'-5' lies outside 0..100"},
      {"poster.gvf --quality 60 -o out.png", "--quality sets how -o OUT.jpg is written"},
      {"encode grey.pgm out.jpg --quality 500", "'500' lies outside 0..100", GVF_JPEG_PATH},
      {"encode grey.pgm out.jpg --restart 70000", "'70000' lies outside 0..65535", GVF_JPEG_PATH},
      {"encode grey.pgm out.jpg --progressive=9", "'9' lies outside 1..4", GVF_JPEG_PATH},
      {"encode grey.pgm out.jpg --sample 5x1", "'5' lies outside 1..4", GVF_JPEG_PATH},
      {"encode grey.pgm out.jpg --quality 2.5",
       "'2.5' is not a whole number; it must be a whole number in 0..100.", GVF_JPEG_PATH},
      {"encode two.pam out.jpg --progressive=4",
       "--progressive writes pictures of 1, 3 or 4 components, not of 2 (depth 2): there is no "
       "progressive scan script for them.\n",
       GVF_JPEG_PATH},
      {"encode grey.pgm out.jpg --sample ''", "'' is 444, 422, 420", GVF_JPEG_PATH},
      // One past the largest 32-bit number, which each names as the largest that it takes.
      {"place poster.gvf -o out.png --band 2147483648",
       "gvf-place: --band '2147483648' lies outside 1..2147483647.\n", GVF_PLACE_PATH},
      {"place poster.gvf -o out.png --band 2.5",
       "--band '2.5' is not a whole number; it must be a whole number in 1..2147483647.",
       GVF_PLACE_PATH},
      {"place poster.gvf -o out.png --comp 2147483648",
       "--comp '2147483648' lies outside -2147483648..2147483647.", GVF_PLACE_PATH},
      {"place poster.gvf -o out.png --show 1 --show 1e10",
       "--show '1e10' lies outside -2147483648..2147483647.", GVF_PLACE_PATH},
      {"place poster.gvf -o out.png --hide=-2147483649",
       "--hide '-2147483649' lies outside -2147483648..2147483647.", GVF_PLACE_PATH},
      {"place poster.gvf -o out.png --hide x", "--hide 'x' is not a number.", GVF_PLACE_PATH},
      {"poster.gvf --layer 2147483648 --rotate 5",
       "INDEX '2147483648' lies outside -2147483648..2147483647."},
      {"poster.gvf --tween 0,1,2147483648", "'2147483648' lies outside -2147483648..2147483647."},
      {"poster.gvf --quality 2147483648", "'2147483648' lies outside 0..100"},
      {layer + "--filter Offset:horizontal=2147483648",
       "'2147483648' lies outside -30000..30000px"},
      {"encode grey.pgm out.jpg --restart 2147483648", "'2147483648' lies outside 0..65535",
       GVF_JPEG_PATH},
      // An option without its value, in the same words as gvf-place's and gvf-jpeg's.
      {"poster.gvf -o out.jpg --quality", "gvf-edit: --quality needs a value.\n"},
  };
  for (const auto& [arguments, message, program] : kCases) {
    SCOPED_TRACE(arguments);
    const bool edit = std::string_view(program) == GVF_EDIT_PATH;
    const bool output = arguments.find(" -o ") != std::string::npos;
    ExpectRefusal(arguments + (edit && !output ? " -o out.jpg" : ""), message, program);
    EXPECT_THAT(Names(), testing::Not(testing::Contains("out.jpg")));
    EXPECT_THAT(Names(), testing::Not(testing::Contains("out.png")));
  }
  // A selection that reaches onto the canvas is taken.
  EXPECT_EQ(Run("poster.gvf --select -50,-50,10,10 --layer 21 --filter Median -o out.png", "",
                GVF_EDIT_PATH),
            0)
      << Text("stderr");

  // --filters shows what each parameter takes beside its default.
  ASSERT_EQ(Run("--filters", "", GVF_EDIT_PATH), 0) << Text("stderr");
  std::map<std::string, nlohmann::json> byName;
  for (const auto& filter : nlohmann::json::parse(Text("stdout"))) {
    byName[filter["name"]] = filter["parameters"];
  }
  EXPECT_EQ(byName["Gaussian Blur"]["radius"],
            nlohmann::json::parse(R"({"default": 1.0, "range": [0.1, 250.0], "unit": "px"})"));
  EXPECT_EQ(
      byName["Offset"]["fill"],
      nlohmann::json::parse(R"({"default": "wrap", "words": ["background", "repeat", "wrap"]})"));
  EXPECT_EQ(byName["Motion Blur"]["distance"],
            nlohmann::json::parse(R"({"default": 10, "range": [0, 32767], "unit": "px"})"));
  EXPECT_EQ(byName["Unsharp Mask"]["radius"]["range"], nlohmann::json::parse("[0.1, 250.0]"));
  EXPECT_EQ(byName["Add Noise"]["noise"]["range"], nlohmann::json::parse("[0.0, 400.0]"));
  EXPECT_EQ(byName["Add Noise"]["monochromatic"], nlohmann::json::parse(R"({"default": false})"));
}

// Groups nested deeper than a composite takes are refused before any work that leads to one, and
// whatever they show; a run that draws no composite opens the document as it is.
TEST_F(CommandLine, GroupsNestedTooDeeplyAreRefusedBeforeTheWork) {
  constexpr int32_t kLimit = 256;
  const auto nested = [&](const std::string& name, int32_t depth, bool hidden,
                          uint16_t mode = kRGB) {
    const size_t colors = mode == kGray ? 1 : 3;
    File file(mode, 4, 4);
    file.merged.assign(colors, Plane(16, 200));
    std::vector<Plane> red = {Plane(16, 255), Plane(16), Plane(16)};
    std::vector<Plane> spot = {Plane(1), Plane(1), Plane(1, 255)};
    red.resize(colors);
    spot.resize(colors);
    file.AddLayer("Red", {0, 0, 4, 4}, red).AddChannel(kTransparency, Plane(16, 255));
    for (int32_t level = 0; level < depth; ++level) {
      file.AddLayer("</Layer group>").AddBlock("lsct", Word(3));
    }
    file.AddLayer("Spot", {1, 1, 2, 2}, spot).AddChannel(kTransparency, Plane(1, 255));
    for (int32_t level = 0; level < depth; ++level) {
      file.AddLayer("Group").AddBlock("lsct", Word(1));
    }
    if (hidden) file.layers.back().flags = Layer::kHiddenFlag;
    Write(name, file.Build());
  };
  nested("deepest.gvf", kLimit, false);
  nested("deeper.gvf", kLimit + 1, false);
  nested("hidden.gvf", kLimit + 1, true);
  nested("gray.gvf", kLimit + 1, false, kGray);

  ASSERT_EQ(Run("deepest.gvf --crop 1,1,3,3 -o out.png", "", GVF_EDIT_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("place deepest.gvf -o placed.raw --hide 0"), 0) << Text("stderr");
  ASSERT_EQ(Run("place deepest.gvf -o placed.raw"), 0) << Text("stderr");
  ASSERT_EQ(Run("deeper.gvf --describe", "", GVF_EDIT_PATH), 0) << Text("stderr");
  ASSERT_EQ(Run("place deeper.gvf -o placed.raw"), 0) << Text("stderr");
  // An index that no layer has is refused as such where the groups are within the limit, and after
  // the groups where they are not: the operations wait for the nesting.
  ExpectRefusal("deepest.gvf --layer 9999 --scale 50 -o out.gvf", "9999");

  // The first output that the run makes tells the refusal that the end of the run would tell: a
  // JPEG file's of a gray document, but the nesting where a sheet comes before it.
  const struct {
    const char* arguments;
    const char* program;
    const char* words = "The layer groups are nested too deeply.";
  } kCases[] = {
      {"deeper.gvf --crop 1,1,3,3 -o out.gvf", GVF_EDIT_PATH},
      {"deeper.gvf --layer 9999 --scale 50 -o out.gvf", GVF_EDIT_PATH},
      {"deeper.gvf --describe -o out.jpg", GVF_EDIT_PATH},
      {"deeper.gvf --slice-sheet out.png", GVF_EDIT_PATH},
      {"hidden.gvf --map-sheet out.png", GVF_EDIT_PATH},
      {"hidden.gvf -o out.png", GVF_EDIT_PATH},
      {"gray.gvf --crop 1,1,3,3 -o out.jpg", GVF_EDIT_PATH, "Only RGB and indexed documents"},
      {"gray.gvf --slice-sheet out.png -o out.jpg", GVF_EDIT_PATH},
      {"place hidden.gvf -o out.raw --hide 0", GVF_PLACE_PATH, nullptr},
  };
  for (const auto& [arguments, program, words] : kCases) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Run(arguments, "rm -f out.* &&", program), 1);
    if (words != nullptr) {
      EXPECT_THAT(Text("stderr"), HasSubstr(words));
    }
    // Nothing of the description either: the run stops before it.
    EXPECT_EQ(Text("stdout"), "");
    EXPECT_THAT(Names(), testing::Not(testing::Contains(testing::StartsWith("out."))));
  }
}

}  // namespace
}  // namespace gvf
