// gvf-edit: opens a layered file with the core, applies the operations given, in order, and writes
// the document through the core's writer or as an sRGB picture of its composite.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/core_library.h"
#include "document/animation/animation.h"
#include "document/composite/layer_compositor.h"
#include "format/library/cw_exception.h"
#include "foundation/broadcast/broadcaster.h"
#include "foundation/errors/exceptions.h"
#include "foundation/text/readable_texts.h"
#include "foundation/text/string_key.h"
#include "host/cli/number_argument.h"
#include "host/cli/output_file.h"
#include "host/cli/png_encoder.h"
#include "host/cli/terminal.h"
#include "host/runtime/host_error.h"
#include "jpeg/codec/jpeg_failure_words.h"
#include "jpeg/format/jpeg_format_errors.h"
#include "jpeg/format/jpeg_quality.h"
#include "samples/edit/edit_operations.h"
#include "samples/edit/filter_operations.h"
#include "samples/edit/map_sheet.h"
#include "samples/edit/output_port.h"
#include "samples/edit/slice_sheet.h"
#include "samples/edit/thumbnail_picture.h"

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

bool IsLayeredName(const std::string& name) { return host::HasExtension(name, ".gvf"); }
bool IsPNGName(const std::string& name) { return host::HasExtension(name, ".png"); }
bool IsJPEGName(const std::string& name) {
  return host::HasExtension(name, ".jpg") || host::HasExtension(name, ".jpeg");
}

// The JPEG writer's quality, and the radius of the blur before it, as the web settings bound it.
constexpr host::NumberRange<int32_t> kQualityRange{0, kJPEGMaxQuality};
constexpr host::NumberRange<float> kBlurRange{0, 2};

// Appends `words` to `text`, whose last line has reached `column`, going on in that column on as
// many lines as they need.
void AppendWrapped(std::string& text, std::string_view words, size_t column) {
  constexpr size_t kWidth = 98;
  size_t lineStart = text.rfind('\n') + 1;
  while (!words.empty()) {
    const size_t end = words.find(' ');
    const std::string_view word = words.substr(0, end);
    if (text.size() - lineStart + word.size() > kWidth) {
      text.back() = '\n';
      lineStart = text.size();
      text += std::string(column, ' ');
    }
    text += std::string(word) + ' ';
    words.remove_prefix(end == words.npos ? words.size() : end + 1);
  }
  text.back() = '\n';
}

