/*
 * Checks how host directories appear as DOS drives: the starting directory, the current directory
 * kept for each drive, short aliases, and the errors for paths that cannot be entered. The tests
 * build real directory trees in temporary directories, start a machine on them, change directory
 * or drive through the DOS calls, and read the result back with current_directory. A refused
 * change must leave the old directory in place.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/machine/dos_fixture.hpp"

namespace {

using machine::DosError;
using dos_testing::TempDir;
namespace dos = machine::dos;
namespace fs = std::filesystem;

// Drive 0 means the current drive, 1 is A:, 3 is C:. The path starts as "?" because an empty
// string is a real answer, the root, and a call that left it unset would otherwise pass for that.
std::string current_directory(machine::Machine& m, std::uint8_t drive = 0) {
  std::string path = "?";
  EXPECT_EQ(dos::get_current_directory(m, drive, path), DosError::none);
  return path;
}

struct DrivesTest : ::testing::Test {
  TempDir c, d, outside;
  std::unique_ptr<machine::Machine> m;
  void SetUp() override {
    fs::create_directories(c.path() / "src" / "Sub");
    fs::create_directories(c.path() / "Long Directory Name");
    fs::create_directories(d.path() / "docs");
    dos_testing::write_host(c.path() / "src" / "main.c", "x");
    // One link leads off the drive and must be refused; the other leads back into it and may be
    // entered under its own name.
    fs::create_symlink(outside.path(), c.path() / "escape");
    fs::create_symlink(c.path() / "src", c.path() / "inside");
    machine::MachineConfig config;
    config.drives.push_back({'D', d.path().string()});
    m = dos_testing::dos_machine(c.path(), c.path() / "src", config);
  }
};

TEST_F(DrivesTest, ChangeDirectoryForms) {
  struct Case {
    const char* path;
    DosError error;
    const char* current;  // 47h of drive C afterwards
  };
  // path given to 3Bh, its error, the current directory of C: afterwards (from SRC)
  constexpr Case cases[] = {
      {"SUB", DosError::none, "SRC\\SUB"},
      {"sub\\", DosError::none, "SRC\\SUB"},
      {"\\", DosError::none, ""},
      {"..", DosError::none, ""},
      {".", DosError::none, "SRC"},
      {"..\\SRC\\.\\SUB", DosError::none, "SRC\\SUB"},
      {"C:\\SRC\\SUB", DosError::none, "SRC\\SUB"},
      {"\\LONGDI~1", DosError::none, "LONGDI~1"},
      {"\\long directory name", DosError::none, "LONGDI~1"},
      {"\\INSIDE\\SUB", DosError::none, "INSIDE\\SUB"},
      {"\\NOSUCH", DosError::path_not_found, "SRC"},
      {"MAIN.C", DosError::path_not_found, "SRC"},
      {"S*", DosError::path_not_found, "SRC"},
      {"..\\..", DosError::path_not_found, "SRC"},
      {"\\..", DosError::path_not_found, "SRC"},
      {"\\ESCAPE", DosError::path_not_found, "SRC"},
      {"\\SRC\\\\SUB", DosError::path_not_found, "SRC"},
      {"Q:\\", DosError::path_not_found, "SRC"},
      {"", DosError::path_not_found, "SRC"},
  };
  for (const Case& c : cases) {
    // Going back to SRC first keeps the cases independent and makes a refused change visible as
    // SRC. From there "..\.." climbs one level to the root and fails on the second, rather than
    // staying at the root. An empty name inside a path is refused too, while one trailing
    // backslash is accepted.
    ASSERT_EQ(dos::change_directory(*m, "C:\\SRC"), DosError::none);
    EXPECT_EQ(dos::change_directory(*m, c.path), c.error) << c.path;
    EXPECT_EQ(current_directory(*m), c.current) << c.path;
  }
}

// The DOS path of the starting directory: a directory named like one before it but for case
// takes an alias, as in a listing.
TEST(StartDirectory, NamesOfTheDirectoriesAbove) {
  struct Case {
    std::vector<const char*> siblings;  // created beside "Proj"
    const char* current;
  };
  // Names equal but for case are ranked in byte order, capitals first. In the last row PROJ comes
  // before PrOJ and PrOJ before Proj, so they become PROJ, PROJ~1 and PROJ~2. Siblings that differ
  // in more than case take no part. The host file system must tell case apart for these rows to
  // exist.
  const Case cases[] = {
      {{}, "PROJ\\SRC"},
      {{"PROJ.TXT", "projects", "pro"}, "PROJ\\SRC"},
      {{"proj"}, "PROJ\\SRC"},  // "Proj" sorts first and keeps the name
      {{"PROJ"}, "PROJ~1\\SRC"},
      {{"PROJ", "PrOJ"}, "PROJ~2\\SRC"},
  };
  for (const Case& c : cases) {
    TempDir root;
    fs::create_directories(root.path() / "Proj" / "src");
    for (const char* name : c.siblings) fs::create_directories(root.path() / name);
    auto m = dos_testing::dos_machine(root.path(), root.path() / "Proj" / "src");
    EXPECT_EQ(current_directory(*m), c.current) << c.siblings.size();
    // Each name leads back to its own directory: only "Proj" has a "src".
    std::string back = "\\";
    back += c.current;
    EXPECT_EQ(dos::change_directory(*m, back), DosError::none);
    const bool aliased = std::string(c.current).starts_with("PROJ~");
    // When "Proj" has an alias, \PROJ is the sibling, which has no "src", so the path must fail.
    EXPECT_EQ(dos::change_directory(*m, "\\PROJ\\SRC"), aliased ? DosError::path_not_found : DosError::none);
  }
}

TEST_F(DrivesTest, EachDriveKeepsItsDirectory) {
  // current_disk and select_disk count from 0, so C: is 2 here but 3 for get_current_directory.
  EXPECT_EQ(dos::current_disk(*m), 2);
  EXPECT_EQ(current_directory(*m), "SRC");
  EXPECT_EQ(dos::change_directory(*m, "D:\\DOCS"), DosError::none);
  EXPECT_EQ(dos::current_disk(*m), 2);  // a drive prefix does not select the drive
  EXPECT_EQ(current_directory(*m, 4), "DOCS");
  EXPECT_EQ(current_directory(*m, 3), "SRC");
  EXPECT_EQ(dos::select_disk(*m, 3), 5);
  EXPECT_EQ(dos::current_disk(*m), 3);
  EXPECT_EQ(current_directory(*m), "DOCS");
  EXPECT_EQ(dos::change_directory(*m, ".."), DosError::none);
  EXPECT_EQ(current_directory(*m), "");
  EXPECT_EQ(current_directory(*m, 3), "SRC");

  // select_disk returns 5 whether it switches or not, so only current_disk tells if the drive was
  // taken.
  EXPECT_EQ(dos::select_disk(*m, 7), 5);  // unmapped: ignored
  EXPECT_EQ(dos::select_disk(*m, 200), 5);
  EXPECT_EQ(dos::current_disk(*m), 3);
  std::string path;
  EXPECT_EQ(dos::get_current_directory(*m, 1, path), DosError::invalid_drive);
  EXPECT_EQ(dos::get_current_directory(*m, 27, path), DosError::invalid_drive);
}

TEST(DriveSetup, StartDirectoryAndMissingDrives) {
  TempDir root, elsewhere;
  fs::create_directories(root.path() / "a" / "Quite Long");
  auto inside = dos_testing::dos_machine(root.path(), root.path() / "a" / "Quite Long");
  // The blank is dropped before the name is cut to six characters: QUITELONG gives QUITEL~1.
  EXPECT_EQ(current_directory(*inside), "A\\QUITEL~1");
  // A starting directory outside the drive falls back to the root.
  auto outside = dos_testing::dos_machine(root.path(), elsewhere.path());
  EXPECT_EQ(current_directory(*outside), "");

  machine::MachineConfig config;
  config.drives.push_back({'E', (root.path() / "missing").string()});
  EXPECT_THROW(dos_testing::dos_machine(root.path(), {}, config), std::runtime_error);

  machine::MachineConfig defaults;  // no drives: C: is the host's root
  defaults.current_host_directory = root.path().string();
  auto whole = machine::build_dos_machine(defaults, {});
  // The host path is given as it is, so forward slashes and long names must work as a DOS path.
  EXPECT_EQ(dos::change_directory(*whole, root.path().string()), DosError::none);
  EXPECT_EQ(current_directory(*whole), current_directory(*whole, 3));
  EXPECT_FALSE(current_directory(*whole).empty());
}

}  // namespace
