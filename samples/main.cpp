// gvf-sample: writes the demo's document.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/errors/exceptions.h"
#include "platform/files/mount_table.h"
#include "samples/poster.h"
#include "streams/files/file_operations.h"
#include "streams/files/temporary_files.h"

namespace {

// The drive through which the program reaches the folder of its output.
constexpr char kOutputDrive = 'S';

// Writes through a sibling, so that a failure leaves an earlier document whole.
void SaveSafely(const std::filesystem::path& output, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path folder = std::filesystem::absolute(output).parent_path();
  gvf::platform::MountDrive(kOutputDrive, folder.string());
  const std::string path = std::string{kOutputDrive, ':', '\\'} + output.filename().string();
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
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs("usage: gvf-sample OUT.gvf\n", stderr);
    return 2;
  }
  try {
    SaveSafely(argv[1], gvf::sample::MakePosterFile());
    return 0;
  } catch (const gvf::Quellmark::OperationFailedException& error) {
    std::fprintf(stderr, "gvf-sample: %s: %s\n", argv[1],
                 gvf::FullMessageOf(error).Format().UTF8());
  } catch (const gvf::Quellmark::StringException& error) {
    std::fprintf(stderr, "gvf-sample: %s: %s\n", argv[1], error.GetKey().Format().UTF8());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "gvf-sample: %s\n", error.what());
  }
  return 1;
}
