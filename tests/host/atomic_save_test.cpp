/*
 * Runs saves and backups in a fresh temporary folder and checks what is left on disk: content,
 * permission bits and the list of names. The fixture's helpers write, read and list that folder,
 * while sampleTime() fixes the stamp so that backup names can be spelled out in full. Cases that
 * need a killed save, a finished process or a tight file size limit use child processes, which
 * keeps those effects out of the test process. The last test checks folderOf() alone.
 */
#include "atomic_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "child_run.h"
#include "remembered_folders.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {

class AtomicSave : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() writes the final name into this array, so it cannot be a pointer to a literal.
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
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next step looks at it.
  static void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  static unsigned modeOf(const fs::path& p) {
    struct stat st{};
    ::stat(p.c_str(), &st);
    // Drops the file type bits, leaving the permissions and the set-id and sticky bits to compare.
    return st.st_mode & 07777;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    // A directory is listed in no particular order, and the tests compare whole lists.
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
  // Lets mktime() work out whether daylight saving applies, so the local time stays 14:05:09 in
  // whatever zone the test runs.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace

TEST_F(AtomicSave, ReplacesContentKeepingPermissionsAndLeavesNothingElse) {
  fs::path target = dir / "channel_list.xml";
  write(target, "old content that is longer");
  ::chmod(target.c_str(), 0600);
  // The explicit length keeps the zero byte; built from the literal alone, the string would end
  // after "new".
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
  // The mask can only be read by setting it, so it is put back at once.
  mode_t mask = ::umask(0);
  ::umask(mask);
  // With a mask of 022 the file comes out as 0644 and the new folder as 0755.
  EXPECT_EQ(modeOf(target), 0666u & ~mask);
  EXPECT_EQ(modeOf(dir / "a"), 0755u & ~mask);
}

// The stamp goes before the last dot of the file name only: "archive.tar.gz" keeps ".gz" at its
// end, and the dot in the folder "/d.v1" does not count as an extension.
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

TEST_F(AtomicSave, BackupsOfOneSecondAllStayWithTheOriginalsPermissions) {
  fs::path target = dir / "list.XML";
  std::vector<std::string> made;
  for (const std::string content : {"first", "second", "third"}) {
    write(target, content);
    ::chmod(target.c_str(), 0640);
    // Each round passes the same second, so the plain name is free only for the first; the later
    // ones must move on to "-2" and "-3" without overwriting it.
    auto backup = writeBackupCopy(target.string(), sampleTime());
    ASSERT_TRUE(backup) << backup.error().message;
    made.push_back(*backup);
  }
  fs::path first = backupPathFor(target.string(), sampleTime());
  EXPECT_EQ(made, (std::vector<std::string>{first.string(), (dir / "list_backup_20250301-140509-2.XML").string(),
                                            (dir / "list_backup_20250301-140509-3.XML").string()}));
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(read(made[i]), (std::vector<std::string>{"first", "second", "third"})[i]);
    EXPECT_EQ(modeOf(made[i]), 0640u) << made[i];
  }
  // Three backups and the original, with no temporary file beside them.
  EXPECT_EQ(names().size(), 4u);
}

TEST_F(AtomicSave, ReplacedFileKeepsPermissionBitsTheUmaskWouldDrop) {
  fs::path target = dir / "shared.xml";
  write(target, "old");
  ::chmod(target.c_str(), 0664);
  // Under this mask a file created with mode 0664 comes out as 0600, so the save has to set the
  // old file's bits explicitly to pass.
  mode_t mask = ::umask(077);
  auto saved = atomicSaveUserFile(target.string(), "new");
  ::umask(mask);
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_EQ(modeOf(target), 0664u);
}

TEST_F(AtomicSave, SavingThroughASymbolicLinkWritesItsTarget) {
  fs::create_directory(dir / "real");
  fs::path target = dir / "real" / "list.xml", link = dir / "link.xml", chain = dir / "chain.xml";
  write(target, "old");
  // A relative link target is resolved from the link's own folder, so the chain runs chain.xml,
  // link.xml, real/list.xml.
  fs::create_symlink("real/list.xml", link);
  fs::create_symlink(link.filename(), chain);
  ASSERT_TRUE(atomicSaveUserFile(chain.string(), "new"));
  EXPECT_TRUE(fs::is_symlink(chain));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read(target), "new");
  auto backup = writeBackupCopy(chain.string(), sampleTime());
  // The backup takes both folder and name from the real file at the end of the chain, not from the
  // link.
  EXPECT_EQ(backup.value_or(""), (dir / "real" / "list_backup_20250301-140509.xml").string());
}

TEST_F(AtomicSave, RefusesWhatIsNotAFolderOrARegularFile) {
  write(dir / "plain", "a file");
  ASSERT_EQ(::mkfifo((dir / "fifo.xml").c_str(), 0600), 0);
  // In the second case the folder to create is "plain/sub", but the message must name "plain", the
  // ancestor that stands in the way.
  struct Case {
    fs::path target;
    std::string error;
  } cases[] = {
      {dir / "plain" / "list.xml",
       "create folder " + (dir / "plain").string() + ": " + (dir / "plain").string() + " is a file, not a folder"},
      {dir / "plain" / "sub" / "list.xml", "create folder " + (dir / "plain" / "sub").string() + ": " +
                                               (dir / "plain").string() + " is a file, not a folder"},
      {dir / "fifo.xml", (dir / "fifo.xml").string() + " is not a regular file"},
  };
  for (const auto& c : cases) {
    auto saved = atomicSaveUserFile(c.target.string(), "x");
    ASSERT_FALSE(saved) << c.target;
    EXPECT_EQ(saved.error().message, c.error);
  }
  // Tells the two outcomes apart: an error would read "failed", while success without a backup is
  // an empty path.
  EXPECT_EQ(writeBackupCopy((dir / "fifo.xml").string(), sampleTime()).value_or("failed"), "")
      << "no backup of a FIFO: it would block, and the save refuses it";
  EXPECT_EQ(names(), (std::vector<std::string>{"fifo.xml", "plain"}));
}

