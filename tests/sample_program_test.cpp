// gvf-sample, run as a user runs it.

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gvf {
namespace {

namespace fs = std::filesystem;

class SampleProgram : public testing::Test {
 protected:
  SampleProgram() : folder_(mkdtemp((testing::TempDir() + "gvf-sample-XXXXXX").data())) {}
  ~SampleProgram() override {
    fs::permissions(folder_ / "poster.gvf", fs::perms::owner_write, fs::perm_options::add,
                    ignored_);
    fs::remove_all(folder_, ignored_);
    fs::remove(folder_.parent_path() / (Name() + ".out"), ignored_);
  }

  // The arguments are shell text; standard output and error are kept for Said.
  int Run(const std::string& arguments = "poster.gvf") const {
    const std::string command = "cd '" + folder_.string() + "' && '" GVF_SAMPLE_PATH "' " +
                                arguments + " >'" + (folder_ / "..").string() + "/" + Name() +
                                ".out' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Said() const {
    std::ifstream in(folder_.parent_path() / (Name() + ".out"));
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string Name() const { return folder_.filename().string(); }
  std::string Contents() const {
    std::ifstream in(folder_ / "poster.gvf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  ino_t Inode() const {
    struct stat status {};
    stat((folder_ / "poster.gvf").c_str(), &status);
    return status.st_ino;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename());
    return names;
  }

  const fs::path folder_;
  mutable std::error_code ignored_;
};

TEST_F(SampleProgram, ReplacesItsDocumentThroughASibling) {
  ASSERT_EQ(Run(), 0);
  const std::string first = Contents();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(Names(), std::vector<std::string>{"poster.gvf"});

  // The new document is written beside the old one and exchanged with it, so the file at the
  // name is another file afterwards; nothing of the save is left behind.
  const ino_t before = Inode();
  ASSERT_EQ(Run(), 0);
  EXPECT_NE(Inode(), before);
  const std::string second = Contents();
  const ino_t replaced = Inode();
  EXPECT_EQ(second.size(), first.size());
  EXPECT_TRUE(second.starts_with("8BGV"));
  EXPECT_EQ(Names(), std::vector<std::string>{"poster.gvf"});

  // A document that is replaced keeps its permissions, and one reached through a link is
  // replaced where it lies, the link staying a link.
  fs::permissions(folder_ / "poster.gvf", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("poster.gvf", folder_ / "link.gvf");
  ASSERT_EQ(Run("link.gvf"), 0) << Said();
  EXPECT_NE(Inode(), replaced);
  EXPECT_EQ(fs::status(folder_ / "poster.gvf").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.gvf"));
  fs::remove(folder_ / "link.gvf");
  const std::string third = Contents();

  // A locked document is refused before anything is written.
  fs::permissions(folder_ / "poster.gvf", fs::perms::owner_read);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Said(), "gvf-sample: Cannot write poster.gvf: The file is read-only.\n");
  EXPECT_TRUE(Contents() == third);
  EXPECT_EQ(Names(), std::vector<std::string>{"poster.gvf"});
}

// A name is the one file that it names on this system: the core, which matches names whatever the
// case of their letters, does not take another file whose name differs only in case for it.
TEST_F(SampleProgram, WritesTheNameGivenAndNoFileNamedAlikeInOtherLetters) {
  std::ofstream(folder_ / "Poster.gvf") << "kept";
  std::ofstream(folder_ / "poster.GVF") << "kept too";
  for (const char* name : {"poster.gvf", "POSTER.GVF"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Run(name), 0) << Said();
    std::ifstream in(folder_ / name, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}).starts_with("8BGV"));
  }
  std::ifstream first(folder_ / "Poster.gvf"), second(folder_ / "poster.GVF");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "kept");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "kept too");
  EXPECT_THAT(Names(), testing::UnorderedElementsAre("Poster.gvf", "poster.GVF", "poster.gvf",
                                                     "POSTER.GVF"));
}

TEST_F(SampleProgram, RefusesWhatItCannotWriteBeforeAnyWorkAndSaysSoInWords) {
  fs::create_directory(folder_ / "d.gvf");
  std::ofstream(folder_ / "d.gvf" / "inside") << "kept";
  const std::string longName(300, 'a');
  const struct {
    std::string arguments;
    int status;
    std::string message;
  } kCases[] = {
      {"d.gvf", 1, "gvf-sample: Cannot write d.gvf: It is a folder.\n"},
      {"nowhere/x.gvf", 1, "gvf-sample: Cannot write nowhere/x.gvf: No such file or directory.\n"},
      {longName + ".gvf", 1,
       "gvf-sample: Cannot write " + longName + ".gvf: File name too long.\n"},
      {"''", 2, "gvf-sample: The name of the document is empty.\nTry 'gvf-sample --help'.\n"},
      {"", 2, "gvf-sample: One argument, the name of the document, is needed.\n"},
      {"a.gvf b.gvf", 2, "gvf-sample: It writes one document; 'b.gvf' is one too many.\n"},
      {"--output=a.gvf", 2, "gvf-sample: Unknown option --output.\n"},
      {"--help=yes", 2, "gvf-sample: --help takes no value.\n"},
      {"--bogus s.gvf", 2, "gvf-sample: Unknown option --bogus.\n"},
      {"poster.png", 2,
       "gvf-sample: The document is a GVF file; its name must end in .gvf, not "
       "'poster.png'.\n"},
      {"-- --help", 2,
       "gvf-sample: The document is a GVF file; its name must end in .gvf, not '--help'.\n"},
      // The core's own words, with their apostrophes.
      {"'a?.gvf'", 1,
       "gvf-sample: a?.gvf: Could not complete this operation. The file\u2019s name is not "
       "acceptable."},
  };
  for (const auto& [arguments, status, message] : kCases) {
    SCOPED_TRACE(arguments.substr(0, 40));
    EXPECT_EQ(Run(arguments), status);
    EXPECT_THAT(Said(), testing::StartsWith(message));
    EXPECT_EQ(Names(), std::vector<std::string>{"d.gvf"});
  }
  std::ifstream inside(folder_ / "d.gvf" / "inside");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(inside), {}), "kept");

  for (const char* help : {"-h", "--help"}) {
    EXPECT_EQ(Run(help), 0);
    EXPECT_THAT(Said(), testing::HasSubstr("gvf-sample [--] OUT.gvf"));
  }
}

}  // namespace
}  // namespace gvf
