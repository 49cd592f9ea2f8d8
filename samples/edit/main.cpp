// gvf-edit: opens a layered file with the core, applies the operations given, in order, and writes
// the document through the core's writer or as an sRGB picture of its composite.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/core_library.h"
#include "format/library/cw_exception.h"
#include "foundation/broadcast/broadcaster.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/string_key.h"
#include "host/cli/terminal.h"
#include "jpeg/format/jpeg_quality.h"
#include "samples/edit/edit_operations.h"
#include "samples/edit/filter_operations.h"
#include "samples/edit/map_sheet.h"
#include "samples/edit/png_file.h"
#include "samples/edit/slice_sheet.h"
#include "samples/edit/thumbnail_picture.h"
#include "samples/number_argument.h"

namespace gvf::edit {
namespace {

enum ExitStatus { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

class UsageError : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

// A failure to tell the user, with the core's error code when it has one.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message, int32_t code = 0)
      : runtime_error(message), code(code) {}
  int32_t code;
};

struct Step {
  const EditOperation* operation;
  std::string argument;
};

// How a JPEG output is written.
struct JPEGOutput {
  int32_t quality = 80;
  bool progressive = false;
  bool optimize = false;
  float blur = 0;
  // The first of the options above that was given, which only -o OUT.jpg takes.
  std::string given;
};

struct Command {
  std::string file;
  std::string output;
  JPEGOutput jpeg;
  std::string sheet;
  std::string mapSheet;
  std::string thumbnail;
  bool describe = false;
  bool listFilters = false;
  std::vector<Step> steps;
};

bool EndsWith(const std::string& text, const char* suffix) {
  const std::string_view end(suffix);
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsJPEGName(const std::string& name) {
  return EndsWith(name, ".jpg") || EndsWith(name, ".jpeg");
}

// The JPEG writer's quality, and the radius of the blur before it, as the web settings bound it.
constexpr sample::NumberRange<int32_t> kQualityRange{0, kJPEGMaxQuality};
constexpr sample::NumberRange<float> kBlurRange{0, 2};

void PrintHelp() {
  std::string help =
      "usage: gvf-edit FILE.gvf|FILE.jpg [OPERATION...] [-o OUT.gvf|OUT.png|OUT.jpg]\n"
      "                [--describe] [--slice-sheet OUT.png] [--map-sheet OUT.png]\n"
      "                [--thumbnail OUT.png]\n"
      "                [--quality Q] [--progressive] [--optimize] [--blur AMOUNT]\n"
      "\n"
      "Opens a layered document or a JPEG file, applies the operations in the order given, and\n"
      "writes the result.\n"
      "\n"
      "Operations:\n";
  // The option and its argument in one column, the help beside them or, if they are too long,
  // on the next line.
  constexpr size_t kColumn = 34;
  for (const EditOperation& operation : EditOperations()) {
    std::string usage = std::string("  ") + operation.option;
    if (*operation.argument != '\0') usage += std::string(" ") + operation.argument;
    usage += usage.size() < kColumn ? std::string(kColumn - usage.size(), ' ')
                                    : "\n" + std::string(kColumn, ' ');
    help += usage + operation.help + "\n";
  }
  help +=
      "\n"
      "--layer takes only layers with pixels of their own, not groups or fill, shape, text or\n"
      "adjustment layers; given another index, it names the layers that it takes. A --filter\n"
      "parameter takes the range or the key words that --filters shows beside its default.\n"
      "\n"
      "Output:\n"
      "  -o OUT.gvf                      write the document through the core's writer\n"
      "  -o OUT.png                      write an sRGB picture of the composite\n"
      "  -o OUT.jpg                      write the composite through the JPEG format\n"
      "  --quality Q                     the JPEG quality, 0 to 100 (80)\n"
      "  --progressive                   write a progressive JPEG file\n"
      "  --optimize                      write optimised Huffman tables\n"
      "  --blur AMOUNT                   blur by this radius, 0 to 2, before writing the JPEG "
      "file\n"
      "  --describe                      print the document's slices, image maps and output "
      "settings as JSON\n"
      "  --slice-sheet OUT.png           draw the slices' borders and numbers over the composite\n"
      "  --map-sheet OUT.png             draw the image maps' areas over the composite\n"
      "  --thumbnail OUT.png             write the thumbnail read back from -o OUT.gvf\n"
      "  --filters                       print the core's filters as JSON, each parameter with "
      "its\n"
      "                                  default and the range or key words that it takes\n"
      "  -h, --help                      show this help\n";
  std::fputs(help.c_str(), stdout);
}

// Nothing when help was asked for.
std::optional<Command> ParseCommandLine(int argc, const char* const* argv) {
  Command command;
  const auto value = [&](int& index) -> std::string {
    if (index + 1 >= argc) throw UsageError(std::string(argv[index]) + " needs an argument.");
    return argv[++index];
  };
  const auto jpegOption = [&](const std::string& option) {
    if (command.jpeg.given.empty()) command.jpeg.given = option;
  };
  for (int index = 1; index < argc; ++index) {
    const std::string option = argv[index];
    if (option == "-h" || option == "--help") {
      PrintHelp();
      return std::nullopt;
    }
    if (option == "-o") {
      command.output = value(index);
      if (!EndsWith(command.output, ".gvf") && !EndsWith(command.output, ".png") &&
          !IsJPEGName(command.output)) {
        throw UsageError("The output must be a .gvf, a .png or a .jpg file.");
      }
    } else if (option == "--quality") {
      command.jpeg.quality = sample::ParseNumber(option, value(index), kQualityRange);
      jpegOption(option);
    } else if (option == "--blur") {
      command.jpeg.blur = sample::ParseNumber(option, value(index), kBlurRange);
      jpegOption(option);
    } else if (option == "--progressive") {
      command.jpeg.progressive = true;
      jpegOption(option);
    } else if (option == "--optimize") {
      command.jpeg.optimize = true;
      jpegOption(option);
    } else if (option == "--slice-sheet") {
      command.sheet = value(index);
    } else if (option == "--map-sheet") {
      command.mapSheet = value(index);
    } else if (option == "--thumbnail") {
      command.thumbnail = value(index);
    } else if (option == "--describe") {
      command.describe = true;
    } else if (option == "--filters") {
      command.listFilters = true;
    } else if (const EditOperation* operation = FindEditOperation(option)) {
      // An operation whose argument is written "" takes none.
      command.steps.push_back({operation, *operation->argument ? value(index) : std::string()});
    } else if (!option.empty() && option[0] == '-') {
      throw UsageError("Unknown option " + option + ".");
    } else if (!command.file.empty()) {
      throw UsageError("Only one file can be edited at a time.");
    } else {
      command.file = option;
    }
  }
  if (command.listFilters && command.file.empty()) return command;
  if (command.file.empty()) throw UsageError("No file was given.");
  if (!command.thumbnail.empty() && !EndsWith(command.output, ".gvf")) {
    throw UsageError("--thumbnail reads the thumbnail of -o OUT.gvf, which is missing.");
  }
  if (!command.jpeg.given.empty() && !IsJPEGName(command.output)) {
    throw UsageError(command.jpeg.given + " sets how -o OUT.jpg is written, which is missing.");
  }
  if (command.output.empty() && command.sheet.empty() && command.mapSheet.empty() &&
      !command.describe && !command.listFilters) {
    throw UsageError("Nothing to do: give -o, --slice-sheet, --map-sheet or --describe.");
  }
  return command;
}

// Shows the core's progress on the terminal, and stops its work at Ctrl-C.
class ProgressListener final : public SListener {
 public:
  explicit ProgressListener(host::ProgressLine& line) : line_(line) {}

  void ListenToMessage(MessageID id, void* data) override {
    if (id != LProgressScope::kProgressMessage) return;
    const double fraction = static_cast<LProgressScope*>(data)->GetProgress();
    if (fraction >= 0) line_.SetFraction(fraction);
    line_.Refresh();
    if (host::WasInterrupted()) ThrowCancel();
  }

 private:
  host::ProgressLine& line_;
};

void StopIfInterrupted() {
  if (host::WasInterrupted()) throw Failure("The editing was cancelled.");
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("The file cannot be opened.");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) throw Failure("The file cannot be read.");
  return bytes;
}

// Appears under its name only when complete.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + ".part";
  host::SetUnfinishedFile(temporary.c_str());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      host::SetUnfinishedFile(nullptr);
      throw Failure("Cannot write " + path + ".");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  host::SetUnfinishedFile(nullptr);
  if (error) {
    std::remove(temporary.c_str());
    throw Failure("Cannot write " + path + ": " + error.message() + ".");
  }
}

void PrintText(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    throw Failure("Cannot write to standard output.");
  }
}