void PrintHelp() {
  std::string help =
      "Opens a layered document or a JPEG file, applies the operations in the order given, and\n"
      "writes the result. A file that does not begin with a layered file's signature is read as\n"
      "a JPEG file, as gvf-jpeg decodes it, and one that the codec refuses is refused in the\n"
      "words that gvf-jpeg gives it.\n"
      "\n"
      "Usage:\n"
      "  gvf-edit FILE.gvf|FILE.jpg [OPERATION...] [-o OUT.gvf|OUT.png|OUT.jpg]\n"
      "           [--describe] [--slice-sheet OUT.png] [--map-sheet OUT.png]\n"
      "           [--thumbnail OUT.png]\n"
      "           [--quality Q] [--progressive] [--optimize] [--blur AMOUNT]\n"
      "  gvf-edit --filters\n"
      "  gvf-edit -h|--help\n"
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
    AppendWrapped(usage, operation.help, kColumn);
    help += usage;
  }
  help +=
      "\n"
      "--layer takes only layers with pixels of their own, not groups or fill, shape, text or\n"
      "adjustment layers; given another index, it names the layers that it takes. A --filter\n"
      "parameter takes the range or the key words that --filters shows beside its default.\n"
      "\n"
      "--canvas ANCHOR is where the old canvas lies on the new one, counted row by row from the\n"
      "top left: 0 top left, 1 top, 2 top right, 3 left, 4 the centre (the default), 5 right,\n"
      "6 bottom left, 7 bottom, 8 bottom right.\n"
      "--effects-to-layers EFFECT is 0 drop shadow, 1 inner shadow, 2 outer glow, 3 inner glow,\n"
      "4 bevel and emboss, 5 satin, 6 stroke, 7 colour fill, 8 gradient fill or 9 pattern fill;\n"
      "without it (or with -1), every effect that is on. An EFFECT that is off is refused.\n"
      "--fit-map Q, 0 to 100 (2 unless given), is for polygons: it thins each traced outline\n"
      "of more than 10 points, testing against each line that replaces a stretch of it only the\n"
      "point halfway along, which must lie within (100 - Q) / 10 pixels of it. The other points\n"
      "are not tested, so corners and spikes of the layer may lie farther outside the polygon,\n"
      "and a thin or small region may become a sliver of no area; 100 keeps every point.\n"
      "\n"
      "Output:\n"
      "  -o OUT.gvf                      write the document through the core's writer\n"
      "  -o OUT.png                      write an sRGB picture of the composite, at the\n"
      "                                  document's resolution, as gvf-place does\n"
      "  -o OUT.jpg                      write the composite through the JPEG format, stating\n"
      "                                  the document's resolution in whole dots per inch (1 to\n"
      "                                  32768) in its JFIF segment, and in the EXIF data that\n"
      "                                  it carries where that data's entries can state it. A\n"
      "                                  JPEG file opens at its JFIF segment's resolution; at\n"
      "                                  its EXIF data's where that segment states none, or\n"
      "                                  states the EXIF data's rounded to whole numbers; and\n"
      "                                  else at 72 dots per inch\n"
      "  --quality Q                     the JPEG quality, 0 to 100 (80)\n"
      "  --progressive                   write a progressive JPEG file\n"
      "  --optimize                      write optimised Huffman tables\n"
      "  --blur AMOUNT                   blur by this radius, 0 to 2, before writing the JPEG "
      "file\n"
      "  --describe                      print as JSON the slices, image maps, output and\n"
      "                                  optimisation settings, frames and caption that a layered\n"
      "                                  file of the document reads back, and whether it carries\n"
      "                                  a thumbnail\n"
      "  --slice-sheet OUT.png           draw the slices' borders and numbers over the composite\n"
      "  --map-sheet OUT.png             draw the image maps' areas over the composite\n"
      "  --thumbnail OUT.png             write the thumbnail read back from -o OUT.gvf\n"
      "  --filters                       print the core's filters as JSON, each parameter with "
      "its\n"
      "                                  default and the range or key words that it takes\n"
      "  -h, --help                      show this help\n"
      "\n"
      "-o OUT.png and the sheets refuse CMYK, Lab and multichannel documents, and -o OUT.jpg\n"
      "takes only RGB and indexed ones (and JPEG files, which open as RGB), refusing gray,\n"
      "duotone, CMYK, Lab and multichannel documents; each refusal exits with 1. gvf-place\n"
      "places all of these but multichannel, and -o OUT.gvf writes each, at 8 bits a sample\n"
      "and with at most 56 channels, an indexed one as RGB, its picture in one layer, and a\n"
      "duotone whose inks cannot be read as gray. Bitmap documents, which gvf-place places,\n"
      "JPEG files of two components, which gvf-jpeg decodes, and layered files whose profile\n"
      "resource holds no profile at all, which gvf-place refuses too, are not opened (exit 1).\n"
      "Warnings go to standard error once the work is done (exit 0): the one with which the\n"
      "core read the file, and what a written layered file lacks besides; a colour profile\n"
      "that the colour engine cannot use, of which the pictures are made unconverted; and EXIF\n"
      "data written that cannot state the document's resolution, with what each segment of\n"
      "the file then states.\n"
      "\n"
      "-o OUT.png and the sheets show a duotone document printed in its inks, as gvf-place\n"
      "does, and refuse one whose inks cannot be read, which gvf-place refuses (exit 1); its\n"
      "thumbnail holds its grays alone, and --thumbnail shows them as a gray document's.\n"
      "-o OUT.gvf keeps it a duotone in its inks; one whose inks cannot be read is written as\n"
      "the gray document that it shows.\n"
      "\n"
      "An option's value may also follow it after '=' (--quality=90). An extension is taken\n"
      "in any case, and .jpeg as .jpg. Each option but the operations is given once, and no\n"
      "output may be the file being edited, nor another output, but -o, which saves it in place\n"
      "as the kind of file that it is: a layered file as OUT.gvf, a JPEG file as OUT.jpg.\n"
      "An output appears only when it is complete; a folder, a read-only file and a file in a\n"
      "folder that cannot be written are refused before any work, and a file that is replaced\n"
      "keeps its owner, group and permissions, as far as the system lets them be given. A\n"
      "symbolic link is written where it leads, made there if need be; of a file with several\n"
      "hard links, only the name given is replaced, the others keeping the earlier bytes. After\n"
      "--, which ends the options, only the file follows, and its name may begin with '-'.\n"
      "\n"
      "Exit status:\n"
      "  0  success\n"
      "  1  the file is refused or unreadable, an output or standard output cannot be written,\n"
      "     or the editing was cancelled; the reason goes to standard error\n"
      "  2  wrong usage, a value that an operation cannot take, or an output that is the file\n"
      "     being edited or another output\n";
  host::WriteToStandardOutput(help, "the help");
}

