/*
 * Exercises the file operations on scratch drives, which the layer sees as drive letters such as
 * T: and the test reaches directly on the host. Each test seeds files through the drive object,
 * calls an operation with references built from drive paths, then checks both the answer and what
 * is left on disk. Failures are compared by exception class, and where it matters by the path they
 * name. Steps within a test build on each other, since files, references and flags carry over from
 * one check to the next.
 */
#include "streams/files/file_operations.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/file_errors.h"
#include "streams/file_exceptions.h"
#include "streams/files/file_port_win.h"
#include "tests/support/file_failures.h"
#include "tests/support/scratch_drive.h"

namespace gvf {
namespace {

using platform::StFailingFileCall;

// The kind settles how the path is read: a folder reference gives its wide path back with a
// closing backslash, as in "T:\renamed\".
FileSpec File(const std::u16string& path) { return FileSpec::FromPath(FileSpecKind::kFile, path); }
FileSpec Folder(const std::u16string& path) {
  return FileSpec::FromPath(FileSpecKind::kFolder, path);
}

// Takes a host path. The call replaces the whole mode, so the file ends as 0555 whatever it was
// before.
void MakeReadOnly(const std::filesystem::path& path) {
  std::filesystem::permissions(
      path, std::filesystem::perms::all & ~std::filesystem::perms::owner_write &
                ~std::filesystem::perms::group_write & ~std::filesystem::perms::others_write);
}

TEST(FileOperations, AnswersExistenceAndInformation) {
  StScratchDrive drive;
  drive.Write("dir/data.bin", "12345");
  EXPECT_TRUE(File(drive.Path(u"dir\\data.bin")).Exists());
  // Lookup ignores case, so this finds the same file as the line above.
  EXPECT_TRUE(File(drive.Path(u"DIR\\Data.BIN")).Exists());
  // A missing parent folder answers false like a missing file; it does not throw.
  EXPECT_FALSE(File(drive.Path(u"nowhere\\data.bin")).Exists());
  EXPECT_TRUE(Folder(drive.Path(u"dir")).Exists());
  EXPECT_FALSE(EmptyFolderSpec().PathExists());
  EXPECT_FALSE(EmptyFileSpec().Exists());
  EXPECT_TRUE(ChildExists(Folder(drive.Path(u"dir")), UnicodeString("data.bin")));
  EXPECT_FALSE(ChildExists(EmptyFolderSpec(), UnicodeString("data.bin")));

  const FileInfo folder = GetFileInfo(Folder(drive.Path(u"dir")));
  EXPECT_EQ(folder.type, kFolderType);
  EXPECT_EQ(folder.creator, kNoFileType);
  EXPECT_EQ(folder.size, 0u);
  // A folder's modification date stays at zero, so it cannot serve to detect changes.
  EXPECT_EQ(folder.modified.Count(), 0);

  const FileInfo file = GetFileInfo(File(drive.Path(u"dir\\data.bin")));
  EXPECT_EQ(file.type, kNoFileType);
  EXPECT_EQ(file.size, 5u);
  EXPECT_FALSE(file.locked);
  EXPECT_TRUE(file.visible);
  EXPECT_NE(file.modified.Count(), 0);
  // Equal dates are allowed, because the file was written only a moment ago.
  EXPECT_LE(file.created.Compare(file.modified), 0);

  // A file that a writer holds is looked at through the writer's handle.
  FilePortWin writer(true, File(drive.Path(u"dir\\data.bin")));
  EXPECT_EQ(GetFileInfo(File(drive.Path(u"dir\\data.bin"))).size, 5u);
  EXPECT_EQ(ClassOf([&] { GetFileInfo(File(drive.Path(u"dir\\none"))); }), "FileNotFound");
}

TEST(FileOperations, SetsDatesAndFlags) {
  StScratchDrive drive;
  drive.Write("f", "x");
  const FileSpec f = File(drive.Path(u"f"));
  // SetFileInfo writes the date and both flags together, so a change starts from the record just
  // read; a blank one would overwrite the others with defaults.
  FileInfo info = GetFileInfo(f);
  // This count is above 2147483647, so a step that held it as a signed 32-bit number would bring
  // back a different date.
  info.modified = DateTime::FromSeconds(3'000'000'000u);
  info.locked = true;
  SetFileInfo(f, info);
  FileInfo back = GetFileInfo(f);
  EXPECT_EQ(back.modified.Compare(info.modified), 0);
  EXPECT_TRUE(back.locked);
  // A locked file still takes new dates, and stays locked.
  info.modified = DateTime::FromSeconds(3'100'000'000u);
  SetFileInfo(f, info);
  EXPECT_TRUE(GetFileInfo(f).locked);
  EXPECT_EQ(GetFileInfo(f).modified.Compare(info.modified), 0);
  info.locked = false;
  SetFileInfo(f, info);
  EXPECT_FALSE(GetFileInfo(f).locked);

  FolderEntryInfo entry = GetEntryInfo(f);
  // The entry record states the lock the other way round: unlocked above, hence writable here.
  EXPECT_TRUE(entry.writable);
  entry.writable = false;
  SetEntryFlags(f, entry);
  EXPECT_FALSE(GetEntryInfo(f).writable);
  // Names that begin with a full stop are the hidden ones here; no flag can hide another.
  entry.visible = false;
  EXPECT_EQ(ClassOf([&] { SetEntryFlags(f, entry); }), "MiscDisk");
}

TEST(FileOperations, CreatesCopiesAndRenames) {
  StScratchDrive drive;
  const FileSpec root = Folder(drive.Path());
  FileSpec created;
  CreateFileIn(root, created, UnicodeString("new.txt"), kNoFileType, kNoFileType);
  EXPECT_TRUE(drive.Exists("new.txt"));
  // "NEW.txt" clashes with "new.txt" because names that differ only in case are the same name.
  EXPECT_EQ(ClassOf([&] { CreateFileIn(root, created, UnicodeString("NEW.txt"), 0, 0); }),
            "DuplicateName");
  // The root "T:\" and 300 letters make 303 characters, beyond the 255 allowed at creation.
  const UnicodeString longName(std::string(300, 'n'));
  EXPECT_EQ(ClassOf([&] { CreateFileIn(root, created, longName, 0, 0); }), "NameTooLong");

  FileSpec folder;
  CreateFolder(root, folder, UnicodeString("old"));
  EXPECT_EQ(std::string(UnicodeString(folder.GetWidePath()).UTF8View()), "T:\\old\\");
  RenameFolder(folder, UnicodeString("renamed"));
  EXPECT_EQ(std::string(UnicodeString(folder.GetWidePath()).UTF8View()), "T:\\renamed\\");
  EXPECT_TRUE(drive.Exists("renamed") && !drive.Exists("old"));

  drive.Write("a.txt", "source");
  drive.Write("b.txt", "old");
  // The destination comes first; swapping the arguments would overwrite the source.
  CopyFileSpec(File(drive.Path(u"b.txt")), File(drive.Path(u"a.txt")));
  EXPECT_EQ(drive.Read("b.txt"), "source");

  FileSpec moving = File(drive.Path(u"a.txt"));
  // A move never replaces.
  EXPECT_EQ(ClassOf([&] { RenameFile(moving, UnicodeString("b.txt")); }), "MiscDisk");
  // The refused rename left the reference on a.txt, so the same object can be renamed again.
  RenameFile(moving, UnicodeString("c.txt"));
  EXPECT_EQ(drive.Read("c.txt"), "source");
  // Dots and both kinds of slash could lead to another folder, "*" is a wildcard, and an empty
  // name names nothing. Renaming and creating must refuse the same set.
  for (const char* name : {"..", ".", "x\\y", "x/y", "*", ""}) {
    EXPECT_EQ(ClassOf([&] { RenameFile(moving, UnicodeString(name)); }), "IllegalName") << name;
    EXPECT_EQ(ClassOf([&] { CreateFolder(root, folder, UnicodeString(name)); }), "IllegalName");
  }

  FileSpec found;
  FindChildSpec(root, found, UnicodeString("C.TXT"));
  EXPECT_EQ(std::string(found.GetName().UTF8View()), "c.txt");
  // The reference that held a file is reused and must turn into a folder reference.
  FindChildSpec(root, found, UnicodeString("RENAMED"));
  EXPECT_TRUE(found.IsFolder());
  FileSpec spelledFolder = Folder(drive.Path(u"RENAMED"));
  // Until this call the reference keeps the spelling it was built with.
  spelledFolder.TakeFolderNameFromDisk();
  EXPECT_EQ(std::string(UnicodeString(spelledFolder.GetWidePath()).UTF8View()), "T:\\renamed\\");
  FileSpec spelt = File(drive.Path(u"C.Txt"));
  spelt.TakeNameFromDisk();
  EXPECT_EQ(std::string(spelt.GetName().UTF8View()), "c.txt");
}

TEST(FileOperations, DeletesFoldersWithoutFollowingLinks) {
  StScratchDrive drive;
  drive.Write("outside/precious.txt", "keep");
  drive.Write("doomed/a.txt", "a");
  drive.Write("doomed/deeper/b.txt", "b");
  // The link sits inside the doomed folder and points outside it. A deletion that went through it
  // would take precious.txt along.
  std::filesystem::create_directory_symlink(drive.Host("outside"), drive.Host("doomed/link"));

  DeleteFolder(Folder(drive.Path(u"doomed")));
  EXPECT_FALSE(drive.Exists("doomed"));
  EXPECT_EQ(drive.Read("outside/precious.txt"), "keep");

  // The empty reference stands for the root of the drive.
  platform::SetCurrentFolderPath("T:\\outside\\");
  // With the current folder set to the one holding precious.txt, an empty reference mistaken for
  // the current folder would show up as a lost file.
  EXPECT_FALSE(DeleteFolderContents(EmptyFolderSpec()));
  EXPECT_FALSE(DeleteFolderContents(Folder(u"\\")));
  // The contents call reports refusal by answering false, while deleting the folder itself has no
  // result and must throw.
  EXPECT_EQ(ClassOf([] { DeleteFolder(EmptyFolderSpec()); }), "IllegalName");
  platform::SetCurrentFolderPath("");
  EXPECT_EQ(drive.Read("outside/precious.txt"), "keep");

  drive.Write("locked/ro.txt", "r");
  MakeReadOnly(drive.Host("locked/ro.txt"));
  EXPECT_FALSE(DeleteFolderContents(Folder(drive.Path(u"locked"))));
  EXPECT_EQ(ClassOf([&] { DeleteFolder(Folder(drive.Path(u"locked"))); }), "MiscDisk");
  // The exception names the file that stopped the deletion, not the folder asked for. Each attempt
  // leaves ro.txt in place, so the repeated calls meet the same obstacle.
  EXPECT_EQ(NamedPath([&] { DeleteFolder(Folder(drive.Path(u"locked"))); }), "T:\\locked\\ro.txt");
  EXPECT_TRUE(drive.Exists("locked/ro.txt"));

  drive.Write("trash.txt", "t");
  MoveToRecycleBin(File(drive.Path(u"trash.txt")));
  EXPECT_FALSE(drive.Exists("trash.txt"));
  EXPECT_EQ(drive.Read("$Recycle.Bin/trash.txt"), "t");
}

TEST(FileOperations, ExchangesContentsAndDatesOrNothing) {
  StScratchDrive drive;
  // A second drive letter gives a file on another volume, between which no exchange is possible.
  StScratchDrive other('U');
  drive.Write("a", "first");
  drive.Write("b", "second");
  other.Write("c", "third");
  const FileSpec a = File(drive.Path(u"a"));
  const FileSpec b = File(drive.Path(u"b"));
  FileInfo infoA = GetFileInfo(a);
  infoA.modified = DateTime::FromSeconds(3'000'000'000u);
  SetFileInfo(a, infoA);

  EXPECT_EQ(ClassOf([&] { ExchangeFiles(a, File(other.Path(u"c"))); }), "MiscDisk");
  EXPECT_EQ(drive.Read("a"), "first");
  EXPECT_EQ(other.Read("c"), "third");

  ExchangeFiles(a, b);
  EXPECT_EQ(drive.Read("a"), "second");
  EXPECT_EQ(drive.Read("b"), "first");
  // The date set on the first file is now found on the second: it moved with the contents.
  EXPECT_EQ(GetFileInfo(b).modified.Compare(DateTime::FromSeconds(3'000'000'000u)), 0);
  // A temporary name left over from the moves would make this three.
  EXPECT_EQ(drive.CountEntries(), 2u);

  // Whichever of the three moves fails, what moved before goes back; after them only the dates
  // can fail, with the contents exchanged.
  constexpr int32_t kMoves = 3;
  // Each round makes a later file call fail, starting with call 0. There is no fixed end: the loop
  // stops at the first round in which the exchange finishes before reaching the chosen call.
  for (int32_t step = 0;; ++step) {
    bool failed = false;
    {
      // The inner block ends the injection before the files are inspected and exchanged back.
      StFailingFileCall failing(step, platform::kErrorDiskFull);
      try {
        ExchangeFiles(a, b);
      } catch (const DiskFullException&) {
        failed = true;
      }
      if (!failing.Failed()) break;
    }
    ASSERT_TRUE(failed) << step;
    EXPECT_EQ(drive.CountEntries(), 2u) << step;
    // Each round starts with "second" in a. Steps 0 to 2 must leave it so; from step 3 on a holds
    // "first" although the call threw.
    const bool exchanged = drive.Read("a") == "first";
    EXPECT_EQ(exchanged, step >= kMoves) << step;
    EXPECT_EQ(drive.Read("b"), exchanged ? "second" : "first") << step;
    // Restores the starting contents, on which the next round's comparison depends.
    if (exchanged) ExchangeFiles(a, b);
  }
}

}  // namespace
}  // namespace gvf