// The save is killed while it writes; the folder holds only the complete files afterwards.
TEST_F(AtomicSave, ASaveKilledMidWayLeavesNoTemporaryFile) {
  fs::path target = dir / "list.xml";
  // 32 MiB, so that each save takes long enough to be caught in the act.
  const std::string data(32 << 20, 'x');
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child saves over and over until it is killed, so it never returns into the test
    // framework.
    for (;;) (void)atomicSaveUserFile(target.string(), data);
  }
  // Waits until the child holds a file in the folder open, which only a save in progress does.
  const std::string inside = dir.string() + "/";
  bool writing = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!writing && std::chrono::steady_clock::now() < deadline) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", ec)) {
      std::string to = fs::read_symlink(fd.path(), ec).string();
      // A descriptor may close between the listing and this read, which ec reports. The slash at
      // the end of the prefix leaves out a handle on the folder itself.
      if (!ec && to.starts_with(inside) && to != target.string()) writing = true;
    }
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // Checked only after the child is killed and reaped, so a failure here leaves no process behind.
  ASSERT_TRUE(writing) << "the save was never seen in progress";
  // The list may also be empty, when the kill came before the first save was complete.
  for (const auto& name : names()) EXPECT_EQ(name, "list.xml");
}

TEST_F(AtomicSave, ASaveRemovesTemporaryFilesOfProcessesThatAreGone) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // The process number is part of the name. The child has been waited for by now; an unreaped one
  // would still hold its number.
  const std::string stale = ".orv-save-" + std::to_string(gone) + "-17.tmp";
  const std::string running = ".orv-save-1-18.tmp";  // process 1 always runs
  write(dir / stale, "left by a killed save");
  write(dir / running, "another save in progress");
  // Has the same start and ending but no process number, so the cleanup must leave it alone.
  write(dir / ".orv-save-notes.tmp", "not one of ours");
  ASSERT_TRUE(atomicSaveUserFile((dir / "list.xml").string(), "new"));
  EXPECT_EQ(names(), (std::vector<std::string>{".orv-save-1-18.tmp", ".orv-save-notes.tmp", "list.xml"}));
}

// Where no regular file is, nothing needs keeping: the save makes a new file or refuses.
TEST_F(AtomicSave, NoBackupWhereNoFileIs) {
  fs::create_directory(dir / "folder.xml");
  write(dir / "plain", "a file");
  fs::create_symlink("gone.xml", dir / "dangling.xml");
  // In turn: no such name, a folder, a path that runs through a plain file, and a link whose
  // target does not exist.
  for (const fs::path& p : {dir / "missing.xml", dir / "folder.xml", dir / "plain" / "list.xml", dir / "dangling.xml"}) {
    auto backup = writeBackupCopy(p.string(), sampleTime());
    ASSERT_TRUE(backup) << p << ": " << backup.error().message;
    EXPECT_EQ(*backup, "") << p;
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"dangling.xml", "folder.xml", "plain"}));
}

// A file that is there but cannot be copied is an error, and the attempt leaves nothing behind.
// Each case runs in a child, whose limits stay its own.
TEST_F(AtomicSave, ABackupThatCannotBeMadeIsAnError) {
  const fs::path target = dir / "list.xml";
  const std::string old(65536, 'o');
  const auto numbered = [&](int n) { return (dir / ("list_backup_20250301-140509-" + std::to_string(n) + ".xml")).string(); };
  struct Case {
    std::string what;
    std::function<void()> prepare;
    rlim_t fileSizeLimit;
    std::string error;
  } cases[] = {
      {"the copy passes the file size limit, as on a full disk", [] {}, 4096,
       "write temporary file in " + dir.string() + ": file too large"},
      {"every backup name of that second is taken",
       [&] {
         write(backupPathFor(target.string(), sampleTime()), "");
         // Together with the unnumbered name this takes 1000 names, so the search must give up
         // after "-1000"; a longer search would find "-1001" free and the case would fail.
         for (int n = 2; n <= 1000; ++n) write(numbered(n), "");
       },
       RLIM_INFINITY, "every backup name from " + backupPathFor(target.string(), sampleTime()) + " on is taken"},
  };
  for (const auto& c : cases) {
    // The cases share one folder, so what the previous one left is cleared first.
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    write(target, old);
    c.prepare();
    // Listed after prepare(), so the names it took count as already there.
    const auto before = names();
    ChildRun run = runInChild(
        [&] {
          // By default the signal would end the child before it could report an error.
          std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
          rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
          ::setrlimit(RLIMIT_FSIZE, &limit);
          auto backup = writeBackupCopy(target.string(), sampleTime());
          // The prefix makes an unexpected success show up as a mismatch, together with the path
          // that was made.
          return backup ? "made " + *backup : backup.error().message;
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(run.finished) << c.what;
    EXPECT_EQ(run.message, c.error) << c.what;
    EXPECT_EQ(names(), before) << c.what;
    EXPECT_EQ(read(target), old) << c.what;
  }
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
  // In the last case the double slash collapses, "." disappears and "y/.." cancels out, leaving
  // "/x/z".
  for (const auto& c : cases) EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
}