// The picture outputs beside -o take PNG names only.
void RequirePNGName(const std::string& option, const std::string& name) {
  if (!IsPNGName(name)) {
    throw UsageError(option + " writes a PNG picture; its name must end in .png, not '" + name +
                     "'.");
  }
}

// No output may be written over the document being edited, except by -o, which saves it in place,
// nor over another output.
void CheckOutputsApart(const Command& command) {
  struct Output {
    const char* option;
    const std::string& name;
  };
  std::vector<Output> outputs;
  for (const Output output :
       {Output{"-o", command.output}, Output{"--slice-sheet", command.sheet},
        Output{"--map-sheet", command.mapSheet}, Output{"--thumbnail", command.thumbnail}}) {
    if (output.name.empty()) continue;
    if (std::string_view(output.option) != "-o" && host::LeadToOneFile(output.name, command.file)) {
      throw UsageError(std::string(output.option) + " " + output.name +
                       " would be written over the document being edited.");
    }
    for (const Output& earlier : outputs) {
      if (host::LeadToOneFile(output.name, earlier.name)) {
        throw UsageError(std::string(earlier.option) + " " + earlier.name + " and " +
                         output.option + " " + output.name + " name the same file.");
      }
    }
    outputs.push_back(output);
  }
}

// -o saves the document in place only as the kind of file that it was read from: a picture of it,
// or a file of the other kind, would put an end to it.
void CheckSavedInPlace(const Command& command, const std::vector<uint8_t>& bytes) {
  if (command.output.empty() || !host::LeadToOneFile(command.output, command.file)) return;
  const bool jpeg = EditSession::IsJPEGFile(bytes);
  if (jpeg ? IsJPEGName(command.output) : IsLayeredName(command.output)) return;
  const char* const written = IsJPEGName(command.output)      ? "a JPEG file"
                              : IsLayeredName(command.output) ? "a layered file"
                                                              : "a PNG picture";
  throw UsageError(
      "-o " + command.output + " would write " + written +
      " over the document being edited, which -o saves in place only as " +
      (jpeg ? "the JPEG file, OUT.jpg, that it is." : "the layered file, OUT.gvf, that it is."));
}

