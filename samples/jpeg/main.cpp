// gvf-jpeg: runs the JPEG codec alone, between JPEG files and PGM, PPM or PAM files.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/cli/number_argument.h"
#include "host/cli/output_file.h"
#include "host/cli/terminal.h"
#include "host/runtime/host_error.h"
#include "jpeg/codec/jpeg_error.h"
#include "jpeg/codec/jpeg_failure_words.h"
#include "jpeg/codec/jpeg_tables.h"
#include "jpeg/format/jpeg_memory_codec.h"
#include "pixels/routines/planes/mapping.h"
#include "samples/jpeg/netpbm.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// A PAM of four components holds the inks, 255 for full ink, as other programs' CMYK files of
// Netpbm do; a JPEG file of CMYK stores each as 255 less.
constexpr int kInkComponents = 4;

constexpr const char* kUsage =
    "Runs the JPEG codec alone, between JPEG files and binary PGM, PPM or PAM files.\n"
    "\n"
    "Usage:\n"
    "  gvf-jpeg decode IN.jpg OUT.pgm|OUT.ppm|OUT.pam\n"
    "  gvf-jpeg encode IN OUT.jpg [OPTION]...\n"
    "  gvf-jpeg -h|--help\n"
    "\n"
    "Decoding writes PGM for gray, PPM for colour and PAM for two or four components, and\n"
    "the output's name must end as the file that the picture makes. Encoding reads binary\n"
    "PGM, PPM or PAM of 8-bit samples (depth 1 to 4, maximum 255), whatever the input's name,\n"
    "and writes OUT.jpg or OUT.jpeg; a plain, PBM or 16-bit file is refused by its kind, and\n"
    "so is a PAM of TUPLTYPE RGB_ALPHA, as a JPEG file holds no transparency. A PAM of depth 4\n"
    "(of TUPLTYPE CMYK or none; another is refused) holds the CMYK inks, 255 for full ink,\n"
    "both ways: a JPEG file stores 255 less each ink, and is written with no colour transform.\n"
    "Extensions are taken in any case. The options may stand anywhere before a --, which ends\n"
    "them, once each, and take their value after a blank or an equals sign (--quality=90);\n"
    "the optional values of --optimize and --progressive only after '='.\n"
    "\n"
    "  --quality Q                quality 0 to 100 (default 75)\n"
    "  --optimize[=per-component] Huffman tables made for the picture, one set for all\n"
    "                             components or one for each\n"
    "  --progressive[=1..4]       progressive, by one of the built-in scan scripts: 1 sends\n"
    "                             the DC, then the AC in two bands; 2 the same with the AC at\n"
    "                             half precision, then its last bit; 3 the DC at half and the\n"
    "                             AC at a quarter precision, then the missing bits in two more\n"
    "                             steps; 4 the DC, then the AC in four bands. Without a number\n"
    "                             1, 2 or 3 by quality (below 40, below 60, from 60). There\n"
    "                             is no script for two components: a PAM of depth 2 is\n"
    "                             written sequential only, and refused with this option\n"
    "  --restart N                a restart marker every N MCUs (0 for none)\n"
    "  --sample 444|422|420|HxV,HxV,HxV  sampling factors, 1 to 4 each, of up to four\n"
    "                             components (default by quality); their products may add\n"
    "                             up to at most 10 blocks in a unit of the picture, with any\n"
    "                             other option too. A picture of one component has units of\n"
    "                             one block whatever its factors: it takes any, with any\n"
    "                             option, and is written with the factors 1x1 in a baseline\n"
    "                             frame (a progressive one with --progressive). Factors that\n"
    "                             are not whole multiples of one another, as 3x2,2x1,1x1,\n"
    "                             make a file that decoders built on libjpeg do not read: it\n"
    "                             is written, and a warning says so\n"
    "  --scaled-tables            subsampled colour is averaged over the pixels it covers,\n"
    "                             where it would otherwise skip rows, through tables scaled\n"
    "                             for it; the file's own APP14 marker records it\n"
    "  --11bit                    converts RGB to YCbCr with eight more fractional bits,\n"
    "                             kept through subsampling, where Y has the horizontal factor\n"
    "                             1 or 2 and Cb and Cr 1x1; otherwise it has no effect. The\n"
    "                             file's own APP14 marker records it\n"
    "  -h, --help                 show this help\n"
    "\n"
    "Ctrl-C cancels. A failure or a cancel leaves no output and an existing one as it was.\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  the input is refused or unreadable, the output or standard output cannot be\n"
    "     written, or the work was cancelled; the reason goes to standard error, a codec\n"
    "     failure with its class and reason, as in \"Codec failure (10, 13): the data ends\n"
    "     early.\"\n"
    "  2  wrong usage, an output named as another kind of file or as the input, or a value\n"
    "     that an option cannot take\n";

