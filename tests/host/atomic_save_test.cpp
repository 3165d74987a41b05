#include "atomic_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "remembered_folders.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {

class AtomicSave : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orv-atomic-XXXXXX";
    dir = ::mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  static unsigned modeOf(const fs::path& p) {
    struct stat st{};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::ranges::sort(out);
    return out;
  }

  fs::path dir;
};

// 1 March 2025 14:05:09, local time.
std::time_t sampleTime() {
  std::tm t{};
  t.tm_year = 125;
  t.tm_mon = 2;
  t.tm_mday = 1;
  t.tm_hour = 14;
  t.tm_min = 5;
  t.tm_sec = 9;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace

TEST_F(AtomicSave, ReplacesContentKeepingPermissionsAndLeavesNothingElse) {
  fs::path target = dir / "channel_list.xml";
  write(target, "old content that is longer");
  ::chmod(target.c_str(), 0600);
  std::string data("new\0bytes", 9);
  ASSERT_TRUE(atomicSaveUserFile(target.string(), data));
  EXPECT_EQ(read(target), data);
  EXPECT_EQ(modeOf(target), 0600u);
  EXPECT_EQ(names(), std::vector<std::string>{"channel_list.xml"});
}

TEST_F(AtomicSave, NewFileInMissingFolders) {
  fs::path target = dir / "a" / "b" / "fav_list.xml";
  ASSERT_TRUE(atomicSaveUserFile(target.string(), ""));
  EXPECT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(fs::file_size(target), 0u);
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(modeOf(target), 0666u & ~mask);
  EXPECT_EQ(modeOf(dir / "a"), 0755u & ~mask);
}

TEST(BackupName, KeepsTheExtensionAsWritten) {
  struct Case {
    std::string path, expected;
  } cases[] = {
      {"/d/channel_list.xml", "/d/channel_list_backup_20250301-140509.xml"},
      {"/d/list.XML", "/d/list_backup_20250301-140509.XML"},
      {"/d/archive.tar.gz", "/d/archive.tar_backup_20250301-140509.gz"},
      {"/d.v1/plain", "/d.v1/plain_backup_20250301-140509"},
  };
  for (const auto& c : cases) EXPECT_EQ(backupPathFor(c.path, sampleTime()), c.expected) << c.path;
}

TEST_F(AtomicSave, BackupCopiesOldBytesAndReplacesAnOlderCopy) {
  fs::path target = dir / "list.XML";
  write(target, "old bytes");
  ::chmod(target.c_str(), 0600);
  fs::path expected = backupPathFor(target.string(), sampleTime());
  write(expected, "an older copy of the same second, longer");

  EXPECT_EQ(writeBackupCopy(target.string(), sampleTime()), expected.string());
  EXPECT_EQ(read(expected), "old bytes");
  EXPECT_EQ(modeOf(expected), 0644u);
  EXPECT_EQ(read(target), "old bytes");
  EXPECT_EQ(names().size(), 2u);
}

TEST_F(AtomicSave, NoBackupOfWhatCannotBeRead) {
  fs::create_directory(dir / "folder.xml");
  for (const fs::path& p : {dir / "missing.xml", dir / "folder.xml"}) EXPECT_EQ(writeBackupCopy(p.string(), sampleTime()), "") << p;
  EXPECT_EQ(names(), std::vector<std::string>{"folder.xml"});
}

TEST(RememberedFolders, FolderOfAPath) {
  struct Case {
    std::string path, folder;
  } cases[] = {
      {"/home/u/lists/a.xml", "/home/u/lists"},
      {"/a.xml", "/"},
      {"a.xml", "."},
      {"/x//y/./../z/a.xml", "/x/z"},
  };
  for (const auto& c : cases) EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
}