// Nothing when help was asked for. An option's value follows it, as the next argument or after
// '='; each option that is not an operation may be given once. After "--" only the file follows.
std::optional<Command> ParseCommandLine(int argc, const char* const* argv) {
  Command command;
  std::set<std::string> given;
  bool optionsEnded = false;
  const auto takeFile = [&](const std::string& name) {
    if (!command.file.empty()) {
      throw UsageError("Only one file can be edited at a time; '" + name + "' is a second" +
                       (optionsEnded ? ", given after --." : "."));
    }
    command.file = name;
  };
  for (int index = 1; index < argc; ++index) {
    std::string option = argv[index];
    if (optionsEnded) {
      takeFile(option);
      continue;
    }
    if (option == "--") {
      optionsEnded = true;
      continue;
    }
    std::optional<std::string> attached;
    // A short option takes its value after '=' as a long one does: -o=OUT.png.
    if (const size_t equals = option.find('='); option.starts_with('-') && equals != option.npos) {
      attached = option.substr(equals + 1);
      option.erase(equals);
    }
    const auto value = [&]() -> std::string {
      if (attached) return *std::exchange(attached, std::nullopt);
      if (index + 1 >= argc) throw UsageError(option + " needs a value.");
      return argv[++index];
    };
    const auto once = [&] {
      if (!given.insert(option).second) throw UsageError(option + " is given more than once.");
    };
    const auto jpegOption = [&] {
      once();
      if (command.jpeg.given.empty()) command.jpeg.given = option;
    };
    const EditOperation* operation = nullptr;
    if (option == "-h" || option == "--help") {
      if (attached) throw UsageError(option + " takes no value.");
      PrintHelp();
      return std::nullopt;
    }
    if (option == "-o") {
      once();
      command.output = value();
      if (!IsLayeredName(command.output) && !IsPNGName(command.output) &&
          !IsJPEGName(command.output)) {
        throw UsageError("The output must be a .gvf, a .png or a .jpg file.");
      }
    } else if (option == "--quality") {
      jpegOption();
      command.jpeg.quality = host::ParseNumber(option, value(), kQualityRange);
    } else if (option == "--blur") {
      jpegOption();
      command.jpeg.blur = host::ParseNumber(option, value(), kBlurRange);
    } else if (option == "--progressive") {
      jpegOption();
      command.jpeg.progressive = true;
    } else if (option == "--optimize") {
      jpegOption();
      command.jpeg.optimize = true;
    } else if (option == "--slice-sheet") {
      once();
      command.sheet = value();
      RequirePNGName(option, command.sheet);
    } else if (option == "--map-sheet") {
      once();
      command.mapSheet = value();
      RequirePNGName(option, command.mapSheet);
    } else if (option == "--thumbnail") {
      once();
      command.thumbnail = value();
      RequirePNGName(option, command.thumbnail);
    } else if (option == "--describe") {
      once();
      command.describe = true;
    } else if (option == "--filters") {
      once();
      command.listFilters = true;
    } else if ((operation = FindEditOperation(option))) {
      // An operation whose argument is written "" takes none.
      command.steps.push_back({operation, *operation->argument ? value() : std::string()});
    } else if (!option.empty() && option[0] == '-') {
      throw UsageError("Unknown option " + option + ".");
    } else {
      takeFile(option);
    }
    if (attached) throw UsageError(option + " takes no value.");
  }
  if (command.listFilters && command.file.empty()) return command;
  if (command.file.empty()) throw UsageError("No file was given.");
  if (!command.thumbnail.empty() && !IsLayeredName(command.output)) {
    throw UsageError("--thumbnail reads the thumbnail of -o OUT.gvf, which is missing.");
  }
  if (!command.jpeg.given.empty() && !IsJPEGName(command.output)) {
    throw UsageError(command.jpeg.given + " sets how -o OUT.jpg is written, which is missing.");
  }
  if (command.output.empty() && command.sheet.empty() && command.mapSheet.empty() &&
      !command.describe && !command.listFilters) {
    throw UsageError("Nothing to do: give -o, --slice-sheet, --map-sheet or --describe.");
  }
  CheckOutputsApart(command);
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

// The session keeps the document's bytes with a 32-bit size.
constexpr uintmax_t kMaxFileSize = UINT32_MAX;

std::vector<uint8_t> ReadFile(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) throw Failure("There is no such file.");
  if (status.type() == fs::file_type::directory) throw Failure("It is a folder, not a file.");
  if (status.type() == fs::file_type::regular && fs::file_size(path, error) > kMaxFileSize) {
    throw Failure("The file is larger than 4 GB, the most that can be edited.");
  }
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"),
                                                           &std::fclose);
  if (!in) throw Failure("The file cannot be opened.");
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> block(size_t{1} << 16);
  while (const size_t count = std::fread(block.data(), 1, block.size(), in.get())) {
    if (bytes.size() + count > kMaxFileSize) {
      throw Failure("The file is larger than 4 GB, the most that can be edited.");
    }
    bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<ptrdiff_t>(count));
  }
  if (std::ferror(in.get())) throw Failure("The file cannot be read.");
  return bytes;
}

