// gvf-place: runs the import plug-in in the stand-in host.

#include <cstdio>
#include <filesystem>

#include "host/cli/command_line.h"
#include "host/cli/image_writers.h"
#include "host/cli/info_report.h"
#include "host/cli/srgb_converter.h"
#include "host/cli/terminal.h"
#include "host/color_engine/engine_object.h"
#include "host/runtime/plug_in_library.h"
#include "host/runtime/streams.h"

namespace gvf::host {
namespace {

// Only a UsageError ends with kExitUsage; other failures, an interrupt among them, end with
// kExitFailure.
enum ExitStatus { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

// Looks beside the program's real file, so neither the working folder nor a link used to start it
// matters. A link that cannot be read throws, and Main reports it.
std::string PlugInPath() {
  return std::filesystem::read_symlink("/proc/self/exe").replace_filename(GVF_PLUGIN_FILE_NAME);
}

HostError ErrorOfCode(HostErrorCode code) {
  return HostError(std::string(TextOfHostCode(code)), code);
}

// A failure of standard output is told as the other tools tell it, without a code.
std::string FailureLine(const std::string& file, const HostError& error) {
  // The name is still empty when the command line itself failed, and the line then goes without
  // it.
  const std::string concerning = file.empty() ? "" : PrintableText(file) + ": ";
  const std::string line = "gvf-place: " + concerning + PrintableText(error.what());
  if (dynamic_cast<const StandardOutputError*>(&error)) return line + "\n";
  // Room for "0x", eight digits and the final zero. Codes are padded to four digits, so 0x2a
  // prints as 0x002a.
  char code[sizeof "0x12345678"];
  std::snprintf(code, sizeof code, "0x%04x", error.GetCode());
  return line + " (error " + code + ")\n";
}

// For the stretches in which the plug-in does not ask.
void StopIfInterrupted() {
  // Thrown rather than exiting on the spot, so that unwinding runs the destructor of OutputFile,
  // which removes the unfinished file.
  if (WasInterrupted()) throw ErrorOfCode(kHostUserCancelled);
}

void PrintInfo(Placing& placing) {
  placing.Open();
  placing.FetchLayers();
  StopIfInterrupted();
  WriteToStandardOutput(InfoReport(placing) + "\n", "the information");
}

void RecordChoice(const Command& command, Placing& placing) {
  if (command.comp && !placing.ChooseComp(*command.comp)) {
    throw UsageError("The file has no comp with the id " + std::to_string(*command.comp) + ".");
  }
  // Showing comes before hiding, so for an index in both lists the call that hides it is the later
  // one.
  for (const bool visible : {true, false}) {
    for (const int32_t index : visible ? command.shown : command.hidden) {
      if (placing.SetLayerVisible(index, visible)) continue;
      throw UsageError("The file has no layer with the index " + std::to_string(index) + ".");
    }
  }
  // The plug-in shows such a comp as it was saved, whatever the layers say.
  if (placing.GetComps().IsOtherCompChosen() &&
      (!command.shown.empty() || !command.hidden.empty())) {
    throw UsageError("--show and --hide cannot change comp " + std::to_string(*command.comp) +
                     ": unless it is the last-applied comp, " +
                     std::to_string(placing.GetComps().GetLastAppliedComp()) +
                     ", a comp alone decides which layers are visible.");
  }
}

// Answers whether the picture could not honour the image's colour profile.
bool Place(const Command& command, Placing& placing, ProgressLine& progress) {
  placing.Open();
  if (command.ChoosesView()) {
    placing.FetchLayers();
    RecordChoice(command, placing);
    // The first opening made the layers and comps available to choose from. The placing is opened
    // again with the choices recorded, and the description is taken only after that.
    placing.Open();
  }
  const ImageDescription& image = placing.GetImage();
  // Made after the choices are checked, so a wrong comp or layer creates no temporary file. The
  // bytes go to that file, and the target keeps its old content until Commit.
  OutputFile file(command.output, "gvf-place");
  const auto writer = command.action == Command::Action::kPlaceRaw ? NewRawWriter(image, file)
                                                                   : NewPNGWriter(image, file);
  placing.ReadBands(
      [&](const PlaneBand& band) {
        writer->Write(band);
        // The end of the band counts, whatever its plane: a band ending at row 50 of 200 gives
        // 0.25.
        progress.SetFraction(static_cast<double>(band.top + band.rows) / image.height);
      },
      command.bandRows, writer->GetPlaneLimit());
  // Closed before the commit, so that a failure here still leaves the target untouched.
  placing.Close();
  // Held first and checked second: in the other order, an interrupt could fall between the check
  // and the commit.
  HoldInterrupts();
  StopIfInterrupted();
  file.Commit();
  return writer->IsProfileRefused();
}

void Run(const Command& command) {
  CatchInterrupts(FailureLine(command.file, ErrorOfCode(kHostUserCancelled)), kExitFailure);
  bool profileRefused = false;
  {
    // The order of these declarations matters, since they are destroyed in reverse: the placing
    // goes before the host and stream it was given, the host before the library its plug-in comes
    // from, and the progress line last, as the cancel query refers to it.
    ProgressLine progress;
    FileReadStream stream(command.file);
    const PlugInLibrary library(PlugInPath());
    Host host(library.GetPlugIn());
    // One query serves two ends: whenever it is called, it refreshes the progress line and tells
    // whether to stop.
    host.SetCancelQuery([&] {
      progress.Refresh();
      return WasInterrupted();
    });
    Placing placing(host, stream);
    if (command.action == Command::Action::kInfo) {
      PrintInfo(placing);
    } else {
      profileRefused = Place(command, placing, progress);
    }
  }
  // Once the progress line is gone; the picture is made all the same.
  if (profileRefused) {
    // Only a warning: the output is already committed, and the exit status stays that of success.
    std::fputs(("gvf-place: " + PrintableText(command.file) + ": " +
                std::string(kUnusableProfileWarning) + "\n")
                   .c_str(),
               stderr);
  }
}

ExitStatus Report(const std::string& file, const HostError& error) {
  HoldInterrupts();
  std::fputs(FailureLine(file, error).c_str(), stderr);
  return kExitFailure;
}

ExitStatus Main(int argc, const char* const* argv) {
  // Declared outside the try block so that the handlers can name the file. It is filled only once
  // parsing has succeeded.
  Command command;
  try {
    const std::optional<Command> parsed = ParseCommandLine(argc, argv);
    // Without a command, help has been printed, and that counts as success.
    if (parsed) Run(command = *parsed);
    return kExitSuccess;
  } catch (const UsageError& error) {
    std::fprintf(stderr, "gvf-place: %s\nTry 'gvf-place --help'.\n",
                 PrintableText(error.what()).c_str());
    return kExitUsage;
  } catch (const HostError& error) {
    return Report(command.file, error);
  } catch (const std::bad_alloc&) {
    return Report(command.file, ErrorOfCode(kHostOutOfMemory));
  } catch (const EngineFailure&) {
    return Report(command.file, HostError("The colours cannot be converted."));
  } catch (const std::exception& error) {
    // Must stay the last handler: std::bad_alloc is a std::exception too, and would be taken here
    // before reaching its own.
    return Report(command.file, HostError(error.what()));
  }
}

}  // namespace
}  // namespace gvf::host

int main(int argc, char** argv) { return gvf::host::Main(argc, argv); }
