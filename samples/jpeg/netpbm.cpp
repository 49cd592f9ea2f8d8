#include "samples/jpeg/netpbm.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace gvf::sample {

namespace {

constexpr int64_t kMaxSide = 65535;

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

  int64_t Number() {
    const std::string word = Word();
    if (word.empty() || word.size() > 9 ||
        word.find_first_not_of("0123456789") != std::string::npos)
      throw std::runtime_error("bad number in header");
    return std::stoll(word);
  }

  std::string_view Rest() {
    ++at_;  // the one white-space byte after the header
    return at_ <= bytes_.size() ? std::string_view(bytes_).substr(at_) : std::string_view();
  }

 private:
  std::string bytes_;
  size_t at_ = 0;
};

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path);
  file.seekg(0, std::ios::end);
  std::string bytes(static_cast<size_t>(std::max<std::streamoff>(0, file.tellg())), '\0');
  file.seekg(0);
  if (!file.read(bytes.data(), std::ssize(bytes))) throw std::runtime_error("cannot read " + path);
  return bytes;
}

JPEGImage ReadNetpbm(const std::string& path) {
  Reader reader(ReadWholeFile(path));
  JPEGImage image;
  int64_t width = 0, height = 0, depth = 0, maximum = 0;
  const std::string magic = reader.Word();
  if (magic == "P5" || magic == "P6") {
    width = reader.Number();
    height = reader.Number();
    maximum = reader.Number();
    depth = magic == "P5" ? 1 : 3;
  } else if (magic == "P7") {
    for (std::string key = reader.Word(); key != "ENDHDR"; key = reader.Word()) {
      if (key.empty()) throw std::runtime_error(path + ": PAM header without ENDHDR");
      if (key == "WIDTH")
        width = reader.Number();
      else if (key == "HEIGHT")
        height = reader.Number();
      else if (key == "DEPTH")
        depth = reader.Number();
      else if (key == "MAXVAL")
        maximum = reader.Number();
      else if (key == "TUPLTYPE")
        reader.Word();
    }
  } else {
    throw std::runtime_error(path + ": not a PGM, PPM or PAM file");
  }
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || depth < 1 || depth > 4 ||
      maximum != 255)
    throw std::runtime_error(path + ": unsupported size, depth or sample range");
  const std::string_view rest = reader.Rest();
  const int64_t size = width * height * depth;
  if (std::ssize(rest) < size) throw std::runtime_error(path + ": the pixels are cut short");
  image.width = static_cast<int32_t>(width);
  image.height = static_cast<int32_t>(height);
  image.components = static_cast<int32_t>(depth);
  image.pixels.assign(rest.begin(), rest.begin() + size);
  return image;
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
