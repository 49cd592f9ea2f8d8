/*
 * Exercises unique names, temporary and special folders, and the safe save on a scratch drive that
 * the tests address as T:. The safe-save tests check the drive's entries as well as the contents,
 * so that a working file left behind is noticed. One of them makes each file call of a save fail
 * in turn and looks at what remains. The temporary, current and special folder paths are settings
 * shared by the tests, so a test that changes one puts it back or clears it.
 */
#include "streams/files/temporary_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/file_errors.h"
#include "platform/files/mount_table.h"
#include "streams/file_exceptions.h"
#include "streams/files/file_operations.h"
#include "tests/support/file_failures.h"
#include "tests/support/scratch_drive.h"

namespace gvf {
namespace {

using platform::StFailingFileCall;

FileSpec File(const std::u16string& path) { return FileSpec::FromPath(FileSpecKind::kFile, path); }
FileSpec Folder(const std::u16string& path) {
  return FileSpec::FromPath(FileSpecKind::kFolder, path);
}
std::string U8(const UnicodeString& text) { return std::string(text.UTF8View()); }

// Replaces the temporary folder path for a scope. The old path is read in the initialiser, before
// the body sets the new one, and a copy would restore it twice, so copying is ruled out.
class StTempFolder {
 public:
  explicit StTempFolder(std::string path) : saved_(platform::TempFolderPath()) {
    platform::SetTempFolderPath(std::move(path));
  }
  ~StTempFolder() { platform::SetTempFolderPath(saved_); }
  StTempFolder(const StTempFolder&) = delete;
  StTempFolder& operator=(const StTempFolder&) = delete;