// An output whose bytes are ready, or that is written already and waits to take its name.
struct Written {
  std::string path;
  std::vector<uint8_t> bytes;
  std::unique_ptr<host::OutputFile> file = nullptr;
};

// A layered file is as large as the format makes it, so it is written while the work is done,
// straight into its file, and not held in memory. Its narrowing is told from the file written.
std::unique_ptr<host::OutputFile> WriteLayeredFile(const std::string& path, EditSession& session,
                                                   LProgressScope& progress,
                                                   std::vector<std::string>& narrowing) {
  auto file = std::make_unique<host::OutputFile>(path, "gvf-edit");
  OutputFilePort port(*file);
  try {
    session.WriteLayeredFile(port, progress);
  } catch (...) {
    port.RethrowFileFailure();
    throw;
  }
  narrowing = session.DescribeNarrowing(port);
  return file;
}

// Once the work is done, the outputs are written uninterrupted, each whole or not at all, and none
// replaces its file before all of them have been written. A thumbnail is read back from the
// document as written, before the document replaces its file.
void WriteFiles(std::vector<Written>& outputs, const std::string& thumbnail,
                const std::string& document, EditSession& session) {
  host::HoldInterrupts();
  std::vector<std::unique_ptr<host::OutputFile>> files;
  const auto write = [&](const std::string& path, const std::vector<uint8_t>& bytes) {
    files.push_back(std::make_unique<host::OutputFile>(path, "gvf-edit"));
    files.back()->Reserve(std::ssize(bytes));
    files.back()->Append(bytes);
  };
  std::string written;
  for (auto& [path, bytes, file] : outputs) {
    if (file) {
      files.push_back(std::move(file));
    } else {
      write(path, bytes);
    }
    if (path == document) written = files.back()->UnfinishedPath();
  }
  if (!thumbnail.empty()) {
    const EditSession::Composite picture = ReadThumbnailPicture(written, document, session);
    // A picture of another size than the document's, at no resolution: the thumbnail states none.
    write(thumbnail, host::EncodePNG(picture.width, picture.height, {}, picture.rgba));
  }
  // A file that cannot be synced fails the run before any takes its name.
  for (const auto& file : files) file->Sync();
  for (const auto& file : files) file->Commit();
}

// Whether the first output that the run makes draws the composite, in the order in which they are
// made: one that refuses the document first, as a PNG file refuses a CMYK one, ends the run so.
bool FirstOutputDrawsComposite(const Command& command, EditSession& session) {
  if (!command.sheet.empty() || !command.mapSheet.empty()) return !session.SRGBPictureRefusal();
  if (command.output.empty()) return false;
  if (IsJPEGName(command.output)) return !session.JPEGFileRefusal();
  return IsLayeredName(command.output) || !session.SRGBPictureRefusal();
}

