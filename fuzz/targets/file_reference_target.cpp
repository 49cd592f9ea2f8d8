#include <string>

#include "foundation/errors/exceptions.h"
#include "fuzz/targets/targets.h"
#include "streams/files/file_operations.h"
#include "streams/files/file_spec.h"
#include "streams/files/volumes.h"

namespace gvf::fuzz {
namespace {

using Refusal = Quellmark::BaseException;

// What the editor does with a reference it has read back. No drive is mounted, so nothing of this
// reaches the disk.
void UseReference(FileSpec spec) {
  spec.GetWin32Path();
  spec.GetSystemPath();
  FileSpecFromURL(spec.GetURL());
  spec.Exists();
  Attempt<Refusal>([&] {
    spec.GetExtension();
    spec.GetVolumeRoot();
    spec.GetParentFolder();
  });
  Attempt<Refusal>([&] {
    spec.MakeNameLegal(0);
    spec.MakeShortNameLegal(0);
  });
  ParsedPath parsed;
  if (ParsePath(spec, parsed, false)) BuildPath(parsed);
}

}  // namespace

void ReadFileReference(Input input) {
  const MemBlock block = NewMemBlockFromBytes(static_cast<uint32_t>(input.size()), input.data());
  Attempt<Refusal>([&] { UseReference(FileSpecFromMemBlock(block)); });
  Attempt<Refusal>([&] { UseReference(FolderSpecFromMemBlock(block)); });
  Attempt<Refusal>([&] { VolumeRootFromMemBlock(block); });
  const std::string text(input.begin(), input.end());
  Attempt<Refusal>([&] { UseReference(FileSpecFromURL(text)); });
}

}  // namespace gvf::fuzz
