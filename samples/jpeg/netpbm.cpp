#include "samples/jpeg/netpbm.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace gvf::sample {

namespace {

constexpr int64_t kMaxSide = 65535;
constexpr int64_t kMaxDepth = 4;
constexpr int64_t kInkDepth = 4;
// The largest that a Netpbm file may give; only 255 is read.
constexpr int64_t kMaxSample = 65535;

class Reader {
 public:
  explicit Reader(std::string bytes) : bytes_(std::move(bytes)) {}

  // The next word of a header, skipping white space and comments.
  std::string Word() {
    for (;;) {
      while (at_ < bytes_.size() && std::isspace(static_cast<unsigned char>(bytes_[at_]))) ++at_;
      if (at_ < bytes_.size() && bytes_[at_] == '#') {
        while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
        continue;
      }
      break;
    }
    const size_t start = at_;
    while (at_ < bytes_.size() && !std::isspace(static_cast<unsigned char>(bytes_[at_]))) ++at_;
    return bytes_.substr(start, at_ - start);
  }

  // The rest of the line, without the blanks around it: a PAM header's TUPLTYPE value.
  std::string Line() {
    const auto blank = [&](size_t at) {
      return bytes_[at] != '\n' && std::isspace(static_cast<unsigned char>(bytes_[at]));
    };
    while (at_ < bytes_.size() && blank(at_)) ++at_;
    const size_t start = at_;
    while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
    size_t end = at_;
    while (end > start && blank(end - 1)) --end;
    return bytes_.substr(start, end - start);
  }

  // Bytes of the header so far; after Rest, more than were given when the header ran past them.
  int64_t Offset() const { return static_cast<int64_t>(at_); }

  std::string_view Rest() {
    ++at_;  // the one white-space byte after the header
    return at_ <= bytes_.size() ? std::string_view(bytes_).substr(at_) : std::string_view();
  }

 private:
  std::string bytes_;
  size_t at_ = 0;
};

// A stream that reads the file from its start. A folder or a device would read as a file of no
// or endless bytes, so only a regular file is taken.
std::ifstream OpenRegularFile(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    throw std::runtime_error(path + ": " + std::strerror(errno) + ".");
  }
  if (S_ISDIR(status.st_mode)) throw std::runtime_error(path + ": It is a folder, not a file.");
  if (!S_ISREG(status.st_mode)) throw std::runtime_error(path + ": It is not a regular file.");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(path + ": It cannot be opened.");
  return file;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file = OpenRegularFile(path);
  file.seekg(0, std::ios::end);
  std::string bytes(static_cast<size_t>(std::max<std::streamoff>(0, file.tellg())), '\0');
  file.seekg(0);
  if (!file.read(bytes.data(), std::ssize(bytes))) {
    throw std::runtime_error(path + ": It cannot be read.");
  }
  return bytes;
}

