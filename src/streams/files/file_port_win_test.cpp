/*
 * Checks how system error codes become exceptions, then how a port behaves on scratch files
 * through success and failure. Failures come from missing files, clashing share modes, short
 * reads, an oversized file and an injected full disk. The order of checks matters, since some
 * failures close the port for good and others leave it usable, and the lines after each one tell
 * which.
 */
#include "streams/files/file_port_win.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>

#include "platform/files/file_errors.h"
#include "streams/file_exceptions.h"
#include "streams/files/os_errors.h"
#include "tests/support/file_failures.h"
#include "tests/support/scratch_drive.h"

namespace gvf {
namespace {

using namespace platform;

FileSpec Spec(const std::u16string& path) { return FileSpec::FromPath(FileSpecKind::kFile, path); }

TEST(OSErrors, MapsEachErrorToItsException) {
  // Several codes share an exception, such as the missing file and the missing path. The -7 shows
  // that an unlisted code falls back to MiscDisk, and "none" that no error throws nothing.
  const std::pair<int32_t, std::string> table[] = {
      {kErrorFileNotFound, "FileNotFound"},
      {kErrorPathNotFound, "FileNotFound"},
      {kErrorTooManyOpenFiles, "TooManyFiles"},
      {kErrorAccessDenied, "MiscDisk"},
      {kErrorNotEnoughMemory, "bad_alloc"},
      {kErrorOutOfMemory, "bad_alloc"},
      {kErrorInvalidDrive, "MiscDiskString"},
      {kErrorWriteProtect, "DiskWriteProtected"},
      {kErrorNotReady, "MiscDiskString"},
      {kErrorWriteFault, "FileAlreadyOpen"},
      {kErrorReadFault, "FileAlreadyOpen"},
      {kErrorSharingViolation, "FileAlreadyOpen"},
      {kErrorLockViolation, "FileLocked"},
      {kErrorFileExists, "DuplicateName"},
      {kErrorDriveLocked, "DiskLocked"},
      {kErrorDiskFull, "DiskFull"},
      {kErrorInvalidName, "IllegalName"},
      {kErrorBadPathname, "IllegalName"},
      {kErrorOpenFiles, "FileOpen"},
      {kErrorInvalidFunction, "MiscDisk"},
      {-7, "MiscDisk"},
      {kErrorNone, "none"},
  };
  for (const auto& [code, expected] : table) {
    EXPECT_EQ(ClassOf([&] { ThrowOSError(u"C:\\f", code); }), expected) << code;
  }
  // Unlike ThrowOSError, this one throws even without a code, since its caller already knows that
  // the call failed.
  EXPECT_EQ(ClassOf([] { ThrowFailedCall(u"C:\\f", kErrorNone); }), "MiscDisk");
  EXPECT_EQ(NamedPath([] { ThrowOSError(u"C:\\f", kErrorAccessDenied); }), "C:\\f");
  try {
    ThrowOSError(u"C:\\f", kErrorNotReady);
  } catch (const MiscDiskStringException& failure) {
    // The class alone does not say which disk trouble it was; the message's first parameter is
    // itself a key that does.
    EXPECT_STREQ(failure.GetKey().Param(0).NestedKey()->KeyText(), kInvalidDriveKey);
  }
  const WinOSErrException shell(kErrorAccessDenied);
  EXPECT_EQ(shell.GetCode(), kErrorAccessDenied);
  EXPECT_TRUE(shell.GetKey().IsEmpty());
}

TEST(FilePortWin, ReportsRealFailuresWithThePath) {
  StScratchDrive drive;
  drive.Write("data.bin", "0123456789");
  const FileSpec data = Spec(drive.Path(u"data.bin"));

  EXPECT_EQ(ClassOf([&] { FilePortWin(false, Spec(drive.Path(u"missing"))); }), "FileNotFound");
  EXPECT_EQ(NamedPath([&] { FilePortWin(false, Spec(drive.Path(u"missing"))); }), "T:\\missing");
  // An absent drive is told apart from an absent file on a drive that exists.
  EXPECT_EQ(ClassOf([] { FilePortWin(false, Spec(u"Q:\\x")); }), "MiscDiskString");

  FilePortWin writer(true, data);
  // Writers admit readers only.
  EXPECT_EQ(ClassOf([&] { FilePortWin(true, data); }), "FileAlreadyOpen");
  // The reader is admitted beside the writer because it shares writing and the writer shares
  // reading.
  FilePortWin reader(false, data);
  // Both ports are on this path, and the writer opened first.
  EXPECT_EQ(FindOpenHandle(data.GetWidePath()), writer.Handle());

  std::array<char, 10> bytes{};
  // Only 4 of the 10 bytes asked for remain after position 6. The read that follows uses the same
  // port, which shows that a short read does not close it.
  EXPECT_EQ(ClassOf([&] { reader.Read(6, 10, bytes.data()); }), "ReadOffEnd");
  EXPECT_EQ(NamedPath([&] { reader.Read(6, 10, bytes.data()); }), "T:\\data.bin");
  reader.Read(6, 4, bytes.data());
  EXPECT_EQ(std::string(bytes.data(), 4), "6789");
  EXPECT_EQ(reader.GetSize(), 10u);
}

TEST(FilePortWin, WritesReadsAndClosesAfterAFailure) {
  StScratchDrive drive;
  drive.Write("data.bin", "abc");
  const FileSpec data = Spec(drive.Path(u"data.bin"));
  {
    FilePortWin port(true, data);
    // Starts 2 bytes past the end of a 3-byte file, so the size becomes 8 and bytes 3 and 4 read
    // as zero.
    port.Write(5, 3, "xyz");
    port.Write(0, 0, nullptr);
    // Neither this count nor the zero above may touch the null source.
    port.Write(0, static_cast<uint32_t>(-1), nullptr);
    port.Flush();
    EXPECT_EQ(port.GetSize(), 8u);
    EXPECT_TRUE(port.ProbeWritable());
    {
      // Index 0 makes the very next file call fail.
      StFailingFileCall failing(0, kErrorDiskFull);
      EXPECT_EQ(ClassOf([&] { port.Write(0, 1, "q"); }), "DiskFull");
    }
    EXPECT_FALSE(port.Handle().IsValid());
    // The port is closed by now, so even a plain question is a broken precondition.
    EXPECT_EQ(ClassOf([&] { port.GetSize(); }), "Assertion");
  }
  // The explicit length keeps the text from ending at its first zero byte. The exact match also
  // shows that the probe and the failed write left no trace.
  EXPECT_EQ(drive.Read("data.bin"), std::string("abc\0\0xyz", 8));

  FilePortWin reader(false, data);
  // A read-only port answers at once and stays open.
  EXPECT_FALSE(reader.ProbeWritable());
  EXPECT_TRUE(reader.Handle().IsValid());
  EXPECT_EQ(ClassOf([&] { reader.SetSize(0); }), "MiscDisk");
  // The refused resize closed the port, although the file itself was not changed.
  EXPECT_EQ(ClassOf([&] { reader.GetSize(); }), "Assertion");
  EXPECT_EQ(drive.Read("data.bin").size(), 8u);
}

TEST(FilePortWin, RefusesFilesBeyondItsPositions) {
  StScratchDrive drive;
  drive.Write("huge", "");
  // 4294967296 bytes is one more than 32 bits can hold and would be cut to 0. Opening still works;
  // only asking for the size throws.
  std::filesystem::resize_file(drive.Host("huge"), uint64_t{1} << 32);
  FilePortWin port(false, Spec(drive.Path(u"huge")));
  EXPECT_EQ(ClassOf([&] { port.GetSize(); }), "MiscDisk");
}

TEST(FilePortWin, KeepsTheRegistryOfLivePorts) {
  StScratchDrive drive;
  drive.Write("a", "1");
  const FileSpec a = Spec(drive.Path(u"a"));
  auto first = std::make_unique<FilePortWin>(false, a);
  auto second = std::make_unique<FilePortWin>(false, a);
  EXPECT_EQ(FindOpenHandle(a.GetWidePath()), first->Handle());
  // Destroying the first port removes its entry alone, so the search moves on to the second.
  first.reset();
  EXPECT_EQ(FindOpenHandle(a.GetWidePath()), second->Handle());
  second.reset();
  EXPECT_FALSE(FindOpenHandle(a.GetWidePath()).IsValid());
}

TEST(FilePortWin, AnswersTheFreeSpaceOfItsVolume) {
  StScratchDrive drive;
  drive.Write("a", "1");
  FilePortWin port(false, Spec(drive.Path(u"a")));
  const uint32_t free = port.GetFreeSpace();
  EXPECT_GT(free, 0u);
  // The upper bound is the cap on volume figures, which holds however large the host disk is.
  EXPECT_LE(free, 2147483647u);
  const VolumeInfo volume = GetVolumeInfo(UnicodeString("T:\\"));
  EXPECT_FALSE(volume.missing);
  EXPECT_GE(volume.capacity, volume.free);
  // Asking about an absent drive succeeds and sets a flag, whereas opening a file there throws.
  EXPECT_TRUE(GetVolumeInfo(UnicodeString("Q:\\")).missing);
}

}  // namespace
}  // namespace gvf
