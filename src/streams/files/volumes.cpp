/*
 * Converts between the forms of a volume root: a drive's bit in the mask of mounted drives, a
 * loosely typed name, the full root text and the bytes in a memory block. VolumeRootFromName is
 * the common path, building the text through a ParsedPath, and lookups compare names with their
 * colons and backslashes removed. The two FileSpec methods take the root from a parsed path.
 */
#include "streams/files/volumes.h"

#include <bit>
#include <string>

#include "foundation/text/text_utilities.h"
#include "platform/files/mount_table.h"
#include "streams/file_exceptions.h"
#include "streams/files/file_spec.h"

namespace gvf {
namespace {

// 'C:\' gives "C" and '\\server\' gives "server".
std::u16string WithoutVolumeMarks(std::u16string_view text) {
  std::u16string bare;
  for (const char16_t unit : text) {
    if (unit != kVolumeSeparator && unit != kPathSeparator) bare += unit;
  }
  return bare;
}

}  // namespace

int32_t CountVolumes() { return std::popcount(platform::MountedDriveMask()); }

int32_t IndexOfNthSetBit(int32_t n, uint32_t mask) {
  for (int32_t bit = 0; bit < 32; ++bit) {
    // n is counted down only at set bits, as && skips it at the others. For mask 12 (bits 2 and 3)
    // and n = 1, bit 2 lowers n to 0 and bit 3 is returned.
    if ((mask >> bit & 1) && n-- == 0) return bit;
  }
  return -1;
}

UnicodeString VolumeRootByIndex(int32_t n) {
  const int32_t bit = IndexOfNthSetBit(n, platform::MountedDriveMask());
  if (bit < 0) return UnicodeString();
  // Bit 0 is drive A, so bit 2 gives 'C:\'.
  const std::u16string name = {static_cast<char16_t>(u'A' + bit), kVolumeSeparator, kPathSeparator};
  return VolumeRootFromName(name);
}

UnicodeString VolumeRootFromName(std::u16string_view name) {
  ParsedPath parsed;
  parsed.root = WithoutVolumeMarks(name);
  parsed.isFolder = true;
  // The leading backslashes decide first, so '\\c' is a server although its bare name has one
  // letter.
  parsed.isShare = name.starts_with(u"\\\\") || parsed.root.size() != 1;
  return UnicodeString(BuildPath(parsed));
}

bool IsVolumeRootText(std::u16string_view text) {
  return (text.size() >= 3 && text[1] == kVolumeSeparator && text[2] == kPathSeparator) ||
         (text.size() >= 2 && text.starts_with(u"\\\\") && text.ends_with(kPathSeparator));
}

void NormalizeVolumeRoot(UnicodeString& root, const UnicodeString& text) {
  root = IsVolumeRootText(text.UTF16View()) ? text : VolumeRootFromName(text.UTF16View());
}

UnicodeString FindVolumeRoot(const UnicodeString& name) {
  const std::u16string wanted = WideToLower(WithoutVolumeMarks(name.UTF16View()));
  for (int32_t n = 0; n < CountVolumes(); ++n) {
    const UnicodeString root = VolumeRootByIndex(n);
    // "t", "T:" and 'T:\' all find drive T, and the answer is the root as built here, not the
    // caller's spelling.
    if (WideToLower(WithoutVolumeMarks(root.UTF16View())) == wanted) return root;
  }
  throw FileNotFoundException(name);
}

bool IsEjectableVolume(const UnicodeString& root) {
  const uint32_t type = platform::DriveTypeOf(
      FileSpec::FromPath(FileSpecKind::kFolder, root.ToUTF16String()).PlatformPath());
  return type == platform::kDriveRemovable || type == platform::kDriveCdRom;
}

MemBlock VolumeRootToMemBlock(const UnicodeString& root) {
  // No root is stored as a single backslash, which VolumeRootFromMemBlock turns back into the
  // empty text.
  if (root.IsEmpty()) return NewMemBlockFromBytes(1, "\\");
  return NewMemBlockFromBytes(static_cast<uint32_t>(root.UTF8Length()), root.UTF8());
}

UnicodeString VolumeRootFromMemBlock(const MemBlock& block) {
  std::string bytes;
  if (block && block.GetSize() > 0) {
    StBasicMemBlockLock<const uint8_t> lock(block);
    bytes.assign(reinterpret_cast<const char*>(lock.Data()), lock.Bytes().size());
  }
  if (bytes == "\\") return UnicodeString();
  UnicodeString root;
  NormalizeVolumeRoot(root, UnicodeString(bytes));
  return root;
}

UnicodeString FileSpec::GetVolumeRoot() const {
  ParsedPath parsed;
  ParsePath(*this, parsed, true);
  ParsedPath root;
  // Only the root and its kind are carried over, which drops the folders and the name.
  root.root = parsed.root;
  root.isShare = parsed.isShare;
  root.isFolder = true;
  return UnicodeString(BuildPath(root));
}

UnicodeString FileSpec::GetVolumeRootFromName() const {
  ParsedPath parsed;
  ParsePath(*this, parsed, true);
  // The backslashes go back on for a share, or a server with a one-letter name would be taken for
  // a drive.
  return VolumeRootFromName(parsed.isShare ? u"\\\\" + parsed.root : parsed.root);
}

}  // namespace gvf