namespace {

// The kinds of Netpbm file that are not read, by their magic numbers.
std::string UnreadKind(const std::string& magic) {
  if (magic == "P1") return "a plain (ASCII) PBM file";
  if (magic == "P2") return "a plain (ASCII) PGM file";
  if (magic == "P3") return "a plain (ASCII) PPM file";
  if (magic == "P4") return "a PBM (bitmap) file";
  return "";
}

void AppendWord(std::string& words, const std::string& word) {
  if (!words.empty()) words += ' ';
  words += word;
}

// A PAM's samples are read as a JPEG file's components: its transparency would be taken for a
// colour, and at depth 4 anything but inks for them.
template <class Refuse>
void CheckTupleType(const std::string& tupleType, int64_t depth, const Refuse& refuse) {
  if (tupleType == "RGB_ALPHA")
    refuse(
        "a PAM file of RGB with transparency (TUPLTYPE RGB_ALPHA), which is not read: a JPEG "
        "file holds no transparency");
  if (depth == kInkDepth && !tupleType.empty() && tupleType != "CMYK")
    refuse("a PAM file of depth 4 and TUPLTYPE " + tupleType +
           ", which is not read; a PAM of depth 4 is read as CMYK, of TUPLTYPE CMYK or none");
}

// Reads and checks a header; the image takes its size and component count.
void ReadHeader(Reader& reader, const std::string& path, JPEGImage& image) {
  const auto refuse = [&](const std::string& what) {
    // A phrase of the checks below, told as a sentence.
    std::string sentence = what + ".";
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    throw std::runtime_error(path + ": " + sentence);
  };
  // A field of the header, which must lie in 1 to `most`.
  const auto number = [&](const std::string& field, int64_t most) {
    const std::string word = reader.Word();
    if (word.empty()) refuse("the header ends before its " + field);
    if (word.find_first_not_of("0123456789") != std::string::npos)
      refuse("the header's " + field + " is not a number");
    const int64_t value = word.size() > 9 ? most + 1 : std::stoll(word);
    if (value < 1 || value > most) {
      const std::string shown =
          word.size() > 9 ? ", of " + std::to_string(word.size()) + " digits," : " " + word;
      refuse("the " + field + shown + " lies outside 1 to " + std::to_string(most));
    }
    return value;
  };
  int64_t width = 0, height = 0, depth = 0, maximum = 0;
  std::string tupleType;
  const std::string magic = reader.Word();
  std::string kind = magic == "P5" ? "PGM" : "PPM";
  if (magic == "P5" || magic == "P6") {
    width = number("width", kMaxSide);
    height = number("height", kMaxSide);
    maximum = number("maximum sample value", kMaxSample);
    depth = magic == "P5" ? 1 : 3;
  } else if (magic == "P7") {
    kind = "PAM";
    for (std::string key = reader.Word(); key != "ENDHDR"; key = reader.Word()) {
      if (key.empty()) refuse("the PAM header has no ENDHDR");
      if (key == "WIDTH")
        width = number("WIDTH", kMaxSide);
      else if (key == "HEIGHT")
        height = number("HEIGHT", kMaxSide);
      else if (key == "DEPTH")
        depth = number("DEPTH", kMaxDepth);
      else if (key == "MAXVAL")
        maximum = number("MAXVAL", kMaxSample);
      else if (key == "TUPLTYPE")  // several lines make one value
        AppendWord(tupleType, reader.Line());
    }
    for (const auto& [field, value] : {std::pair{"WIDTH", width}, std::pair{"HEIGHT", height},
                                       std::pair{"DEPTH", depth}, std::pair{"MAXVAL", maximum}}) {
      if (value == 0) refuse("the PAM header has no " + std::string(field));
    }
    CheckTupleType(tupleType, depth, refuse);
  } else if (const std::string unread = UnreadKind(magic); !unread.empty()) {
    refuse(unread + ", which is not read; only binary PGM, PPM and PAM files are");
  } else {
    refuse("it is not a PGM, PPM or PAM file");
  }
  if (maximum > 255)
    refuse("a 16-bit " + kind + " file (maximum " + std::to_string(maximum) +
           "), which is not read; only 8-bit files, of maximum 255, are");
  if (maximum != 255)
    refuse("a " + kind + " file of maximum " + std::to_string(maximum) +
           ", which is not read; only a maximum of 255 is");
  image.width = static_cast<int32_t>(width);
  image.height = static_cast<int32_t>(height);
  image.components = static_cast<int32_t>(depth);
}

int64_t SampleBytes(const JPEGImage& image) {
  return int64_t{image.width} * image.height * image.components;
}

JPEGImage ReadFromWholeFile(const std::string& path) {
  Reader reader(ReadWholeFile(path));
  JPEGImage image;
  ReadHeader(reader, path, image);
  const std::string_view rest = reader.Rest();
  const int64_t size = SampleBytes(image);
  if (std::ssize(rest) < size) throw std::runtime_error(path + ": The pixels are cut short.");
  image.pixels.assign(rest.begin(), rest.begin() + size);
  return image;
}

// Bytes read for the header, so that the samples after it are read once, straight into place.
constexpr int64_t kHeadBytes = 4096;

}  // namespace

JPEGImage ReadNetpbm(const std::string& path) {
  std::ifstream file = OpenRegularFile(path);
  file.seekg(0, std::ios::end);
  const int64_t fileSize = std::max<int64_t>(0, file.tellg());
  // A small file, or a header that runs past the first bytes, is read whole.
  if (fileSize <= kHeadBytes) return ReadFromWholeFile(path);
  file.seekg(0);
  std::string head(static_cast<size_t>(kHeadBytes), '\0');
  if (!file.read(head.data(), kHeadBytes)) throw std::runtime_error(path + ": It cannot be read.");
  Reader reader(std::move(head));
  JPEGImage image;
  try {
    ReadHeader(reader, path, image);
  } catch (const std::runtime_error&) {
    return ReadFromWholeFile(path);
  }
  reader.Rest();
  const int64_t headerBytes = reader.Offset();
  if (headerBytes > kHeadBytes) return ReadFromWholeFile(path);
  const int64_t size = SampleBytes(image);
  if (fileSize - headerBytes < size) throw std::runtime_error(path + ": The pixels are cut short.");
  image.pixels.resize(static_cast<size_t>(size));
  file.seekg(headerBytes);
  if (!file.read(reinterpret_cast<char*>(image.pixels.data()), size))
    throw std::runtime_error(path + ": It cannot be read.");
  return image;
}

namespace {

constexpr NetpbmKind kKinds[] = {{"PGM", ".pgm"}, {"PPM", ".ppm"}, {"PAM", ".pam"}};

}  // namespace

std::span<const NetpbmKind> NetpbmKinds() { return kKinds; }

const NetpbmKind& NetpbmKindOf(int components) {
  return components == 1 ? kKinds[0] : components == 3 ? kKinds[1] : kKinds[2];
}

std::string NetpbmHeader(const JPEGImage& image) {
  const std::string size = std::to_string(image.width) + " " + std::to_string(image.height);
  if (image.components == 1) return "P5\n" + size + "\n255\n";
  if (image.components == 3) return "P6\n" + size + "\n255\n";
  return "P7\nWIDTH " + std::to_string(image.width) + "\nHEIGHT " + std::to_string(image.height) +
         "\nDEPTH " + std::to_string(image.components) + "\nMAXVAL 255\nTUPLTYPE " +
         (image.components == 4 ? "CMYK" : "GRAYSCALE_ALPHA") + "\nENDHDR\n";
}

}  // namespace gvf::sample