class UsageError : public std::invalid_argument {
 public:
  using invalid_argument::invalid_argument;
};

void Say(const std::string& line) { std::fprintf(stderr, "gvf-jpeg: %s\n", line.c_str()); }

int Integer(std::string_view text, int low, int high, const char* what) {
  try {
    return gvf::host::ParseNumber<int>(what, text, {low, high});
  } catch (const gvf::host::NumberError& error) {
    throw UsageError(error.what());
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
  const UsageError refusal("--sample '" + std::string(text) +
                           "' is 444, 422, 420 or up to four HxV, joined by commas.");
  if (text.empty()) throw refusal;
  size_t component = 0;
  while (!text.empty()) {
    if (component == s.size() || text.size() < 3 || text[1] != 'x') throw refusal;
    s[component][0] = Integer(text.substr(0, 1), 1, 4, "--sample factor");
    s[component][1] = Integer(text.substr(2, 1), 1, 4, "--sample factor");
    ++component;
    text.remove_prefix(3);
    if (!text.empty()) {
      if (text[0] != ',' || text.size() == 1) throw refusal;
      text.remove_prefix(1);
    }
  }
}

struct Command {
  std::string action;
  std::vector<std::string> files;
  gvf::JPEGEncodeOptions options;
  std::string sampling;  // As given, for the message that refuses it.
  bool help = false;
  bool anyOption = false;
  // An option whose value may have been given after a blank, and so taken for a file.
  std::string strayValueOf;
};

// Whether there is a file, or a link, of that name.
bool Exists(const std::string& name) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(name, error));
}

// Arguments that begin with "-" are options wherever they stand, up to a "--"; the others are, in
// order, the action and its files.
Command ParseCommandLine(int argc, char** argv) {
  Command command;
  bool progressive = false;
  int script = 0;
  bool optionsEnded = false;
  std::set<std::string, std::less<>> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (const std::string_view asked = argument.substr(0, argument.find('='));
        !optionsEnded && (asked == "-h" || asked == "--help")) {
      if (asked != argument) throw UsageError(std::string(asked) + " takes no value.");
      command.help = true;
      continue;
    }
    if (!optionsEnded && argument.size() > 1 && argument[0] == '-' && argument[1] != '-') {
      const std::string name(argument);
      throw UsageError("Unknown option " + name +
                       (Exists(name) ? "; a file of such a name is ./" + name : "") + ".");
    }
    if (optionsEnded || !argument.starts_with("--")) {
      if (command.action.empty()) {
        command.action = argument;
      } else {
        command.files.emplace_back(argument);
        // Their values follow only an equals sign; a blank makes them files.
        const std::string_view before = argv[i - 1];
        if (before == "--progressive" || before == "--optimize") command.strayValueOf = before;
      }
      continue;
    }
    command.anyOption = true;
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    if (!given.emplace(name).second) {
      throw UsageError(std::string(name) + " may be given only once.");
    }
    const bool attached = equals != std::string_view::npos;
    const std::string_view attachedValue = attached ? argument.substr(equals + 1) : "";
    const auto value = [&]() -> std::string_view {
      if (attached) return attachedValue;
      if (i + 1 >= argc) throw UsageError(std::string(name) + " needs a value.");
      return argv[++i];
    };
    const auto flag = [&] {
      if (attached) throw UsageError(std::string(name) + " takes no value.");
    };
    if (name == "--quality") {
      command.options.quality = Integer(value(), 0, 100, "--quality");
    } else if (name == "--optimize") {
      if (attached && attachedValue != "per-component") {
        throw UsageError("--optimize takes only =per-component, not '" +
                         std::string(attachedValue) + "'.");
      }
      command.options.twoPass = attached ? 2 : 1;
    } else if (name == "--progressive") {
      progressive = true;
      if (attached) script = Integer(attachedValue, 1, 4, "--progressive");
    } else if (name == "--restart") {
      command.options.restartInterval = Integer(value(), 0, 65535, "--restart");
    } else if (name == "--sample") {
      command.sampling = value();
      ParseSampling(command.sampling, command.options);
    } else if (name == "--scaled-tables") {
      flag();
      command.options.scaledTables = true;
    } else if (name == "--11bit") {
      flag();
      command.options.elevenBit = true;
    } else {
      throw UsageError("Unknown option " + std::string(name) + ".");
    }
  }
  // As the file format's writer does: 3, 4 or 5 scans by quality, with scripts 1, 2 and 3.
  if (progressive)
    command.options.progressive = script != 0                    ? script
                                  : command.options.quality < 40 ? 1
                                  : command.options.quality < 60 ? 2
                                                                 : 3;
  return command;
}

