/*
 * Checks the DOS file calls against real host files: error codes, reading, writing and seeking,
 * aliases, renaming, links, permissions and the separately placed settings file. A test usually
 * acts through the DOS call and then looks at the host directory directly, so that a mistake
 * shared by the DOS read and write paths cannot hide itself. The helpers save and load do
 * whole-file work with the handle closed again, while write_host and read_host bypass the machine.
 * Tests that need a special file system mount one, and skip when neither that nor a fallback is
 * possible.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/dos_names.hpp"
#include "tests/machine/dos_fixture.hpp"

namespace {

using machine::DosError;
using machine::OpenMode;
using machine::SeekOrigin;
using dos_testing::bytes;
using dos_testing::read_host;
using dos_testing::TempDir;
using dos_testing::write_host;
namespace dos = machine::dos;
namespace fs = std::filesystem;

// Creates (or empties) `name` and writes `text`; the handle is closed.
void save(machine::Machine& m, const std::string& name, const std::string& text) {
  auto file = dos::create_file(m, name);
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(file.error, DosError::none) << name;
  EXPECT_EQ(dos::write_file(m, file.handle, bytes(text)).count, text.size());
  EXPECT_EQ(dos::close_file(m, file.handle), DosError::none);
}

std::string load(machine::Machine& m, const std::string& name) {
  auto file = dos::open_file(m, name, OpenMode::read);
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_EQ(file.error, DosError::none) << name;
  std::string text;
  // The odd, small buffer makes even short files take several reads, so the position has to carry
  // over between calls. A count of 0 ends the loop.
  std::uint8_t buffer[7];
  while (auto got = dos::read_file(m, file.handle, buffer).count)
    text.append(reinterpret_cast<char*>(buffer), got);
  dos::close_file(m, file.handle);
  return text;
}

// Only the permission bits are kept, without the file type. The structure starts zeroed, so a file
// that cannot be examined gives 0.
mode_t permissions(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

struct FilesTest : ::testing::Test {
  TempDir c, outside;
  std::unique_ptr<machine::Machine> m;
  void SetUp() override {
    fs::create_directories(c.path() / "src");
    write_host(c.path() / "src" / "main.c", "int main;\n");
    write_host(c.path() / "verylongname.txt", "long\n");
    write_host(outside.path() / "secret", "no\n");
    // The link leads outside the drive and the pipe is no regular file; DOS must refuse both.
    fs::create_symlink(outside.path() / "secret", c.path() / "secret");
    ::mkfifo((c.path() / "pipe").c_str(), 0666);
    m = dos_testing::dos_machine(c.path());
  }
};

TEST_F(FilesTest, ErrorsAsDosCodes) {
  struct Case {
    const char* name;
    DosError open, create, remove;
  };
  // name, 3Dh (read) error, 3Ch error, 41h error
  const Case cases[] = {
      {"\\SRC\\NOSUCH.C", DosError::file_not_found, DosError::none, DosError::none},
      {"\\NODIR\\MAIN.C", DosError::path_not_found, DosError::path_not_found,
       DosError::path_not_found},
      {"\\SRC", DosError::access_denied, DosError::access_denied, DosError::access_denied},
      {"\\SRC\\", DosError::path_not_found, DosError::path_not_found, DosError::path_not_found},
      {"\\SECRET", DosError::access_denied, DosError::access_denied, DosError::access_denied},
      {"\\PIPE", DosError::access_denied, DosError::access_denied, DosError::access_denied},
      {"BAD|NAME", DosError::file_not_found, DosError::path_not_found, DosError::file_not_found},
  };
  // The order matters: open comes first, create then makes the file, and delete removes what
  // create made. That is why NOSUCH.C is not found by open yet is deleted without error, and why
  // no case leaves a file behind for the next.
  for (const Case& c : cases) {
    auto opened = dos::open_file(*m, c.name, OpenMode::read);
    EXPECT_EQ(opened.error, c.open) << c.name;
    if (opened.error == DosError::none) dos::close_file(*m, opened.handle);
    auto created = dos::create_file(*m, c.name);
    EXPECT_EQ(created.error, c.create) << c.name;
    if (created.error == DosError::none) dos::close_file(*m, created.handle);
    EXPECT_EQ(dos::delete_file(*m, c.name), c.remove) << c.name;
  }
  // Had create followed the link, it would have emptied this file before any error was seen.
  EXPECT_EQ(read_host(outside.path() / "secret"), "no\n");
  // Every handle opened in the loop was closed again, so 5 names no open file.
  EXPECT_EQ(dos::close_file(*m, 5), DosError::invalid_handle);
  // The target exists: rename refuses it instead of replacing it, so a caller has to delete the
  // old file first.
  EXPECT_EQ(dos::rename_file(*m, "\\SRC\\MAIN.C", "\\VERYLONGNAME.TXT"), DosError::access_denied);
  EXPECT_EQ(dos::rename_file(*m, "\\SRC\\GONE.C", "\\X.C"), DosError::file_not_found);
}

TEST_F(FilesTest, ReadWriteSeekAndTruncate) {
  save(*m, "\\SRC\\NEW.TXT", "abcdefghij");
  EXPECT_TRUE(fs::exists(c.path() / "src" / "new.txt"));  // new names are lower case
  auto file = dos::open_file(*m, "src\\new.txt", OpenMode::read_write);
  ASSERT_EQ(file.error, DosError::none);
  // Ten bytes are cut at position 4, leaving "abcd". Two back from there is 2, and "XY" overwrites
  // "cd", which gives "abXY". A write of no bytes is thus not harmless: it sets the file's length
  // to the current position.
  EXPECT_EQ(dos::seek_file(*m, file.handle, 0, SeekOrigin::end).position, 10u);
  EXPECT_EQ(dos::seek_file(*m, file.handle, 4, SeekOrigin::start).position, 4u);
  EXPECT_EQ(dos::write_file(*m, file.handle, {}).count, 0);  // truncates here
  EXPECT_EQ(dos::seek_file(*m, file.handle, -2, SeekOrigin::current).position, 2u);
  EXPECT_EQ(dos::write_file(*m, file.handle, bytes("XY")).count, 2);
  EXPECT_EQ(dos::commit_file(*m, file.handle), DosError::none);
  EXPECT_EQ(dos::close_file(*m, file.handle), DosError::none);
  EXPECT_EQ(load(*m, "\\SRC\\NEW.TXT"), "abXY");

  auto reading = dos::open_file(*m, "\\SRC\\NEW.TXT", OpenMode::read);
  EXPECT_EQ(dos::write_file(*m, reading.handle, bytes("no")).error, DosError::access_denied);
  dos::close_file(*m, reading.handle);
  save(*m, "\\SRC\\NEW.TXT", "");  // create empties an existing file
  EXPECT_EQ(fs::file_size(c.path() / "src" / "new.txt"), 0u);
}

// The names DOS kept for its devices are host files like any other, existing or new.
TEST_F(FilesTest, DeviceNamesAreFiles) {
  for (const char* name : {"NUL", "nul.txt", "CON", "con.c", "PRN", "aux.h", "COM1.txt", "lpt1",
                           "CLOCK$"}) {
    const std::string dos_name = machine::dos_names::upper(name);
    // The existing file keeps its mixed spelling in the root, while the one DOS creates goes to
    // "src" in lower case. Using two directories keeps the two cases apart.
    const fs::path existing = c.path() / name, created = c.path() / "src" / machine::dos_names::lower(name);
    write_host(existing, "keep me\n");
    EXPECT_EQ(load(*m, dos_name), "keep me\n") << name;
    save(*m, dos_name, "changed\n");
    EXPECT_EQ(read_host(existing), "changed\n") << name;
    save(*m, "\\SRC\\" + dos_name, "new\n");
    EXPECT_EQ(read_host(created), "new\n") << name;
    machine::SearchRecord record{};
    ASSERT_EQ(dos::find_first(*m, dos_name, 0x14, record), DosError::none) << name;
    // The name starts at byte 30 of the record and ends with a zero byte. Byte 26 is the lowest
    // byte of the size, which is enough for 8.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[30])), dos_name);
    EXPECT_EQ(record[26], 8);  // the file's size, "changed\n"
    EXPECT_EQ(dos::delete_file(*m, "\\SRC\\" + dos_name), DosError::none) << name;
    EXPECT_FALSE(fs::exists(created)) << name;
  }
}

// A read-only handle reads the host file ahead; what DOS reads and where it seeks must not
// show it, over a file longer than one piece read ahead.
TEST_F(FilesTest, ReadingOnlyKeepsPositionsExact) {
  std::string text;
  // The numbers and commas come to 108890 bytes. Since the text keeps counting up, a read from a
  // wrong position gives different characters instead of matching by chance.
  for (int i = 0; i < 20000; ++i) text += std::to_string(i) + ',';
  write_host(c.path() / "big.txt", text);
  EXPECT_EQ(load(*m, "\\BIG.TXT"), text);

  auto file = dos::open_file(*m, "\\BIG.TXT", OpenMode::read);
  ASSERT_EQ(file.error, DosError::none);
  std::uint8_t buffer[2048];
  // Does not seek: `at` is where the file is expected to stand already, and is used only to pick
  // the text to compare.
  auto read_at = [&](std::size_t at, std::size_t n) {
    EXPECT_EQ(dos::read_file(*m, file.handle, std::span(buffer, n)).count, n);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), n), text.substr(at, n)) << at;
  };
  read_at(0, 2048);
  // A relative seek must count from what DOS has read, not from where the host file stands after
  // reading ahead. Moving by 0 reports 2048, and moving by -48 gives 2000.
  EXPECT_EQ(dos::seek_file(*m, file.handle, 0, SeekOrigin::current).position, 2048u);
  EXPECT_EQ(dos::seek_file(*m, file.handle, -48, SeekOrigin::current).position, 2000u);
  read_at(2000, 100);
  EXPECT_EQ(dos::seek_file(*m, file.handle, 40000, SeekOrigin::start).position, 40000u);
  read_at(40000, 2048);
  EXPECT_EQ(dos::seek_file(*m, file.handle, -10, SeekOrigin::end).position, text.size() - 10);
  // The buffer asks for 2048 bytes but only 10 are left; the next read gives 0, which is how the
  // end of the file shows.
  EXPECT_EQ(dos::read_file(*m, file.handle, buffer).count, 10);
  EXPECT_EQ(dos::read_file(*m, file.handle, buffer).count, 0);
  dos::close_file(*m, file.handle);
}

TEST_F(FilesTest, LongNamesOpenByAliasAndByName) {
  EXPECT_EQ(load(*m, "\\VERYLO~1.TXT"), "long\n");
  EXPECT_EQ(load(*m, "\\VERYLONGNAME.TXT"), "long\n");
  // The explicit length keeps the zero byte and the text after it in the string. The name has to
  // end at the zero byte, and the blanks before it are dropped.
  EXPECT_EQ(load(*m, std::string("\\verylo~1.txt  \0junk", 19)), "long\n");  // as DOS reads it
  save(*m, "\\ANOTHERLONGNAME.TXT", "new\n");
  // A new long name is kept whole on the host, in lower case, and is not cut to its alias.
  EXPECT_EQ(read_host(c.path() / "anotherlongname.txt"), "new\n");
  EXPECT_EQ(load(*m, "\\ANOTHE~1.TXT"), "new\n");
}

TEST_F(FilesTest, RenameMovesFilesAndDirectoriesWithinADrive) {
  TempDir d;
  machine::MachineConfig config;
  config.drives.push_back({'D', d.path().string()});
  // Replaces the fixture's machine with one that also has D:, over the same C: directory.
  m = dos_testing::dos_machine(c.path(), {}, config);
  EXPECT_EQ(dos::rename_file(*m, "\\SRC\\MAIN.C", "\\MAIN.C"), DosError::none);
  EXPECT_EQ(read_host(c.path() / "main.c"), "int main;\n");
  EXPECT_EQ(dos::rename_file(*m, "\\SRC", "\\SOURCE"), DosError::none);
  // Entering the directory under its new name shows that the rename moved a directory and not just
  // a file.
  EXPECT_EQ(dos::change_directory(*m, "\\SOURCE"), DosError::none);
  // Nothing is copied between drives: a rename across them is an error, and the source stays for
  // the lines below.
  EXPECT_EQ(dos::rename_file(*m, "\\MAIN.C", "D:\\MAIN.C"), DosError::not_same_device);
  EXPECT_EQ(dos::rename_file(*m, "\\MAIN.C", "\\NOWHERE\\MAIN.C"), DosError::path_not_found);
  EXPECT_EQ(dos::rename_file(*m, "\\MAIN.C", "\\NUL"), DosError::none);
  EXPECT_EQ(read_host(c.path() / "nul"), "int main;\n");
}

TEST_F(FilesTest, SaveKeepsSpellingAndPermissions) {
  struct Case {
    const char* host_name;
    mode_t mode;
    const char* dos_name;
    const char* backup;
  };
  // host file, its permission bits, its DOS name, the backup's DOS name
  constexpr Case cases[] = {
      {"README.md", 0644, "README.MD", "README.BAK"},
      {"build.sh", 0755, "BUILD.SH", "BUILD.BAK"},
      {"Locked.txt", 0444, "LOCKED.TXT", "LOCKED.BAK"},
      {"Long Script Name.sh", 0750, "LONGSC~1.SH", "LONGSC~1.BAK"},
      {"My Notes.txt", 0600, "MY NOTES.TXT", "MY NOTES.BAK"},
  };
  for (const Case& c : cases) {
    // The loop variable c hides the fixture's directory of the same name, hence this->c.
    fs::path file = this->c.path() / c.host_name;
    write_host(file, "old\n");
    ::chmod(file.c_str(), c.mode);
    for (int round = 0; round < 2; ++round) {  // the second save replaces the first backup
      // These are the steps of a save with a backup: drop the old backup, rename the file to it,
      // create the file anew. In the first round there is no backup yet, so the result of the
      // delete is ignored.
      dos::delete_file(*m, c.backup);
      ASSERT_EQ(dos::rename_file(*m, c.dos_name, c.backup), DosError::none) << c.host_name;
      // The old directory entry now belongs to the backup, so create has to bring back the host
      // spelling and the permissions of the file that was renamed away. A plain new file would be
      // "readme.md" with default permissions. Mode 0444 works too, because the old file is never
      // opened for writing.
      save(*m, c.dos_name, "new\n");
    }
    EXPECT_EQ(read_host(file), "new\n") << c.host_name;
    EXPECT_EQ(permissions(file), c.mode) << c.host_name;
    // The backup holds the text of the first round, not "old", so the second save did replace it.
    EXPECT_EQ(load(*m, c.backup), "new\n") << c.host_name;
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(c.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  // The whole listing is compared to catch strays, such as a second file in lower case beside
  // "README.md". Backups are new names and so are lower case. The sort is by byte, which puts
  // capitals first.
  EXPECT_EQ(names, (std::vector<std::string>{"Locked.txt", "Long Script Name.sh", "My Notes.txt",
                                             "README.md", "build.bak", "build.sh", "locked.bak",
                                             "longsc~1.bak", "my notes.bak", "pipe", "readme.bak",
                                             "secret", "src", "verylongname.txt"}));
}

// Rename acts on the directory entry: a link renamed is the link (a save renames the target,
// which true_name names), and a file created under the link's old name is a new file.
TEST_F(FilesTest, RenamingALinkRenamesTheLinkItself) {
  write_host(c.path() / "real.c", "old\n");
  fs::create_symlink("real.c", c.path() / "link.c");
  EXPECT_EQ(load(*m, "LINK.C"), "old\n");  // opening follows the link
  ASSERT_EQ(dos::rename_file(*m, "LINK.C", "LINK.BAK"), DosError::none);
  save(*m, "LINK.C", "new\n");
  // Had the rename moved the target, or create written through the link, this file would be gone
  // or hold "new".
  EXPECT_EQ(read_host(c.path() / "real.c"), "old\n");
  EXPECT_TRUE(fs::is_symlink(c.path() / "link.bak"));
  EXPECT_EQ(read_host(c.path() / "link.bak"), "old\n");
  EXPECT_FALSE(fs::is_symlink(c.path() / "link.c"));
  EXPECT_EQ(read_host(c.path() / "link.c"), "new\n");
}

TEST_F(FilesTest, TrueNameFollowsLinksToFiles) {
  write_host(c.path() / "src" / "My Notes.txt", "x");
  // The links cover a relative target, a link to a link, an absolute target, a target that does
  // not exist and a directory.
  fs::create_symlink("src/main.c", c.path() / "link.c");
  fs::create_symlink("link.c", c.path() / "chain");
  fs::create_symlink(c.path() / "src" / "My Notes.txt", c.path() / "notes");
  fs::create_symlink("nowhere.c", c.path() / "broken.c");
  fs::create_symlink("src", c.path() / "dir");
  struct Case {
    const char* name;
    DosError error;
    const char* path;
  };
  // name, error, true name
  const Case cases[] = {
      {"\\SRC\\MAIN.C", DosError::none, "C:\\SRC\\MAIN.C"},
      {"src\\new.c", DosError::none, "C:\\SRC\\NEW.C"},  // need not exist
      {"VERYLONGNAME.TXT", DosError::none, "C:\\VERYLONGNAME.TXT"},
      {"LINK.C", DosError::none, "C:\\SRC\\MAIN.C"},
      {"CHAIN", DosError::none, "C:\\SRC\\MAIN.C"},
      {"NOTES", DosError::none, "C:\\SRC\\MY NOTES.TXT"},
      {"\\DIR\\MAIN.C", DosError::none, "C:\\DIR\\MAIN.C"},  // only the file is followed
      {"BROKEN.C", DosError::access_denied, ""},
      {"SECRET", DosError::access_denied, ""},  // leads outside the drive
      {"DIR", DosError::access_denied, ""},
      {"\\NODIR\\X.C", DosError::path_not_found, ""},
  };
  for (const Case& t : cases) {
    std::string path;
    EXPECT_EQ(dos::true_name(*m, t.name, path), t.error) << t.name;
    // The path is compared only on success; after an error its content is not checked.
    if (t.error == DosError::none) {
      EXPECT_EQ(path, t.path) << t.name;
    }
  }
}

// A file with several hard links is copied to the new name, so that it stays where it is.
TEST_F(FilesTest, RenamingAFileWithHardLinksCopiesIt) {
  // Both names share one file, so the mode set through other.c is also that of main.c and is
  // expected on the backup.
  fs::create_hard_link(c.path() / "src" / "main.c", c.path() / "other.c");
  ::chmod((c.path() / "other.c").c_str(), 0750);
  ASSERT_EQ(dos::rename_file(*m, "\\SRC\\MAIN.C", "\\SRC\\MAIN.BAK"), DosError::none);
  EXPECT_EQ(read_host(c.path() / "src" / "main.bak"), "int main;\n");
  EXPECT_EQ(permissions(c.path() / "src" / "main.bak"), 0750u);
  save(*m, "\\SRC\\MAIN.C", "new\n");
  // The save wrote into the shared file, because main.c was copied and not moved. With a moved
  // main.c, other.c would keep the old text. The link count of 2 shows that the backup is a file
  // of its own.
  EXPECT_EQ(read_host(c.path() / "other.c"), "new\n");
  EXPECT_EQ(fs::hard_link_count(c.path() / "other.c"), 2u);
}

TEST_F(FilesTest, SettingsFileLivesWhereConfigured) {
  TempDir config_home;
  // The test does not create the directory above the settings file, so it has to be made by the
  // time of the first save.
  fs::path settings = config_home.path() / "merivex" / "merivex.fnc";
  machine::MachineConfig config;
  config.settings_host_file = settings.string();
  TempDir d;
  config.drives.push_back({'D', d.path().string()});
  m = dos_testing::dos_machine(c.path(), c.path() / "src", config);
  // A decoy with the mapped name in the root of C:. It must be neither read nor changed while the
  // name is mapped.
  write_host(c.path() / "merivex.fnc", "host root file");

  save(*m, "\\MERIVEX.FNC", "\r\n\r\n");
  EXPECT_EQ(read_host(settings), "\r\n\r\n");
  EXPECT_EQ(read_host(c.path() / "merivex.fnc"), "host root file");
  machine::SearchRecord record{};
  ASSERT_EQ(dos::find_first(*m, "C:\\MERIVEX.FNC", 0x14, record), DosError::none);
  // The size tells the two files apart: 4 bytes for the settings file, 14 for the decoy.
  EXPECT_EQ(record[26], 4);  // the settings file's size
  EXPECT_EQ(dos::change_directory(*m, "\\"), DosError::none);
  // The mapping also has to hold for a bare name once the root is the current directory, not just
  // for a full path.
  EXPECT_EQ(load(*m, "merivex.fnc"), "\r\n\r\n");

  save(*m, "D:\\MERIVEX.FNC", "other drive");  // only the start-up drive maps it
  EXPECT_EQ(read_host(d.path() / "merivex.fnc"), "other drive");
  save(*m, "\\SRC\\MERIVEX.FNC", "subdirectory");
  EXPECT_EQ(read_host(c.path() / "src" / "merivex.fnc"), "subdirectory");

  // The settings file leaves its configured place and becomes an ordinary file on C:.
  EXPECT_EQ(dos::rename_file(*m, "\\MERIVEX.FNC", "\\OLD.FNC"), DosError::none);
  EXPECT_EQ(read_host(c.path() / "old.fnc"), "\r\n\r\n");
  // The decoy is still in the host root, yet the name is not found: the mapping hides it even when
  // the settings file is absent.
  EXPECT_EQ(dos::open_file(*m, "\\MERIVEX.FNC", OpenMode::read).error, DosError::file_not_found);
  save(*m, "\\MERIVEX.FNC", "again");
  EXPECT_EQ(dos::delete_file(*m, "\\MERIVEX.FNC"), DosError::none);
  EXPECT_FALSE(fs::exists(settings));
}

// Mounts a file system on a fresh directory when the test runs with the right to; unmounts it
// at the end. Tests that need one skip when mounting is not possible.
class Mount {
 public:
  Mount(const fs::path& at, const char* source, const char* type, unsigned long flags,
        const char* options)
      : at_(at) {
    // A failed mount is no error here; the caller asks mounted() and decides whether to skip.
    mounted_ = ::mount(source, at.c_str(), type, flags, options) == 0;
  }
  ~Mount() {
    // MNT_DETACH lets the unmount go through even if a file on it is still open, as after an
    // assertion that left the test early.
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
 private:
  // A copy, because callers may pass a temporary path and the destructor needs it later.
  fs::path at_;
  bool mounted_ = false;
};

TEST_F(FilesTest, FullDiskGivesAShortWrite) {
  fs::create_directories(c.path() / "small");
  Mount small(c.path() / "small", "tmpfs", "tmpfs", 0, "size=64k");
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  auto file = dos::create_file(*m, "\\SMALL\\BIG.TXT");
  ASSERT_EQ(file.error, DosError::none);
  std::vector<std::uint8_t> block(32768, 'x');
  std::uint32_t written = 0;
  // Declared outside the loop because the condition and the checks after it use the last result.
  machine::dos::CountResult result;
  do {
    result = dos::write_file(*m, file.handle, block);
    EXPECT_EQ(result.error, DosError::none);
    // Two blocks of 32768 bytes are all that 64 KiB could hold, so the third write at the latest
    // comes up short. The limit of 1 MiB ends the loop if the disk never fills. A full disk shows
    // only in the count; the error stays none.
    written += result.count;
  } while (result.count == block.size() && written < 1024 * 1024);
  EXPECT_LT(result.count, block.size());
  EXPECT_LE(written, 64u * 1024);
  EXPECT_EQ(dos::write_file(*m, file.handle, block).count, 0);
  dos::close_file(*m, file.handle);
}

TEST_F(FilesTest, ReadOnlyDirectoryRefusesCreate) {
  fs::path locked = c.path() / "locked";
  fs::create_directories(locked);
  write_host(locked / "old.txt", "kept\n");
  // Binding the directory onto itself makes it a mount of its own, which the next line can turn
  // read-only without touching the rest of the file system.
  Mount bind(locked, locked.c_str(), nullptr, MS_BIND, nullptr);
  Mount read_only(locked, nullptr, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
  if (!read_only.mounted()) {
    ::chmod(locked.c_str(), 0555);
    // Permission bits do not hold back a privileged user, so the directory may still be writable
    // after the chmod; the test then has nothing to check.
    if (::access(locked.c_str(), W_OK) == 0) GTEST_SKIP() << "cannot make a read-only directory";
  }
  EXPECT_EQ(dos::create_file(*m, "\\LOCKED\\NEW.TXT").error, DosError::access_denied);
  // Renaming changes the directory, not the file, so it fails here although OLD.TXT itself can
  // still be read.
  EXPECT_EQ(dos::rename_file(*m, "\\LOCKED\\OLD.TXT", "\\LOCKED\\OLD.BAK"),
            DosError::access_denied);
  EXPECT_EQ(load(*m, "\\LOCKED\\OLD.TXT"), "kept\n");
  ::chmod(locked.c_str(), 0755);
}

}  // namespace
