#include "streams/files/file_spec.h"

#include <gtest/gtest.h>

#include "platform/files/mount_table.h"
#include "streams/file_exceptions.h"
#include "tests/support/failures.h"
#include "tests/support/scratch_drive.h"

namespace gvf {
namespace {

std::string U8(std::u16string_view text) { return std::string(UnicodeString(text).UTF8View()); }
std::u16string U16(std::string_view text) { return UnicodeString(text).ToUTF16String(); }

// A reference of the kind that the text's last unit calls for.
FileSpec Spec(std::string_view text) {
  const bool folder = text.ends_with('\\');
  return FileSpec::FromPath(folder ? FileSpecKind::kFolder : FileSpecKind::kFile, U16(text));
}

// Makes a folder of a mounted drive current for a scope.
class StCurrentFolder {
 public:
  explicit StCurrentFolder(std::string path) : saved_(platform::CurrentFolderPath()) {
    EXPECT_EQ(platform::SetCurrentFolderPath(path), 0);
  }
  ~StCurrentFolder() { platform::SetCurrentFolderPath(saved_); }
  StCurrentFolder(const StCurrentFolder&) = delete;
  StCurrentFolder& operator=(const StCurrentFolder&) = delete;

 private:
  std::string saved_;
};

TEST(FileSpec, ParsesAndBuildsDrivesAndShares) {
  struct Case {
    std::string text;
    std::string root;
    std::vector<std::string> components;
    bool isShare;
    std::string built;
  };
  const Case cases[] = {
      {"C:", "C", {}, false, "C:"},
      {"C:\\", "C", {}, false, "C:"},
      {"C:\\a\\b.txt", "C", {"a", "b.txt"}, false, "C:\\a\\b.txt"},
      {"\\\\server\\share\\dir\\", "server", {"share", "dir"}, true, "\\\\server\\share\\dir\\"},
      // A one-letter server stays a server.
      {"\\\\x\\share", "x", {"share"}, true, "\\\\x\\share"},
      {"C:\\a\\\\b", "C", {"a", "", "b"}, false, "C:\\a\\\\b"},
  };
  for (const Case& c : cases) {
    ParsedPath parsed;
    ASSERT_TRUE(ParsePath(Spec(c.text), parsed, true)) << c.text;
    EXPECT_EQ(U8(parsed.root), c.root) << c.text;
    std::vector<std::string> components;
    for (const auto& component : parsed.components) components.push_back(U8(component));
    EXPECT_EQ(components, c.components) << c.text;
    EXPECT_EQ(parsed.isShare, c.isShare) << c.text;
    EXPECT_EQ(U8(BuildPath(parsed)), c.built) << c.text;
  }
  ParsedPath root;
  ParsePath(Spec("C:\\"), root, true);
  root.isFolder = true;
  EXPECT_EQ(U8(BuildPath(root)), "C:\\");
}

TEST(FileSpec, RefusesWhatIsNotAnAbsolutePath) {
  for (const char* text : {"dir\\x", "\\x", "C", "C:x"}) {
    ParsedPath parsed;
    parsed.root = u"untouched";
    EXPECT_FALSE(ParsePath(Spec(text), parsed, false)) << text;
    EXPECT_EQ(U8(parsed.root), "untouched");
    EXPECT_EQ(FailureOf([&] { ParsePath(Spec(text), parsed, true); }), "IllegalPathname") << text;
  }
  EXPECT_EQ(U8(Spec("").GetName().UTF16View()), "");
  EXPECT_THROW(Spec("C:\\").GetParent(), MiscDiskException);
  EXPECT_THROW(Spec("").GetParent(), MiscDiskException);
  EXPECT_THROW(Spec("C:\\").GetParentFolder(), Quellmark::AssertionFailedException);
}

TEST(FileSpec, TakesTheLongFormFrom261UnitsAndForEveryShare) {
  const std::string prefix = "C:\\";
  const std::string at260 = prefix + std::string(260 - prefix.size(), 'a');
  const std::string at261 = at260 + "b";
  EXPECT_EQ(U8(Spec(at260).GetWin32Path()), at260);
  EXPECT_EQ(U8(Spec(at261).GetWin32Path()), "\\\\?\\" + at261);
  EXPECT_EQ(U8(Spec("\\\\srv\\sh\\f").GetWin32Path()), "\\\\?\\UNC\\srv\\sh\\f");
  EXPECT_EQ(U8(Spec("\\\\?\\C:\\x").GetWin32Path()), "\\\\?\\C:\\x");
}

TEST(FileSpec, WritesUrlsThatReadBack) {
  EXPECT_EQ(Spec("C:\\a b\\c:d;e").GetURL(), "file:///C:/a%20b/c|d%3Be");
  EXPECT_EQ(Spec("C:\\My Files\\a#1.txt").GetURL(), "file:///C:/My%20Files/a%231.txt");
  EXPECT_EQ(Spec("C:\\50%20off").GetURL(), "file:///C:/50%2520off");
  for (const char* path :
       {"C:\\a b\\c:d;e", "C:\\50%20off?#;x", "\\\\srv\\a b\\%3B", "C:\\plain\\name.gvf"}) {
    EXPECT_EQ(U8(FileSpecFromURL(Spec(path).GetURL()).GetWidePath()), path) << path;
  }
  EXPECT_TRUE(FileSpec::IsSamePath(FileSpecFromURL("FILE:///C:/x"), EmptyFileSpec()));
}

TEST(FileSpec, JoinsRelativeTextToTheCurrentFolder) {
  StScratchDrive drive;
  drive.Write("cur/sub/keep", "");
  StCurrentFolder current("T:\\cur\\sub\\");
  const std::pair<std::string, std::string> folders[] = {
      {".", "T:\\cur\\sub\\"},
      {"..", "T:\\cur\\"},
      {".\\x", "T:\\cur\\sub\\x\\"},
      {"..\\y", "T:\\cur\\y\\"},
      // Only whole dot components are relative marks.
      {".cache", "T:\\cur\\sub\\.cache\\"},
      {"..x", "T:\\cur\\sub\\..x\\"},
      {"C:/dir", "C:\\dir\\"},
  };
  for (const auto& [text, path] : folders) {
    EXPECT_EQ(U8(MakeFolderSpec(U16(text)).GetWidePath()), path) << text;
  }
  EXPECT_EQ(U8(MakeFileSpec(U16("C:/dir"), false).GetWidePath()), "C:\\dir");
  EXPECT_EQ(U8(MakeFileSpec(U16("name.gvf"), false).GetWidePath()), "T:\\cur\\sub\\name.gvf");
  EXPECT_EQ(U8(MakeFileSpec(U16("C:\\dir\\\\"), false).GetWidePath()), "C:\\dir");

  const FileSpec probed = MakeFileSpec(U16("T:\\cur"), true);
  EXPECT_TRUE(probed.IsFolder());
  EXPECT_EQ(U8(probed.GetWidePath()), "T:\\cur\\");
  EXPECT_TRUE(MakeFileSpec(U16("T:\\missing\\"), true).IsFolder());
  EXPECT_FALSE(MakeFileSpec(U16("T:\\cur\\sub\\keep"), true).IsFolder());
}

TEST(FileSpec, NamesExtensionsAndParents) {
  const std::pair<std::string, std::string> extensions[] = {
      {"C:\\archive.TAR.GZ", "gz"}, {"C:\\.profile", ""}, {"C:\\noext", ""}, {"C:\\d.x\\f", ""}};
  for (const auto& [path, extension] : extensions) {
    EXPECT_EQ(U8(Spec(path).GetExtension().UTF16View()), extension) << path;
  }
  FileSpec file = Spec("C:\\a\\b.txt");
  EXPECT_EQ(U8(file.GetName().UTF16View()), "b.txt");
  EXPECT_EQ(U8(file.GetParent().GetWidePath()), "C:\\a\\");
  EXPECT_EQ(U8(file.GetParentFolder().GetWidePath()), "C:\\a\\");
  file.SetName(UnicodeString("c.gvf"));
  EXPECT_EQ(U8(file.GetWidePath()), "C:\\a\\c.gvf");
  EXPECT_EQ(file.GetSystemPath(), "C:\\a\\c.gvf");
  EXPECT_TRUE(Spec("\\\\srv\\").IsVolume());
  EXPECT_FALSE(Spec("C:\\a\\").IsVolume());
  EXPECT_TRUE(FileSpec::IsSamePath(Spec("c:\\A"), Spec("C:\\a")));
  EXPECT_TRUE(FileSpec::PathLess(Spec("C:\\B"), Spec("C:\\a")));
  EXPECT_FALSE(FileSpec::PathLessNoCase(Spec("C:\\B"), Spec("C:\\a")));
}

TEST(FileSpec, KeepsItsPathInMemoryBlocks) {
  EXPECT_EQ(FolderSpecToMemBlock(EmptyFolderSpec()).GetSize(), 1u);
  EXPECT_TRUE(FileSpec::IsSamePath(FolderSpecFromMemBlock(FolderSpecToMemBlock(EmptyFolderSpec())),
                                   EmptyFolderSpec()));
  EXPECT_TRUE(FileSpec::IsSamePath(FileSpecFromMemBlock(FileSpecToMemBlock(EmptyFileSpec())),
                                   EmptyFileSpec()));
  for (const char* path : {"C:\\a\\b.txt", "\\\\srv\\share\\\xC3\xA9t\xC3\xA9"}) {
    const FileSpec back = FileSpecFromMemBlock(FileSpecToMemBlock(Spec(path)));
    EXPECT_EQ(U8(back.GetWidePath()), path);
    EXPECT_FALSE(back.IsFolder());
  }
  const FileSpec folder = FolderSpecFromMemBlock(FolderSpecToMemBlock(Spec("C:\\dir\\")));
  EXPECT_EQ(U8(folder.GetWidePath()), "C:\\dir\\");
  EXPECT_TRUE(folder.IsFolder());
}

TEST(FileSpec, SplitsPathLists) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"  a \"b c\" 'd'", {"a", "b c", "d"}},
      {"\"\" x", {"", "x"}},
      {"'open ended", {"open ended"}},
      {"", {}},
  };
  for (const auto& [text, expected] : cases) {
    std::vector<std::u16string> tokens;
    SplitPathList(U16(text), tokens);
    std::vector<std::string> got;
    for (const auto& token : tokens) got.push_back(U8(token));
    EXPECT_EQ(got, expected) << text;
  }
}

}  // namespace
}  // namespace gvf