void Run(const Command& command) {
  if (command.file.empty()) {
    const StCoreLibrary core;
    PrintText(DescribeFilters() + "\n");
    return;
  }
  host::CatchInterrupts("gvf-edit: " + command.file + ": The editing was cancelled.\n",
                        kExitFailure);
  host::ProgressLine line;
  ProgressListener listener(line);
  const std::vector<uint8_t> bytes = ReadFile(command.file);
  const StCoreLibrary core;
  LProgressScope progress;
  progress.AddListener(&listener);

  EditSession session(bytes, progress);
  if (session.SlicesWereDropped()) {
    std::fputs(("gvf-edit: " + command.file +
                ": The slices could not be read; the document is opened without them.\n")
                   .c_str(),
               stderr);
  }
  for (const Step& step : command.steps) {
    StopIfInterrupted();
    try {
      step.operation->apply(session, step.argument);
    } catch (const EditError& error) {
      throw UsageError(std::string(step.operation->option) + " " + step.argument + ": " +
                       error.what());
    } catch (const sample::NumberError& error) {
      throw UsageError(std::string(step.operation->option) + " " + step.argument + ": " +
                       error.what());
    }
  }
  StopIfInterrupted();
  if (command.listFilters) PrintText(DescribeFilters() + "\n");
  if (command.describe) PrintText(DescribeSlices(session) + "\n");
  if (!command.sheet.empty()) {
    EditSession::Composite composite = session.MakeComposite();
    DrawSliceSheet(session.GetSlices(), composite);
    WriteFile(command.sheet, EncodePNG(composite.width, composite.height, composite.rgba));
  }
  if (!command.mapSheet.empty()) {
    EditSession::Composite composite = session.MakeComposite();
    DrawImageMapSheet(session.GetImageMaps(), composite);
    WriteFile(command.mapSheet, EncodePNG(composite.width, composite.height, composite.rgba));
  }
  if (IsJPEGName(command.output)) {
    const JPEGOutput& jpeg = command.jpeg;
    const JPEGOptions options(jpeg.quality, jpeg.progressive, jpeg.optimize, jpeg.blur, true, {},
                              {}, {}, {1, 1, 1, 0, 0, 0, 1});
    const std::vector<uint8_t> written = session.WriteJPEGFile(options, progress);
    StopIfInterrupted();
    WriteFile(command.output, written);
  } else if (EndsWith(command.output, ".gvf")) {
    const std::vector<uint8_t> written = session.WriteLayeredFile(progress);
    StopIfInterrupted();
    WriteFile(command.output, written);
    if (!command.thumbnail.empty()) {
      const EditSession::Composite thumbnail = ReadThumbnailPicture(command.output);
      WriteFile(command.thumbnail, EncodePNG(thumbnail.width, thumbnail.height, thumbnail.rgba));
    }
  } else if (!command.output.empty()) {
    const EditSession::Composite composite = session.MakeComposite();
    WriteFile(command.output, EncodePNG(composite.width, composite.height, composite.rgba));
  }
}

