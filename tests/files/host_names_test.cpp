// Names and links as the host has them: the names DOS kept for its devices are ordinary
// files, a symbolic link is saved through to its target, and a file with several hard links
// is saved in place.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/files/files_fixture.hpp"

namespace files_test {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Host names as a user would type them; each is a file, whatever DOS would make of it.
constexpr const char* device_names[] = {"nul.txt", "NUL", "con.c", "prn", "aux.h", "COM1.txt",
                                        "lpt1"};

TEST(HostNames, DeviceNamesOnTheCommandLineAreFiles) {
  for (const char* name : device_names) {
    SCOPED_TRACE(name);
    const std::string base = lower(std::string(name).substr(0, std::string(name).find('.')));
    {  // an existing file opens, and is saved with its backup
      auto ed = editor_on(name, {{name, "keep me\n"}});
      ed->start();
      EXPECT_EQ(lines_of(*ed), std::vector<std::string>{"keep me"}) << ed->screen_text();
      set_lines(*ed, {"changed"});
      ed->keys("QS<Enter>");
      EXPECT_TRUE(ed->ended()) << ed->screen_text();
      EXPECT_EQ(ed->read_file(name), filled("changed\r\n"));
      EXPECT_EQ(ed->read_file(base + ".bak"), "keep me\n");
    }
    {  // a new one is created as a file
      auto ed = editor_on(name, {});
      ed->start();
      EXPECT_EQ(ed->editor().buffer().is_new_file, 1);
      set_lines(*ed, {"new"});
      ed->keys("QS<Enter>");
      EXPECT_TRUE(ed->ended()) << ed->screen_text();
      EXPECT_EQ(ed->read_file(lower(name)), filled("new\r\n"));
    }
  }
}

TEST(HostNames, DeviceNamesAtThePromptAndInTheMenuAreFiles) {
  testing_support::HeadlessEditor ed(testing_support::dos_format());
  ed.write_file("nul.txt", "keep me\n");
  ed.write_file("prn", "P1\nP2\n");
  ed.write_file("con.c", "erase me\n");
  ed.keys("nul.txt<Enter>");  // FILE NAME:
  EXPECT_EQ(lines_of(ed), std::vector<std::string>{"keep me"}) << ed.screen_text();
  ed.keys("FR<Enter>PRN<Enter>1<Enter>2<Enter>2<Enter>");
  EXPECT_EQ(lines_of(ed), (std::vector<std::string>{"keep me", "P1", "P2"})) << ed.screen_text();
  ed.keys("FW<Enter>aux.h<Enter>2<Enter>3<Enter>");
  EXPECT_EQ(ed.read_file("aux.h"), filled("P1\r\nP2\r\n"));
  ed.keys("FE<Enter>con.c<Enter>Y<Enter>");
  EXPECT_FALSE(ed.file_exists("con.c")) << ed.screen_text();
  ed.keys("QS<Enter>");
  EXPECT_EQ(ed.read_file("nul.txt"), filled("keep me\r\nP1\r\nP2\r\n"));
}

struct stat status_of(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st;
}

// A symbolic link is saved through: its target gets the text and keeps the backup beside it,
// named by the target's name; the link stays as it was; the target keeps its permission bits
// (and its owner, where the test may give the file away).
TEST(HostNames, ASymbolicLinkIsSavedThroughToItsTarget) {
  struct Case {
    const char* link;
    const char* link_to;  // as the link holds it
    const char* target;   // the target, from the root of C:
    const char* backup;
  };
  const Case cases[] = {
      {"link.c", "real/prog.c", "real/prog.c", "real/prog.bak"},
      {"notes", "/C/real/My Notes.txt", "real/My Notes.txt", "real/my notes.bak"},
      {".bashrc", "dotfiles/.bashrc", "dotfiles/.bashrc", "dotfiles/.bak"},
      {"chain.c", "link.c", "real/prog.c", "real/prog.bak"},  // a link to the first link
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    auto ed = editor_on(c.link, {{c.target, "old\n"}});
    const fs::path root = ed->drive_root();
    std::string link_to = c.link_to;
    if (link_to.rfind("/C/", 0) == 0) link_to = (root / link_to.substr(3)).string();  // absolute
    if (std::string(c.link) == "chain.c") fs::create_symlink("real/prog.c", root / "link.c");
    fs::create_symlink(link_to, root / c.link);
    ::chmod((root / c.target).c_str(), 0640);
    const bool give_away = ::geteuid() == 0 && ::chown((root / c.target).c_str(), 4321, 4321) == 0;
    ed->start();
    EXPECT_EQ(lines_of(*ed), std::vector<std::string>{"old"}) << ed->screen_text();
    set_lines(*ed, {"new"});
    ed->keys("QS<Enter>");
    EXPECT_TRUE(ed->ended()) << ed->screen_text();
    EXPECT_TRUE(fs::is_symlink(root / c.link));
    EXPECT_EQ(fs::read_symlink(root / c.link), link_to);
    EXPECT_EQ(ed->read_file(c.target), filled("new\r\n"));
    EXPECT_EQ(ed->read_file(c.backup), "old\n");
    EXPECT_EQ(status_of(root / c.target).st_mode & 07777, 0640u);
    if (give_away) {
      EXPECT_EQ(status_of(root / c.target).st_uid, 4321u);
    }
    for (const auto& entry : fs::directory_iterator(root))  // nothing beside the link
      EXPECT_TRUE(entry.is_symlink() || entry.is_directory()) << entry.path();
  }
}

// A file with a second hard link is written in place: both names show the new text, and the
// backup is a copy of the old one with the file's permission bits.
TEST(HostNames, AFileWithHardLinksIsWrittenInPlace) {
  auto ed = editor_on("A.TXT", {{"a.txt", "old\n"}});
  const fs::path root = ed->drive_root();
  ::chmod((root / "a.txt").c_str(), 0751);
  fs::create_directory(root / "sub");
  fs::create_hard_link(root / "a.txt", root / "sub" / "b.txt");
  const ino_t inode = status_of(root / "a.txt").st_ino;
  ed->start();
  set_lines(*ed, {"second"});
  ed->keys("QS<Enter>");
  EXPECT_TRUE(ed->ended()) << ed->screen_text();
  EXPECT_EQ(ed->read_file("a.txt"), filled("second\r\n"));
  EXPECT_EQ(ed->read_file("sub/b.txt"), filled("second\r\n"));
  EXPECT_EQ(status_of(root / "a.txt").st_ino, inode);
  EXPECT_EQ(status_of(root / "a.txt").st_nlink, 2u);
  EXPECT_EQ(status_of(root / "a.txt").st_mode & 07777, 0751u);
  EXPECT_EQ(ed->read_file("a.bak"), "old\n");
  EXPECT_EQ(status_of(root / "a.bak").st_mode & 07777, 0751u);
}

// A link that leads nowhere, or into a directory that cannot be written, is reported as the
// error of a refused file, and nothing on disk changes.
TEST(HostNames, ALinkThatCannotBeSavedThroughIsRefusedWithNothingChanged) {
  {  // broken when the editor starts: reported, and never saved
    auto ed = editor_on("GONE.C", {});
    fs::create_symlink("nowhere.c", ed->drive_root() / "gone.c");
    ed->start();
    EXPECT_NE(ed->row_text(0).find("ERROR `AD'"), std::string::npos) << ed->screen_text();
    ed->keys(" QS<Enter>");
    EXPECT_TRUE(fs::is_symlink(ed->drive_root() / "gone.c"));
    EXPECT_FALSE(ed->file_exists("nowhere.c"));
  }
  {  // broken by the time of the save: reported, and the editor goes on
    auto ed = editor_on("LINK.C", {{"real.c", "old\n"}});
    fs::create_symlink("real.c", ed->drive_root() / "link.c");
    ed->start();
    fs::remove(ed->drive_root() / "real.c");
    set_lines(*ed, {"new"});
    ed->keys("QS<Enter>");
    EXPECT_FALSE(ed->ended());
    EXPECT_NE(ed->row_text(0).find("ERROR `AD'"), std::string::npos) << ed->screen_text();
    EXPECT_TRUE(fs::is_symlink(ed->drive_root() / "link.c"));
    EXPECT_FALSE(ed->file_exists("real.c"));
    EXPECT_FALSE(ed->file_exists("link.bak"));
    ed->keys(" ");
    EXPECT_EQ(lines_of(*ed), std::vector<std::string>{"new"});
  }
  {  // into a read-only directory
    auto ed = editor_on("LINK.C", {{"ro/prog.c", "old\n"}});
    fs::create_symlink("ro/prog.c", ed->drive_root() / "link.c");
    auto mount = Mount::read_only(ed->drive_root() / "ro");
    if (!mount->mounted) GTEST_SKIP() << "cannot bind-mount a read-only directory here";
    ed->start();
    set_lines(*ed, {"new"});
    ed->keys("QS<Enter>");
    EXPECT_FALSE(ed->ended());
    EXPECT_NE(ed->row_text(0).find("ERROR `AD'"), std::string::npos) << ed->screen_text();
    EXPECT_EQ(ed->read_file("ro/prog.c"), "old\n");
    EXPECT_FALSE(ed->file_exists("ro/prog.bak"));
    EXPECT_FALSE(ed->file_exists("link.bak"));
  }
}

// Four lines of 25 KiB, then Q S onto a disk without room for them: OUT OF DISK SPACE,
// dismissed.
void save_a_text_too_large_for_the_disk(testing_support::HeadlessEditor& ed) {
  set_lines(ed, std::vector<std::string>(4, std::string(25 * 1024, 'e')));
  ed.keys("QS<Enter>");
  EXPECT_NE(ed.row_text(0).find("OUT OF DISK SPACE"), std::string::npos) << ed.screen_text();
  ed.keys(" ");
}

// A full disk while a link's target is written: the target gets its previous text back (the
// link never leads nowhere), and once there is room the save goes through the link again.
TEST(HostNames, AFullDiskLeavesTheLinksTargetAsItWas) {
  std::string previous;
  for (int k = 0; k < 4; ++k) previous += std::string(25 * 1024, 'p') + "\n";
  auto ed = editor_on("LINK.TXT", {});
  auto disk = Mount::small_disk(ed->drive_root() / "small", 256);
  if (!disk->mounted) GTEST_SKIP() << "cannot mount a small tmpfs here";
  ed->write_file("small/big.txt", previous);
  ed->write_file("small/filler", std::string(120 * 1024, 'f'));
  fs::create_symlink("small/big.txt", ed->drive_root() / "link.txt");
  ed->start();
  save_a_text_too_large_for_the_disk(*ed);
  EXPECT_TRUE(ed->read_file("small/big.txt") == previous);
  EXPECT_TRUE(ed->read_file("link.txt") == previous);

  fs::remove(ed->drive_root() / "small" / "filler");
  ed->keys("QS<Enter>");
  EXPECT_TRUE(ed->ended()) << ed->screen_text();
  EXPECT_TRUE(fs::is_symlink(ed->drive_root() / "link.txt"));
  EXPECT_EQ(ed->read_file("small/big.txt").size(), filled(std::string(4 * (25 * 1024 + 2), 'e')).size());
  EXPECT_TRUE(ed->read_file("small/big.bak") == previous);
}

// A full disk while a file with a second hard link is written in place: both names get the
// previous text back, and once there is room the save writes them both. (The old text fits
// in the backup's copy; the new one does not fit on the disk.)
TEST(HostNames, AFullDiskLeavesAHardLinkedFileAsItWas) {
  const std::string previous = std::string(10 * 1024, 'p') + "\n";
  auto ed = editor_on("\\SMALL\\A.TXT", {});
  auto disk = Mount::small_disk(ed->drive_root() / "small", 256);
  if (!disk->mounted) GTEST_SKIP() << "cannot mount a small tmpfs here";
  const fs::path file = ed->drive_root() / "small" / "a.txt";
  ed->write_file("small/a.txt", previous);
  fs::create_hard_link(file, ed->drive_root() / "small" / "b.txt");
  ed->write_file("small/filler", std::string(180 * 1024, 'f'));
  ed->start();
  save_a_text_too_large_for_the_disk(*ed);
  EXPECT_TRUE(ed->read_file("small/a.txt") == previous);
  EXPECT_TRUE(ed->read_file("small/b.txt") == previous);
  EXPECT_EQ(fs::hard_link_count(file), 2u);

  fs::remove(ed->drive_root() / "small" / "filler");
  ed->keys("QS<Enter>");
  EXPECT_TRUE(ed->ended()) << ed->screen_text();
  EXPECT_EQ(ed->read_file("small/b.txt").size(), filled(std::string(4 * (25 * 1024 + 2), 'e')).size());
  EXPECT_TRUE(ed->read_file("small/a.bak") == previous);
}

}  // namespace
}  // namespace files_test
