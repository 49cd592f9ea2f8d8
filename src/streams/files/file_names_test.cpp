/*
 * Checks the rules for file names, the roots of volumes and the resolving of shortcuts. The name
 * rules are driven from tables and need no files on disk, while the last two tests set up a
 * scratch drive to have real entries to find. The truncation test also switches the system code
 * page, because its limits count bytes of that page.
 */
#include "streams/files/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/code_page.h"
#include "platform/locale.h"
#include "streams/file_exceptions.h"
#include "streams/files/file_spec.h"
#include "streams/files/os_errors.h"
#include "streams/files/volumes.h"
#include "tests/support/file_failures.h"
#include "tests/support/scratch_drive.h"

namespace gvf {
namespace {

std::u16string U16(std::string_view text) { return UnicodeString(text).ToUTF16String(); }
std::string U8(const UnicodeString& text) { return std::string(text.UTF8View()); }
FileSpec File(std::string_view path) { return FileSpec::FromPath(FileSpecKind::kFile, U16(path)); }

TEST(FileNames, AreMadeLegalWebSafeAndShort) {
  struct Case {
    // A pointer to a member function, so that one loop can run all three rules; each changes the
    // reference in place and tells whether the name changed.
    bool (FileSpec::*rule)(int32_t);
    std::string name;
    int32_t reserve;
    std::string expected;
  };
  // In ".-x:y" the dot becomes an underscore first, so the name no longer starts with a dash and
  // the dash stays; the colon then becomes a dash. With a reserve of 4 a short name may take 31 -
  // 4 = 27 bytes, hence 27 letters out of 40.
  const Case cases[] = {
      {&FileSpec::MakeNameLegal, "a:b?c", 0, "a-b-c"},
      {&FileSpec::MakeNameLegal, "plain", 0, "plain"},
      {&FileSpec::MakeNameLegal, "my file|1", 0, "my file_1"},
      {&FileSpec::MakeNameLegal, "<\"*\">", 0, "('-')"},
      {&FileSpec::MakeNameWebSafe, "my file|1", 0, "my-file_1"},
      {&FileSpec::MakeShortNameLegal, ".-x:y", 0, "_-x-y"},
      {&FileSpec::MakeShortNameLegal, "-x", 0, "_x"},
      {&FileSpec::MakeShortNameLegal, std::string(40, 'n'), 4, std::string(27, 'n')},
      {&FileSpec::MakeNameLegal, std::string(300, 'n'), 0, std::string(254, 'n')},
  };
  for (const Case& c : cases) {
    FileSpec spec = File("C:\\dir\\" + c.name);
    const bool changed = (spec.*c.rule)(c.reserve);
    EXPECT_EQ(U8(spec.GetName()), c.expected) << c.name;
    EXPECT_EQ(changed, c.expected != c.name) << c.name;
  }
}

TEST(FileNames, TruncateSoThatTheWholeNameFitsWithItsExtension) {
  // The limit counts bytes of the system code page: 1252, or 932 where a kanji takes two.
  const struct {
    int32_t codePage;
    // Supplies the extension, which is taken from the reference and not from the name being cut.
    // It comes back in small letters, so a name in .JPEG that is cut ends in .jpeg.
    std::string path;
    std::string name;
    // The extension with its dot is paid for first: of 10 bytes .gvf takes 4 and leaves 6 letters.
    // For three kanji and .jpg, a limit of 7 leaves 3 bytes, enough for one kanji of two bytes; a
    // limit of 3 leaves none, and the first kanji stays all the same.
    int32_t limit;
    std::string expected;
  } cases[] = {
      {1252, "C:\\x.gvf", "abcdefghij.gvf", 10, "abcdef.gvf"},
      {1252, "C:\\x.gvf", "short.gvf", 10, "short.gvf"},
      {1252, "C:\\x.gvf", "abcdefghij.gvf", -1, "abcdefghij.gvf"},  // no limit
      {1252, "C:\\x", "abcdefghij", 6, "abcdef"},
      {1252, "C:\\x.jpeg", "abcdefgh.jpeg", 7, "ab.jpeg"},
      {1252, "C:\\x.JPEG", "abcdefgh.JPEG", 7, "ab.jpeg"},  // the extension in small letters
      // Too small for a character and the extension: both stay, overrunning the limit.
      {1252, "C:\\x.jpeg", "abcdefgh.jpeg", 5, "a.jpeg"},
      {1252, "C:\\x.jpeg", "abcdefgh.jpeg", 4, "a.jpeg"},
      {1252, "C:\\x.jpeg", "abcdefgh.jpeg", 0, "a.jpeg"},
      {1252, "C:\\x", "abcdefgh", 0, "a"},
      {1252, "C:\\x.longextension", "abcdefghijklmnopq.longextension", 10, "a.longextension"},
      {932, "C:\\x.jpg", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.jpg", 10,
       "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.jpg"},
      // Seven units but ten bytes: cut, and never in the middle of a kanji.
      {932, "C:\\x.jpg", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.jpg", 8,
       "\xE6\x97\xA5\xE6\x9C\xAC.jpg"},
      {932, "C:\\x.jpg", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.jpg", 7, "\xE6\x97\xA5.jpg"},
      {932, "C:\\x.jpg", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.jpg", 3, "\xE6\x97\xA5.jpg"},
  };
  for (const auto& c : cases) {
    platform::LocaleSettings settings;
    if (c.codePage == platform::kCodePageJapanese) {
      settings.language = platform::kJapanese;
      settings.codePage = platform::kCodePageJapanese;
    }
    // Must stay in scope while the name is cut, as the cut measures text in the code page set
    // here.
    const platform::StSystemLocale locale(settings);
    UnicodeString name(c.name);
    File(c.path).TruncateNameKeepingExtension(name, c.limit);
    EXPECT_EQ(U8(name), c.expected) << c.codePage << " " << c.name << " " << c.limit;
  }
  // Characters that the code page lacks count as the question marks they would become, one for
  // each unit, yet stay themselves; a character beyond 16 bits is kept or cut whole.
  const struct {
    std::u16string path;
    std::u16string name;
    // Each of these emoji is two units and so counts two bytes. In the name of two emoji and z, a
    // limit of 7 leaves 3 bytes after .gvf, which hold one emoji; 8 leaves 4, which hold two; 9 is
    // the full length, so nothing is cut.
    int32_t limit;
    std::u16string expected;
  } lacking[] = {
      {u"C:\\x.gvf", u"😀😀.gvf", 4, u"😀.gvf"},     {u"C:\\x.gvf", u"😀😁z.gvf", 5, u"😀.gvf"},
      {u"C:\\x.gvf", u"😀😁z.gvf", 6, u"😀.gvf"},    {u"C:\\x.gvf", u"😀😁z.gvf", 7, u"😀.gvf"},
      {u"C:\\x.gvf", u"😀😁z.gvf", 8, u"😀😁.gvf"},   {u"C:\\x.gvf", u"😀😁z.gvf", 9, u"😀😁z.gvf"},
      {u"C:\\x.Jpeg", u"😀.Jpeg", 6, u"😀.jpeg"},   {u"C:\\x.gvf", u"海😀z.gvf", 6, u"海.gvf"},
      {u"C:\\x.gvf", u"海😀z.gvf", 7, u"海😀.gvf"}, {u"C:\\x.gvf", u"é海z.gvf", 6, u"é海.gvf"},
  };
  for (const auto& c : lacking) {
    UnicodeString name(c.name);
    FileSpec::FromPath(FileSpecKind::kFile, c.path).TruncateNameKeepingExtension(name, c.limit);
    EXPECT_EQ(name.ToUTF16String(), c.expected) << U8(UnicodeString(c.name)) << " " << c.limit;
  }
}

TEST(Volumes, NameTheirRoots) {
  const std::pair<std::string, std::string> fromName[] = {{"C", "C:\\"},
                                                          {"C:\\", "C:\\"},
                                                          {"c:", "c:\\"},
                                                          {"server", "\\\\server\\"},
                                                          {"\\\\x\\", "\\\\x\\"}};
  for (const auto& [name, root] : fromName) {
    EXPECT_EQ(U8(VolumeRootFromName(U16(name))), root) << name;
  }
  EXPECT_EQ(U8(File("C:\\a\\b").GetVolumeRoot()), "C:\\");
  EXPECT_EQ(U8(File("\\\\x\\share\\b").GetVolumeRoot()), "\\\\x\\");
  EXPECT_EQ(U8(File("\\\\x\\share\\b").GetVolumeRootFromName()), "\\\\x\\");
  EXPECT_EQ(ClassOf([] { File("relative").GetVolumeRoot(); }), "OperationFailed");

  // Bits 2 and 4 are set in 0b10100, counting from 0, so there is no third one and the last answer
  // is -1.
  EXPECT_EQ(IndexOfNthSetBit(0, 0b10100), 2);
  EXPECT_EQ(IndexOfNthSetBit(1, 0b10100), 4);
  EXPECT_EQ(IndexOfNthSetBit(2, 0b10100), -1);

  StScratchDrive drive('T');
  EXPECT_GE(CountVolumes(), 1);
  EXPECT_EQ(U8(FindVolumeRoot(UnicodeString("t:"))), "T:\\");
  EXPECT_EQ(ClassOf([] { FindVolumeRoot(UnicodeString("Q:")); }), "FileNotFound");
  EXPECT_FALSE(IsEjectableVolume(UnicodeString("T:\\")));

  EXPECT_EQ(VolumeRootToMemBlock(UnicodeString()).GetSize(), 1u);
  EXPECT_TRUE(VolumeRootFromMemBlock(VolumeRootToMemBlock(UnicodeString())).IsEmpty());
  EXPECT_EQ(U8(VolumeRootFromMemBlock(VolumeRootToMemBlock(UnicodeString("D")))), "D:\\");
  // The text ends at the zero byte; the x and y after it are ignored.
  EXPECT_EQ(U8(VolumeRootFromMemBlock(NewMemBlockFromBytes(6, "E:\\\0xy"))), "E:\\");
}

TEST(Shortcuts, LeadToTheirTargets) {
  EXPECT_TRUE(File("C:\\Link.LNK").IsShortcut());
  EXPECT_TRUE(File("C:\\link.lnk").IsShortcut());
  EXPECT_FALSE(File("C:\\lnk").IsShortcut());

  StScratchDrive drive;
  drive.Write("docs/poster.gvf", "p");
  // The links are made on the host, and resolving has to turn their targets into paths on the
  // drive, with a folder's path ending in a backslash.
  std::filesystem::create_symlink(drive.Host("docs/poster.gvf"), drive.Host("poster.lnk"));
  std::filesystem::create_directory_symlink("docs", drive.Host("docs.lnk"));
  std::filesystem::create_symlink("/", drive.Host("root.lnk"));
  // Named like a shortcut, which is all IsShortcut looks at, but reading its target fails with an
  // error other than not found, hence the other exception below.
  drive.Write("plain.lnk", "not a link");

  FileSpec target;
  File("T:\\poster.lnk").ResolveShortcut(target, false, 0);
  EXPECT_EQ(U8(UnicodeString(target.GetWidePath())), "T:\\docs\\poster.gvf");
  EXPECT_FALSE(target.IsFolder());
  File("T:\\docs.lnk").ResolveShortcut(target, false, 0);
  EXPECT_TRUE(target.IsFolder());
  EXPECT_EQ(U8(UnicodeString(target.GetWidePath())), "T:\\docs\\");
  // A target outside every mounted drive is not given away.
  EXPECT_EQ(ClassOf([] {
              FileSpec out;
              File("T:\\root.lnk").ResolveShortcut(out, false, 0);
            }),
            "FileNotFound");
  EXPECT_THROW(
      {
        FileSpec out;
        File("T:\\plain.lnk").ResolveShortcut(out, true, 0);
      },
      WinOSErrException);
}

}  // namespace
}  // namespace gvf