void CheckCommand(const Command& command) {
  if (command.action.empty())
    throw UsageError("A command, decode or encode, and two files are needed.");
  if (command.action != "decode" && command.action != "encode") {
    throw UsageError("Unknown command " + command.action + "; it is decode or encode.");
  }
  if (command.files.size() != 2) {
    std::string named;
    for (const std::string& file : command.files) named += " " + file;
    const std::string hint = command.files.size() > 2 && !command.strayValueOf.empty()
                                 ? "; " + command.strayValueOf + " takes its value after '='"
                                 : "";
    throw UsageError(command.action + " takes two files, not " +
                     std::to_string(command.files.size()) + (named.empty() ? "" : ":" + named) +
                     hint + ".");
  }
  if (command.action == "decode" && command.anyOption) throw UsageError("decode takes no options.");
  const std::string& output = command.files[1];
  if (gvf::host::LeadToOneFile(output, command.files[0])) {
    throw UsageError("The output " + output + " is the input; it would be lost.");
  }
  if (command.action == "encode" && !gvf::host::HasExtension(output, ".jpg") &&
      !gvf::host::HasExtension(output, ".jpeg")) {
    throw UsageError("encode writes a JPEG file; its name must end in .jpg or .jpeg, not '" +
                     output + "'.");
  }
  if (command.action == "decode" &&
      std::ranges::none_of(gvf::sample::NetpbmKinds(), [&](const gvf::sample::NetpbmKind& kind) {
        return gvf::host::HasExtension(output, kind.extension);
      })) {
    throw UsageError(
        "decode writes a PGM, PPM or PAM file; its name must end in .pgm, .ppm or "
        ".pam, not '" +
        output + "'.");
  }
}

// Known only once the header is read, and refused before the output is made.
void CheckDecodedName(const std::string& output, const gvf::JPEGImage& image) {
  const gvf::sample::NetpbmKind& kind = gvf::sample::NetpbmKindOf(image.components);
  if (gvf::host::HasExtension(output, kind.extension)) return;
  throw UsageError("decode writes this picture of " + std::to_string(image.components) +
                   " component" + (image.components == 1 ? "" : "s") + " as a " + kind.name +
                   " file; its name must end in " + kind.extension + ", not '" + output + "'.");
}

// Every scan of more than one component that the encoder writes interleaves all of them (a
// progressive script's DC scans too), and such a scan may hold at most 10 blocks in a unit; the
// codec refuses more, and this says so in terms of the option. The one scan of a picture of one
// component has units of one block whatever its factors.
void CheckSampling(const Command& command, const gvf::JPEGImage& image) {
  const gvf::JPEGEncodeOptions& options = command.options;
  if (!options.explicitSampling) return;
  const int blocks =
      gvf::JPEGBlocksInAUnit(std::span(options.sampling).first(size_t(image.components)));
  if (blocks <= gvf::kJPEGMostBlocksInAUnit) return;
  throw UsageError("--sample " + command.sampling + " puts " + std::to_string(blocks) +
                   " blocks in a unit of a picture of " + std::to_string(image.components) +
                   " components; at most " + std::to_string(gvf::kJPEGMostBlocksInAUnit) + " fit.");
}

// Whether some component's factor does not divide the largest in its direction, as in 3x2,2x1,1x1:
// a legal file, which decoders built on libjpeg refuse.
bool IsFractional(const gvf::JPEGEncodeOptions& options, const gvf::JPEGImage& image) {
  if (!options.explicitSampling || image.components < 2) return false;
  const auto components = std::span(options.sampling).first(size_t(image.components));
  for (const int direction : {0, 1}) {
    const int largest =
        std::ranges::max(components, {}, [&](const auto& f) { return f[direction]; })[direction];
    for (const auto& factors : components)
      if (largest % factors[direction] != 0) return true;
  }
  return false;
}

// The codec has no progressive scan script for some counts of components (two); this says so in
// terms of the option, before the output is made.
void CheckProgressive(const gvf::JPEGImage& image, int script) {
  if (script == 0 || !gvf::JPEGScanScript(script, image.components).empty()) return;
  const std::string count = std::to_string(image.components);
  throw UsageError("--progressive writes pictures of 1, 3 or 4 components, not of " + count +
                   " (depth " + count + "): there is no progressive scan script for them.");
}

constexpr char kCancelledWords[] = "The work was cancelled.";

// Ctrl-C, a hang-up or a request to terminate.
class Cancelled : public std::runtime_error {
 public:
  Cancelled() : runtime_error(kCancelledWords) {}
};

void StopIfInterrupted() {
  if (gvf::host::WasInterrupted()) throw Cancelled();
}

// What is done cannot be undone: no interrupt may come between the check and the commit.
void Commit(gvf::host::OutputFile& out) {
  gvf::host::HoldInterrupts();
  StopIfInterrupted();
  out.Commit();
}

