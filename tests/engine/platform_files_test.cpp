#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/Files.h"
#include "tests/support/FifoGuard.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the pattern must be a writable array, and
    // dir_ is taken from it only afterwards.
    char pattern[] = "/tmp/files-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    Log::SetCaptureSink([this](const LogLine& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    Log::SetCaptureSink({});
    std::error_code ec;
    // Removal needs write access to the directory. The error_code overloads don't throw, so a
    // failed cleanup can't end the test run.
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  // Relies on LogLevel being ordered by severity: Warning and anything above it count.
  bool Logged(const std::string& fragment) const {
    for (const LogLine& line : lines_) {
      if (line.level >= LogLevel::Warning && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  // Lists hidden names too, so a leftover temporary file would show up. The order is unspecified,
  // which doesn't matter while callers expect a single entry.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path dir_;
  std::vector<LogLine> lines_;
};

TEST_F(FilesTest, WriteThenReadReturnsTheSameBytes) {
  // The length is given because construction from the literal alone would stop at the zero after
  // "binary", with 6 bytes. 19 also takes in the literal's closing zero.
  std::string bytes("binary\0with\xff zero\n", 19);
  fs::path file = dir_ / "a.bin";
  ASSERT_TRUE(Files::WriteAllBytes(file, bytes));
  EXPECT_TRUE(Files::Exists(file));
  std::string back = "stale";
  ASSERT_TRUE(Files::ReadAll(file, back));
  EXPECT_EQ(back, bytes);
  // An empty write gives an empty file, not a missing one.
  ASSERT_TRUE(Files::WriteAllBytes(file, ""));
  // back still holds the 19 bytes from before, so an empty result shows that ReadAll replaces the
  // string and doesn't append.
  ASSERT_TRUE(Files::ReadAll(file, back));
  EXPECT_TRUE(back.empty());
}

TEST_F(FilesTest, OverwriteReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
  fs::path file = dir_ / "record.json";
  // Much longer than the second text, so any part of the old contents left behind would be
  // noticed.
  ASSERT_TRUE(Files::WriteAllBytes(file, std::string(100000, 'x')));
  ASSERT_TRUE(Files::WriteAllBytes(file, "short"));
  std::string back;
  ASSERT_TRUE(Files::ReadAll(file, back));
  EXPECT_EQ(back, "short");
  EXPECT_EQ(Entries(), std::vector<std::string>{"record.json"});
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // umask can only be read by setting it, hence the second call that puts it back. With a mask of
  // 022 the file must be 0644, with 077 it must be 0600.
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0644u & ~mask) << "readable like any other saved file";
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFileAndIsLogged) {
  fs::path sub = dir_ / "locked";
  ASSERT_TRUE(Files::CreateDirectories(sub));
  fs::path file = sub / "keep.txt";
  ASSERT_TRUE(Files::WriteAllBytes(file, "old"));
  // Root could write in spite of the permissions set below, and the write would not fail.
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
  // Without write permission no entry can be created or renamed in the directory, though keep.txt
  // itself stays writable. The write is expected to fail, so it must not fall back to overwriting
  // the file in place.
  fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(Files::WriteAllBytes(file, "new"));
  // TearDown restores only dir_ itself, so this directory has to be writable again for its
  // contents to be removed.
  fs::permissions(sub, fs::perms::owner_all);
  std::string back;
  ASSERT_TRUE(Files::ReadAll(file, back));
  EXPECT_EQ(back, "old");
  EXPECT_TRUE(Logged("keep.txt"));
}

TEST_F(FilesTest, WritingOverADirectoryOrIntoAMissingOneFails) {
  ASSERT_TRUE(Files::CreateDirectories(dir_ / "adir"));
  ASSERT_TRUE(Files::WriteAllBytes(dir_ / "adir" / "inside", "kept"));
  EXPECT_FALSE(Files::WriteAllBytes(dir_ / "adir", "x"));
  std::string back;
  ASSERT_TRUE(Files::ReadAll(dir_ / "adir" / "inside", back));
  EXPECT_EQ(back, "kept");
  EXPECT_FALSE(Files::WriteAllBytes(dir_ / "missing" / "f.txt", "x"));
  EXPECT_TRUE(Logged("missing"));
  // Neither failed write may leave a temporary file next to its target.
  EXPECT_EQ(Entries(), std::vector<std::string>{"adir"});
}

TEST_F(FilesTest, LongestFileNamesAreWrittenToo) {
  // 255 bytes is the usual limit for one name on Linux, so a temporary name formed by adding a
  // suffix to this one would be too long.
  fs::path file = dir_ / std::string(255, 'n');
  ASSERT_TRUE(Files::WriteAllBytes(file, "long"));
  std::string back;
  ASSERT_TRUE(Files::ReadAll(file, back));
  EXPECT_EQ(back, "long");
  EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(FilesTest, ReadAllOfMissingFileOrDirectoryFailsWithEmptyOutput) {
  std::string out = "stale";
  EXPECT_FALSE(Files::ReadAll(dir_ / "nope", out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(Logged("nope"));
  out = "stale";
  // On Linux a directory can be opened for reading and only the read fails, so this is a different
  // path from the missing file.
  EXPECT_FALSE(Files::ReadAll(dir_, out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(Logged("is a directory"));
}

TEST_F(FilesTest, CreateDirectoriesMakesNestedPathsAndRefusesAFileInTheWay) {
  fs::path nested = dir_ / "a" / "b" / "c";
  EXPECT_TRUE(Files::CreateDirectories(nested));
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(Files::CreateDirectories(nested)) << "already there is fine";
  ASSERT_TRUE(Files::WriteAllBytes(dir_ / "plain", "x"));
  EXPECT_FALSE(Files::CreateDirectories(dir_ / "plain"));
  // Here the file stands in the middle of the path, not at its end.
  EXPECT_FALSE(Files::CreateDirectories(dir_ / "plain" / "under"));
  EXPECT_TRUE(Logged("plain"));
}

TEST_F(FilesTest, RemoveDeletesFilesAndEmptyDirectoriesButNotFullOnes) {
  fs::path file = dir_ / "gone.txt";
  ASSERT_TRUE(Files::WriteAllBytes(file, "x"));
  EXPECT_TRUE(Files::Remove(file));
  EXPECT_FALSE(Files::Exists(file));
  // Success means that the path is gone, so removing it a second time succeeds too.
  EXPECT_TRUE(Files::Remove(file)) << "nothing there afterwards either way";
  ASSERT_TRUE(Files::CreateDirectories(dir_ / "full"));
  ASSERT_TRUE(Files::WriteAllBytes(dir_ / "full" / "f", "x"));
  EXPECT_FALSE(Files::Remove(dir_ / "full"));
  EXPECT_TRUE(Files::Exists(dir_ / "full" / "f"));
  EXPECT_TRUE(Logged("full"));
}

TEST_F(FilesTest, ReadAllRefusesWhatIsNoRegularFileWithoutBlocking) {
  // A FIFO with no writer would block a plain open() for ever; it is refused at once instead.
  testing_support::FifoGuard fifo(dir_ / "fifo");
  ASSERT_TRUE(fifo.made());
  std::string out = "stale";
  EXPECT_FALSE(Files::ReadAll(dir_ / "fifo", out));
  EXPECT_FALSE(fifo.Stop()) << "ReadAll blocked opening a FIFO";
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(Logged("not a regular file"));
  // A regular file is still read through a symbolic link.
  ASSERT_TRUE(Files::WriteAllBytes(dir_ / "real", "bytes"));
  fs::create_symlink(dir_ / "real", dir_ / "link");
  ASSERT_TRUE(Files::ReadAll(dir_ / "link", out));
  EXPECT_EQ(out, "bytes");
}

}  // namespace
}  // namespace engine