void Run(const Command& command) {
  if (command.file.empty()) {
    const StCoreLibrary core;
    host::WriteToStandardOutput(DescribeFilters() + "\n", "the list of filters");
    return;
  }
  // What cannot be written is refused before any work.
  for (const std::string* output :
       {&command.output, &command.sheet, &command.mapSheet, &command.thumbnail}) {
    if (!output->empty()) host::OutputFile::Check(*output);
  }
  host::CatchInterrupts(
      "gvf-edit: " + host::PrintableText(command.file) + ": The editing was cancelled.\n",
      kExitFailure);
  host::ProgressLine line;
  ProgressListener listener(line);
  const std::vector<uint8_t> bytes = ReadFile(command.file);
  const StCoreLibrary core;
  LProgressScope progress;
  progress.AddListener(&listener);

  EditSession session(bytes, progress);
  // Once the file is read, so that one that cannot be read is refused as such.
  CheckSavedInPlace(command, bytes);
  const auto tell = [&](const std::string& words) {
    std::fputs(("gvf-edit: " + host::PrintableText(command.file) + ": " + words + "\n").c_str(),
               stderr);
  };
  if (session.SlicesWereDropped())
    tell("The slices could not be read; the document is opened without them.");
  if (session.FramesWereDropped()) {
    tell("The animation's frames would hold more than " + std::to_string(kMaxLayerStates) +
         " layer states, its frames times its layers; the document is opened with one frame.");
  }
  // A composite refuses groups nested too deeply, whatever they show, and only an operation that
  // composites could change the nesting: a run that is to draw the composite is refused at once.
  if (FirstOutputDrawsComposite(command, session)) {
    Teluvar::LayerCompositor::RequireNestingWithinLimit(session.GetImage().GetLayers());
  }
  for (const Step& step : command.steps) {
    StopIfInterrupted();
    try {
      step.operation->apply(session, step.argument);
    } catch (const EditError& error) {
      throw UsageError(std::string(step.operation->option) + " " +
                       ArgumentInMessage(step.argument) + ": " + error.what());
    } catch (const host::NumberError& error) {
      throw UsageError(std::string(step.operation->option) + " " +
                       ArgumentInMessage(step.argument) + ": " + error.what());
    }
  }
  StopIfInterrupted();
  if (command.listFilters) {
    host::WriteToStandardOutput(DescribeFilters() + "\n", "the list of filters");
  }
  if (command.describe) {
    const auto write = [](std::string_view text) {
      host::WriteToStandardOutput(text, "the description");
    };
    WriteDescription(session, write);
    write("\n");
  }
  std::vector<Written> outputs;
  std::vector<std::string> narrowing;
  // The sheets draw over the composite band by band, as -o writes it.
  if (!command.sheet.empty()) {
    const SliceList& slices = session.GetSlices();
    outputs.push_back({command.sheet, session.WritePNGFile([&](EditSession::Composite& band) {
                         DrawSliceSheet(slices, band);
                       })});
  }
  if (!command.mapSheet.empty()) {
    const GRect bounds = session.GetImage().GetBounds();
    ImageMapSheet sheet(session.GetImageMaps(), bounds.Width(), bounds.Height());
    outputs.push_back({command.mapSheet, session.WritePNGFile([&](EditSession::Composite& band) {
                         sheet.Draw(band);
                       })});
  }
  if (IsJPEGName(command.output)) {
    const JPEGOutput& jpeg = command.jpeg;
    const JPEGOptions options(jpeg.quality, jpeg.progressive, jpeg.optimize, jpeg.blur, true, {},
                              {}, {}, {1, 1, 1, 0, 0, 0, 1});
    outputs.push_back({command.output, session.WriteJPEGFile(options, progress)});
  } else if (IsLayeredName(command.output)) {
    outputs.push_back(
        {command.output, {}, WriteLayeredFile(command.output, session, progress, narrowing)});
  } else if (!command.output.empty()) {
    outputs.push_back({command.output, session.WritePNGFile()});
  }
  StopIfInterrupted();
  WriteFiles(outputs, command.thumbnail, command.output, session);
  // Once all is done, so that a failure is told alone.
  if (const Quellmark::StringKey warning = session.GetReadingWarning(); !warning.IsEmpty())
    tell(std::string(LocalizeKey(warning).UTF8View()));
  if (const std::string warning = session.GetProfileWarning(); !warning.empty()) tell(warning);
  if (const std::string warning = session.GetEXIFWarning(); !warning.empty()) tell(warning);
  for (const std::string& words : narrowing) tell(words);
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

// One line on standard error, which shows what the user typed as it was typed where it can.
void PrintError(const std::string& message) {
  std::fputs(("gvf-edit: " + host::PrintableText(message) + "\n").c_str(), stderr);
}

ExitStatus Report(const std::string& file, const std::string& message, int32_t code) {
  host::HoldInterrupts();
  std::string line = file + ": " + message;
  if (code != 0) {
    char text[sizeof " (error 0x12345678)"];
    std::snprintf(text, sizeof text, " (error 0x%04x)", static_cast<unsigned>(code));
    line += text;
  }
  PrintError(line);
  return kExitFailure;
}

ExitStatus ReportUsage(const std::string& message) {
  PrintError(message);
  std::fputs("Try 'gvf-edit --help'.\n", stderr);
  return kExitUsage;
}

ExitStatus Main(int argc, const char* const* argv) {
  ReadableTexts texts;
  SetStringProvider(&texts);
  Command command;
  try {
    const std::optional<Command> parsed = ParseCommandLine(argc, argv);
    if (parsed) Run(command = *parsed);
    return kExitSuccess;
  } catch (const UsageError& error) {
    return ReportUsage(error.what());
  } catch (const host::NumberError& error) {
    return ReportUsage(error.what());
  } catch (const host::HostError& error) {
    // It names the file that it concerns.
    host::HoldInterrupts();
    PrintError(error.what());
    return kExitFailure;
  } catch (const Failure& error) {
    return Report(command.file, error.what(), error.code);
  } catch (const EditError& error) {
    return Report(command.file, error.what(), 0);
  } catch (const CWException& error) {
    // A cancel is told alike however the work stopped, without a code, as a forced end tells it.
    const CWError code = error.GetCode();
    if (!error.GetKey().IsEmpty())
      return Report(command.file, std::string(LocalizeKey(error.GetKey()).UTF8View()), 0);
    return Report(command.file, TextOfCode(code),
                  code == CWError::kCancel ? 0 : static_cast<int32_t>(code));
  } catch (const CancelException&) {
    return Report(command.file, TextOfCode(CWError::kCancel), 0);
  } catch (const JPEGCompressionError& error) {
    // What the codec found, in the words that gvf-jpeg gives it.
    const JPEGFailure& failure = error.CodecFailure();
    return Report(command.file,
                  std::string(LocalizeKey(error.GetKey()).UTF8View()) + " Codec failure " +
                      JPEGFailureNumbers(failure) + ": " + JPEGFailureWords(failure) + ".",
                  0);
  } catch (const Quellmark::OperationFailedException& error) {
    // The part of the file that could not be read, where the failure names one, then the reason.
    const Quellmark::StringKey message =
        error.GetOperationKey().IsEmpty() ? error.GetKey() : FullMessageOf(error);
    return Report(command.file, std::string(LocalizeKey(message).UTF8View()), 0);
  } catch (const Quellmark::StringException& error) {
    return Report(command.file, std::string(LocalizeKey(error.GetKey()).UTF8View()), 0);
  } catch (const std::bad_alloc&) {
    return Report(command.file, TextOfCode(CWError::kOutOfMemory), 0);
  } catch (const std::exception&) {
    // A library's own words would not tell the user what to do.
    return Report(command.file, "The editing failed.", 0);
  } catch (const Quellmark::BaseException&) {
    return Report(command.file, "The editing failed.", 0);
  }
}

}  // namespace
}  // namespace gvf::edit

int main(int argc, char** argv) { return gvf::edit::Main(argc, argv); }