// Both ways alike, since each is the other's inverse.
void TurnInksAround(std::span<uint8_t> samples) {
  gvf::routines::InvertBytes(samples.data(), samples.data(), static_cast<int32_t>(samples.size()));
}

void Decode(const std::string& input, const std::string& output) {
  // Checked before the work, so that an output that cannot be written costs no decoding.
  gvf::host::OutputFile::Check(output);
  const std::string file = gvf::sample::ReadWholeFile(input);
  const std::span bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  // Row by row into the file, so that no whole image is held; the rows gathered up to a megabyte,
  // so that the system is asked to write seldom. The file appears only once it is complete.
  constexpr size_t kGathered = size_t{1} << 20;
  std::optional<gvf::host::OutputFile> out;
  std::vector<uint8_t> rows;
  bool inks = false;
  const auto write = [&] {
    out->Append(rows);
    rows.clear();
  };
  gvf::JPEGDecodeRows(
      bytes, {},
      [&](const gvf::JPEGImage& size) {
        CheckDecodedName(output, size);
        out.emplace(output, "gvf-jpeg");
        inks = size.components == kInkComponents;
        const std::string header = gvf::sample::NetpbmHeader(size);
        rows.assign(header.begin(), header.end());
      },
      [&](std::span<const uint8_t> row) {
        rows.insert(rows.end(), row.begin(), row.end());
        if (inks) TurnInksAround(std::span(rows).last(row.size()));
        if (rows.size() >= kGathered) {
          StopIfInterrupted();
          write();
        }
      });
  write();
  Commit(*out);
}

void Encode(const Command& command) {
  // Checked before the work, so that an output that cannot be written costs no reading.
  gvf::host::OutputFile::Check(command.files[1]);
  gvf::JPEGImage image = gvf::sample::ReadNetpbm(command.files[0]);
  CheckSampling(command, image);
  CheckProgressive(image, command.options.progressive);
  gvf::JPEGEncodeOptions options = command.options;
  if (image.components == kInkComponents) {
    const size_t rowBytes = size_t(image.width) * kInkComponents;
    for (size_t at = 0; at < image.pixels.size(); at += rowBytes)
      TurnInksAround(std::span(image.pixels).subspan(at, rowBytes));
    // Stored as they are, so that other decoders, which do not read the codec's own marker, show
    // the inks as written.
    options.ycck = false;
  }
  gvf::host::OutputFile out(command.files[1], "gvf-jpeg");
  out.Append(gvf::JPEGEncodeImage(image, options));
  Commit(out);
  if (IsFractional(options, image)) {
    Say(gvf::host::PrintableText(command.files[1]) + " is written, but its factors, --sample " +
        command.sampling +
        ", are not whole multiples of one another, so decoders built on libjpeg do not read it.");
  }
}

int Run(const Command& command) {
  // The file that a failure concerns: the input until it is read, then the output.
  try {
    if (command.action == "decode") {
      Decode(command.files[0], command.files[1]);
    } else {
      Encode(command);
    }
    return EXIT_SUCCESS;
  } catch (const UsageError&) {
    throw;
  } catch (const gvf::JPEGFailure& failure) {
    const bool memory = failure.Code() == gvf::kJPEGOutOfMemoryCode;
    Say(gvf::host::PrintableText(command.files[0]) + ": " + (memory ? "Out-of-memory" : "Codec") +
        " failure " + gvf::JPEGFailureNumbers(failure) + ": " + gvf::JPEGFailureWords(failure) +
        ".");
  } catch (const std::bad_alloc&) {
    Say(gvf::host::PrintableText(command.files[0]) + ": There is not enough memory.");
  } catch (const Cancelled& cancelled) {
    Say(gvf::host::PrintableText(command.files[0]) + ": " + cancelled.what());
  } catch (const std::exception& error) {
    Say(gvf::host::PrintableText(error.what()));
  }
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Command command = ParseCommandLine(argc, argv);
    if (command.help) {
      gvf::host::WriteToStandardOutput(kUsage, "the help");
      return EXIT_SUCCESS;
    }
    CheckCommand(command);
    // The encoder does not stop on its way, so an interrupt ends it a moment later by force; the
    // output that it was writing goes with it.
    gvf::host::CatchInterrupts(
        "gvf-jpeg: " + gvf::host::PrintableText(command.files[0]) + ": " + kCancelledWords + "\n",
        kExitFailure);
    return Run(command);
  } catch (const UsageError& error) {
    Say(gvf::host::PrintableText(error.what()));
    std::fputs("Try 'gvf-jpeg --help'.\n", stderr);
    return kExitUsage;
  } catch (const gvf::host::HostError& error) {
    Say(gvf::host::PrintableText(error.what()));
    return kExitFailure;
  }
}
