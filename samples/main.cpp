// gvf-sample: writes the demo's document.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/text/readable_texts.h"
#include "foundation/text/string_key.h"
#include "host/cli/name_arguments.h"
#include "host/cli/output_file.h"
#include "host/cli/terminal.h"
#include "host/cli/usage_error.h"
#include "host/runtime/host_error.h"
#include "platform/files/mount_table.h"
#include "samples/poster.h"
#include "streams/files/file_operations.h"
#include "streams/files/temporary_files.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr char kHelp[] =
    "Writes the demo's layered document: a landscape in two comps, Day and Night, with layers\n"
    "of pixels, fills, shapes and text, a group, adjustments, effects and a stored composite.\n"
    "\n"
    "Usage:\n"
    "  gvf-sample [--] OUT.gvf\n"
    "  gvf-sample -h|--help\n"
    "\n"
    "The name must end in .gvf, in any case, and after -- it may begin with '-'. An existing\n"
    "document of that name is replaced only once the new one is complete; a failure leaves it\n"
    "as it was, and so does Ctrl-C, which cancels. A folder or a read-only file is not written.\n"
    "A symbolic link is written where it leads, made there if need be, and stays a link.\n"
    "\n"
    "Exit status:\n"
    "  0  success\n"
    "  1  the document or the help cannot be written, or the writing was cancelled; the reason\n"
    "     goes to standard error\n"
    "  2  wrong usage\n";

// The drive through which the program reaches the folder of its output.
constexpr char kOutputDrive = 'S';

constexpr char kCancelled[] = "The writing was cancelled.";

// A failure of the user's output that the core does not report, in words.
class OutputRefusal : public std::exception {
 public:
  explicit OutputRefusal(std::string reason) : reason_(std::move(reason)) {}
  const char* what() const noexcept override { return reason_.c_str(); }

 private:
  std::string reason_;
};

// What the core's messages call the output's folder, and what the user called it.
struct Drive {
  std::string corePrefix;
  std::string userPrefix;

  // The message with the core's paths written as the user wrote them.
  std::string UserText(std::string message) const {
    if (corePrefix.empty()) return message;
    for (size_t at = message.find(corePrefix); at != std::string::npos;
         at = message.find(corePrefix, at + userPrefix.size())) {
      message.replace(at, corePrefix.size(), userPrefix);
    }
    return message;
  }
};

// The status of the file that `output` names, whose owner, group and permissions the new document
// is to keep; nothing for a new file. Refuses, in words, what the core could only report as a
// failure of the file system.
std::optional<struct stat> CheckOutput(const std::string& output) {
  // What the other tools refuse, for any user, and in the same words.
  gvf::host::OutputFile::Check(output);
  struct stat status;
  if (stat(output.c_str(), &status) != 0) return std::nullopt;
  return status;
}

// Ctrl-C, a hang-up or a request to terminate, for the stretches in which nothing else asks.
void StopIfInterrupted() {
  if (gvf::host::WasInterrupted()) throw OutputRefusal(kCancelled);
}

// A folder of the program's own beside the output, in which the core makes the document. The core
// matches a name as its file system does, whatever the case of its letters, and so would take
// "Poster.gvf" for "poster.gvf"; in a folder that holds nothing else it meets no other file. Until
// it goes, a forced end at an interrupt removes it and the document in it.
class WorkFolder {
 public:
  // Beside `destination`, the absolute name of the file that is to be written.
  explicit WorkFolder(const std::filesystem::path& destination) : destination_(destination) {
    std::string pattern = (destination.parent_path() / ".gvf-sample-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      throw OutputRefusal(std::string("No folder for the work can be made beside it: ") +
                          std::strerror(errno) + ".");
    }
    path_ = pattern;
    document_ = path_ / destination.filename();
    gvf::host::SetUnfinishedFolder(path_.c_str());
    gvf::host::SetUnfinishedFile(document_.c_str());
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  // Whatever the core left in it goes with it.
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    gvf::host::SetUnfinishedFile(nullptr);
    gvf::host::SetUnfinishedFolder(nullptr);
  }
  const std::filesystem::path& Path() const { return path_; }
  // Where the core makes the document.
  const std::filesystem::path& Document() const { return document_; }
  // Where the document goes once it is made.
  const std::filesystem::path& Destination() const { return destination_; }

 private:
  const std::filesystem::path destination_;
  std::filesystem::path path_;
  std::filesystem::path document_;
};