std::string TextOfCode(CWError code) {
  switch (code) {
    case CWError::kCancel:
      return "The editing was cancelled.";
    case CWError::kOutOfMemory:
      return "There is not enough memory.";
    case CWError::kBadSignature:
      return "The file is not a layered document of a known version.";
    case CWError::kBadMode:
      return "The document's colour mode is not supported.";
    case CWError::kBadLength:
    case CWError::kReadOffEnd:
      return "The file is damaged.";
    default:
      return "The file cannot be read.";
  }
}

ExitStatus Report(const std::string& file, const std::string& message, int32_t code) {
  host::HoldInterrupts();
  std::string line = "gvf-edit: " + file + ": " + message;
  if (code != 0) {
    char text[sizeof " (error 0x12345678)"];
    std::snprintf(text, sizeof text, " (error 0x%04x)", static_cast<unsigned>(code));
    line += text;
  }
  std::fputs((line + "\n").c_str(), stderr);
  return kExitFailure;
}

ExitStatus Main(int argc, const char* const* argv) {
  Command command;
  try {
    const std::optional<Command> parsed = ParseCommandLine(argc, argv);
    if (parsed) Run(command = *parsed);
    return kExitSuccess;
  } catch (const UsageError& error) {
    std::fprintf(stderr, "gvf-edit: %s\nTry 'gvf-edit --help'.\n", error.what());
    return kExitUsage;
  } catch (const sample::NumberError& error) {
    std::fprintf(stderr, "gvf-edit: %s\nTry 'gvf-edit --help'.\n", error.what());
    return kExitUsage;
  } catch (const Failure& error) {
    return Report(command.file, error.what(), error.code);
  } catch (const CWException& error) {
    return Report(command.file, TextOfCode(error.GetCode()), static_cast<int32_t>(error.GetCode()));
  } catch (const CancelException&) {
    return Report(command.file, TextOfCode(CWError::kCancel),
                  static_cast<int32_t>(CWError::kCancel));
  } catch (const Quellmark::OperationFailedException& error) {
    // The part of the file that could not be read, where the failure names one, then the reason.
    const Quellmark::StringKey message =
        error.GetOperationKey().IsEmpty() ? error.GetKey() : FullMessageOf(error);
    return Report(command.file, std::string(LocalizeKey(message).UTF8View()), 0);
  } catch (const Quellmark::StringException& error) {
    return Report(command.file, std::string(LocalizeKey(error.GetKey()).UTF8View()), 0);
  } catch (const std::bad_alloc&) {
    return Report(command.file, TextOfCode(CWError::kOutOfMemory), 0);
  } catch (const std::exception& error) {
    return Report(command.file, error.what(), 0);
  } catch (const Quellmark::BaseException&) {
    return Report(command.file, "The editing failed.", 0);
  }
}

}  // namespace
}  // namespace gvf::edit

int main(int argc, char** argv) { return gvf::edit::Main(argc, argv); }
