// gvf-sample, run as a user runs it.

#include <gtest/gtest.h>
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
  }

  int Run() const {
    const std::string command =
        "cd '" + folder_.string() + "' && '" GVF_SAMPLE_PATH "' poster.gvf >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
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
  EXPECT_EQ(second.size(), first.size());
  EXPECT_TRUE(second.starts_with("8BGV"));
  EXPECT_EQ(Names(), std::vector<std::string>{"poster.gvf"});

  // A locked document is refused before anything is written.
  fs::permissions(folder_ / "poster.gvf", fs::perms::owner_read);
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(Contents() == second);
  EXPECT_EQ(Names(), std::vector<std::string>{"poster.gvf"});
}

}  // namespace
}  // namespace gvf