 private:
  std::string saved_;
};

TEST(UniqueNames, CountFromThePlainNameTo999) {
  StScratchDrive drive;
  const FileSpec folder = Folder(drive.Path());
  const auto unique = [&](const char* base, const char* extension, int32_t digits = 0) {
    return U8(MakeUniqueName(folder, UnicodeString(base), UnicodeString(extension), digits));
  };
  EXPECT_EQ(unique("pic", "txt"), "pic.txt");
  drive.Write("pic.txt", "");
  EXPECT_EQ(unique("pic", "txt"), "pic_1.txt");
  // The dot in the extension makes no difference to the name.
  EXPECT_EQ(unique("pic", ".txt"), "pic_1.txt");
  EXPECT_EQ(unique("pic", "txt", 3), "pic_001.txt");
  // Only pic.txt is taken, so the plain name with the default extension is still free.
  EXPECT_EQ(unique("pic", ""), "pic.tmp");
  // The trailing spaces go before the name is looked up, so this meets the same pic.txt.
  EXPECT_EQ(unique("pic  ", "txt"), "pic_1.txt");
  EXPECT_EQ(unique("a:b", "txt"), "a-b.txt");
  EXPECT_EQ(unique("x/y", "txt"), "x_y.txt");

  // With pic.txt this takes all 1000 names that the search tries, the plain one and the numbers 1
  // to 999.
  for (int32_t n = 1; n <= kLastUniqueNumber; ++n)
    drive.Write("pic_" + std::to_string(n) + ".txt", "");
  EXPECT_EQ(ClassOf([&] { unique("pic", "txt"); }), "DuplicateName");
  drive.Write("pic_0.txt", "");
  // Padding gives other names: pic_01.txt is free although pic_1.txt is taken. pic_0.txt plays no
  // part, since number 0 stands for the plain name.
  EXPECT_EQ(unique("pic", "txt", 2), "pic_01.txt");
}

TEST(TemporaryFolders, MakeAndRemoveTheApplicationsFolder) {
  StScratchDrive drive;
  StTempFolder temp("T:\\Temp\\");
  EXPECT_EQ(U8(UnicodeString(GetTempFolder().GetWidePath())), "T:\\Temp\\");
  // The folder was made by the call to GetTempFolder above.
  EXPECT_TRUE(drive.Exists("Temp"));

  EXPECT_TRUE(
      FileSpec::IsSamePath(GetAppTempFolder(UnicodeString("Galvorine"), false), EmptyFolderSpec()));
  const FileSpec app = GetAppTempFolder(UnicodeString("galvorine"), true);
  drive.Write("Temp/galvorine/scratch.bin", "s");
  // The lookup ignores case, and the answer has the spelling under which the folder was made.
  EXPECT_EQ(U8(UnicodeString(GetAppTempFolder(UnicodeString("GALVORINE"), false).GetWidePath())),
            "T:\\Temp\\galvorine\\");
  drive.Write("Temp/plain", "");
  EXPECT_EQ(ClassOf([] { GetAppTempFolder(UnicodeString("plain"), false); }), "OperationFailed");
  EXPECT_EQ(ClassOf([] { GetAppTempFolder(UnicodeString(".."), true); }), "IllegalName");

  // Neither call may throw or remove anything: ".." would lead out of the temporary folder, and
  // "plain" is a file.
  DeleteAppTempFolder(UnicodeString(".."));
  DeleteAppTempFolder(UnicodeString("plain"));
  EXPECT_TRUE(drive.Exists("Temp/plain"));
  DeleteAppTempFolder(UnicodeString("galvorine"));
  EXPECT_FALSE(drive.Exists("Temp/galvorine"));
  EXPECT_TRUE(drive.Exists("Temp"));

  FileSpec tempFile;
  {
    const std::unique_ptr<FilePort> port = CreateTempFilePort(tempFile);
    port->Write(0, 2, "ok");
  }
  // The file has no base name, so it takes that of its folder, Temp, and the default extension.
  EXPECT_EQ(U8(tempFile.GetName()), "Temp.tmp");
  EXPECT_EQ(drive.Read("Temp/Temp.tmp"), "ok");
}

TEST(TemporaryFolders, FallBackOnTheCurrentFolderOrFail) {
  StTempFolder unset("");
  // This has to run before the scratch drive and the current folder are set up, while there is
  // nothing to fall back on.
  EXPECT_EQ(ClassOf([] { GetTempFolder(); }), "FileNotFound");
  StScratchDrive drive;
  drive.Write("work/x", "");
  ASSERT_EQ(platform::SetCurrentFolderPath("T:\\work\\"), 0);
  EXPECT_EQ(U8(UnicodeString(GetTempFolder().GetWidePath())), "T:\\work\\");
  platform::SetCurrentFolderPath("");
}

TEST(SpecialFolders, AnswerOnlyWhatTheSystemGives) {
  // The table's last index is 4, so 5 and -1 are the nearest values outside it.
  EXPECT_TRUE(FileSpec::IsSamePath(GetSpecialFolder(5), EmptyFolderSpec()));
  EXPECT_TRUE(FileSpec::IsSamePath(GetSpecialFolder(-1), EmptyFolderSpec()));
  EXPECT_TRUE(FileSpec::IsSamePath(GetSpecialFolderById(0), EmptyFolderSpec()));
  EXPECT_TRUE(FileSpec::IsSamePath(
      GetSpecialFolder(static_cast<int32_t>(SpecialFolder::kDocuments)), EmptyFolderSpec()));
  // This 5 is the shell's number, which index 3, kDocuments, maps to; it is not the index 5
  // refused above.
  platform::SetSpecialFolderPath(5, "T:\\Documents");
  EXPECT_EQ(U8(UnicodeString(
                GetSpecialFolder(static_cast<int32_t>(SpecialFolder::kDocuments)).GetWidePath())),
            "T:\\Documents\\");
  platform::SetSpecialFolderPath(5, std::nullopt);
}

// Saves `contents` over `target` as a careful caller does: the port goes before the finish, and
// only a failure before the finish aborts.
void SafeSave(const FileSpec& target, std::string_view contents) {
  FileSpec working;
  {
    // Outside the inner try, because OpenForSafeSave removes what it made when it fails.
    std::unique_ptr<FilePort> port =
        OpenForSafeSave(target, kNoFileType, kNoFileType, true, working);
    try {
      port->Write(0, static_cast<uint32_t>(contents.size()), contents.data());
      port->Flush();
    } catch (...) {
      // The port has to go before the working file is deleted. On the way to a commit, the end of
      // the enclosing block does the same.
      port.reset();
      FinishSafeSave(target, false, working);
      throw;
    }
  }
  // Outside the try on purpose: an abort after a failed commit would delete the working file,
  // which may be the only place that holds the new contents.
  FinishSafeSave(target, true, working);
}

TEST(SafeSave, LeavesTheOldOrTheNewContentsWhicheverStepFails) {
  for (const bool existing : {true, false}) {
    int32_t steps = 0;
    // Each round starts on a fresh drive and fails the file call numbered `step`, counted from 0.
    // The first round in which no call fails ends the loop, and its number is the count of calls
    // in a whole save.
    for (int32_t step = 0;; ++step) {
      steps = step;
      StScratchDrive drive;
      if (existing) drive.Write("doc.gvf", "old contents");
      const FileSpec target = File(drive.Path(u"doc.gvf"));
      bool failed = false;
      std::string named;
      {
        // The inner block ends the failure's scope before the checks below read the drive.
        StFailingFileCall failing(step, platform::kErrorDiskFull);
        try {
          SafeSave(target, "new contents, longer");
        } catch (const FileException&) {
          failed = true;
          // The lambda rethrows the exception being handled, so NamedPath can read the path from
          // it.
          named = NamedPath([&] { throw; });
        }
        if (!failing.Failed()) {
          EXPECT_FALSE(failed);
          EXPECT_EQ(drive.Read("doc.gvf"), "new contents, longer");
          EXPECT_EQ(drive.CountEntries(), 1u);
          break;
        }
      }
      ASSERT_TRUE(failed) << step;
      const std::string now = drive.Exists("doc.gvf") ? drive.Read("doc.gvf") : "(none)";
      // New contents are allowed even though the save threw: when only the removal of the old
      // contents fails, the exchange has already taken place.
      EXPECT_TRUE(now == (existing ? "old contents" : "(none)") || now == "new contents, longer")
          << "step " << step << ": " << now;
      // When the old contents stay, the new ones are kept in the working file that the failure
      // names.
      if (existing && now == "old contents" && drive.CountEntries() > 1) {
        EXPECT_EQ(named, "T:\\doc.gvf.tmp") << step;
        EXPECT_EQ(drive.Read("doc.gvf.tmp"), "new contents, longer") << step;
      }
    }
    // Create, open, empty, write and flush; over an existing file, then the moves and dates of
    // the exchange and the removal of the old contents.
    EXPECT_EQ(steps, existing ? 13 : 5);
  }
}

TEST(SafeSave, WritesInPlaceOnlyWhenAsked) {
  StScratchDrive drive;
  drive.Write("doc.gvf", "old");
  const FileSpec target = File(drive.Path(u"doc.gvf"));
  FileSpec working;
  {
    const auto port = OpenForSafeSave(target, 0, 0, true, working);
    EXPECT_EQ(U8(working.GetName()), "doc.gvf.tmp");
    port->Write(0, 3, "new");
  }
  FinishSafeSave(target, false, working);
  EXPECT_EQ(drive.Read("doc.gvf"), "old");
  EXPECT_EQ(drive.CountEntries(), 1u);

  {
    // Without a temporary the target is emptied on opening, so no old contents remain to go back
    // to.
    const auto port = OpenForSafeSave(target, 0, 0, false, working);
    EXPECT_TRUE(FileSpec::IsSamePath(working, target));
    port->Write(0, 2, "in");
  }
  FinishSafeSave(target, true, working);
  EXPECT_EQ(drive.Read("doc.gvf"), "in");

  // A new file is written where it belongs, and the finish has nothing left to do.
  const FileSpec fresh = File(drive.Path(u"fresh.gvf"));
  {
    const auto port = OpenForSafeSave(fresh, 0, 0, true, working);
    EXPECT_TRUE(FileSpec::IsSamePath(working, fresh));
    port->Write(0, 3, "new");
  }
  FinishSafeSave(fresh, true, working);
  EXPECT_EQ(drive.Read("fresh.gvf"), "new");
  EXPECT_EQ(drive.CountEntries(), 2u);
  // Leaves doc.gvf as the only entry for the count at the end.
  DeleteFileSpec(fresh);

  // A file without write permission counts as locked. The refusal comes before a sibling is made,
  // so the count stays at 1.
  std::filesystem::permissions(drive.Host("doc.gvf"), std::filesystem::perms::owner_read);
  EXPECT_EQ(ClassOf([&] { OpenForSafeSave(target, 0, 0, true, working); }), "FileLocked");
  EXPECT_EQ(drive.CountEntries(), 1u);
}

TEST(SafeSave, NeverMovesAFolderThatHoldsTheName) {
  StScratchDrive drive;
  const FileSpec target = File(drive.Path(u"doc.gvf"));
  std::filesystem::create_directory(drive.Host("doc.gvf"));
  drive.Write("doc.gvf/inside", "kept");
  FileSpec working;
  // The failure names the target itself, and no working file has been made beside the folder.
  EXPECT_EQ(NamedPath([&] { OpenForSafeSave(target, 0, 0, true, working); }), "T:\\doc.gvf");
  EXPECT_EQ(drive.CountEntries(), 1u);

  // A folder that takes the name during the save stays, and the working file goes.
  std::filesystem::remove_all(drive.Host("doc.gvf"));
  drive.Write("doc.gvf", "old");
  {
    const auto port = OpenForSafeSave(target, 0, 0, true, working);
    port->Write(0, 3, "new");
  }
  // Stands in for another program that replaces the file by a folder between the two halves of the
  // save.
  std::filesystem::remove(drive.Host("doc.gvf"));
  std::filesystem::create_directory(drive.Host("doc.gvf"));
  drive.Write("doc.gvf/inside", "kept");
  EXPECT_EQ(NamedPath([&] { FinishSafeSave(target, true, working); }), "T:\\doc.gvf");
  EXPECT_EQ(drive.Read("doc.gvf/inside"), "kept");
  EXPECT_EQ(drive.CountEntries(), 1u);
}

}  // namespace
}  // namespace gvf