// Gives the document made in the work folder what the file that it replaces has, if any, and puts
// it on the disk.
void Seal(const std::filesystem::path& made, const std::optional<struct stat>& replaced,
          const std::string& output) {
  struct Opened {
    const int descriptor;
    ~Opened() {
      if (descriptor >= 0) close(descriptor);
    }
  } const opened{open(made.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (opened.descriptor < 0) {
    throw OutputRefusal(std::string("The document cannot be opened again: ") +
                        std::strerror(errno) + ".");
  }
  if (replaced && !gvf::host::KeepAttributes(*replaced, opened.descriptor)) {
    throw OutputRefusal(std::string("Its permissions could not be kept: ") + std::strerror(errno) +
                        ".");
  }
  gvf::host::SyncFile(opened.descriptor, output);
}

// Writes through the core's safe save in the work folder, then takes the output's name at once, so
// that a failure leaves an earlier document whole and no other file is touched, and a crash of the
// machine leaves the earlier document or the new one. A link is followed, as if the file that it
// names were written in place, and that file keeps its owner, group and permissions; a link to a
// file that is not there yet makes it.
// `destination` is where the output's links lead, in the user's terms.
void SaveSafely(const std::string& output, const std::filesystem::path& destination,
                const std::vector<uint8_t>& bytes, const WorkFolder& work, Drive& drive) {
  const std::optional<struct stat> replaced = CheckOutput(output);
  gvf::platform::MountDrive(kOutputDrive, work.Path().string());
  drive.corePrefix = std::string{kOutputDrive, ':', '\\'};
  drive.userPrefix = destination.has_parent_path() ? destination.parent_path().string() + "/" : "";
  const std::string path = drive.corePrefix + work.Document().filename().string();
  const gvf::FileSpec target = gvf::MakeFileSpec(gvf::UnicodeString(path).UTF16View(), false);

  gvf::FileSpec working;
  std::unique_ptr<gvf::FilePort> port = gvf::OpenForSafeSave(
      target, gvf::kNoFileType, gvf::kNoFileType, /*useTemporary=*/true, working);
  try {
    port->Write(0, static_cast<uint32_t>(bytes.size()), bytes.data());
    port->Flush();
  } catch (...) {
    port.reset();
    gvf::FinishSafeSave(target, false, working);
    throw;
  }
  port.reset();
  gvf::FinishSafeSave(target, true, working);
  // What is done cannot be undone: no interrupt may come between the last check and the rename.
  gvf::host::HoldInterrupts();
  StopIfInterrupted();
  Seal(work.Document(), replaced, output);
  gvf::host::TakeName(work.Document(), work.Destination(), output);
}

// Makes the document and saves it as `output`. The work folder comes first, so that a place where
// it cannot be made costs no work.
void WriteDocument(const std::string& output, Drive& drive) {
  const std::filesystem::path destination = gvf::host::OutputFile::Destination(output);
  const WorkFolder work(std::filesystem::absolute(destination));
  const std::vector<uint8_t> bytes = gvf::sample::MakePosterFile();
  StopIfInterrupted();
  SaveSafely(output, destination, bytes, work, drive);
}

// The reason that `output` could not be written, in the user's terms.
std::string Reason(const Drive& drive) {
  try {
    throw;
  } catch (const OutputRefusal& refusal) {
    return refusal.what();
  } catch (const gvf::Quellmark::OperationFailedException& error) {
    return drive.UserText(std::string(gvf::LocalizeKey(gvf::FullMessageOf(error)).UTF8View()));
  } catch (const gvf::Quellmark::StringException& error) {
    return drive.UserText(std::string(gvf::LocalizeKey(error.GetKey()).UTF8View()));
  } catch (const std::bad_alloc&) {
    return "There is not enough memory.";
  } catch (const std::filesystem::filesystem_error& error) {
    return error.code().message() + ".";
  } catch (const std::exception&) {
    return "The document could not be written.";
  }
}

using gvf::host::UsageError;

// The name of the document, or nothing when help was asked for and has been printed.
std::optional<std::string> ParseCommandLine(int argc, char** argv) {
  const std::optional<std::string> name =
      gvf::host::ParseName(argc, argv, kHelp, "the document", "It writes one document");
  if (!name) return std::nullopt;
  const std::string& output = *name;
  if (!gvf::host::HasExtension(output, ".gvf")) {
    throw UsageError("The document is a GVF file; its name must end in .gvf, not '" + output +
                     "'.");
  }
  return output;
}

int Usage(const std::string& complaint) {
  std::fprintf(stderr, "gvf-sample: %s\nTry 'gvf-sample --help'.\n",
               gvf::host::PrintableText(complaint).c_str());
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  gvf::ReadableTexts texts;
  gvf::SetStringProvider(&texts);
  std::string output;
  Drive drive;
  try {
    const std::optional<std::string> parsed = ParseCommandLine(argc, argv);
    if (!parsed) return 0;
    output = *parsed;
    // Refused before the work, and checked again when the document is made.
    CheckOutput(output);
    // Making the document cannot be cancelled, so an interrupt ends it a moment later by force.
    gvf::host::CatchInterrupts(
        "gvf-sample: " + gvf::host::PrintableText(output) + ": " + kCancelled + "\n", kExitFailure);
    WriteDocument(output, drive);
    return 0;
  } catch (const UsageError& error) {
    return Usage(error.what());
  } catch (const gvf::host::HostError& error) {
    gvf::host::HoldInterrupts();
    // It names the file itself.
    std::fprintf(stderr, "gvf-sample: %s\n", gvf::host::PrintableText(error.what()).c_str());
  } catch (...) {
    gvf::host::HoldInterrupts();
    std::fprintf(stderr, "gvf-sample: %s: %s\n", gvf::host::PrintableText(output).c_str(),
                 gvf::host::PrintableText(Reason(drive)).c_str());
  }
  return kExitFailure;
}
