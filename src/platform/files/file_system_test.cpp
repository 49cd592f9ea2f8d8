#include "platform/files/file_system.h"

#include <gtest/gtest.h>

#include "platform/files/file_errors.h"
#include "platform/files/mount_table.h"
#include "tests/support/scratch_drive.h"

namespace gvf::platform {
namespace {

TEST(MountTable, ResolvesDrivesSharesAndLongForms) {
  StScratchDrive drive;
  drive.Write("Dir/File.TXT", "x");
  MountShare("Server", "Share", drive.Host().string());
  const std::string host = drive.Host().string();
  const std::pair<std::string, std::string> cases[] = {
      {"T:\\Dir\\File.TXT", host + "/Dir/File.TXT"},
      {"t:\\dir\\file.txt", host + "/Dir/File.TXT"},
      {"T:/dir/new.txt", host + "/Dir/new.txt"},
      {"\\\\?\\T:\\dir\\.\\file.txt", host + "/Dir/File.TXT"},
      {"\\\\server\\share\\dir", host + "/Dir"},
      {"\\\\?\\UNC\\SERVER\\SHARE\\Dir\\File.txt", host + "/Dir/File.TXT"},
      // Never above the drive's root.
      {"T:\\..\\..\\Dir", host + "/Dir"},
  };
  for (const auto& [path, expected] : cases) {
    ResolvedPath resolved;
    ASSERT_EQ(ResolvePath(path, resolved), kErrorNone) << path;
    EXPECT_EQ(resolved.hostPath, expected) << path;
  }
  ResolvedPath resolved;
  EXPECT_EQ(ResolvePath("Q:\\x", resolved), kErrorInvalidDrive);
  EXPECT_EQ(ResolvePath("\\\\other\\share\\x", resolved), kErrorBadNetworkName);
  EXPECT_EQ(ResolvePath("T:\\a*b", resolved), kErrorInvalidName);
  EXPECT_EQ(ResolvePath("relative", resolved), kErrorInvalidDrive);
  EXPECT_EQ(PathOfHostPath(host + "/Dir/File.TXT"), "T:\\Dir\\File.TXT");
  EXPECT_EQ(PathOfHostPath("/"), std::nullopt);
  EXPECT_EQ(DriveTypeOf("T:\\"), kDriveFixed);
  EXPECT_EQ(DriveTypeOf("\\\\server\\share\\"), kDriveRemote);
  EXPECT_EQ(DriveTypeOf("Q:\\"), kDriveNoRootDirectory);
  UnmountShare("server", "share");
  EXPECT_EQ(ResolvePath("\\\\server\\share\\dir", resolved), kErrorBadNetworkName);
}

TEST(FileSystem, KeepsShareModesWithinTheProcess) {
  StScratchDrive drive;
  drive.Write("f", "data");
  FileHandle writer;
  ASSERT_EQ(OpenFile("T:\\f", kAccessRead | kAccessWrite, kShareRead,
                     OpenDisposition::kOpenExisting, writer),
            kErrorNone);
  FileHandle other;
  EXPECT_EQ(OpenFile("T:\\f", kAccessRead | kAccessWrite, kShareRead | kShareWrite,
                     OpenDisposition::kOpenExisting, other),
            kErrorSharingViolation);
  // A reader that admits writers may join; one that does not may not.
  EXPECT_EQ(OpenFile("T:\\f", kAccessRead, kShareRead, OpenDisposition::kOpenExisting, other),
            kErrorSharingViolation);
  ASSERT_EQ(OpenFile("T:\\f", kAccessRead, kShareRead | kShareWrite, OpenDisposition::kOpenExisting,
                     other),
            kErrorNone);
  // An open file is neither moved nor deleted.
  EXPECT_EQ(MovePath("T:\\f", "T:\\g"), kErrorSharingViolation);
  EXPECT_EQ(DeleteFilePath("T:\\f"), kErrorSharingViolation);
  EXPECT_EQ(CloseFile(other), kErrorNone);
  EXPECT_EQ(CloseFile(writer), kErrorNone);
  EXPECT_EQ(CloseFile(writer), kErrorInvalidParameter);
  EXPECT_EQ(MovePath("T:\\f", "T:\\g"), kErrorNone);
}

TEST(FileSystem, CreatesNewNeverReplacesAndRespectsReadOnly) {
  StScratchDrive drive;
  drive.Write("a", "a");
  drive.Write("b", "b");
  FileHandle handle;
  EXPECT_EQ(OpenFile("T:\\A", kAccessWrite, kShareRead, OpenDisposition::kCreateNew, handle),
            kErrorFileExists);
  EXPECT_EQ(MovePath("T:\\a", "T:\\b"), kErrorAlreadyExists);
  EXPECT_EQ(drive.Read("b"), "b");
  StScratchDrive other('U');
  EXPECT_EQ(MovePath("T:\\a", "U:\\a"), kErrorNotSameDevice);

  ASSERT_EQ(SetAttributes("T:\\a", kAttributeReadOnly), kErrorNone);
  uint32_t attributes = 0;
  ASSERT_EQ(GetAttributes("T:\\a", attributes), kErrorNone);
  EXPECT_EQ(attributes, kAttributeReadOnly);
  EXPECT_EQ(OpenFile("T:\\a", kAccessWrite, kShareRead, OpenDisposition::kOpenExisting, handle),
            kErrorAccessDenied);
  EXPECT_EQ(DeleteFilePath("T:\\a"), kErrorAccessDenied);
  EXPECT_EQ(CopyFilePath("T:\\b", "T:\\a", false), kErrorAccessDenied);
  EXPECT_EQ(SetAttributes("T:\\a", kAttributeHidden), kErrorAccessDenied);
  ASSERT_EQ(SetAttributes("T:\\a", kAttributeNormal), kErrorNone);
  EXPECT_EQ(DeleteFilePath("T:\\a"), kErrorNone);
  EXPECT_EQ(DeleteFilePath("T:\\a"), kErrorFileNotFound);

  {
    StFailingFileCall failing(1, kErrorDiskFull);
    EXPECT_EQ(CreateFolderPath("T:\\one"), kErrorNone);
    EXPECT_EQ(CreateFolderPath("T:\\two"), kErrorDiskFull);
    EXPECT_TRUE(failing.Failed());
  }
  EXPECT_FALSE(drive.Exists("two"));
  EXPECT_EQ(RemoveFolderPath("T:\\one"), kErrorNone);
}

}  // namespace
}  // namespace gvf::platform
